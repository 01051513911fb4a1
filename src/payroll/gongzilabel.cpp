/*
 * Edits the wage items of table gzlabel on the EditScreen framework. The grid columns and fields
 * are declared in the constructor, while 修改, 删除 and 保存 are handled by this class so that each can
 * first refuse an item marked built in. That refusal is checked in two ways: builtInAsRead uses
 * the row as it was read, before entering edit mode or deleting; builtInNow asks the database as
 * it is now, in the save check and after a failed save or delete. refusedBuiltIn_ is cleared
 * before each save and set only by the check, so saveClick can tell the check's refusal from other
 * failures.
 */
#include "payroll/gongzilabel.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/recordset.h"
#include "payroll/dictionarykit.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Column names of gzlabel; a nonzero biao marks a built-in item, as builtInAsRead and builtInNow
// read it.
const QString kId = QStringLiteral("sysid");
const QString kName = QStringLiteral("labelname");
const QString kType = QStringLiteral("typeid");
const QString kNote = QStringLiteral("beizhu");
const QString kBuiltIn = QStringLiteral("biao");

}  // namespace

Tgongzilabelfrm::Tgongzilabelfrm(QWidget* parent)
    : EditScreen(QStringLiteral("gongzilabelfrm"), QStringLiteral("工资项目设置"), parent)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")},
                {Role::Close, QStringLiteral("关闭")}});
    // 打印 sits next to 关闭 and is enabled only in browse mode (see the modeChanged handler below);
    // it previews listReport, built from the records as currently loaded.
    QPushButton* print = addExtraButton(
        QStringLiteral("打印"), [this] { report::preview(report::layout(listReport()), this); },
        button(Role::Close));
    setTable(QStringLiteral("gzlabel"), kId, Key::Assigned);

    addGridColumn(kId, {.caption = QStringLiteral("项目编号"), .kind = ColumnKind::Count});
    addField({.column = kName,
              .caption = QStringLiteral("项目名称："),
              .required = true,
              .requiredMessage = QStringLiteral("请输入项目名称"),
              .maxLength = 50});
    // type_ is both the field's editor and the lookup that the grid display and listReport use to
    // turn a typeid into its text.
    type_ = new QComboBox(this);
    guarded([this] { payroll::fillCodes(type_, QStringLiteral("gongzi")); }, this);
    addField(
        {.column = kType,
         .caption = QStringLiteral("类别："),
         .editor = type_,
         .grid = {.display = [this](const QVariant& v) { return payroll::lookupText(type_, v); }}});
    addField({.column = kNote, .caption = QStringLiteral("备注："), .maxLength = 50});

    // A row being edited is checked against the database as it is now, not as it was read.
    setCheck([this](int row, bool isNew) {
        // A new row cannot be built in yet, so only existing rows are looked up, and in the
        // database rather than the records. The flag tells saveClick that this check caused the
        // failure.
        if (isNew || !builtInNow(records()->value(row, kId))) return QString();
        refusedBuiltIn_ = true;
        return builtInMessage();
    });
    // The same when another workstation marks the item in the instant between check and write:
    // the database refuses it.
    editor()->setConstraintMessage(builtInMessage());
    handle(Role::Edit, [this] { editClick(); });
    handle(Role::Remove, [this] { removeClick(); });
    handle(Role::Save, [this] { saveClick(); });
    // The handled buttons' enabling is redone on every mode change; the call after this connect
    // sets them for the mode the screen starts in.
    connect(editor(), &EditController::modeChanged, this, [this, print](EditController::Mode m) {
        manageHandledButtons();
        print->setEnabled(m == EditController::Mode::Browse);
    });
    manageHandledButtons();

    setList(QStringLiteral("SELECT * FROM gzlabel ORDER BY sysid"));
    resize(560, 420);
    FormShow();
}

