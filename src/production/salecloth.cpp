/*
 * Shipment entry screen built on DocumentScreen. The constructor declares the buttons, the
 * salecloth table, the fields, the grid columns and the print columns. The order's name, total and
 * style are not stored in salecloth; they are looked up in listedOrders_ by the trimmed order
 * number. orderLeft() reads an order when 制单编号 is left and adds it to that map, so the grid, the
 * boxes and the print all show it. setFilter(), called from the query dialog, replaces the list
 * with a date-bounded, optionally order-restricted one.
 */
#include "production/salecloth.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "production/chaxunzuohuo.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace production {

namespace {

const QString kOrder = QStringLiteral("makeid");
const QString kSales = QStringLiteral("sales");
const QString kHandler = QStringLiteral("man");
const QString kShipped = QStringLiteral("saledate");
const QString kNote = QStringLiteral("beizhu");
// Newest shipments first, with id breaking ties between shipments on the same date.
const QString kAll = QStringLiteral("SELECT * FROM salecloth ORDER BY saledate DESC, id DESC");

}  // namespace

Tsaleclothfrm::Tsaleclothfrm(QWidget* parent)
    : DocumentScreen(QStringLiteral("saleclothfrm"), QStringLiteral("月走货量定单录入"),
                     procs::DocKind::Shipment, parent)
{
    setDocumentButtons(
        {QStringLiteral("新   增"), QStringLiteral("修   改"), QStringLiteral("删   除"),
         QStringLiteral("保   存"), QStringLiteral("取   消"), QStringLiteral("查   询"),
         QStringLiteral("打   印"), QStringLiteral("关   闭")},
        true, [this] { openQuery(); });
    setTable(QStringLiteral("salecloth"), QStringLiteral("id"), Key::Assigned);

    addNumberField(QStringLiteral("单    号："));
    addOrderField(QStringLiteral("制单编号："), QStringLiteral("制单编号"));
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    addUnbound(QStringLiteral("制单名称："), name_);
    // A grid column bound to makeid that shows the order's name from listedOrders_ rather than the
    // stored number.
    addGridColumn(kOrder,
                  {.caption = QStringLiteral("制单名称"), .display = [this](const QVariant& v) {
                       return listedOrders_.value(v.toString().trimmed()).name;
                   }});
    total_ = new QLineEdit(this);
    total_->setReadOnly(true);
    addUnbound(QStringLiteral("总 件 数："), total_);
    // A second display column on the same makeid column, showing the order's total pieces as a
    // count.
    addGridColumn(kOrder, {.caption = QStringLiteral("总件数"),
                           .kind = ColumnKind::Count,
                           .display = [this](const QVariant& v) {
                               return listedOrders_.value(v.toString().trimmed()).total.toString();
                           }});
    style_ = new QLineEdit(this);
    style_->setReadOnly(true);
    addUnbound(QStringLiteral("款    名："), style_);
    addQuantityField(kSales, QStringLiteral("走货数量："), QStringLiteral("走货件数"), false);
    addField({.column = kHandler,
              .caption = QStringLiteral("经 手 人："),
              .grid = {.caption = QStringLiteral("经手人")},
              .required = true,
              .requiredMessage = QStringLiteral("请输入完整资料"),
              .maxLength = 50});
    addDateField(kShipped, QStringLiteral("走货时间："), QStringLiteral("走货时间"));
    addField({.column = kNote,
              .caption = QStringLiteral("备    注："),
              .grid = {.shown = false},
              .maxLength = 100});
    addNumberColumn();
    setDeleteMessages(QStringLiteral("是否要删除该数据?"));

    // The boxes follow the current row only in Browse mode; during entry they reflect the order
    // being typed.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (editor()->mode() == EditController::Mode::Browse)
                    showOrder(current.isValid() ? records()->text(current.row(), kOrder).trimmed()
                                                : QString());
            });
    connect(editor(), &EditController::modeChanged, this, [this] {
        if (editor()->isEditingNewRow()) showOrder(QString());  // a new shipment has no order yet
    });

    // value(column) makes a per-row reader; value(kSales)(3) reads row 3's shipped pieces.
    auto value = [this](const QString& column) {
        return [this, column](int r) { return records()->value(r, column); };
    };
    // The name and total print columns look up listedOrders_ the same way the grid does.
    setListPrint(
        QStringLiteral("月走货量报表"),
        {{QStringLiteral("制单编号"), value(kOrder)},
         {QStringLiteral("制单名称"),
          [this](int r) -> QVariant {
              return listedOrders_.value(records()->text(r, kOrder).trimmed()).name;
          },
          ColumnKind::Text, 1.5},
         {QStringLiteral("总件数"),
          [this](int r) { return listedOrders_.value(records()->text(r, kOrder).trimmed()).total; },
          ColumnKind::Count},
         {QStringLiteral("走货件数"), value(kSales), ColumnKind::Count},
         {QStringLiteral("经手人"), value(kHandler)},
         {QStringLiteral("走货时间"), value(kShipped), ColumnKind::Date}});

    showListedOrders();
    setList(kAll);
    FormShow();
}

