/*
 * Builds a whole editing screen from declarations: a button row, a grid-layout entry panel and a
 * table view over a RecordSet, with an EditController doing the browse and entry work. Each
 * addField binds its editor to the controller, registers its required and unique checks, wires
 * Enter, and adds a grid column, after which showColumns hands the RecordSet the whole column list
 * again. Button clicks go through run, which prefers a handler given to handle and otherwise calls
 * the controller; manageButtons passes the controller only the buttons without such a handler.
 * FormShow reads the lookups, then the list, then returns to browsing.
 */
#include "common/editscreen.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Count maps to Integer and Number to Decimal; the trailing return gives Text for a value outside
// the enum.
RecordSet::Column::Kind recordKind(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::Text:
            return RecordSet::Column::Text;
        case ColumnKind::Count:
            return RecordSet::Column::Integer;
        case ColumnKind::Number:
            return RecordSet::Column::Decimal;
        case ColumnKind::Money:
            return RecordSet::Column::Money;
        case ColumnKind::Date:
            return RecordSet::Column::Date;
        case ColumnKind::DateTime:
            return RecordSet::Column::DateTime;
    }
    return RecordSet::Column::Text;
}

// "部门编号：" and "码  数" head their grid columns as "部门编号" and "码数".
QString gridCaption(const QString& fieldCaption)
{
    // Every whitespace character and both the ASCII and the full-width colon are removed wherever
    // they sit, so inner blanks go too; the expression is built once for all calls.
    static const QRegularExpression noise(QStringLiteral("[\\s:：]"));
    return QString(fieldCaption).remove(noise);
}

}  // namespace

EditScreen::EditScreen(const QString& formName, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(formName);
    setWindowTitle(title);

    tools_ = new QHBoxLayout;
    panel_ = new QGridLayout;
    // The RecordSet and the grid are children of the screen and are deleted with it.
    records_ = new RecordSet(this);
    grid_ = new QTableView(this);
    setUpGrid(grid_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools_);
    layout->addLayout(panel_);
    layout->addWidget(grid_, 1);

    // The controller is made after the RecordSet and the grid because it takes both.
    edit_ = new EditController(this, records_, grid_);
    // The unique values the edited row had when its editing began: keeping its own value is
    // not a duplicate of itself.
    connect(edit_, &EditController::modeChanged, this, [this](EditController::Mode mode) {
        // On entering entry mode each unique field records what the current row holds at that
        // moment, so that taken treats that value as still free for this row.
        if (mode != EditController::Mode::Entry) return;
        for (Unique& u : uniques_) u.before = records_->value(edit_->currentRow(), u.column);
    });
    // A unique clash returns its message without calling the screen's own check; with no clash and
    // no check_, the empty string lets the save go on.
    edit_->setCheck([this](int row, bool isNew) {
        const QString problem = uniqueProblem(row);
        if (!problem.isEmpty() || !check_) return problem;
        return check_(row, isNew);
    });
    edit_->setDuplicateMessage([this](int row) { return duplicateMessage(row); });
}

QPushButton* EditScreen::button(Role role) const
{
    return buttons_.value(role);
}

QPushButton* EditScreen::button(const QString& caption) const
{
    return findButton(allButtons_, caption);
}

QLineEdit* EditScreen::box(const QString& column) const
{
    return qobject_cast<QLineEdit*>(fields_.value(column));
}

// Each button is stored by role (a second button of the same role replaces the map entry but stays
// in allButtons_) and its click runs through run, guarded by onClicked.
void EditScreen::setButtons(const QList<Button>& buttons, ButtonRow row)
{
    for (const Button& b : buttons) {
        QPushButton* button = addButton(tools_, b.caption, this);
        buttons_.insert(b.role, button);
        allButtons_ << button;
        onClicked(button, [this, role = b.role] { run(role); });
    }
    // On top, the stretch after the buttons keeps them to the left; for a bottom row the tool
    // layout is taken out and appended after the grid instead, relying on layout() being the
    // vertical layout made in the constructor.
    if (row == ButtonRow::Top) {
        tools_->addStretch();
    } else {
        layout()->removeItem(tools_);
        static_cast<QVBoxLayout*>(layout())->addLayout(tools_);
    }
    manageButtons();
}

QPushButton* EditScreen::addExtraButton(const QString& caption, std::function<void()> action,
                                        QPushButton* before)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    // indexOf gives -1 when before is not in the row, so such a button also falls back to the end.
    int at = before ? tools_->indexOf(before) : -1;
    // Without a place: after the buttons, before the stretch that ends a top row.
    if (at < 0) {
        at = tools_->count();
        // A top row ends in its stretch, so the button goes before it: three buttons and a stretch
        // give count 4 and place 3. A bottom row has no stretch and the button goes last.
        if (at > 0 && tools_->itemAt(at - 1)->spacerItem()) --at;
    }
    tools_->insertWidget(at, button);
    allButtons_ << button;
    onClicked(button, std::move(action));
    return button;
}

void EditScreen::handle(Role role, std::function<void()> action)
{
    handlers_.insert(role, std::move(action));
    manageButtons();
    // Once handled, the controller no longer enables or disables this button, so it is enabled
    // here to stay usable in both modes.
    if (QPushButton* own = buttons_.value(role)) own->setEnabled(true);
}

void EditScreen::run(Role role)
{
    // A handler registered for the role wins; the controller's action runs only for roles without
    // one, and Close then closes the screen.
    if (const auto own = handlers_.constFind(role); own != handlers_.constEnd()) {
        own.value()();
        return;
    }
    switch (role) {
        case Role::Add:
            edit_->add();
            break;
        case Role::Edit:
            edit_->edit();
            break;
        case Role::Remove:
            edit_->remove();
            break;
        case Role::Save:
            edit_->save();
            break;
        case Role::Cancel:
            edit_->cancel();
            break;
        case Role::Close:
            close();
            break;
    }
}

