/*
 * Builds 工资汇总统计, a four-tab widget whose tabs share one department choice and one set of work
 * tables. On the 计件工资 tab, departments move between two lists; runSummary and chooseSheetMonth
 * read the chosen list, and withDepartments copies it into temptmd for the length of a single
 * call. The tables made by createTempFyly and createTempDate are created on the first show and
 * dropped on close, and tabShown resets or reloads a tab's boxes each time that tab comes forward.
 * 工资结存 fills a month and stores it through SP_jiecun and SP_insertjicun, and 工资查询 reads stored pay
 * through storedPay.
 */
#include "payroll/fgongzihz.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/listactions.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "payroll/summaryprints.h"
#include "payroll/yuangonggz.h"
#include "server/paydetailprocs.h"
#include "server/payperiod.h"
#include "server/paytables.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace payroll {

namespace {

using procs::PaySheetRow;
using procs::SheetInput;

// Shared warning for a year box whose text is not a whole number.
const QString kNotANumber = QStringLiteral("请输入数值类型");

// Blank for an input the row lacks; otherwise the value is written at that input's own scale from
// sheetInputScale.
QString inputText(const PaySheetRow& row, SheetInput input)
{
    const std::optional<Money>& value = row[input];
    return value ? value->toString(procs::sheetInputScale(input)) : QString();
}

// Replaces the model's rows; redColumn, when given, is shown in red.
void fill(QStandardItemModel* model, const QStringList& headers, const QList<QStringList>& rows,
          int redColumn = -1)
{
    // clear() removes the headers as well, so every call sets them again.
    model->clear();
    model->setHorizontalHeaderLabels(headers);
    for (const QStringList& cells : rows) {
        QList<QStandardItem*> items;
        for (int k = 0; k < cells.size(); ++k) {
            auto* item = new QStandardItem(cells[k]);
            item->setEditable(false);
            // Columns from the fourth on are right-aligned when non-empty. In every table here,
            // the first three columns hold id, name and department text.
            if (k >= 3 && !cells[k].isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The default redColumn of -1 matches no column.
            if (k == redColumn) item->setForeground(Qt::red);
            items << item;
        }
        model->appendRow(items);
    }
}

// 1 … 12, nothing chosen.
QComboBox* makeMonthBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int m = 1; m <= 12; ++m) box->addItem(QString::number(m));
    // Index -1 leaves the box blank, and printSheet, closeMonth and runQuery read that as "no
    // month chosen".
    box->setCurrentIndex(-1);
    return box;
}

// This year −5 … +1, typed years allowed, this year chosen.
QComboBox* makeYearBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    const int now = QDate::currentDate().year();
    // Seven years, from five back to one ahead. Other years can still be typed because the box is
    // editable.
    for (int y = now - 5; y <= now + 1; ++y) box->addItem(QString::number(y));
    box->setCurrentText(QString::number(now));
    return box;
}

void addLabelled(QBoxLayout* layout, const QString& caption, QWidget* box, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
}

// The stored sheet's columns (工资结存 and 工资查询): the caption and the value of each.
struct SheetColumn {
    const char* caption;
    // The negative codes pick the row's jbgz or sfgz instead of an optional input.
    int input;  // a SheetInput, or -1 jbgz, -2 sfgz
};

// Each row yields id, name and department, then one cell per column, then the jiecunstr note when
// withNote is set.
QList<QStringList> sheetCells(const QList<PaySheetRow>& rows, const QList<SheetColumn>& columns,
                              bool withNote)
{
    QList<QStringList> out;
    for (const PaySheetRow& row : rows) {
        QStringList cells{row.personnelid, row.personnelname, row.deptname};
        for (const SheetColumn& column : columns)
            cells << (column.input == -1   ? row.jbgz.toString()
                      : column.input == -2 ? row.sfgz.toString()
                                           : inputText(row, SheetInput(column.input)));
        if (withNote) cells << row.jiecunstr;
        out << cells;
    }
    return out;
}

