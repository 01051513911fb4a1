#pragma once
// What the two exception lists share: the grid of the rows a procedure returned, with a footer
// counting them, and those rows as a printed list and as a spreadsheet.

#include "common/listreport.h"
#include "common/xlsxexport.h"
#include "server/exceptionprocs.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

class QLabel;
class QStandardItemModel;
class QTableView;
class QWidget;

class ExceptionGrid : public QObject {
    Q_OBJECT
public:
    // withApprover: the rest and stoppage list, whose columns differ a little.
    ExceptionGrid(QWidget* parent, bool withApprover);

    QTableView* view() const { return view_; }
    QLabel* footer() const { return footer_; }
    const QList<procs::ExceptionRow>& rows() const { return rows_; }

    void show(const QList<procs::ExceptionRow>& rows);
    // The row under the cursor, or -1 when there is none.
    int currentRow() const;

    // The rows shown under title, with the header lines after the company line.
    report::ListReport listReport(const QString& title, const QStringList& headerLines) const;
    xlsx::Sheet sheet(const QString& name) const;
    // The line under a list's title: the period and the department (all when empty).
    static QString periodLine(const QDate& from, const QDate& to, const QString& dept);
    // 打印 and 导出 of the rows shown; without rows they say there is nothing to print or export.
    void print(const report::ListReport& report, QWidget* parent) const;
    void exportRows(const QString& sheetName, const QString& title, QWidget* parent) const;

private:
    QStringList captions() const;
    QList<QVariant> values(const procs::ExceptionRow& r) const;

    bool withApprover_;
    QStandardItemModel* model_;
    QTableView* view_;
    QLabel* footer_;
    QList<procs::ExceptionRow> rows_;
};

// The text a period or a date-time shows in the lists.
QString exceptionTimeText(const QDateTime& time);
