/*
 * load reads procs::progressByDepartment into result_ and copies it into model_, storing whole
 * numbers as numbers. templateSheet builds the export sheet from result_, not from the grid, and
 * both exportTemplate and listReport start from it, so they show what the last load read.
 * showDetail maps a double-clicked cell back to its row's process number and its column's
 * department. Columns are found by caption in result_.columns, so their order may vary.
 */
#include "production/mxjiankong.h"

#include "common/columnkind.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "production/frmid.h"
#include "production/reportparts.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

const QString kWorkid = QStringLiteral("工序号");
const QString kWorkname = QStringLiteral("工序名称");
constexpr int kPrintColumns = 14;  // a landscape page's worth of columns

// An integer-typed value counts, or a string of digits with an optional minus and spaces around
// it, such as " 12" or "-3". "1.5", empty strings and null values do not.
bool isWhole(const QVariant& value)
{
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        case QMetaType::QString: {
            static const QRegularExpression whole(QStringLiteral("^\\s*-?[0-9]+\\s*$"));
            return whole.match(value.toString()).hasMatch();
        }
        default:
            return false;
    }
}

}  // namespace

Tmxjiankong::Tmxjiankong(const QString& makeid, QWidget* parent)
    : QWidget(parent), makeid_(makeid.trimmed())
{
    setObjectName(QStringLiteral("mxjiankong"));
    setWindowTitle(QStringLiteral("生产明细监控 - %1").arg(makeid_));
    // Each 分组统计 makes a window of its own: it goes when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    // buttons_[0], [1] and [2] are wired below by index, so this order must stay 打印, 打印预览, 关 闭.
    for (const char* caption : {"打印", "打印预览", "关 闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();
    layout->addLayout(tools);
    model_ = new QStandardItemModel(this);
    grid_ = listGrid(this, model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    layout->addWidget(grid_);

    onClicked(buttons_[0], [this] { exportTemplate(); });
    // Many departments print in bands of columns, each repeating 工序号 and 工序名称.
    onClicked(buttons_[1], [this] {
        report::preview(joinedReports(columnBands(listReport(), kPrintColumns, 2)), this);
    });
    connect(buttons_[2], &QPushButton::clicked, this, &QWidget::close);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([&] { showDetail(index); }, this); });
    closeOnEscape(this);
    resize(720, 460);
}

QPushButton* Tmxjiankong::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tmxjiankong::load()
{
    result_ = procs::progressByDepartment(db::Connection::main(), makeid_);
    // clear() drops the old headers and rows as well, so a reload replaces the grid rather than
    // appending to it.
    model_->clear();
    model_->setColumnCount(result_.columns.size());
    model_->setHorizontalHeaderLabels(result_.columns);
    for (const QVariantList& values : result_.rows) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < result_.columns.size(); ++c) {
            const QVariant value = values.value(c);
            auto* item = new QStandardItem;
            // The name column stays text even when a name is all digits. Any other whole value is
            // held as a number, so " 12" becomes 12, right-aligned.
            if (c != columnNamed(kWorkname) && isWhole(value)) {
                item->setData(value.toLongLong(), Qt::EditRole);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(value.toString().trimmed());
            }
            cells << item;
        }
        model_->appendRow(cells);
    }
    // Only the first three columns get fixed widths, and only those that exist; the rest keep the
    // view's default.
    const int widths[] = {60, 100, 60};
    for (int c = 0; c < 3 && c < model_->columnCount(); ++c) grid_->setColumnWidth(c, widths[c]);
}

int Tmxjiankong::columnNamed(const QString& caption) const
{
    // A missing caption gives -1, which matches no real column in the comparisons that use it.
    return int(result_.columns.indexOf(caption));
}

bool Tmxjiankong::isDepartmentColumn(int column) const
{
    const QString caption = result_.columns.value(column);
    // Any named column other than 工序号 and 工序名称 is a department. An out-of-range column gives an
    // empty caption and is not one.
    return !caption.isEmpty() && caption != kWorkid && caption != kWorkname;
}

void Tmxjiankong::showDetail(const QModelIndex& index)
{
    if (!index.isValid()) return;
    // Without a 工序号 column, column 0 is read as the process number instead of index -1.
    const int workidColumn = qMax(0, columnNamed(kWorkid));
    // A text cell converts through toInt and yields 0 when it is not a number.
    const int workid = model_->index(index.row(), workidColumn).data(Qt::EditRole).toInt();
    if (isDepartmentColumn(index.column()))
        showProcessRecords(this, makeid_, workid, 1, result_.columns.at(index.column()));
    else
        showProcessRecords(this, makeid_, workid, 0, QString());
}

xlsx::Sheet Tmxjiankong::templateSheet() const
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("生产明细监控");
    sheet.title = QStringLiteral("生产明细监控表");
    sheet.headLines = {{QStringLiteral("制单号"), makeid_}};
    for (int c = 0; c < result_.columns.size(); ++c) {
        // Process numbers and pieces are numbers; the process names stay text.
        bool whole = c != columnNamed(kWorkname);
        for (const QVariantList& row : result_.rows)
            if (!row.value(c).isNull() && !isWhole(row.value(c))) whole = false;
        sheet.columns << xlsx::Column{result_.columns[c],
                                      whole ? ColumnKind::Count : ColumnKind::Text};
    }
    sheet.rows = result_.rows;
    return sheet;
}

void Tmxjiankong::exportTemplate()
{
    // The check is on result_, so a window never loaded also gets the notice.
    if (result_.rows.isEmpty()) {
        msg::info(QStringLiteral("没有数据可以打印"), QStringLiteral("提示信息"), this);
        return;
    }
    xlsx::saveAndOpen(templateSheet(), QStringLiteral("生产明细监控_%1").arg(makeid_), this);
}

report::ListReport Tmxjiankong::listReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("生产明细监控表");
    r.headerLines << QStringLiteral("制单号：%1\t打印日期：%2")
                         .arg(makeid_, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const xlsx::Sheet sheet = templateSheet();
    QList<int> widths;  // each column as wide as its caption or its widest cell
    // Each column starts at its caption's display width, never below 4, and grows to its widest
    // trimmed cell.
    for (const xlsx::Column& c : sheet.columns) widths << qMax(4, displayWidth(c.caption));
    for (const QVariantList& row : sheet.rows) {
        QStringList cells;
        for (int c = 0; c < sheet.columns.size(); ++c) {
            cells << row.value(c).toString().trimmed();
            widths[c] = qMax(widths[c], displayWidth(cells.last()));
        }
        r.rows << cells;
    }
    for (int c = 0; c < sheet.columns.size(); ++c)
        r.columns << report::ListColumn{sheet.columns[c].caption, double(widths[c]),
                                        columnAlignment(sheet.columns[c].kind)};
    // More than eight columns turn the page landscape; for example, 工序号, 工序名称 and seven
    // departments make nine.
    r.landscape = sheet.columns.size() > 8;
    return r;
}

}  // namespace production
