/*
 * Shows a fixed list of wage lines in a grid and prints or saves them as a report. The constructor
 * copies the lines into lines_ and fills a QStandardItemModel from them once. The four move
 * buttons all go through moveTo, which clamps the row, sets the grid's current index and then sets
 * whether 向前 and 向后 are enabled. 打印 and 另存为PDF both build the same report from lines_ through
 * wageReport and wageDocument, so the pages follow lines_ and not the grid.
 */
#include "piecework/gozhi.h"

#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// US Letter in millimetres, 8.5 × 11 inches at 25.4 mm per inch.
constexpr QSizeF kLetterMm(215.9, 279.4);
constexpr double kMarginMm = 10;

// Number columns are right-aligned; the item belongs to the model once appendRow takes it.
QStandardItem* cell(const QString& text, bool number = false)
{
    auto* item = new QStandardItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// ISO day text; an invalid QDate gives an empty string.
QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

Tgozhifrm::Tgozhifrm(const QList<WageLine>& lines, QWidget* parent) : QWidget(parent), lines_(lines)
{
    setObjectName(QStringLiteral("gozhifrm"));
    setWindowTitle(QStringLiteral("工资单"));

    // Starts with no rows and ten columns, one for each header label below.
    model_ = new QStandardItemModel(0, 10, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("员工号"), QStringLiteral("员工名称"),
                                       QStringLiteral("部门"), QStringLiteral("制单号"),
                                       QStringLiteral("工序号"), QStringLiteral("工序名称"),
                                       QStringLiteral("单价"), QStringLiteral("件数"),
                                       QStringLiteral("总金额"), QStringLiteral("日期")});
    // One row per line, in the order of lines_; the grid shows the price with three decimals,
    // while the report prints it with two.
    for (const WageLine& l : lines_)
        model_->appendRow({cell(l.personnelid), cell(l.personnelname), cell(l.deptname),
                           cell(l.makeid), cell(QString::number(l.workid), true), cell(l.workname),
                           cell(l.price.toString(3), true), cell(QString::number(l.amount), true),
                           cell(l.total.toString(2), true), cell(dayText(l.makedate))});
    grid_ = listGrid(this, model_);

    auto* tools = new QHBoxLayout;
    // The captions must match the strings given to button() below, including 未尾, because buttons
    // are found by their caption text.
    for (const char* caption : {"最前", "向前", "向后", "未尾", "打印", "另存为PDF", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    resize(900, 480);

    connect(button(QStringLiteral("最前")), &QPushButton::clicked, this, &Tgozhifrm::first);
    connect(button(QStringLiteral("向前")), &QPushButton::clicked, this, &Tgozhifrm::prior);
    connect(button(QStringLiteral("向后")), &QPushButton::clicked, this, &Tgozhifrm::next);
    connect(button(QStringLiteral("未尾")), &QPushButton::clicked, this, &Tgozhifrm::last);
    connect(button(QStringLiteral("打印")), &QPushButton::clicked, this, &Tgozhifrm::btnprintClick);
    connect(button(QStringLiteral("另存为PDF")), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为PDF"),
                                                          QStringLiteral("员工计件工资.pdf"),
                                                          QStringLiteral("PDF 文件 (*.pdf)"));
        // A cancelled dialog returns an empty path, so nothing is written.
        if (!path.isEmpty()) savePdf(path);
    });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QWidget::close);
    // A click in the list moves as the buttons do.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tgozhifrm::updateButtons);

    // Selects the first row when there is one; on an empty list it only turns 向前 and 向后 off.
    moveTo(0);
}

QPushButton* Tgozhifrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

int Tgozhifrm::currentRow() const
{
    // Returns -1 when the grid has no current index.
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void Tgozhifrm::first()
{
    moveTo(0);
}

void Tgozhifrm::prior()
{
    // Stays on row 0 at the top; with no current row, -1 - 1 = -2 is raised to 0.
    moveTo(qMax(currentRow() - 1, 0));
}

void Tgozhifrm::next()
{
    // With no current row, -1 + 1 gives row 0; a row past the end is clamped by moveTo.
    moveTo(currentRow() + 1);
}

void Tgozhifrm::last()
{
    // On an empty model this is -1, and moveTo selects nothing.
    moveTo(model_->rowCount() - 1);
}

void Tgozhifrm::moveTo(int row)
{
    // Clamps to the last row; only an empty model leaves row below 0. The current column is kept,
    // and column 0 is used when there is none yet.
    row = qMin(row, model_->rowCount() - 1);
    if (row >= 0) {
        const QModelIndex index = model_->index(row, qMax(grid_->currentIndex().column(), 0));
        grid_->setCurrentIndex(index);
        grid_->scrollTo(index);
    }
    // Also called directly because currentRowChanged does not fire when the row stays the same,
    // for example on 最前 at row 0.
    updateButtons();
}

void Tgozhifrm::updateButtons()
{
    const int row = currentRow();
    const int rows = model_->rowCount();
    button(QStringLiteral("向前"))->setEnabled(row > 0);
    // With 3 rows and row 2 current, 向前 is on and 向后 is off. 最前 and 未尾 are never disabled.
    button(QStringLiteral("向后"))->setEnabled(row >= 0 && row < rows - 1);
}

report::ListReport Tgozhifrm::wageReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("员工计件工资");
    r.paperMm = kLetterMm;
    r.marginMm = kMarginMm;
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Here 件数 comes before 单价, the reverse of the grid's order; the numbers are the column widths
    // given to the report.
    r.columns = {{QStringLiteral("员工号"), 9},        {QStringLiteral("姓名"), 9},
                 {QStringLiteral("部门"), 10},         {QStringLiteral("制单号"), 9},
                 {QStringLiteral("工序号"), 7, right}, {QStringLiteral("工序名称"), 14},
                 {QStringLiteral("件数"), 7, right},   {QStringLiteral("单价"), 8, right},
                 {QStringLiteral("金额"), 10, right},  {QStringLiteral("日期"), 12}};
    // The pieces and the stored exact totals are summed; the total is not recomputed from price
    // and amount.
    qint64 pieces = 0;
    Money total;
    for (const WageLine& l : lines_) {
        pieces += l.amount;
        total += l.total;
        r.rows << QStringList{l.personnelid,
                              l.personnelname,
                              l.deptname,
                              l.makeid,
                              QString::number(l.workid),
                              l.workname,
                              QString::number(l.amount),
                              l.price.toString(2),
                              l.total.toString(2),
                              dayText(l.makedate)};
    }
    // Two lines of 10 and 5 pieces with totals 12.50 and 3.00 give 数量：15 and 总金额：15.50.
    r.summary = QStringLiteral("合计(单价单位为\"元\")    数量：%1    总金额：%2")
                    .arg(pieces)
                    .arg(total.toString(2));
    return r;
}

report::Document Tgozhifrm::wageDocument() const
{
    // Laid out again on each call, so the preview and the PDF each rebuild from lines_ and the
    // header takes the date of that call.
    return report::layout(wageReport());
}

void Tgozhifrm::btnprintClick()
{
    // Runs under guarded, in the same way as the PDF path.
    guarded([this] { report::preview(wageDocument(), this); }, this);
}

bool Tgozhifrm::savePdf(const QString& path)
{
    bool written = false;
    guarded(
        [&] {
            QString error;
            // written stays false when guarded stops the work before this line; the error box is
            // shown only when writePdf itself reports failure.
            written = report::writePdf(wageDocument(), path, &error);
            if (!written) msg::error(error, QStringLiteral("错误"), this);
        },
        this);
    return written;
}
