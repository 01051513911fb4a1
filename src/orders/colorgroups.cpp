/*
 * Edits colour groups and size groups with one pair of screens, each driven by a SetKind.
 * colours() and sizes() supply the form names, captions, member table, dictionary table and key
 * and name columns for their kind. SetListScreen lists the colortitle headers and opens a
 * SetEditor, either for a new set (kid 0) or for the chosen one. The editor's saved signal reloads
 * the list and puts the cursor on the saved kid. The editor shows the set's members beside the
 * dictionary entries not yet taken; the arrow buttons move keys between them in memory, and
 * confirm writes the header and then the members in one transaction.
 */
#include "orders/colorgroups.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kDuplicate = QStringLiteral("该组合已重复，请重新录入");
const QString kFailed = QStringLiteral("更新失败");

// Every grid in this file that gets its look from setUpGrid is made here.
QTableView* newGrid(QWidget* parent)
{
    auto* grid = new QTableView(parent);
    setUpGrid(grid);
    return grid;
}

}  // namespace

const SetKind& SetKind::colours()
{
    // A function-local static is built once, on the first call, and returned by reference, so
    // every screen of a kind shares one SetKind.
    static const SetKind kind{QStringLiteral("yansezufrm"),   QStringLiteral("颜色组资料"),
                              QStringLiteral("yansezumxfrm"), QStringLiteral("颜色组合"),
                              QStringLiteral("colorzu"),      QStringLiteral("color"),
                              QStringLiteral("sysid"),        QStringLiteral("colorname"),
                              QStringLiteral("颜色"),         QStringLiteral("颜色组")};
    return kind;
}

const SetKind& SetKind::sizes()
{
    // The size kind uses the same colortitle header table as colours, because both editors read
    // and write their headers there.
    static const SetKind kind{QStringLiteral("chimafrm"),   QStringLiteral("尺码组资料"),
                              QStringLiteral("chimamxfrm"), QStringLiteral("尺码组合"),
                              QStringLiteral("mazu"),       QStringLiteral("ma"),
                              QStringLiteral("id"),         QStringLiteral("ma"),
                              QStringLiteral("码数"),       QStringLiteral("尺码组")};
    return kind;
}

// ---------------------------------------------------------------------------------------------