QStringList sheetHeaders(const QList<SheetColumn>& columns)
{
    QStringList headers{QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    for (const SheetColumn& column : columns) headers << QString::fromUtf8(column.caption);
    return headers;
}

const QList<SheetColumn>& closingColumns()
{
    static const QList<SheetColumn> columns = {{"基本工资", -1},
                                               {"提成", procs::Ticheng},
                                               {"工作天数", procs::Workdate},
                                               {"工作总时间", procs::Allworktime},
                                               {"伙食补贴", procs::Hsbt},
                                               {"扣工具", procs::Kgj},
                                               {"加班时数", procs::Jbss},
                                               {"资率一", procs::Zilv1},
                                               {"小计一", procs::Xiaoji1},
                                               {"资率二", procs::Zilv2},
                                               {"小计", procs::Xiaoji2},
                                               {"宵夜天数", procs::Xyts},
                                               {"扣住房", procs::Kzf},
                                               {"扣伙食", procs::Khs},
                                               {"实发工资", -2}};
    return columns;
}

const QList<SheetColumn>& queryColumns()
{
    // Differs from closingColumns only in two captions (加班天数 for 加班时数, 小计二 for 小计). Both lists
    // read the same inputs.
    static const QList<SheetColumn> columns = {{"基本工资", -1},
                                               {"提成", procs::Ticheng},
                                               {"工作天数", procs::Workdate},
                                               {"工作总时间", procs::Allworktime},
                                               {"伙食补贴", procs::Hsbt},
                                               {"扣工具", procs::Kgj},
                                               {"加班天数", procs::Jbss},
                                               {"资率一", procs::Zilv1},
                                               {"小计一", procs::Xiaoji1},
                                               {"资率二", procs::Zilv2},
                                               {"小计二", procs::Xiaoji2},
                                               {"宵夜天数", procs::Xyts},
                                               {"扣住房", procs::Kzf},
                                               {"扣伙食", procs::Khs},
                                               {"实发工资", -2}};
    return columns;
}

}  // namespace

Tgongzihz::Tgongzihz(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("gongzihz"));
    setWindowTitle(QStringLiteral("工资汇总统计"));
    closeOnEscape(this);
    // tabShown compares the current index with SheetTab, ClosingTab and QueryTab, so this order
    // has to agree with those values.
    const std::pair<const char*, void (Tgongzihz::*)(QWidget*)> pages[] = {
        {"计件工资", &Tgongzihz::buildEarningsTab},
        {"工资汇总", &Tgongzihz::buildSheetTab},
        {"工资结存", &Tgongzihz::buildClosingTab},
        {"工资查询", &Tgongzihz::buildQueryTab}};
    for (const auto& [caption, build] : pages) {
        auto* page = new QWidget(tabs_);
        (this->*build)(page);
        tabs_->addTab(page, QString::fromUtf8(caption));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(1000, 640);
    // The connection is made after all tabs are added, so adding them does not call tabShown. The
    // first call comes from showEvent.
    connect(tabs_, &QTabWidget::currentChanged, this, &Tgongzihz::tabShown);
}

Tgongzihz::~Tgongzihz() = default;

