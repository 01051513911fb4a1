/*
 * Edits an order's colour-by-size piece breakdown and writes it back to zhdanmx. Row 0 and column
 * 0 of the grid are fixed labels (set name, sizes, colours), and the last row and column hold
 * totals. FormShow builds this layout from the colour and size groups of kid and places the stored
 * pieces into it; recomputeTotals refreshes the totals after each user edit; btnsaveClick replaces
 * all of the order's rows in one transaction and then passes the grand total to the order screen.
 * itemChanged fires for programmatic writes too, so filling_ is raised whenever the code itself
 * fills cells, which keeps recomputeTotals from re-entering.
 */
#include "orders/zhdanmingxi.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "orders/insertzhidan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The label placed on both the total row and the total column.
const QString kTotal = QStringLiteral("total");
const QString kFailed = QStringLiteral("执行出错");

// The item is enabled but neither editable nor selectable, and it is shaded grey. It is used for
// every label and total so the user can only type into the inner cells.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(230, 230, 230));
    return item;
}

// A cell's pieces: empty cells hold nothing, others must be whole numbers.
bool cellValue(const QTableWidgetItem* item, int* value)
{
    // A missing item counts as empty. An empty cell returns false without touching *value, so
    // callers keep their own default. Text such as "1.5" fails the conversion and also returns
    // false.
    const QString text = item ? item->text().trimmed() : QString();
    if (text.isEmpty()) return false;
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

}  // namespace