// 修改, 删除 and 保存 are handled here, so they follow the mode here.
void Tgongzilabelfrm::manageHandledButtons()
{
    const bool browsing = editor()->mode() == EditController::Mode::Browse;
    button(Role::Edit)->setEnabled(browsing);
    button(Role::Remove)->setEnabled(browsing);
    button(Role::Save)->setEnabled(!browsing);
}

bool Tgongzilabelfrm::builtInAsRead(int row) const
{
    return records()->value(row, kBuiltIn).toInt() != 0;
}

bool Tgongzilabelfrm::builtInNow(const QVariant& sysid)
{
    // A null id, which saveClick passes when there is no current row, is never built in.
    if (sysid.isNull()) return false;
    db::Query q(QStringLiteral("SELECT biao FROM gzlabel WHERE sysid = :id"));
    // No matching row, e.g. an item deleted meanwhile, also counts as not built in.
    return q.bind(QStringLiteral(":id"), sysid).exec().next() && q.value(0).toInt() != 0;
}

void Tgongzilabelfrm::editClick()
{
    // Only from browse mode, and only with a current row. Refusing here uses the row as read; a
    // change made since then is caught by the save check.
    if (editor()->mode() != EditController::Mode::Browse) return;
    const int row = editor()->currentRow();
    if (row < 0) return;
    if (builtInAsRead(row)) {
        msg::info(builtInMessage(), QStringLiteral("提示信息"), this);
        return;
    }
    editor()->edit();
}

void Tgongzilabelfrm::saveClick()
{
    const int row = editor()->currentRow();
    // The id is taken before saving, so that if the save fails the database can be asked about
    // this very item.
    const QVariant sysid = row >= 0 ? records()->value(row, kId) : QVariant();
    refusedBuiltIn_ = false;
    // Refused by the screen's check, or by the database when the item became built in after it.
    if (!editor()->save() && (refusedBuiltIn_ || builtInNow(sysid))) refused();
}

// The item is built in by now: the change is dropped and the list shows the items as stored.
void Tgongzilabelfrm::refused()
{
    editor()->cancel();
    FormShow();
}

void Tgongzilabelfrm::removeClick()
{
    if (editor()->mode() != EditController::Mode::Browse) return;
    const int row = editor()->currentRow();
    if (row < 0) return;
    if (builtInAsRead(row)) {
        msg::info(builtInMessage(), QStringLiteral("提示信息"), this);
        return;
    }
    const QVariant sysid = records()->value(row, kId);
    // The removal is written at once, without a question; on a database error the local removal is
    // reverted first, so the records match the table again.
    try {
        records()->removeRow(row);
        records()->applyUpdates();
    } catch (const db::DbError& e) {
        records()->revertAll();
        // The database keeps a built-in item: another workstation marked it since it was read.
        if (e.code() == db::ErrorCode::Constraint && builtInNow(sysid)) {
            msg::info(builtInMessage(), QStringLiteral("提示信息"), this);
            refused();
        } else {
            showError(e, this);
        }
        // The selection keeps the same index, or moves to the last row: with 5 rows, removing row
        // 4 leaves 4 and selects qMin(4, 3) = 3.
        editor()->setCurrentRow(qMin(row, records()->size() - 1));
        return;
    }
    editor()->setCurrentRow(qMin(row, records()->size() - 1));
}

report::ListReport Tgongzilabelfrm::listReport() const
{
    // The numbers are relative column widths. Rows follow the records' order, which is sysid
    // ascending from the list query.
    report::ListReport r = payroll::signedList(QStringLiteral("工资项目报表"),
                                               {{QStringLiteral("项目编号"), 1.2},
                                                {QStringLiteral("项目名称"), 3},
                                                {QStringLiteral("类      别"), 2},
                                                {QStringLiteral("备          注"), 4}});
    for (int i = 0; i < records()->size(); ++i)
        r.rows.append({records()->text(i, kId), records()->text(i, kName),
                       payroll::lookupText(type_, records()->value(i, kType)),
                       records()->text(i, kNote)});
    return r;
}