QPushButton* Tgongzihz::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tgongzihz::buildEarningsTab(QWidget* page)
{
    // available_ is filled with departments on the first show, not here.
    available_ = new QListWidget(page);
    chosen_ = new QListWidget(page);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    const std::pair<const char*, std::function<void()>> moveButtons[] = {
        {">", [this] { moveSelected(true); }},
        {"<", [this] { moveSelected(false); }},
        {">>", [this] { moveAll(true); }},
        {"<<", [this] { moveAll(false); }}};
    for (const auto& [caption, action] : moveButtons) {
        QPushButton* b = addButton(moves, QString::fromLatin1(caption), page);
        onClicked(b, action);
    }
    moves->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("选择部门："), page), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("统计部门："), page), 0, 2);
    lists->addWidget(available_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(chosen_, 1, 2);

    Period period;
    // If AccountingPeriod fails inside guarded, the period stays default-constructed and both
    // dates fall back to today.
    guarded([&] { period = AccountingPeriod(); }, this);
    from_ = dateBox(page, period.start.isValid() ? period.start : QDate::currentDate());
    to_ = dateBox(page, period.end.isValid() ? period.end : QDate::currentDate());
    paidDays_ = new QLabel(page);
    // The label shows which pay days the from–to range counts, through payDays, and is redone on
    // every change of either date.
    const auto showPaidDays = [this] {
        const procs::PayDays days = procs::payDays({from_->date(), to_->date()});
        paidDays_->setText(QStringLiteral("计入 %1 至 %2 的记录")
                               .arg(procs::periodText(days.first), procs::periodText(days.last)));
    };
    connect(from_, &QDateEdit::dateChanged, this, showPaidDays);
    connect(to_, &QDateEdit::dateChanged, this, showPaidDays);
    showPaidDays();
    year_ = new QLineEdit(page);
    numericBox(year_, 0, 2100);
    year_->setMaxLength(4);
    month_ = new QLineEdit(page);
    numericBox(month_, 0, 12);
    month_->setMaxLength(2);
    auto* conditions = new QHBoxLayout;
    addLabelled(conditions, QStringLiteral("从"), from_, page);
    addLabelled(conditions, QStringLiteral("到"), to_, page);
    conditions->addWidget(paidDays_);
    addLabelled(conditions, QStringLiteral("年份"), year_, page);
    addLabelled(conditions, QStringLiteral("月份"), month_, page);
    conditions->addStretch();

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"查询", "打印", "退出", "导出Excel表"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), page);
    locate_ = new QLineEdit(page);
    addLabelled(tools, QStringLiteral("定位查询:"), locate_, page);
    tools->addStretch();
    // buttons_[0] to [3] are this tab's four buttons only because this builder runs first;
    // buildClosingTab appends 结存当月数据 after them.
    onClicked(buttons_[0], [this] { runSummary(); });
    onClicked(buttons_[1], [this] { printEarnings(); });
    onClicked(buttons_[2], [this] { close(); });
    onClicked(buttons_[3], [this] { exportEarnings(); });
    connect(locate_, &QLineEdit::textChanged, this, &Tgongzihz::locate);

    earningsModel_ = new QStandardItemModel(this);
    earningsGrid_ = listGrid(page, earningsModel_);
    // The table starts empty just to show its headers; runSummary refills it with the same
    // headers.
    fill(earningsModel_,
         {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门名称"),
          QStringLiteral("计时工资"), QStringLiteral("计件工资"), QStringLiteral("总额")},
         {});
    connect(earningsGrid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openPieceLines(index.row()); });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists);
    layout->addLayout(conditions);
    layout->addLayout(tools);
    layout->addWidget(earningsGrid_, 1);
}

void Tgongzihz::buildSheetTab(QWidget* page)
{
    sheetMonth_ = makeMonthBox(page);
    sheetYear_ = makeYearBox(page);
    auto* tools = new QHBoxLayout;
    addLabelled(tools, QStringLiteral("选择月份:"), sheetMonth_, page);
    addLabelled(tools, QStringLiteral("年份"), sheetYear_, page);
    QPushButton* print = addButton(tools, QStringLiteral("打印"), page);
    QPushButton* quit = addButton(tools, QStringLiteral("退出"), page);
    printChoice_ = new QButtonGroup(this);
    int id = 0;
    for (const char* caption : {"个人明细", "成组明细", "打印工资单"}) {
        auto* choice = new QRadioButton(QString::fromUtf8(caption), page);
        printChoice_->addButton(choice, id++);
        tools->addWidget(choice);
    }
    // 个人明细 is checked by default. Ids 0 to 2 follow the order of the radio buttons.
    printChoice_->button(PersonalStatement)->setChecked(true);
    tools->addStretch();
    onClicked(print, [this] { printSheet(); });
    onClicked(quit, [this] { close(); });
    connect(sheetMonth_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { chooseSheetMonth(index + 1); }, this); });

    sheetModel_ = new QStandardItemModel(this);
    sheetGrid_ = listGrid(page, sheetModel_);
    // With sheet_ still empty, this shows only the headers.
    showSheet();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(sheetGrid_, 1);
}

void Tgongzihz::buildClosingTab(QWidget* page)
{
    closingMonth_ = makeMonthBox(page);
    closingYear_ = makeYearBox(page);
    auto* tools = new QHBoxLayout;
    addLabelled(tools, QStringLiteral("选择月份:"), closingMonth_, page);
    addLabelled(tools, QStringLiteral("年份"), closingYear_, page);
    QPushButton* store = addButton(tools, QStringLiteral("结存当月数据"), page);
    QPushButton* quit = addButton(tools, QStringLiteral("退出"), page);
    buttons_ << store;
    tools->addStretch();
    onClicked(store, [this] { closeMonth(); });
    onClicked(quit, [this] { close(); });
    connect(closingMonth_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { chooseClosingMonth(index + 1); }, this); });

    closingModel_ = new QStandardItemModel(this);
    closingGrid_ = listGrid(page, closingModel_);
    // The closing table has the stored-sheet columns plus the 结存情况 note column.
    fill(closingModel_, sheetHeaders(closingColumns()) << QStringLiteral("结存情况"), {});
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(closingGrid_, 1);
}

