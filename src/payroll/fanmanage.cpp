/*
 * Runs the canteen-meal query screen on top of ListScreen. The statement reads tempshoufan, and
 * prepare fills the data by calling SP_shoufantangji with a mode and a name taken from 统计类型, the
 * department box or the employee number, plus the two period dates. checkConditions refuses to go
 * on when the chosen kind needs an employee number or a department that is blank. listReport
 * reshapes the base report with the spaced captions of kPrinted, the period line, a 合计 line and
 * the signature footer. The destructor drops the table named by procs::mealTable().
 */
#include "payroll/fanmanage.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/mealprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace payroll {

namespace {

// The grid's fields with the captions of the printed list.
struct PrintedColumn {
    // Field names are the grid's column fields. Captions carry their own spacing for the printout.
    const char* field;
    const char* caption;
};
// listReport relabels columns by position, so this order has to stay that of setColumns below.
constexpr PrintedColumn kPrinted[] = {
    {"personnelid", "员工编号"}, {"personnelname", "员工姓名"}, {"breaf", "早  餐"},
    {"breafprice", "价  格"},    {"lunch", "午  餐"},           {"lunchprice", "价   格"},
    {"supper", "晚 餐"},         {"supperprice", "价  格"},     {"night", "夜   宵"},
    {"nightprice", "价   格"},   {"total", "伙食费"},
};

}  // namespace

Tfanmanagefrm::Tfanmanagefrm(QWidget* parent)
    : ListScreen(QStringLiteral("fanmanagefrm"), QStringLiteral("售饭管理查询"), parent)
{
    setStatement(
        QStringLiteral("SELECT * FROM tempshoufan WHERE {filter} ORDER BY deptname, personnelid"));
    setPeriod(QString(), QStringLiteral("开始时间"), QStringLiteral("到"));

    kind_ = new QComboBox(this);
    kind_->addItems(
        {QStringLiteral("全部部门"), QStringLiteral("员工统计"), QStringLiteral("部门统计")});
    // The default kind is OneDepartment, so a department has to be picked before the first query
    // passes checkConditions.
    kind_->setCurrentIndex(OneDepartment);
    addControl(QStringLiteral("统计类型"), kind_);
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    // Because the query runs inside guarded, a failing department query leaves the box empty
    // instead of aborting construction.
    guarded(
        [this] {
            db::Query q(QStringLiteral(
                "SELECT deptname FROM dept WHERE deptname IS NOT NULL ORDER BY deptid"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
        },
        this);
    // No department is preselected, so a department query with nothing chosen is caught by
    // checkConditions.
    dept_->setCurrentIndex(-1);
    addControl(QStringLiteral("部门名称"), dept_);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    addControl(QStringLiteral("员工编号"), number_);

    setColumns({{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                {QStringLiteral("personnelname"), QStringLiteral("员工姓名")},
                {QStringLiteral("breaf"), QStringLiteral("早餐"), ColumnKind::Count, true},
                {QStringLiteral("breafprice"), QStringLiteral("价格"), ColumnKind::Money, true},
                {QStringLiteral("lunch"), QStringLiteral("中餐"), ColumnKind::Count, true},
                {QStringLiteral("lunchprice"), QStringLiteral("价格"), ColumnKind::Money, true},
                {QStringLiteral("supper"), QStringLiteral("晚餐"), ColumnKind::Count, true},
                {QStringLiteral("supperprice"), QStringLiteral("价格"), ColumnKind::Money, true},
                {QStringLiteral("night"), QStringLiteral("夜宵"), ColumnKind::Count, true},
                {QStringLiteral("nightprice"), QStringLiteral("价格"), ColumnKind::Money, true},
                {QStringLiteral("total"), QStringLiteral("总费用"), ColumnKind::Money, true}});
}

Tfanmanagefrm::~Tfanmanagefrm()
{
    // The work table goes with the screen; a connection already closed has lost it anyway.
    db::Connection& c = db::Connection::main();
    // The drop is skipped when the connection is closed or lost, and a DbError from the drop is
    // swallowed so the destructor never throws.
    if (!c.isOpen() || c.isLost()) return;
    try {
        c.dropTempTable(procs::mealTable());
    } catch (const db::DbError&) {
    }
}

bool Tfanmanagefrm::checkConditions()
{
    if (kind_->currentIndex() == OneEmployee && number_->text().trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        return false;
    }
    if (kind_->currentIndex() == OneDepartment && dept_->currentText().trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入部门名称"), QStringLiteral("提示信息"), this);
        return false;
    }
    return true;
}

void Tfanmanagefrm::prepare()
{
    // These defaults serve AllDepartments, the only kind whose name argument does not come from
    // the boxes.
    int flat = procs::MealsOfEveryone;
    QString pername = QStringLiteral("d");
    if (kind_->currentIndex() == OneEmployee) {
        flat = procs::MealsOfEmployee;
        pername = number_->text().trimmed();
    } else if (kind_->currentIndex() == OneDepartment) {
        flat = procs::MealsOfDepartment;
        // The department name is passed as the combo shows it; its items were already trimmed when
        // the box was filled.
        pername = dept_->currentText();
    }
    procs::SP_shoufantangji(db::Connection::main(), flat, pername, fromBox()->date(),
                            toBox()->date());
}

report::ListReport Tfanmanagefrm::listReport() const
{
    report::ListReport r = ListScreen::listReport();
    r.title = QStringLiteral("售饭管理报表");
    // Only as many columns as both lists have are relabelled. With the 11 columns set above, every
    // caption is replaced by its spaced kPrinted caption.
    for (int c = 0; c < r.columns.size() && c < int(std::size(kPrinted)); ++c)
        r.columns[c].caption = QString::fromUtf8(kPrinted[c].caption);
    r.headerLines = {QStringLiteral("统计时间：%1 至 %2")
                         .arg(fromBox()->date().toString(QStringLiteral("yyyy-MM-dd")),
                              toBox()->date().toString(QStringLiteral("yyyy-MM-dd")))};
    QStringList sums;
    // For each summed field, its kPrinted caption loses its spaces and is followed by footerText
    // for that field. For example, breaf gives "早餐：" followed by footerText("breaf").
    for (const char* field : {"breaf", "lunch", "supper", "night", "total"}) {
        const QString name = QString::fromUtf8(field);
        for (const PrintedColumn& p : kPrinted)
            if (name == QLatin1String(p.field))
                sums << QString::fromUtf8(p.caption).remove(QLatin1Char(' ')) +
                            QStringLiteral("：") + footerText(name);
    }
    r.summary = QStringLiteral("合计    ") + sums.join(QStringLiteral("    "));
    // Company and date share the first footer line, separated by a tab; the signature line
    // follows.
    r.footerLines = {report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate()),
                     QStringLiteral("制单人：\t审核：")};
    return r;
}

}  // namespace payroll