// kid selects the colour and size groups. orderScreen may be null, in which case a save does not
// update any order quantity.
Tzhdanmingxifrm::Tzhdanmingxifrm(const QString& makeid, const QVariant& kid, const QString& setName,
                                 Tinsertzhidanfrm* orderScreen, QWidget* parent)
    : QWidget(parent), makeid_(makeid), kid_(kid), setName_(setName), orderScreen_(orderScreen)
{
    setObjectName(QStringLiteral("zhdanmingxifrm"));
    setWindowTitle(QStringLiteral("订单明细 %1").arg(makeid));

    price_ = new QLineEdit(this);
    numericBox(price_, 4, 9999999);
    spec_ = new QLineEdit(this);
    discount_ = new QLineEdit(this);
    numericBox(discount_, 4, 100);
    auto* boxes = new QGridLayout;
    addField(boxes, 0, QStringLiteral("单价"), price_, 3);
    addField(boxes, 1, QStringLiteral("规格"), spec_, 3);
    addField(boxes, 2, QStringLiteral("折率"), discount_, 3);

    grid_ = new QTableWidget(this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setDefaultSectionSize(72);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    save_ = addButton(buttons, QStringLiteral(" 保存 "), this);
    auto* print = addButton(buttons, QStringLiteral(" 打印 "), this);
    auto* closeButton = addButton(buttons, QStringLiteral("  关闭  "), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    // The guard lets only user edits trigger a recount; cell writes made while filling or
    // totalling are ignored.
    connect(grid_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) recomputeTotals();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The window closes only after a successful save. On any failure it stays open with the
        // user's entries intact.
        if (btnsaveClick()) close();
    });
    connect(print, &QPushButton::clicked, this, [this] {
        guarded([this] { report::preview(report::layout(breakdownReport()), this); }, this);
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // FormShow runs last because it fills the boxes and the grid created above.
    FormShow();
}

int Tzhdanmingxifrm::colours() const
{
    // Subtracts the header row and the total row, for example 5 rows → 3 colours. qMax keeps the
    // count at 0 when the grid has fewer than two rows.
    return qMax(0, grid_->rowCount() - 2);
}

int Tzhdanmingxifrm::sizes() const
{
    // Subtracts the label column and the total column. When there are no colours the grid has one
    // column, so the count is 0.
    return qMax(0, grid_->columnCount() - 2);
}

void Tzhdanmingxifrm::FormShow()
{
    // filling_ stays raised for the whole build so that setItem and setText do not recount halfway
    // through. It is cleared after guarded returns, and the totals are then computed once.
    filling_ = true;
    guarded(
        [this] {
            db::Query rows(QStringLiteral("SELECT * FROM zhdanmx WHERE makeid=:a"));
            rows.bind(QStringLiteral(":a"), makeid_).exec();
            struct Cell {
                QString colour, size;
                int pieces;
            };
            QList<Cell> cells;
            bool first = true;
            while (rows.next()) {
                // The price, spec and discount come from the first row read. A save writes the
                // same three values onto every row.
                if (first) {
                    const QVariant price = rows.value(QStringLiteral("price"));
                    price_->setText(price.isNull() ? QString()
                                                   : Money::fromVariant(price).plainText());
                    spec_->setText(rows.text(QStringLiteral("guige")));
                    const QVariant zhelv = rows.value(QStringLiteral("zhelv"));
                    discount_->setText(zhelv.isNull() ? QString()
                                                      : Money::fromVariant(zhelv).plainText());
                    first = false;
                }
                cells.append({rows.text(QStringLiteral("color")), rows.text(QStringLiteral("ma")),
                              rows.toInt(QStringLiteral("acount"))});
            }
            QStringList colourNames;
            QStringList sizeNames;
            // A null kid loads no colours or sizes, so the grid shows only the header row and the
            // total row.
            if (!kid_.isNull()) {
                db::Query c(
                    QStringLiteral("SELECT colorname FROM vm_colorzu WHERE kid=:a ORDER BY sysid"));
                c.bind(QStringLiteral(":a"), kid_).exec();
                while (c.next()) colourNames << c.value(0).toString();
                db::Query m(QStringLiteral("SELECT ma FROM vm_mazu WHERE kid=:b ORDER BY id"));
                m.bind(QStringLiteral(":b"), kid_).exec();
                while (m.next()) sizeNames << m.value(0).toString();
            }
            // The layout is colours + 2 rows by sizes + 2 columns. For example, 3 colours and 4
            // sizes give a 5 × 6 grid.
            grid_->clear();
            grid_->setRowCount(colourNames.size() + 2);
            grid_->setColumnCount(colourNames.isEmpty() ? 1 : sizeNames.size() + 2);
            grid_->setItem(0, 0, fixedItem(setName_));
            for (int i = 0; i < colourNames.size(); ++i)
                grid_->setItem(i + 1, 0, fixedItem(colourNames[i]));
            grid_->setItem(colourNames.size() + 1, 0, fixedItem(kTotal));
            // This return leaves only the lambda, so filling_ is still cleared and recomputeTotals
            // still runs (and exits at once, since there are no colours).
            if (colourNames.isEmpty()) return;  // a set without colours shows the header only
            for (int j = 0; j < sizeNames.size(); ++j)
                grid_->setItem(0, j + 1, fixedItem(sizeNames[j]));
            grid_->setItem(0, sizeNames.size() + 1, fixedItem(kTotal));
            // Every inner cell gets its own editable empty item, so the loop below and cellValue
            // always find an item there.
            for (int i = 1; i <= colourNames.size(); ++i)
                for (int j = 1; j <= sizeNames.size(); ++j) {
                    auto* item = new QTableWidgetItem;
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    grid_->setItem(i, j, item);
                }
            // Stored rows are matched to the grid by colour and size name. Rows whose names are
            // not in the current groups are not shown, and a save replaces the order's rows with
            // only what the grid holds.
            for (const Cell& cell : cells) {
                const int i = colourNames.indexOf(cell.colour);
                const int j = sizeNames.indexOf(cell.size);
                if (i >= 0 && j >= 0)
                    grid_->item(i + 1, j + 1)->setText(QString::number(cell.pieces));
            }
        },
        this);
    filling_ = false;
    recomputeTotals();
}

void Tzhdanmingxifrm::recomputeTotals()
{
    const int n = colours();
    const int m = sizes();
    // There are no totals without colours, even when sizes exist.
    if (n == 0) return;
    filling_ = true;
    QList<int> rowTotals(n + 1, 0);
    QList<int> columnTotals(m + 1, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            int value = 0;
            // Blank or non-integer cells add nothing. For example, a row holding 10, a blank and
            // "x" totals 10.
            if (cellValue(grid_->item(i, j), &value)) {
                rowTotals[i - 1] += value;
                columnTotals[j - 1] += value;
            }
        }
    int grand = 0;
    for (int i = 0; i < n; ++i) {
        // Each total is written as a new fixed item that replaces the previous one. filling_ is
        // raised so these writes do not call back into this method.
        grid_->setItem(i + 1, m + 1, fixedItem(QString::number(rowTotals[i])));
        grand += rowTotals[i];
    }
    for (int j = 0; j < m; ++j)
        grid_->setItem(n + 1, j + 1, fixedItem(QString::number(columnTotals[j])));
    // The grand total is the sum of the row totals, which equals the sum of the column totals.
    grid_->setItem(n + 1, m + 1, fixedItem(QString::number(grand)));
    filling_ = false;
}

int Tzhdanmingxifrm::grandTotal() const
{
    const QTableWidgetItem* item = grid_->item(colours() + 1, sizes() + 1);
    // The total is 0 when there are no colours or no bottom-right item.
    return colours() > 0 && item ? item->text().toInt() : 0;
}

bool Tzhdanmingxifrm::btnsaveClick()
{
    const int n = colours();
    const int m = sizes();
    struct Row {
        QString colour, size;
        int pieces;
    };
    QList<Row> rows;
    // Every cell is checked before the database is touched, so a bad entry leaves the stored
    // breakdown unchanged.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            const QTableWidgetItem* item = grid_->item(i, j);
            // Blank cells are skipped and so are not saved as rows.
            if (!item || item->text().trimmed().isEmpty()) continue;
            int value = 0;
            if (!cellValue(item, &value)) {
                // The message names the colour and size labels of the first cell found that is not
                // a whole number.
                msg::error(kFailed + QStringLiteral("：%1 %2 的件数“%3”不是整数，明细没有保存。")
                                         .arg(grid_->item(i, 0)->text(), grid_->item(0, j)->text(),
                                              item->text()),
                           QStringLiteral("错误"), this);
                return false;
            }
            rows.append({grid_->item(i, 0)->text(), grid_->item(0, j)->text(), value});
        }
    // A blank box is stored as NULL rather than as an empty string.
    auto optional = [](const QLineEdit* box) {
        const QString text = box->text().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    try {
        // The breakdown is replaced as a whole, or not at all.
        db::Transaction tx;
        // All of the order's rows are deleted and then reinserted from the grid, so the saved set
        // matches what is on screen.
        db::Query(QStringLiteral("DELETE FROM zhdanmx WHERE makeid=:b"))
            .bind(QStringLiteral(":b"), makeid_)
            .exec();
        for (const Row& r : rows)
            db::Query(QStringLiteral(
                          "INSERT INTO zhdanmx(makeid, color, ma, acount, price, guige, zhelv) "
                          "VALUES(:m, :c, :s, :a, :p, :g, :z)"))
                .bind(QStringLiteral(":m"), makeid_)
                .bind(QStringLiteral(":c"), r.colour)
                .bind(QStringLiteral(":s"), r.size)
                .bind(QStringLiteral(":a"), r.pieces)
                .bind(QStringLiteral(":p"), optional(price_))
                .bind(QStringLiteral(":g"), optional(spec_))
                .bind(QStringLiteral(":z"), optional(discount_))
                .exec();
        // An error thrown before this commit skips it and is reported by the catch, which returns
        // false.
        tx.commit();
    } catch (const db::DbError& e) {
        showError(e, this, kFailed);
        return false;
    }
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    // The quantity handed to the order screen is the grid's current grand total.
    if (orderScreen_) orderScreen_->setQuantityFromBreakdown(makeid_, grandTotal());
    return true;
}

report::ListReport Tzhdanmingxifrm::breakdownReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("订单颜色尺码明细");
    r.headerLines = {QStringLiteral("制单编号：%1").arg(makeid_) + QLatin1Char('\t') +
                     report::ListReport::dateLine(QDate::currentDate())};
    // The report columns come from the header row. The first column is twice as wide and
    // left-aligned; with no colours it is the only column.
    for (int j = 0; j < grid_->columnCount(); ++j) {
        const QTableWidgetItem* item = grid_->item(0, j);
        r.columns.append(
            {item ? item->text() : QString(), j == 0 ? 2.0 : 1.0,
             j == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter});
    }
    // Rows start at 1 and include the total row, so the printout ends with the totals.
    for (int i = 1; i < grid_->rowCount(); ++i) {
        QStringList row;
        for (int j = 0; j < grid_->columnCount(); ++j)
            row << (grid_->item(i, j) ? grid_->item(i, j)->text() : QString());
        r.rows.append(row);
    }
    // The summary repeats the three boxes exactly as typed, including any that are blank.
    r.summary = QStringLiteral("单价：%1    规格：%2    折率：%3")
                    .arg(price_->text(), spec_->text(), discount_->text());
    return r;
}
