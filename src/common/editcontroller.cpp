/*
 * Drives a record-editing screen: a grid shows a RecordSet, and bound editor widgets show the
 * grid's current row. Add and edit switch to entry mode, which enables the editors and save and
 * disables the grid and the add, edit and remove buttons. Save copies the editors back into the
 * record set, checks required fields and the screen's own check, then applies the updates, turning
 * database failures into messages. Remove runs an optional hook and the removal inside one
 * transaction. Lookup combos filled by fillLookup keep a key as item data and show text.
 */
#include "common/editcontroller.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>

// The minimum date is shown as a blank special value, so a box set up this way can stand for NULL;
// showRow and storeEditors treat that minimum as empty.
void allowBlankDate(QDateEdit* box)
{
    box->setMinimumDate(QDate(1900, 1, 1));
    box->setSpecialValueText(QStringLiteral(" "));
}

// Only boxes with a non-empty special value text, as set by allowBlankDate, may be left blank.
bool allowsBlank(const QDateEdit* box)
{
    return !box->specialValueText().isEmpty();
}

// The "lookup" property marks combos whose item data, not their shown text, is the stored key.
bool isLookup(const QComboBox* combo)
{
    return combo->property("lookup").toBool();
}

// The statement's first column becomes each item's key and the second its shown text, both as
// strings. exec may throw DbError after the combo has already been cleared.
void fillLookup(QComboBox* combo, const QString& sql)
{
    const QVariant keep = combo->currentData();
    combo->setProperty("lookup", true);
    combo->clear();
    db::Query q(sql);
    q.exec();
    while (q.next()) combo->addItem(q.value(1).toString(), q.value(0).toString());
    // The previous key is reselected after the refill; a key that is no longer listed, or no
    // previous selection, leaves the combo at -1 (empty) rather than on the first item.
    combo->setCurrentIndex(keep.isValid() ? combo->findData(keep) : -1);
}

// The controller is a child of the screen. Grid selection drives the editors only while browsing,
// and a model reset selects the first row or clears the editors when the set is empty.
EditController::EditController(QWidget* screen, RecordSet* records, QTableView* grid)
    : QObject(screen), screen_(screen), records_(records), grid_(grid)
{
    grid_->setModel(records_);
    setUpGrid(grid_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (mode_ == Mode::Browse) showRow(current.row());
            });
    connect(records_, &QAbstractItemModel::modelReset, this, [this] {
        if (records_->size() > 0)
            setCurrentRow(0);
        else
            showRow(-1);
    });
}

// Editors start enabled only in entry mode; the first bound editor gets focus on add and edit.
void EditController::bind(const QString& field, QWidget* editor)
{
    bindings_.append({field, editor});
    editor->setEnabled(mode_ == Mode::Entry);
}

void EditController::setButtons(QAbstractButton* add, QAbstractButton* edit,
                                QAbstractButton* remove, QAbstractButton* save,
                                QAbstractButton* cancel)
{
    // manageButtons only stores the buttons and sets their enabled state; the connections here
    // make clicks call the controller's slots.
    manageButtons(add, edit, remove, save, cancel);
    if (add_) connect(add_, &QAbstractButton::clicked, this, &EditController::add);
    if (edit_) connect(edit_, &QAbstractButton::clicked, this, &EditController::edit);
    if (remove_) connect(remove_, &QAbstractButton::clicked, this, &EditController::remove);
    if (save_) connect(save_, &QAbstractButton::clicked, this, &EditController::save);
    if (cancel_) connect(cancel_, &QAbstractButton::clicked, this, &EditController::cancel);
}

void EditController::manageButtons(QAbstractButton* add, QAbstractButton* edit,
                                   QAbstractButton* remove, QAbstractButton* save,
                                   QAbstractButton* cancel)
{
    add_ = add;
    edit_ = edit;
    remove_ = remove;
    save_ = save;
    cancel_ = cancel;
    setMode(mode_);
}

void EditController::addEntryWidget(QWidget* widget)
{
    entryWidgets_.append(widget);
    widget->setEnabled(mode_ == Mode::Entry);
}

// Replaces the list, giving every field the same message; with an empty message save stops without
// telling the user.
void EditController::setRequired(const QStringList& fields, const QString& message)
{
    required_.clear();
    for (const QString& field : fields) addRequired(field, message);
}

void EditController::addRequired(const QString& field, const QString& message)
{
    required_.append({field, message});
}

// The check receives the row and whether it is new, after the editors have been stored; any
// non-empty text it returns is shown as a warning and blocks the save.
void EditController::setCheck(std::function<QString(int, bool)> check)
{
    check_ = std::move(check);
}

void EditController::setDuplicateMessage(const QString& message)
{
    duplicateMessage_ = [message](int) { return message; };
}

void EditController::setConstraintMessage(const QString& message)
{
    constraintMessage_ = message;
}

// Unlike the text form, this one can build the message from the values of the row being saved.
void EditController::setDuplicateMessage(std::function<QString(int)> message)
{
    duplicateMessage_ = std::move(message);
}

