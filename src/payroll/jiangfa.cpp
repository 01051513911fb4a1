/*
 * Sets up the editing screen for the jiangfa table on EditScreen. Bound fields and grid columns
 * are declared in the order they appear, and the unbound name box is filled from personnel. A
 * cache of employee names serves the grid and the printed list without a query per row. FormShow
 * fills it from the employees the table refers to, and showName adds to it. problem is installed
 * as the row check, and it also rewrites the amount and the date into their stored form.
 * listReport turns the loaded records into the printed list in record order.
 */
#include "payroll/jiangfa.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "payroll/dictionarykit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The jiangfa column names used by the fields, the grid, the check and the list; the SQL in
// FormShow and showName spells personnelid out itself.
const QString kNumber = QStringLiteral("personnelid");
const QString kType = QStringLiteral("typeid");
const QString kAmount = QStringLiteral("Fmoney");
const QString kDate = QStringLiteral("fdate");
const QString kNote = QStringLiteral("beizhu");
const QString kRepeats = QStringLiteral("leiji");
// Places used both by amountBox in the editor and by keepScale in the check.
constexpr int kAmountPlaces = 4;  // NUMERIC(18,4)

// Whitespace-only counts as blank, so a note of spaces fails the check like an empty one.
bool isBlank(const QVariant& v)
{
    return v.toString().trimmed().isEmpty();
}

}  // namespace

Tjiangfafrm::Tjiangfafrm(QWidget* parent)
    : EditScreen(QStringLiteral("jiangfafrm"), QStringLiteral("员工奖罚、补贴记录"), parent)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")},
                {Role::Close, QStringLiteral("关闭")}});
    QPushButton* print = addExtraButton(
        QStringLiteral("打印"), [this] { report::preview(report::layout(listReport()), this); },
        button(Role::Close));
    setTable(QStringLiteral("jiangfa"), QStringLiteral("id"), Key::Assigned);

    addField({.column = kNumber, .caption = QStringLiteral("员工编号："), .maxLength = 30});
    // The employee column shows the cached name instead of the number; a number not yet in names_
    // shows as empty.
    addGridColumn(kNumber, {.caption = QStringLiteral("员工姓名"),
                            .display = [this](const QVariant& v) { return nameOf(v); }});
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    addUnbound(QStringLiteral("员工姓名："), name_);
    // The panel has the amount before the kind; the grid the kind before the amount.
    auto* amount = qobject_cast<QLineEdit*>(addField(
        {.column = kAmount, .caption = QStringLiteral("金额："), .grid = {.shown = false}}));
    payroll::amountBox(amount, kAmountPlaces);
    type_ = new QComboBox(this);
    // The grid and the printed list turn stored kind ids back into text through this same box, so
    // both depend on it having been filled here.
    guarded([this] { payroll::fillCodes(type_, QStringLiteral("jiangfa"), true); }, this);
    addField(
        {.column = kType,
         .caption = QStringLiteral("类型："),
         .editor = type_,
         .grid = {.display = [this](const QVariant& v) { return payroll::lookupText(type_, v); }}});
    addGridColumn(kAmount, {.caption = QStringLiteral("金额"),
                            .kind = ColumnKind::Money,
                            .display = [](const QVariant& v) { return payroll::amountText(v); }});
    addField({.column = kDate,
              .caption = QStringLiteral("时间："),
              .editor = dateBox(this),
              .grid = {.kind = ColumnKind::Date}});
    addField({.column = kNote, .caption = QStringLiteral("备注："), .maxLength = 50});
    addField({.column = kRepeats,
              .editor = new QCheckBox(QStringLiteral("是否每月累计"), this),
              .grid = {.caption = QStringLiteral("是否累计")}});

    // Every row check goes through problem; the second argument is ignored.
    setCheck([this](int row, bool) { return problem(row); });
    // Only in Entry mode; while browsing, the name follows the current row instead.
    onLeave(box(kNumber), [this] {
        if (editor()->mode() == EditController::Mode::Entry)
            guarded([this] { showName(box(kNumber)->text().trimmed()); }, this);
    });
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Row changes during editing are ignored, so moving the cursor cannot replace the
                // name of the employee being entered.
                if (editor()->mode() != EditController::Mode::Browse || !current.isValid()) return;
                guarded([&] { showName(records()->text(current.row(), kNumber).trimmed()); }, this);
            });
    connect(editor(), &EditController::modeChanged, this, [this, print](EditController::Mode m) {
        print->setEnabled(m == EditController::Mode::Browse);
        if (editor()->isEditingNewRow()) name_->clear();  // a blank row has no employee yet
    });
    // The grid names the employee of a row just saved, even one first entered here.
    connect(editor(), &EditController::saved, this, [this](int row) {
        guarded([&] { showName(records()->text(row, kNumber).trimmed()); }, this);
    });

    setList(QStringLiteral("SELECT * FROM jiangfa ORDER BY id"));
    resize(760, 480);
    // Names and list are loaded during construction, so the screen opens filled.
    FormShow();
}