SetEditor::SetEditor(const SetKind& kind, int kid, QWidget* parent)
    : QDialog(parent), kind_(kind), kid_(kid)
{
    setObjectName(kind_.editorFormName);
    setWindowTitle(kind_.editorCaption);

    auto* panel = new QGridLayout;
    name_ = new QLineEdit(this);
    remark_ = new QLineEdit(this);
    addField(panel, 0, kind_.setLabel, name_);
    addField(panel, 1, QStringLiteral("备注"), remark_);

    members_ = new RecordSet(this);
    // The key list is kid plus the member key, so a member row is tied to its set by kid; confirm
    // fills kid in before writing.
    members_->setTable(kind_.membersTable, {QStringLiteral("kid"), kind_.key});
    RecordSet::Column shown{kind_.key, kind_.nameCaption};
    // The member grid shows each key's name from names_, which readDictionary fills; a key missing
    // from the dictionary shows an empty string.
    shown.display = [this](const QVariant& key) { return names_.value(key.toString()); };
    members_->setColumns({shown});
    choices_ = new RecordSet(this);
    choices_->setColumns({{kind_.name, kind_.nameCaption}});
    memberGrid_ = newGrid(this);
    memberGrid_->setModel(members_);
    choiceGrid_ = newGrid(this);
    choiceGrid_->setModel(choices_);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    // The four move buttons go in first and 确定 and 取消 after them, so buttons_ indexes 0 to 5 match
    // the connects below.
    for (const char* caption : {"<", "<<", ">", ">>"})
        buttons_ << addButton(moves, QString::fromUtf8(caption), this);
    moves->addStretch();
    auto* grids = new QHBoxLayout;
    grids->addWidget(memberGrid_, 1);
    grids->addLayout(moves);
    grids->addWidget(choiceGrid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (const char* caption : {"确定", "取消"})
        buttons_ << addButton(bottom, QString::fromUtf8(caption), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);
    resize(520, 400);

    connect(buttons_[0], &QPushButton::clicked, this, &SetEditor::takeChoice);
    connect(buttons_[1], &QPushButton::clicked, this, &SetEditor::takeAllChoices);
    connect(buttons_[2], &QPushButton::clicked, this, &SetEditor::dropMember);
    connect(buttons_[3], &QPushButton::clicked, this, &SetEditor::dropAllMembers);
    connect(buttons_[4], &QPushButton::clicked, this, &SetEditor::confirm);
    connect(buttons_[5], &QPushButton::clicked, this, &QDialog::reject);
    installEnterMovesFocus(this);
    guarded([this] { load(); }, this);
}

QPushButton* SetEditor::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void SetEditor::load()
{
    // kid 0 means a new set: no header is read, and the name and remark boxes stay empty.
    if (kid_ != 0) {
        db::Query set(QStringLiteral("SELECT kuangname, beizhu FROM colortitle WHERE kid=:k"));
        if (set.bind(QStringLiteral(":k"), kid_).exec().next()) {
            name_->setText(set.text(QStringLiteral("kuangname")));
            remark_->setText(set.text(QStringLiteral("beizhu")));
        }
    }
    // The dictionary is read before the members, so names_ is filled by the time member names are
    // displayed and the choices exist for dropMembersFromChoices to thin out.
    readDictionary();
    // A new set (kid 0) has no members.
    db::Query members(QStringLiteral("SELECT * FROM %1 WHERE kid=:k ORDER BY %2")
                          .arg(kind_.membersTable, kind_.key));
    members.bind(QStringLiteral(":k"), kid_).exec();
    members_->load(members);
    dropMembersFromChoices();
    if (members_->size() > 0) memberGrid_->setCurrentIndex(members_->index(0, 0));
}

void SetEditor::readDictionary()
{
    db::Query q(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                    .arg(kind_.key, kind_.name, kind_.dictionary));
    q.exec();
    choices_->load(q);
    // names_ is rebuilt from the full dictionary each time, before any choice is removed, so it
    // maps every key to its name, taken keys included.
    names_.clear();
    for (int i = 0; i < choices_->size(); ++i)
        names_.insert(choices_->text(i, kind_.key), choices_->text(i, kind_.name));
}

void SetEditor::dropMembersFromChoices()
{
    QSet<QString> taken;
    for (int i = 0; i < members_->size(); ++i) taken.insert(members_->text(i, kind_.key));
    // Rows are removed from the end so that lower indexes stay valid. For example, with choices A,
    // B, C and members {A, C}: i=2 drops C, i=1 keeps B, i=0 drops A.
    for (int i = choices_->size() - 1; i >= 0; --i)
        if (taken.contains(choices_->text(i, kind_.key)))
            choices_->removeRow(i);  // shown only: the choices are never written
    if (choices_->size() > 0) choiceGrid_->setCurrentIndex(choices_->index(0, 0));
}

int SetEditor::currentRow(QTableView* grid)
{
    const QModelIndex current = grid->currentIndex();
    // Falls back to row 0 when the grid has no current cell; the callers clamp the result to the
    // last row.
    return current.isValid() ? current.row() : 0;
}

void SetEditor::takeChoice()
{
    if (choices_->size() == 0) return;
    // The clamp lets a cursor past the end still pick the last choice.
    const int row = qMin(currentRow(choiceGrid_), choices_->size() - 1);
    // The member row is appended and filled before the choice row is removed, because the key is
    // read from choices_ at that row.
    const int member = members_->appendRow();
    members_->setValue(member, kind_.key, choices_->value(row, kind_.key));
    memberGrid_->setCurrentIndex(members_->index(member, 0));
    choices_->removeRow(row);
    // The cursor stays on the same row, or on the new last row: taking row 3 of 4 leaves 3 rows
    // and puts the cursor on row 2.
    if (choices_->size() > 0)
        choiceGrid_->setCurrentIndex(choices_->index(qMin(row, choices_->size() - 1), 0));
}

void SetEditor::takeAllChoices()
{
    // Starting at row 0, each takeChoice removes row 0 and leaves the cursor there, so the choices
    // move over in their listed order until none are left.
    choiceGrid_->setCurrentIndex(choices_->index(0, 0));
    while (choices_->size() > 0) takeChoice();
}

void SetEditor::dropMember()
{
    if (members_->size() == 0) return;
    // Clamped the same way as in takeChoice, so a stale cursor removes the last member.
    const int row = qMin(currentRow(memberGrid_), members_->size() - 1);
    members_->removeRow(row);
    if (members_->size() > 0)
        memberGrid_->setCurrentIndex(members_->index(qMin(row, members_->size() - 1), 0));
    // The dropped key is not moved back by hand. The dictionary is reread and the current members
    // are removed from it again, so the dropped entry reappears in dictionary order.
    guarded(
        [this] {
            readDictionary();
            dropMembersFromChoices();
        },
        this);
}

void SetEditor::dropAllMembers()
{
    while (members_->size() > 0) members_->removeRow(0);
    // With no members left, the whole reread dictionary is offered, so there is nothing to remove
    // from it.
    guarded([this] { readDictionary(); }, this);
}

bool SetEditor::confirm()
{
    const QString name = name_->text().trimmed();
    // An empty name returns false with no message and leaves the dialog open.
    if (name.isEmpty()) return false;
    const QString remarkText = remark_->text().trimmed();
    // An empty remark is bound as a null QVariant, so beizhu is written as NULL rather than as an
    // empty string.
    const QVariant remark = remarkText.isEmpty() ? QVariant() : QVariant(remarkText);
    // Works on a local kid so that a failed insert leaves the editor still treating the set as
    // new.
    int kid = kid_;
    bool nameTaken = false;
    try {
        db::Transaction tx;
        try {
            // Asked first so the usual case needs no failing statement; the unique index still
            // refuses a name another workstation takes meanwhile.
            db::Query taken(
                QStringLiteral("SELECT kid FROM colortitle WHERE kuangname=:a AND kid<>:k"));
            if (taken.bind(QStringLiteral(":a"), name)
                    .bind(QStringLiteral(":k"), kid)
                    .exec()
                    .next())
                throw db::DbError(kDuplicate, db::ErrorCode::DuplicateKey);
            if (kid == 0) {
                db::Query insert(QStringLiteral(
                    "INSERT INTO colortitle(kuangname, beizhu) VALUES(:a, :b) RETURNING kid"));
                insert.bind(QStringLiteral(":a"), name).bind(QStringLiteral(":b"), remark).exec();
                if (!insert.next()) throw db::DbError(kFailed);
                kid = insert.value(0).toInt();
            } else {
                db::Query update(
                    QStringLiteral("UPDATE colortitle SET kuangname=:a, beizhu=:b WHERE kid=:k"));
                update.bind(QStringLiteral(":a"), name)
                    .bind(QStringLiteral(":b"), remark)
                    .bind(QStringLiteral(":k"), kid)
                    .exec();
                // Deleted meanwhile at another workstation: its members would belong to nothing.
                if (update.rowsAffected() == 0) throw ConflictError(RecordSet::conflictMessage());
            }
        } catch (const db::DbError& e) {
            nameTaken = e.isUniqueViolation();
            throw;
        }
        // Every member row gets the set's kid, new rows included, because a new set's kid is known
        // only after the insert.
        for (int i = 0; i < members_->size(); ++i)
            members_->setValue(i, QStringLiteral("kid"), kid);
        members_->applyUpdates();
        tx.commit();
    } catch (const db::DbError&) {
        if (nameTaken)
            msg::warning(kDuplicate, QStringLiteral("提示"), this);
        else
            msg::error(kFailed, QStringLiteral("错误"), this);
        return false;
    }
    // kid_ changes only after the commit, so a retry after a failure inserts again instead of
    // updating a row that was never written.
    kid_ = kid;
    emit saved(kid);
    accept();
    return true;
}

Tyansezumxfrm::Tyansezumxfrm(int kid, QWidget* parent) : SetEditor(SetKind::colours(), kid, parent)
{
}

Tchimamxfrm::Tchimamxfrm(int kid, QWidget* parent) : SetEditor(SetKind::sizes(), kid, parent) {}

// ---------------------------------------------------------------------------------------------

SetListScreen::SetListScreen(const SetKind& kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setObjectName(kind_.listFormName);
    setWindowTitle(kind_.listCaption);

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"新 增", "明  细", " 删  除  ", "打 印", " 关 闭 "})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    records_ = new RecordSet(this);
    // Both kinds list the same colortitle headers, keyed by kid.
    records_->setTable(QStringLiteral("colortitle"), {QStringLiteral("kid")},
                       QStringLiteral("kid"));
    records_->setColumns({{QStringLiteral("kuangname"), kind_.setLabel}});
    grid_ = new QTableView(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    resize(360, 420);

    edit_ = new EditController(this, records_, grid_);
    // Only the delete button goes to the controller; 新 增 and 明 细 open the editor instead of
    // editing in the grid.
    edit_->setButtons(nullptr, nullptr, buttons_[2], nullptr, nullptr);
    // The set row only: its colorzu and mazu rows stay, as orders may still show them.
    edit_->setDelete(QStringLiteral("是否要删除该记录?"));

    connect(buttons_[0], &QPushButton::clicked, this, [this] { openEditor(0); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] {
        // A row below 0 means there is no current header, so 明 细 then does nothing.
        const int row = edit_->currentRow();
        if (row >= 0) openEditor(records_->value(row, QStringLiteral("kid")).toInt());
    });
    // 打 印 has nothing to print.
    connect(buttons_[4], &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

QPushButton* SetListScreen::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void SetListScreen::FormShow()
{
    guarded([this] { records_->load(QStringLiteral("SELECT * FROM colortitle ORDER BY kid")); },
            this);
}

SetEditor* SetListScreen::openEditor(int kid)
{
    // createEditor decides which editor to build; each list subclass returns its own kind's editor
    // with itself as parent.
    SetEditor* editor = createEditor(kid);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    // After a save the list reloads and the cursor goes to the saved kid; for a new set this is
    // the kid the insert returned.
    connect(editor, &SetEditor::saved, this, [this](int saved) {
        FormShow();
        edit_->setCurrentRow(records_->findRow(QStringLiteral("kid"), saved));
    });
    opened_ = editor;
    editor->show();
    return editor;
}

Tyansezufrm::Tyansezufrm(QWidget* parent) : SetListScreen(SetKind::colours(), parent) {}

SetEditor* Tyansezufrm::createEditor(int kid)
{
    return new Tyansezumxfrm(kid, this);
}

Tchimafrm::Tchimafrm(QWidget* parent) : SetListScreen(SetKind::sizes(), parent) {}

SetEditor* Tchimafrm::createEditor(int kid)
{
    return new Tchimamxfrm(kid, this);
}