void EditController::setSaveMessages(const QString& done, const QString& failed)
{
    savedMessage_ = done;
    saveFailedMessage_ = failed;
}

// An empty question deletes without asking; the before hook runs inside the same transaction as
// the removal, so its writes are undone with it.
void EditController::setDelete(const QString& question, std::function<void(int)> before,
                               const QString& done, const QString& failed)
{
    deleteQuestion_ = question;
    beforeDelete_ = std::move(before);
    deletedMessage_ = done;
    deleteFailedMessage_ = failed;
}

// In entry mode this is the edited row, which may be a new row the grid does not select; otherwise
// it is the grid's current row, or -1.
int EditController::currentRow() const
{
    if (mode_ == Mode::Entry) return editingRow_;
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool EditController::isEditingNewRow() const
{
    return mode_ == Mode::Entry && records_->isNew(editingRow_);
}

void EditController::setCurrentRow(int row)
{
    // Out-of-range rows clear the editors; for example, cancel on an empty set passes qMin(0, -1)
    // = -1.
    if (row < 0 || row >= records_->size()) {
        showRow(-1);
        return;
    }
    const QModelIndex index = records_->index(row, 0);
    // Changing the current index fires currentRowChanged, which in browse mode shows the row; the
    // explicit showRow covers a row that was already current, when no signal fires.
    grid_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
    showRow(row);
}

void EditController::setMode(Mode mode)
{
    mode_ = mode;
    const bool entry = mode == Mode::Entry;
    for (const Binding& b : std::as_const(bindings_)) b.editor->setEnabled(entry);
    for (QWidget* w : std::as_const(entryWidgets_)) w->setEnabled(entry);
    if (save_) save_->setEnabled(entry);
    for (QAbstractButton* b : {add_, edit_, remove_})
        if (b) b->setEnabled(!entry);
    // Cancel stays enabled in both modes.
    if (cancel_) cancel_->setEnabled(true);
    grid_->setEnabled(!entry);
    emit modeChanged(mode);
}

// Row -1 gives null values, so the editors clear: empty text, unchecked, 0, and a blank or today's
// date.
void EditController::showRow(int row)
{
    for (const Binding& b : std::as_const(bindings_)) {
        const QVariant v = row >= 0 ? records_->value(row, b.field) : QVariant();
        if (auto* line = qobject_cast<QLineEdit*>(b.editor)) {
            line->setText(v.toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(b.editor)) {
            if (isLookup(combo)) {
                // A null key selects nothing, and so does a key missing from the list (findData
                // gives -1).
                combo->setCurrentIndex(v.isNull() ? -1 : combo->findData(v.toString()));
            } else {
                // Plain combos match by shown text; an editable one also shows text that is not in
                // its list.
                combo->setCurrentIndex(combo->findText(v.toString()));
                if (combo->isEditable()) combo->setEditText(v.toString());
            }
        } else if (auto* date = qobject_cast<QDateEdit*>(b.editor)) {
            // A box that may stay empty shows its blank special value for NULL.
            const QDate d = db::toDate(v);
            if (d.isValid())
                date->setDate(d);
            else
                date->setDate(allowsBlank(date) ? date->minimumDate() : QDate::currentDate());
        } else if (auto* check = qobject_cast<QCheckBox*>(b.editor)) {
            check->setChecked(v.toInt() != 0);
        } else if (auto* spin = qobject_cast<QSpinBox*>(b.editor)) {
            spin->setValue(v.toInt());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.editor)) {
            memo->setPlainText(v.toString());
        }
    }
}

// Every bound editor writes into the row: blank text, blank dates and an unselected lookup with no
// stale key become NULL; flags become 1 or 0, and dates become "YYYY-MM-DD" text.
void EditController::storeEditors(int row)
{
    for (const Binding& b : std::as_const(bindings_)) {
        QVariant v;
        if (auto* line = qobject_cast<QLineEdit*>(b.editor)) {
            // Line edits are trimmed before storing; memo text is stored as typed.
            const QString text = line->text().trimmed();
            v = text.isEmpty() ? QVariant() : QVariant(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(b.editor)) {
            if (isLookup(combo)) {
                if (combo->currentIndex() >= 0)
                    v = combo->currentData();
                else if (const QVariant kept = records_->value(row, b.field);
                         !kept.isNull() && combo->findData(kept.toString()) < 0)
                    v = kept;  // a key no longer listed (its row was deleted) is kept, not lost
            } else if (!combo->currentText().trimmed().isEmpty()) {
                v = combo->currentText().trimmed();
            }
        } else if (auto* date = qobject_cast<QDateEdit*>(b.editor)) {
            // An invalid date, or the minimum date of a blank-capable box, is stored as NULL.
            const bool blank = !date->date().isValid() ||
                               (allowsBlank(date) && date->date() == date->minimumDate());
            v = blank ? QVariant() : QVariant(db::dateText(date->date()));
        } else if (auto* check = qobject_cast<QCheckBox*>(b.editor)) {
            v = check->isChecked() ? 1 : 0;
        } else if (auto* spin = qobject_cast<QSpinBox*>(b.editor)) {
            v = spin->value();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.editor)) {
            const QString text = memo->toPlainText();
            v = text.isEmpty() ? QVariant() : QVariant(text);
        }
        records_->setValue(row, b.field, v);
    }
}

// Reads the stored value, so NULL or whitespace counts as empty, but a checkbox or spin box
// storing 0 does not, since "0" is non-empty text.
bool EditController::isEmpty(const Binding& b) const
{
    return records_->value(editingRow_, b.field).toString().trimmed().isEmpty();
}

void EditController::add()
{
    // Pressing add again discards the unsaved new row first, so only one new row is pending.
    if (mode_ == Mode::Entry && records_->isNew(editingRow_))
        records_->revertRow(editingRow_);  // an unsaved new row is discarded
    editingRow_ = records_->appendRow();
    setMode(Mode::Entry);
    showRow(editingRow_);
    if (!bindings_.isEmpty()) bindings_.first().editor->setFocus();
}

void EditController::edit()
{
    const int row = currentRow();
    if (row < 0) return;
    editingRow_ = row;
    setMode(Mode::Entry);
    showRow(row);
    if (!bindings_.isEmpty()) bindings_.first().editor->setFocus();
}

// Returns true only when the row was written. Steps run in order: store the editors, check
// required fields in binding order, run the screen's check, apply the updates. On any failure the
// screen stays in entry mode with the values in the record set, so the user can correct them and
// save again.
bool EditController::save()
{
    if (mode_ != Mode::Entry || editingRow_ < 0) return false;
    const int row = editingRow_;
    const bool isNew = records_->isNew(row);
    storeEditors(row);
    for (const Binding& b : std::as_const(bindings_))
        for (const auto& [field, message] : std::as_const(required_))
            if (field == b.field && isEmpty(b)) {
                if (!message.isEmpty()) msg::info(message, QStringLiteral("提示信息"), screen_);
                return false;
            }
    try {
        if (check_) {
            const QString problem = check_(row, isNew);
            if (!problem.isEmpty()) {
                msg::warning(problem, QStringLiteral("提示"), screen_);
                return false;
            }
        }
        records_->applyUpdates();
    } catch (const ConflictError& e) {
        msg::warning(e.message(), QStringLiteral("提示"), screen_);
        return false;
    } catch (const db::DbError& e) {
        QString own =
            e.isUniqueViolation() && duplicateMessage_ ? duplicateMessage_(row) : QString();
        // A constraint refusal always uses constraintMessage_; when that is empty, the generic
        // error with saveFailedMessage_ is shown, even if a duplicate message was set.
        if (e.code() == db::ErrorCode::Constraint) own = constraintMessage_;
        if (!own.isEmpty())
            msg::warning(own, QStringLiteral("提示"), screen_);
        else
            showError(e, screen_, saveFailedMessage_);
        return false;
    }
    editingRow_ = -1;
    setMode(Mode::Browse);
    // Back in browse mode the saved row is reselected, which refreshes the editors from the stored
    // values.
    setCurrentRow(row);
    if (!savedMessage_.isEmpty()) msg::info(savedMessage_, QStringLiteral("提示信息"), screen_);
    emit saved(row);
    return true;
}

void EditController::cancel()
{
    const int row = editingRow_;
    // Every pending change of the record set is reverted, not only the edited row.
    records_->revertAll();
    editingRow_ = -1;
    setMode(Mode::Browse);
    // A reverted new row disappears, so the index is clamped: with 5 saved rows and a new row at
    // index 5, the size falls back to 5 and row 4 is selected; with no edited row, row 0 is
    // selected.
    setCurrentRow(qMin(row < 0 ? 0 : row, records_->size() - 1));
}

void EditController::remove()
{
    const int row = currentRow();
    // The remove button is disabled in entry mode, but the slot can also be called directly, so
    // the mode is checked here.
    if (mode_ != Mode::Browse || row < 0) return;
    if (!deleteQuestion_.isEmpty() && !msg::ask(deleteQuestion_, QStringLiteral("询问"), screen_))
        return;
    try {
        // Without commit, the guard rolls back both the hook's writes and the deletion when
        // anything throws.
        db::Transaction tx;
        if (beforeDelete_) beforeDelete_(row);
        records_->removeRow(row);
        records_->applyUpdates();
        tx.commit();
    } catch (const db::DbError& e) {
        // The removed row comes back into the record set, matching the rolled-back database.
        records_->revertAll();
        showErrorAs(e, deleteFailedMessage_.isEmpty() ? e.message() : deleteFailedMessage_,
                    screen_);
        setCurrentRow(qMin(row, records_->size() - 1));
        return;
    }
    // The row that moved into the deleted place is selected, or the new last row: deleting index 2
    // of 3 rows selects index 1.
    setCurrentRow(qMin(row, records_->size() - 1));
    if (!deletedMessage_.isEmpty()) msg::info(deletedMessage_, QStringLiteral("提示信息"), screen_);
    emit removed();
}

// In entry mode this shows the stored values of the edited row, replacing anything typed since the
// last store.
void EditController::refreshEditors()
{
    showRow(currentRow());
}