void Tjiangfafrm::FormShow()
{
    guarded(
        [this] {
            // Names are collected in a local map and assigned only after the whole result is read,
            // so names_ never holds a partial set.
            QHash<QString, QString> names;
            // Only employees that have at least one jiangfa row are read; other numbers enter the
            // cache through showName as they are looked up.
            db::Query q(
                QStringLiteral("SELECT DISTINCT p.personnelid, p.personnelname FROM "
                               "personnel p JOIN jiangfa j ON j.personnelid = "
                               "p.personnelid"));
            q.exec();
            while (q.next())
                names.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
            names_ = names;
        },
        this);
    EditScreen::FormShow();
}

QString Tjiangfafrm::nameOf(const QVariant& personnelid) const
{
    // Both here and in FormShow the key is trimmed, so a padded stored number still finds its
    // name; an unknown number gives an empty string.
    return names_.value(personnelid.toString().trimmed());
}

void Tjiangfafrm::showName(const QString& personnelid)
{
    if (personnelid.isEmpty()) return;
    db::Query q(QStringLiteral("SELECT personnelname FROM personnel WHERE personnelid = :a"));
    // With no matching employee it returns before touching the box, so the box keeps the previous
    // name and the cache gets no entry.
    if (!q.bind(QStringLiteral(":a"), personnelid).exec().next()) return;
    const QString name = q.value(0).toString().trimmed();
    name_->setText(name);
    // Caching the name lets the grid name a number that FormShow did not read.
    names_.insert(personnelid, name);
}

// The checks in their order, each with the same message; then the amount at its scale and the
// date as its midnight, so that both engines store and compare them alike.
QString Tjiangfafrm::problem(int row)
{
    RecordSet& r = *records();
    if (isBlank(r.value(row, kNumber)) || isBlank(r.value(row, kType))) return incompleteMessage();
    // When keepScale returns false, the row gets the same incomplete message, with nothing more
    // specific.
    if (isBlank(r.value(row, kAmount)) || !payroll::keepScale(r, row, kAmount, kAmountPlaces))
        return incompleteMessage();
    if (isBlank(r.value(row, kNote))) return incompleteMessage();
    // The date is optional: an empty or unreadable one passes unchanged, and a valid one is
    // rewritten as the text of its day's start.
    const QDate day = db::toDate(r.value(row, kDate));
    if (day.isValid()) r.setValue(row, kDate, db::dateTimeText(day.startOfDay()));
    // An empty string means the row passes.
    return {};
}

report::ListReport Tjiangfafrm::listReport() const
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    report::ListReport r = payroll::signedList(QStringLiteral("奖罚、补贴报表"),
                                               {{QStringLiteral("员工编号"), 1.5},
                                                {QStringLiteral("员工姓名"), 1.5},
                                                {QStringLiteral("类    型"), 1.2},
                                                {QStringLiteral("金    额"), 1.5, right},
                                                {QStringLiteral("时   间"), 1.6},
                                                {QStringLiteral("备    注"), 3},
                                                {QStringLiteral("是否累计"), 1.1, centre}});
    // Rows are printed in the order the records hold them, which the list statement sorts by id.
    for (int i = 0; i < records()->size(); ++i) {
        const QVariant number = records()->value(i, kNumber);
        const QVariant amount = records()->value(i, kAmount);
        // Cells follow the seven headings above in order: the name comes from the cache, the kind
        // text from type_, and any non-zero flag prints as 是.
        r.rows.append(
            {number.toString(), nameOf(number),
             payroll::lookupText(type_, records()->value(i, kType)), payroll::amountText(amount),
             db::toDate(records()->value(i, kDate)).toString(QStringLiteral("yyyy-MM-dd")),
             records()->text(i, kNote),
             records()->value(i, kRepeats).toInt() != 0 ? QStringLiteral("是")
                                                        : QStringLiteral("否")});
    }
    return r;
}
