/*
 * ExceptionGrid keeps the rows last passed to show and derives everything else from them: the grid
 * cells, the footer count, the printed report and the spreadsheet. captions and values set the
 * columns; with withApprover both add 批准人 as an eighth column, and the two must stay in the same
 * order. Date-time values are turned into text with exceptionTimeText.
 */
#include "attendance/exceptionlist.h"

#include "attendance/processingcommon.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Indexes of the start and end time columns in both layouts. They are widened in the grid, given
// width 17 instead of 10 in the report, and typed DateTime in the sheet.
enum Column { Begin = 3, End = 4 };
}  // namespace

QString ExceptionGrid::periodLine(const QDate& from, const QDate& to, const QString& dept)
{
    // An empty department prints as 全部部门; dates are written as year-month-day.
    return QStringLiteral("时间：%1 至 %2\t部门：%3")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")),
             dept.isEmpty() ? QStringLiteral("全部部门") : dept);
}

void ExceptionGrid::print(const report::ListReport& report, QWidget* parent) const
{
    // The check uses the count from the last show, not the rows of the report passed in.
    if (hasRows(rows_.size(), kNothingToPrint, parent))
        report::preview(report::layout(report), parent);
}

void ExceptionGrid::exportRows(const QString& sheetName, const QString& title,
                               QWidget* parent) const
{
    if (hasRows(rows_.size(), kNothingToExport, parent))
        xlsx::exportAndOpen(sheet(sheetName), title, parent);
}

QString exceptionTimeText(const QDateTime& time)
{
    // An invalid or null date-time gives empty text, so an open-ended period shows a blank cell.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

ExceptionGrid::ExceptionGrid(QWidget* parent, bool withApprover)
    : QObject(parent), withApprover_(withApprover)
{
    // The column count follows captions: 7 without the approver column, 8 with it.
    model_ = new QStandardItemModel(0, int(captions().size()), this);
    model_->setHorizontalHeaderLabels(captions());
    view_ = listGrid(parent, model_);
    footer_ = new QLabel(parent);
    // Showing an empty list at once sets the footer to 合计：0 条记录 before any query.
    show({});
}

QStringList ExceptionGrid::captions() const
{
    if (withApprover_)
        return {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("部门名称"),
                QStringLiteral("起始时间"), QStringLiteral("终止时间"), QStringLiteral("类型"),
                QStringLiteral("备注"),     QStringLiteral("批准人")};
    return {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("部门名称"),
            QStringLiteral("开始时间"), QStringLiteral("终止时间"), QStringLiteral("类  型"),
            QStringLiteral("事由")};
}

QList<QVariant> ExceptionGrid::values(const procs::ExceptionRow& r) const
{
    // Same order as captions; the approver value is appended only when that column exists.
    QList<QVariant> v{r.personnelid, r.personnelname, r.deptname, r.begtime,
                      r.endtime,     r.type,          r.beizhu};
    if (withApprover_) v << r.pizhun;
    return v;
}

void ExceptionGrid::show(const QList<procs::ExceptionRow>& rows)
{
    // rows_ is replaced first, so currentRow, listReport and sheet all follow the new list.
    rows_ = rows;
    model_->removeRows(0, model_->rowCount());
    for (const procs::ExceptionRow& r : rows_) {
        QList<QStandardItem*> items;
        for (const QVariant& v : values(r))
            items << new QStandardItem(v.typeId() == QMetaType::QDateTime
                                           ? exceptionTimeText(v.toDateTime())
                                           : v.toString());
        model_->appendRow(items);
    }
    footer_->setText(QStringLiteral("合计：%1 条记录").arg(rows_.size()));
    if (!rows_.isEmpty()) {
        view_->resizeColumnToContents(Begin);
        view_->resizeColumnToContents(End);
        view_->selectRow(0);
    }
}

int ExceptionGrid::currentRow() const
{
    const int row = view_->currentIndex().row();
    // The row is checked against rows_, so an index left over from an earlier list gives -1.
    return row >= 0 && row < rows_.size() ? row : -1;
}

report::ListReport ExceptionGrid::listReport(const QString& title,
                                             const QStringList& headerLines) const
{
    report::ListReport r;
    r.title = title;
    // The first header line is the company and today's date, separated by a tab; the caller's
    // lines follow it.
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    r.headerLines << headerLines;
    const QStringList heads = captions();
    for (int c = 0; c < heads.size(); ++c)
        r.columns << report::ListColumn{heads.at(c), c == Begin || c == End ? 17.0 : 10.0};
    for (const procs::ExceptionRow& row : rows_) {
        QStringList cells;
        for (const QVariant& v : values(row))
            cells << (v.typeId() == QMetaType::QDateTime ? exceptionTimeText(v.toDateTime())
                                                         : v.toString());
        r.rows << cells;
    }
    // The summary reuses the footer text, so the report shows the same count as the screen.
    r.summary = footer_->text();
    r.landscape = true;
    return r;
}

xlsx::Sheet ExceptionGrid::sheet(const QString& name) const
{
    xlsx::Sheet s;
    s.name = name;
    const QStringList heads = captions();
    for (int c = 0; c < heads.size(); ++c)
        s.columns << xlsx::Column{heads.at(c),
                                  c == Begin || c == End ? ColumnKind::DateTime : ColumnKind::Text};
    // The sheet receives the raw values rather than display text, so date-time columns stay real
    // date-times in the spreadsheet.
    for (const procs::ExceptionRow& row : rows_) s.rows << values(row);
    return s;
}