void EditScreen::manageButtons()
{
    auto managed = [this](Role role) {
        // Handled roles and roles without a button both give nullptr, so the controller leaves
        // them alone.
        return handlers_.contains(role) ? nullptr : buttons_.value(role);
    };
    edit_->manageButtons(managed(Role::Add), managed(Role::Edit), managed(Role::Remove),
                         managed(Role::Save), managed(Role::Cancel));
}

void EditScreen::setTable(const QString& table, const QString& key, Key kind)
{
    table_ = table;
    // The key column is passed a second time only when the database assigns it; for a typed key
    // that argument is empty.
    records_->setTable(table, {key}, kind == Key::Assigned ? key : QString());
}

void EditScreen::setList(const QString& sql, const QVariantMap& values)
{
    // Only stored here; nothing is read until FormShow.
    listSql_ = sql;
    listValues_ = values;
}

QWidget* EditScreen::addField(const Field& f)
{
    // Without a given editor a line edit parented to the screen is made; maxLength applies to line
    // edits only.
    QWidget* editor = f.editor ? f.editor : new QLineEdit(this);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && f.maxLength > 0) line->setMaxLength(f.maxLength);

    // Without a caption the editor spans both grid columns of its place, label and editor: with 2
    // fields per row, place 3 lands on row 1, columns 2 and 3.
    if (f.caption.isEmpty()) {
        const int row = position_ / fieldsPerRow_;
        const int column = (position_ % fieldsPerRow_) * 2;
        panel_->addWidget(editor, row, column, 1, 2);
        ++position_;
    } else {
        ::addField(panel_, position_++, f.caption, editor, fieldsPerRow_);
    }
    fields_.insert(f.column, editor);
    edit_->bind(f.column, editor);
    if (f.required) edit_->addRequired(f.column, f.requiredMessage);
    // before starts empty and is filled when entry mode begins.
    if (!f.unique.isEmpty()) uniques_.append({f.column, f.unique, {}});

    // A field that saves on Enter calls the controller's save directly; every other field joins
    // the screen's single Enter filter.
    if (f.savesOnEnter)
        onEnter(editor, [this] { edit_->save(); });
    else
        enterMovesFocus(editor, this);

    if (f.grid.shown) {
        Column grid = f.grid;
        // "部门编号：" heads its grid column as "部门编号".
        if (grid.caption.isEmpty()) grid.caption = gridCaption(f.caption);
        // A flag edited with a check box shows as a check box.
        columns_.append({f.column, grid, qobject_cast<QCheckBox*>(editor) != nullptr});
        // The full list is rebuilt each time, so grid order is the order of addField and
        // addGridColumn calls.
        showColumns();
    }
    return editor;
}

void EditScreen::addGridColumn(const QString& column, const Column& grid)
{
    columns_.append({column, grid, false});
    showColumns();
}

void EditScreen::addUnbound(const QString& caption, QWidget* editor)
{
    ::addField(panel_, position_++, caption, editor, fieldsPerRow_);
    // The control is not bound, so nothing reads or stores it; the controller only enables it in
    // entry mode.
    edit_->addEntryWidget(editor);
    enterMovesFocus(editor, this);
}

void EditScreen::showColumns()
{
    QList<RecordSet::Column> shown;
    for (const GridColumn& c : std::as_const(columns_))
        shown.append({c.column, c.look.caption,
                      c.isFlag ? RecordSet::Column::Check : recordKind(c.look.kind), c.look.places,
                      c.look.display});
    records_->setColumns(shown);
}

void EditScreen::setCheck(std::function<QString(int, bool)> check)
{
    check_ = std::move(check);
}

bool EditScreen::taken(const QString& column, const QString& value) const
{
    // The edited row's own original value is free without asking the database; a null before never
    // matches, and values are compared as strings.
    for (const Unique& u : uniques_)
        if (u.column == column && !u.before.isNull() && u.before.toString() == value) return false;
    // Table and column are spliced into the statement text; the value is bound, and any matching
    // row makes the value taken.
    db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE %2=:a").arg(table_, column));
    return q.bind(QStringLiteral(":a"), value).exec().next();
}

QString EditScreen::uniqueProblem(int row) const
{
    for (const Unique& u : uniques_) {
        const QVariant value = records_->value(row, u.column);
        // Null values are skipped, so an empty unique field never clashes; the first clashing
        // field in declaration order gives the message.
        if (!value.isNull() && taken(u.column, value.toString())) return u.message;
    }
    return {};
}

// The database refused the save as a duplicate (another workstation stored the value since the
// check): the field whose value is now taken says so, as the check would have.
QString EditScreen::duplicateMessage(int row) const
{
    if (uniques_.isEmpty()) return {};
    // A database error during the re-check is swallowed and the first unique field's message is
    // returned; other exceptions still propagate.
    try {
        const QString problem = uniqueProblem(row);
        if (!problem.isEmpty()) return problem;
    } catch (const db::DbError&) {
        // The first unique field's message is the likeliest.
    }
    return uniques_.first().message;
}

void EditScreen::FormShow()
{
    guarded(
        [this] {
            // Lookups first: a statement run while the list is being read would cut the list
            // short on PostgreSQL.
            listRead();
            // The list statement's placeholders are filled from the stored values by name before
            // it runs.
            db::Query q(listSql_);
            for (auto it = listValues_.cbegin(); it != listValues_.cend(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
            records_->load(q);
        },
        this);
    // Browse mode is set whether or not reading the list succeeded.
    edit_->setMode(EditController::Mode::Browse);
}