void Tgongzihz::buildQueryTab(QWidget* page)
{
    queryDept_ = new QComboBox(page);
    queryDept_->setMinimumContentsLength(10);
    queryMonth_ = makeMonthBox(page);
    queryYear_ = makeYearBox(page);
    auto* tools = new QHBoxLayout;
    addLabelled(tools, QStringLiteral("选择部门:"), queryDept_, page);
    addLabelled(tools, QStringLiteral("选择月份:"), queryMonth_, page);
    addLabelled(tools, QStringLiteral("年份"), queryYear_, page);
    QPushButton* query = addButton(tools, QStringLiteral("查询"), page);
    QPushButton* quit = addButton(tools, QStringLiteral("关闭"), page);
    tools->addStretch();
    onClicked(query, [this] { runQuery(); });
    onClicked(quit, [this] { close(); });
    connect(queryDept_, &QComboBox::activated, this,
            [this] { guarded([&] { runQuery(); }, this); });
    connect(queryMonth_, &QComboBox::activated, this,
            [this] { guarded([&] { runQuery(); }, this); });
    // Leaving the year only checks it; no query runs.
    onLeave(queryYear_, [this] { checkQueryYear(); });

    queryModel_ = new QStandardItemModel(this);
    queryGrid_ = listGrid(page, queryModel_);
    fill(queryModel_, sheetHeaders(queryColumns()), {});
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(queryGrid_, 1);
}

void Tgongzihz::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // tablesMade_ limits the setup to the first show after construction or after a close, because
    // closeEvent clears the flag.
    if (tablesMade_) return;
    tablesMade_ = true;
    guarded(
        [this] {
            db::Connection& c = db::Connection::main();
            procs::createTempFyly(c);
            procs::createTempDate(c);
            db::Query q(QStringLiteral("SELECT deptname FROM dept WHERE deptname IS NOT NULL "
                                       "GROUP BY deptname ORDER BY deptname"),
                        c);
            q.exec();
            while (q.next()) available_->addItem(q.value(0).toString());
        },
        this);
    // Called directly because the constructor's connection was made after the initial tab was
    // already current.
    tabShown(tabs_->currentIndex());
}

void Tgongzihz::closeEvent(QCloseEvent* event)
{
    // Drops happen only when the tables were made. A DbError is swallowed so the window still
    // closes.
    if (tablesMade_) {
        // The work tables go together; a connection already gone took them with it.
        try {
            db::Connection& c = db::Connection::main();
            procs::dropTempFyly(c);
            procs::dropTempDate(c);
        } catch (const db::DbError&) {
        }
        tablesMade_ = false;
    }
    event->accept();
}

void Tgongzihz::tabShown(int index)
{
    guarded(
        [&] {
            switch (index) {
                case SheetTab:
                    // Bringing 工资汇总 forward clears the month and resets the year to the current
                    // one; the built sheet stays in sheet_.
                    sheetMonth_->setCurrentIndex(-1);
                    sheetYear_->setCurrentText(QString::number(QDate::currentDate().year()));
                    break;
                case ClosingTab:
                    closingMonth_->setCurrentIndex(-1);
                    closingYear_->setCurrentText(QString::number(QDate::currentDate().year()));
                    // The closing sheet is refilled on the server each time this tab comes
                    // forward, before it is shown.
                    procs::fillClosingSheet(db::Connection::main());
                    showClosingSheet();
                    break;
                case QueryTab: {
                    // The chosen department survives the reload. If it is gone, the box stays on
                    // the leading blank entry added below.
                    const QString chosen = queryDept_->currentText();
                    queryDept_->clear();
                    queryDept_->addItem(QString());
                    db::Query q(
                        QStringLiteral("SELECT deptname FROM dept WHERE deptname IS NOT "
                                       "NULL GROUP BY deptname ORDER BY deptname"));
                    q.exec();
                    while (q.next()) queryDept_->addItem(q.value(0).toString());
                    queryDept_->setCurrentText(chosen);
                    break;
                }
                default:
                    break;
            }
        },
        this);
}

