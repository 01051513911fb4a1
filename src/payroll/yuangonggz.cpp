/*
 * A window showing one employee's piece-rate lines in a grid, which it can also print.
 * showPieceLines opens the screen through the registry, or directly, and hands it the lines via
 * setLines. setLines keeps the employee, period and lines for listReport and refills the model.
 * print lays out listReport and shows a preview. neededPlaces formats every price, total and sum.
 */
#include "payroll/yuangonggz.h"

#include "common/output.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace payroll {

namespace {

// The grid's columns; the first three are hidden (the window's heading names the employee).
enum Column { Number, Name, Dept, Order, Process, ProcessName, Price, Amount, Total, Day, Count };

const QStringList& captions()
{
    // Ten captions in the order of Column, one for each of the Count model columns.
    static const QStringList list{
        QStringLiteral("工号"),   QStringLiteral("姓名"), QStringLiteral("部门"),
        QStringLiteral("制单号"), QStringLiteral("工序"), QStringLiteral("工序名称"),
        QStringLiteral("单价"),   QStringLiteral("数量"), QStringLiteral("总额"),
        QStringLiteral("时间"),
    };
    return list;
}

QStandardItem* cell(const QString& text, bool number = false)
{
    auto* item = new QStandardItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

QString neededPlaces(Money amount)
{
    // Whole cents (units divisible by 100) print with 2 places, otherwise with 4. For example,
    // units 12340 leave 40, so 4 places.
    return amount.units() % 100 == 0 ? amount.toString(2) : amount.toString(4);
}

Tyuangonggz::Tyuangonggz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("yuangonggz"));
    setWindowTitle(QStringLiteral("员工工资明细"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    connect(addButton(tools, QStringLiteral("打印"), this), &QPushButton::clicked, this,
            [this] { print(); });
    connect(addButton(tools, QStringLiteral("关闭"), this), &QPushButton::clicked, this,
            [this] { close(); });
    tools->addStretch();
    layout->addLayout(tools);
    model_ = new QStandardItemModel(0, Count, this);
    model_->setHorizontalHeaderLabels(captions());
    grid_ = listGrid(this, model_);
    // Hidden because setLines puts the employee's id and name in the window title.
    for (int c : {Number, Name, Dept}) grid_->setColumnHidden(c, true);
    layout->addWidget(grid_);
    closeOnEscape(this);
    resize(760, 480);
}

void Tyuangonggz::setLines(const QString& personnelid, const QString& personnelname,
                           const Period& period, const QList<procs::PieceLine>& lines)
{
    personnelid_ = personnelid;
    personnelname_ = personnelname;
    period_ = period;
    lines_ = lines;
    // Clears earlier rows, so a second setLines replaces the grid instead of appending to it.
    model_->removeRows(0, model_->rowCount());
    for (const procs::PieceLine& l : lines) {
        model_->appendRow({cell(l.personnelid), cell(l.personnelname), cell(l.deptname),
                           cell(l.makeid), cell(QString::number(l.workid), true), cell(l.workname),
                           cell(neededPlaces(l.price), true), cell(QString::number(l.amount), true),
                           cell(neededPlaces(l.total), true),
                           cell(l.makedate.toString(QStringLiteral("yyyy-MM-dd")))});
    }
    setWindowTitle(QStringLiteral("员工工资明细 - %1 %2").arg(personnelid, personnelname));
}

report::ListReport Tyuangonggz::listReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("员工工资明细");
    r.headerLines = {QStringLiteral("姓名：%1\t工号：%2").arg(personnelname_, personnelid_),
                     QStringLiteral("统计日期：%1 至 %2")
                         .arg(period_.start.toString(QStringLiteral("yyyy-MM-dd")),
                              period_.end.toString(QStringLiteral("yyyy-MM-dd")))};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Relative widths; the print leaves out the three hidden grid columns.
    r.columns = {{QStringLiteral("制单号"), 3},        {QStringLiteral("工序"), 1.2, right},
                 {QStringLiteral("工序名称"), 3},      {QStringLiteral("单价"), 1.6, right},
                 {QStringLiteral("数量"), 1.2, right}, {QStringLiteral("总额"), 1.8, right},
                 {QStringLiteral("时间"), 2}};
    Money sum;
    for (const procs::PieceLine& l : lines_) {
        r.rows.append({l.makeid, QString::number(l.workid), l.workname, neededPlaces(l.price),
                       QString::number(l.amount), neededPlaces(l.total),
                       l.makedate.toString(QStringLiteral("yyyy-MM-dd"))});
        sum += l.total;
    }
    r.summary = QStringLiteral("合计：%1").arg(neededPlaces(sum));
    // The foot joins the company and today's date with a tab.
    r.footerLines = {report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                     report::ListReport::dateLine(QDate::currentDate())};
    return r;
}

void Tyuangonggz::print()
{
    report::preview(report::layout(listReport()), this);
}

void showPieceLines(const QString& personnelid, const QString& personnelname, const Period& period,
                    const QList<procs::PieceLine>& lines)
{
    // Returns null when no screen is registered under this name.
    QWidget* screen = screens::open(QStringLiteral("Tyuangonggz"), OpenMode::Child);
    if (!screen) {
        // Not registered (a program part without the payroll screens): open it directly.
        screen = new Tyuangonggz;
        screens::showScreen(screen, OpenMode::Child);
    }
    // Lines are set only when the opened widget really is a Tyuangonggz.
    if (auto* form = qobject_cast<Tyuangonggz*>(screen))
        form->setLines(personnelid, personnelname, period, lines);
}

}  // namespace payroll