// The range is half-open: from the first of a month to the first of the next lists exactly that
// month. The order conditions are added only when their text is not blank, and the name is matched
// through zhdan.
void Tsaleclothfrm::setFilter(const QDate& from, const QDate& to, const QString& makeid,
                              const QString& name)
{
    QString sql = QStringLiteral("SELECT * FROM salecloth WHERE saledate >= :a AND saledate < :b");
    QVariantMap values{{QStringLiteral(":a"), db::dateText(from)},
                       {QStringLiteral(":b"), db::dateText(to)}};
    if (!makeid.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND makeid = :c");
        values.insert(QStringLiteral(":c"), makeid.trimmed());
    }
    if (!name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND makeid IN (SELECT makeid FROM zhdan WHERE makeidname = :d)");
        values.insert(QStringLiteral(":d"), name.trimmed());
    }
    sql += QStringLiteral(" ORDER BY saledate DESC, id DESC");
    // An entry in progress is cancelled before the list is replaced.
    if (editor()->mode() == EditController::Mode::Entry) cancelDocument();
    setList(sql, values);
    FormShow();
}

void Tsaleclothfrm::openQuery()
{
    screens::showScreen(new Tchaxunzuohuofrm(this), OpenMode::Modal);
}

// Fills the three read-only boxes from listedOrder(makeid); it is called with an empty number for
// a new row and for an unknown order.
void Tsaleclothfrm::showOrder(const QString& makeid)
{
    const Order o = listedOrder(makeid);
    name_->setText(o.name);
    total_->setText(o.total.toString());
    style_->setText(o.style);
}

// A blank number is ignored. A number missing from the orders empties the boxes and shows a
// message, without caching it.
void Tsaleclothfrm::orderLeft(const QString& makeid)
{
    if (makeid.isEmpty()) return;
    const Order o = readOrder(makeid);
    if (!o.found) {
        showOrder(QString());
        msg::info(unknownOrderMessage(), QStringLiteral("提示信息"), this);
        return;
    }
    // Cached so that the grid and print columns can show this order's name and total as well.
    listedOrders_.insert(makeid, o);
    showOrder(makeid);
}

// Three printed lines of tab-separated label pairs, taken from the bound fields and the read-only
// boxes.
QStringList Tsaleclothfrm::slipLines() const
{
    return {QStringLiteral("制单编号：%1\t制单名称：%2").arg(fieldText(kOrder), name_->text()),
            QStringLiteral("经手人：%1\t走货时间：%2").arg(fieldText(kHandler), dateText(kShipped)),
            QStringLiteral("款名：%1\t总件数：%2").arg(style_->text(), total_->text())};
}

}  // namespace production