void Tgongzihz::moveSelected(bool toChosen)
{
    QListWidget* from = toChosen ? available_ : chosen_;
    QListWidget* to = toChosen ? chosen_ : available_;
    const int row = from->currentRow();
    // With nothing selected, the button does nothing.
    if (row < 0) return;
    // takeItem detaches the item, and addItem hands it to the other list.
    to->addItem(from->takeItem(row));
}

void Tgongzihz::moveAll(bool toChosen)
{
    QListWidget* from = toChosen ? available_ : chosen_;
    QListWidget* to = toChosen ? chosen_ : available_;
    while (from->count() > 0) to->addItem(from->takeItem(0));
}

QStringList Tgongzihz::chosenDepartments() const
{
    QStringList out;
    for (int i = 0; i < chosen_->count(); ++i) out << chosen_->item(i)->text().trimmed();
    return out;
}

template <typename Action>
auto Tgongzihz::withDepartments(Action action)
{
    db::Connection& c = db::Connection::main();
    // temptmd is created outside the try, so a failure here propagates without a drop. After this
    // point every exit drops it, and a DbError during cleanup is swallowed so the original
    // exception is rethrown.
    procs::createTempTmd(c);
    try {
        const QStringList departments = chosenDepartments();
        // Departments are inserted last first.
        for (auto it = departments.crbegin(); it != departments.crend(); ++it)
            db::Query(QStringLiteral("INSERT INTO temptmd(deptname) VALUES(:d)"), c)
                .bind(QStringLiteral(":d"), *it)
                .exec();
        auto result = action(c);
        procs::dropTempTmd(c);
        return result;
    } catch (...) {
        try {
            procs::dropTempTmd(c);
        } catch (const db::DbError&) {
        }
        throw;
    }
}

