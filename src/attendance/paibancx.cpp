/*
 * Schedule query screen: a department or an employee number, plus a date range, is passed to
 * procs::SP_paibanreport, and the returned headings and rows fill the result grid. Choosing a
 * department lists its employees, and Enter in the number field looks up the employee's name.
 * hasResult_ stays false until a query succeeds, and export and preview do nothing before then.
 * The date range starts as the accounting period.
 */
#include "attendance/paibancx.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "server/pieceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Pixel width for the first two result columns.
constexpr int kEmployeeColumnWidth = 70;

}  // namespace

Tpaibancxfrm::Tpaibancxfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paibancxfrm"));
    setWindowTitle(QStringLiteral("排班查询"));

    auto* tools = new QHBoxLayout;
    auto* personButton = addButton(tools, QStringLiteral("个人查询"), this);
    auto* deptButton = addButton(tools, QStringLiteral("部门查询"), this);
    // This button exports the result sheet; 个人打印 opens the report preview.
    auto* exportButton = addButton(tools, QStringLiteral("打  印"), this);
    auto* printButton = addButton(tools, QStringLiteral("个人打印"), this);
    auto* closeButton = addButton(tools, QStringLiteral("退  出"), this);
    tools->addStretch();

    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    // The name is filled only by lookUpEmployee.
    name_->setReadOnly(true);
    from_ = dateBox(this);
    to_ = dateBox(this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("部门名称"), dept_, 3);
    addField(fields, 1, QStringLiteral("员工编号"), number_, 3);
    addField(fields, 2, QStringLiteral("员工姓名"), name_, 3);
    addField(fields, 3, QStringLiteral("排班时间从"), from_, 3);
    addField(fields, 4, QStringLiteral("到"), to_, 3);

    // The six columns match the six columns selected in showDepartment.
    employees_ = new QStandardItemModel(0, 6, this);
    employees_->setHorizontalHeaderLabels({QStringLiteral("员工工号"), QStringLiteral("员工姓名"),
                                           QStringLiteral("部门名称"), QStringLiteral("性别"),
                                           QStringLiteral("IC卡号"), QStringLiteral("工种")});
    auto* employeeGrid = listGrid(this, employees_);
    result_ = new QStandardItemModel(this);
    resultGrid_ = listGrid(this, result_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(employeeGrid, 1);
    layout->addWidget(resultGrid_, 2);

    // The filter catches Enter in the number field.
    number_->installEventFilter(this);
    connect(dept_, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { showDepartment(); }, this); });
    connect(personButton, &QPushButton::clicked, this, [this] { personQuery(); });
    connect(deptButton, &QPushButton::clicked, this, [this] { deptQuery(); });
    onClicked(exportButton, [this] { exportResult(); });
    onClicked(printButton, [this] { previewResult(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Start-up reads go through guarded so a database error is reported instead of leaving the
    // constructor.
    guarded(
        [this] {
            const Period period = AccountingPeriod();
            from_->setDate(period.start);
            to_->setDate(period.end);
            // Filling the list would otherwise run showDepartment for the first name added.
            const QSignalBlocker quiet(dept_);
            db::Query q(
                QStringLiteral("SELECT deptname FROM dept WHERE deptname IS NOT NULL "
                               "ORDER BY deptid"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
            // No department is current at first, so the employee grid stays empty until one is
            // chosen.
            dept_->setCurrentIndex(-1);
        },
        this);
}

bool Tpaibancxfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == number_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed after the lookup; every other key passes on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { lookUpEmployee(); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tpaibancxfrm::showDepartment()
{
    // The grid is cleared first, so an empty department leaves it empty.
    employees_->removeRows(0, employees_->rowCount());
    const QString dept = dept_->currentText().trimmed();
    if (dept.isEmpty()) return;
    db::Query q(
        QStringLiteral("SELECT personnelid, personnelname, deptname, sex, kardNO, type "
                       "FROM personnel WHERE deptname = :d ORDER BY personnelid"));
    q.bind(QStringLiteral(":d"), dept).exec();
    while (q.next()) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 6; ++column)
            row << new QStandardItem(q.value(column).toString().trimmed());
        employees_->appendRow(row);
    }
}

void Tpaibancxfrm::lookUpEmployee()
{
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text());
    // An unknown number clears the name.
    name_->setText(e.found ? e.name.trimmed() : QString());
}

bool Tpaibancxfrm::personQuery()
{
    const QString number = number_->text().trimmed();
    if (number.isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        return false;
    }
    // The flag passed to the report tells it that who is an employee number.
    return runQuery(procs::OneEmployee, number);
}

bool Tpaibancxfrm::deptQuery()
{
    const QString dept = dept_->currentText().trimmed();
    if (dept.isEmpty()) {
        msg::info(QStringLiteral("请选择部门名称"), QStringLiteral("提示信息"), this);
        return false;
    }
    return runQuery(procs::OneDepartment, dept);
}

// report is filled only inside guarded; when that fails, the grid and hasResult_ stay as they
// were.
bool Tpaibancxfrm::runQuery(int flat, const QString& who)
{
    procs::ScheduleReport report;
    const bool done = guarded(
        [&] {
            report = procs::SP_paibanreport(db::Connection::main(), flat, who,
                                            from_->date().startOfDay(), to_->date().startOfDay());
        },
        this);
    if (done) showResult(report);
    return done;
}

void Tpaibancxfrm::showResult(const procs::ScheduleReport& report)
{
    // clear also drops the headers, so the column count and labels are rebuilt from the report.
    result_->clear();
    result_->setColumnCount(int(report.headings.size()));
    result_->setHorizontalHeaderLabels(report.headings);
    for (const QStringList& values : report.rows) {
        QList<QStandardItem*> row;
        for (const QString& value : values) row << new QStandardItem(value);
        result_->appendRow(row);
    }
    // Widths are set after the columns exist, because clear removes them.
    resultGrid_->setColumnWidth(0, kEmployeeColumnWidth);
    resultGrid_->setColumnWidth(1, kEmployeeColumnWidth);
    hasResult_ = true;
}

// Every cell is text, trimmed: an employee number "0012" stays "0012".
xlsx::Sheet Tpaibancxfrm::resultSheet() const
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("排班查询");
    for (int column = 0; column < result_->columnCount(); ++column)
        sheet.columns.append(
            {result_->headerData(column, Qt::Horizontal).toString().trimmed(), ColumnKind::Text});
    for (int row = 0; row < result_->rowCount(); ++row) {
        QVariantList values;
        for (int column = 0; column < result_->columnCount(); ++column) {
            const QString text = result_->index(row, column).data().toString().trimmed();
            // An empty cell is written as a null value.
            values.append(text.isEmpty() ? QVariant() : QVariant(text));
        }
        sheet.rows.append(values);
    }
    return sheet;
}

report::ListReport Tpaibancxfrm::resultReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("排班表");
    r.landscape = true;
    r.titlePointSize = 14;
    r.headerLines << report::ListReport::companyLine(companyName()) +
                         QStringLiteral("\t排班时间：%1 至 %2")
                             .arg(from_->date().toString(QStringLiteral("yyyy-MM-dd")),
                                  to_->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.headerLines << report::ListReport::dateLine(QDate::currentDate());
    // The first two columns get twice the width weight of the rest.
    for (int column = 0; column < result_->columnCount(); ++column)
        r.columns.append({result_->headerData(column, Qt::Horizontal).toString(),
                          column < 2 ? 2.0 : 1.0, Qt::AlignCenter});
    for (int row = 0; row < result_->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < result_->columnCount(); ++column)
            values << result_->index(row, column).data().toString();
        r.rows.append(values);
    }
    // One row per person, so the row count is the number of people.
    r.summary = QStringLiteral("共 %1 人").arg(result_->rowCount());
    return r;
}

void Tpaibancxfrm::exportResult()
{
    // Nothing is exported until a query has succeeded.
    if (!hasResult_) return;
    xlsx::exportAndOpen(resultSheet(), QStringLiteral("排班查询"), this);
}

void Tpaibancxfrm::previewResult()
{
    if (!hasResult_) return;
    report::preview(report::layout(resultReport()), this);
}