// Blank or non-numeric text gives nullopt; "0" gives 0.
std::optional<int> Tgongzihz::boxValue(const QLineEdit* box) const
{
    bool ok = false;
    const int value = box->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> Tgongzihz::yearOf(const QComboBox* box)
{
    bool ok = false;
    const int value = box->currentText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

Period Tgongzihz::chosenPeriod() const
{
    const std::optional<int> year = boxValue(year_);
    const std::optional<int> month = boxValue(month_);
    // Both year and month must parse. With only one of them filled, the date boxes decide the
    // period.
    if (year && month) return AccountingPeriodOfMonth(*year, *month);
    return {from_->date(), to_->date()};
}

void Tgongzihz::runSummary()
{
    // With no departments chosen, nothing happens and the previous table stays.
    if (chosen_->count() == 0) return;
    // Results are cleared before the call, so a failure leaves earnings_ empty and haveEarnings_
    // false, and print and export then do nothing.
    earnings_.clear();
    haveEarnings_ = false;
    QList<QStringList> cells;
    const bool ok = guarded(
        [&] {
            earnings_ = withDepartments([&](db::Connection& c) {
                // The summary gets both the date range and the optional year and month.
                return procs::gongzitongjihuizong(c, from_->date(), to_->date(), boxValue(year_),
                                                  boxValue(month_));
            });
            // A year and month stand for their accounting period: the dates show it, and the
            // print and the details use it.
            earningsPeriod_ = chosenPeriod();
            from_->setDate(earningsPeriod_.start);
            to_->setDate(earningsPeriod_.end);
            haveEarnings_ = true;
        },
        this);
    // On failure, the grid is refilled with headers only.
    if (ok)
        for (const procs::SummaryRow& row : earnings_)
            cells << QStringList{row.personnelid,       row.personnelname,    row.deptname,
                                 row.hourly.toString(), row.piece.toString(), row.total.toString()};
    fill(earningsModel_,
         {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门名称"),
          QStringLiteral("计时工资"), QStringLiteral("计件工资"), QStringLiteral("总额")},
         cells, 5);
}

void Tgongzihz::locate(const QString& text)
{
    const QString wanted = text.trimmed();
    // Blank text leaves the selection alone. Otherwise the first row whose 工号 starts with the text
    // is selected.
    if (wanted.isEmpty()) return;
    for (int row = 0; row < earningsModel_->rowCount(); ++row)
        if (earningsModel_->item(row, 0)->text().startsWith(wanted)) {
            earningsGrid_->selectRow(row);
            earningsGrid_->scrollTo(earningsModel_->index(row, 0));
            return;
        }
}

void Tgongzihz::exportEarnings()
{
    if (!haveEarnings_) return;
    xlsx::exportAndOpen(listactions::sheetOf(*earningsModel_, QStringLiteral("员工工资表")),
                        QStringLiteral("员工工资表"), this);
}

void Tgongzihz::printEarnings()
{
    if (!haveEarnings_) return;
    report::preview(report::layout(earningsReport()), this);
}

report::ListReport Tgongzihz::earningsReport() const
{
    return summaryReport(earnings_, earningsPeriod_.start, earningsPeriod_.end);
}

void Tgongzihz::openPieceLines(int row)
{
    // Ignores a row outside earnings_, such as one left from an older fill.
    if (row < 0 || row >= earnings_.size()) return;
    const procs::SummaryRow& who = earnings_[row];
    guarded(
        [&] {
            // The lines of the period the row's 总额 was computed for.
            const QList<procs::PieceLine> lines = procs::gerengongzimingxi(
                db::Connection::main(), earningsPeriod_.start, earningsPeriod_.end, who.personnelid,
                std::nullopt, std::nullopt);
            showPieceLines(who.personnelid, who.personnelname, earningsPeriod_, lines);
        },
        this);
}

void Tgongzihz::chooseSheetMonth(int month)
{
    // The sheet is built only for chosen departments; without any, picking a month does nothing.
    if (chosen_->count() == 0) return;
    const std::optional<int> year = yearOf(sheetYear_);
    if (!year) {
        msg::warning(kNotANumber, QStringLiteral("提示"), this);
        return;
    }
    sheetMonth_->setCurrentIndex(month - 1);
    sheet_.clear();
    // On failure, the emptied sheet is shown and the error is rethrown to guarded in the
    // connection. sheetYearOf_ and sheetMonthOf_ change only on success.
    try {
        sheet_ = withDepartments(
            [&](db::Connection& c) { return procs::buildMonthSheet(c, *year, month); });
        sheetYearOf_ = *year;
        sheetMonthOf_ = month;
    } catch (...) {
        showSheet();
        throw;
    }
    showSheet();
}

void Tgongzihz::showSheet()
{
    QList<QStringList> cells;
    // This order differs from the stored-sheet lists: Xyts comes before Zilv2, and the name comes
    // before the id. The headers below follow it.
    const SheetInput order[] = {procs::Ticheng, procs::Workdate, procs::Allworktime, procs::Hsbt,
                                procs::Kgj,     procs::Jbss,     procs::Zilv1,       procs::Xiaoji1,
                                procs::Xyts,    procs::Zilv2,    procs::Xiaoji2,     procs::Kzf,
                                procs::Khs};
    for (const PaySheetRow& row : sheet_) {
        QStringList line{row.personnelname, row.personnelid, row.deptname, row.jbgz.toString()};
        for (SheetInput input : order) line << inputText(row, input);
        line << row.sfgz.toString();
        cells << line;
    }
    fill(sheetModel_,
         {QStringLiteral("姓名"), QStringLiteral("工号"), QStringLiteral("部门"),
          QStringLiteral("基本工资"), QStringLiteral("提成"), QStringLiteral("工作天数"),
          QStringLiteral("工作总时数"), QStringLiteral("伙食补贴"), QStringLiteral("扣工具"),
          QStringLiteral("加班时数"), QStringLiteral("资率"), QStringLiteral("小计"),
          QStringLiteral("夜宵天数"), QStringLiteral("资率"), QStringLiteral("小计"),
          QStringLiteral("扣住房"), QStringLiteral("扣伙食"), QStringLiteral("实发工资")},
         cells);
}

void Tgongzihz::setPrintChoice(PrintChoice choice)
{
    // Button ids equal PrintChoice values because they were assigned 0, 1, 2 in the order of the
    // radio buttons.
    printChoice_->button(choice)->setChecked(true);
}

void Tgongzihz::printSheet()
{
    // The month box must show a month, yet the printout uses the month the sheet was built for.
    if (sheetMonth_->currentIndex() < 0) {
        msg::warning(QStringLiteral("请选择你要打印的月份"), QStringLiteral("提示"), this);
        return;
    }
    if (const std::optional<report::ListReport> r = sheetPrint())
        report::preview(report::layout(*r), this);
}

std::optional<report::ListReport> Tgongzihz::sheetPrint() const
{
    if (sheet_.isEmpty()) return std::nullopt;
    // The sheet prints under the month it was built for, whatever the boxes say since.
    const int year = sheetYearOf_;
    const int month = sheetMonthOf_;
    switch (printChoice_->checkedId()) {
        case PersonalStatement: {
            // With no current row, the first row is used.
            const int row = qMax(0, sheetGrid_->currentIndex().row());
            if (row >= sheet_.size()) return std::nullopt;
            const PaySheetRow& who = sheet_[row];
            // The personal lines cover the accounting period of the month the sheet was built for.
            const Period period = AccountingPeriodOfMonth(year, month);
            const QList<procs::PieceLine> lines = procs::gerengongzimingxi(
                db::Connection::main(), period.start, period.end, who.personnelid, year, month);
            return statementReport(who, year, month, lines);
        }
        case PayTable:
            return payTableReport(sheet_, year, month);
        default:  // 成组明细 prints nothing.
            return std::nullopt;
    }
}

void Tgongzihz::showClosingSheet()
{
    fill(closingModel_, sheetHeaders(closingColumns()) << QStringLiteral("结存情况"),
         sheetCells(procs::closingSheet(db::Connection::main()), closingColumns(), true));
}

void Tgongzihz::chooseClosingMonth(int month)
{
    const std::optional<int> year = yearOf(closingYear_);
    if (!year) {
        msg::warning(kNotANumber, QStringLiteral("提示"), this);
        return;
    }
    closingMonth_->setCurrentIndex(month - 1);
    db::Connection& c = db::Connection::main();
    // Refills the closing sheet, then runs SP_jiecun for the chosen year and month, then shows the
    // result.
    procs::fillClosingSheet(c);
    procs::SP_jiecun(c, *year, month);
    showClosingSheet();
}

void Tgongzihz::closeMonth()
{
    // A blank month box gives index -1, so month 0, which is refused below.
    const int month = closingMonth_->currentIndex() + 1;
    const std::optional<int> year = yearOf(closingYear_);
    if (month < 1 || !year) {
        msg::warning(QStringLiteral("请输入完整资料"), QStringLiteral("提示"), this);
        return;
    }
    if (!msg::ask(QStringLiteral("是否真的要结存当月的数据"), QStringLiteral("询问"), this)) return;
    db::Connection& c = db::Connection::main();
    try {
        // A month that is already closed needs a second confirmation before it is stored again.
        if (procs::monthClosed(c, *year, month) &&
            !msg::ask(QStringLiteral("该月已经结存，是否重新结存？"), QStringLiteral("询问"), this))
            return;
        procs::SP_insertjicun(c, *year, month);
    } catch (const db::DbError& error) {
        // Refused errors show the server's message as a warning; other errors go through
        // showErrorAs under 保存失败. Either way, the table is not refreshed.
        if (error.code() == db::ErrorCode::Refused)
            msg::warning(error.message(), QStringLiteral("提示"), this);
        else
            showErrorAs(error, QStringLiteral("保存失败"), this);
        return;
    }
    // After storing, the month is reloaded; errors from that are shown by guarded.
    guarded([&] { chooseClosingMonth(month); }, this);
}

bool Tgongzihz::checkQueryYear()
{
    const QString text = queryYear_->currentText().trimmed();
    // A blank year passes here; runQuery rejects a blank year separately.
    if (text.isEmpty() || yearOf(queryYear_)) return true;
    msg::warning(kNotANumber, QStringLiteral("提示"), this);
    return false;
}

void Tgongzihz::runQuery()
{
    if (queryYear_->currentText().trimmed().isEmpty()) {
        msg::warning(QStringLiteral("请输入年份"), QStringLiteral("提示"), this);
        return;
    }
    if (!checkQueryYear()) return;
    const int month = queryMonth_->currentIndex() + 1;
    // With no month chosen, the query silently does nothing.
    if (month < 1) return;
    // The year is not blank and checkQueryYear passed, so yearOf holds a value here.
    const QList<PaySheetRow> rows = procs::storedPay(db::Connection::main(), *yearOf(queryYear_),
                                                     month, queryDept_->currentText());
    fill(queryModel_, sheetHeaders(queryColumns()), sheetCells(rows, queryColumns(), false));
}

}  // namespace payroll
