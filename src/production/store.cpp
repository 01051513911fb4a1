/*
 * Builds the warehouse-receipt screen on DocumentScreen over the store table, whose ids are
 * assigned. The order's name and style appear in two read-only boxes that no column binds, and the
 * same two values are looked up again for the grid, the list print and the slip. Those lookups
 * read listedOrders_, keyed by the trimmed order number, which orderLeft fills with each order it
 * finds. Browsing a row refreshes the boxes, and starting a new row blanks them. The list shows
 * the newest receipts first, with the highest id first within a date.
 */
#include "production/store.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace production {

namespace {

// Column names in the store table that the fields, grid and list print read.
const QString kOrder = QStringLiteral("makeid");
const QString kQuantity = QStringLiteral("acount");
const QString kHandler = QStringLiteral("handle");
const QString kStored = QStringLiteral("makedate");
const QString kNote = QStringLiteral("beizhu");

}  // namespace

Tstorefrm::Tstorefrm(QWidget* parent)
    : DocumentScreen(QStringLiteral("storefrm"), QStringLiteral("订单入库管理"),
                     procs::DocKind::Store, parent)
{
    setDocumentButtons({}, true);
    setTable(QStringLiteral("store"), QStringLiteral("id"), Key::Assigned);

    addNumberField(QStringLiteral("单    号："));
    addOrderField(QStringLiteral("制单编号："), QStringLiteral("制单编号"));
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    addUnbound(QStringLiteral("制单名称："), name_);
    // Both lookup columns bind to makeid and only change what is displayed: the order number is
    // trimmed and mapped through listedOrders_, so the grid shows the cached name or style rather
    // than the number.
    addGridColumn(kOrder,
                  {.caption = QStringLiteral("制单名称"), .display = [this](const QVariant& v) {
                       return listedOrders_.value(v.toString().trimmed()).name;
                   }});
    style_ = new QLineEdit(this);
    style_->setReadOnly(true);
    addUnbound(QStringLiteral("款    名："), style_);
    addGridColumn(kOrder, {.caption = QStringLiteral("款名"), .display = [this](const QVariant& v) {
                               return listedOrders_.value(v.toString().trimmed()).style;
                           }});
    addQuantityField(kQuantity, QStringLiteral("入库数量："), QStringLiteral("入库数量"), false);
    addField({.column = kHandler,
              .caption = QStringLiteral("经 手 人："),
              .grid = {.caption = QStringLiteral("经手人")},
              .required = true,
              .requiredMessage = QStringLiteral("请输入完整资料"),
              .maxLength = 50});
    addDateField(kStored, QStringLiteral("入库时间："), QStringLiteral("入库时间"));
    addField({.column = kNote, .caption = QStringLiteral("备    注："), .maxLength = 50});
    addNumberColumn();
    setDeleteMessages(QStringLiteral("是否要删除该数据?"));

    // Only in Browse mode does moving the current row refresh the boxes; while editing, orderLeft
    // keeps them current instead. An invalid index, meaning no current row, blanks them.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (editor()->mode() == EditController::Mode::Browse)
                    showOrder(current.isValid() ? records()->text(current.row(), kOrder).trimmed()
                                                : QString());
            });

    // modeChanged also fires when editing ends, but only a fresh row is blanked here; an edited
    // existing row keeps the boxes it was showing.
    connect(editor(), &EditController::modeChanged, this, [this] {
        if (editor()->isEditingNewRow()) showOrder(QString());  // a new receipt has no order yet
    });

    // Per-row readers for the list print: value reads a stored column of row r, and looked reads
    // the cached order's style (true) or name (false), matching the two grid lookup columns.
    auto value = [this](const QString& column) {
        return [this, column](int r) { return records()->value(r, column); };
    };
    auto looked = [this](bool style) {
        return [this, style](int r) -> QVariant {
            const Order o = listedOrders_.value(records()->text(r, kOrder).trimmed());
            return style ? o.style : o.name;
        };
    };
    setListPrint(QStringLiteral("入库单报表"),
                 {{QStringLiteral("制单编号"), value(kOrder)},
                  {QStringLiteral("制单名称"), looked(false), ColumnKind::Text, 1.5},
                  {QStringLiteral("款名"), looked(true), ColumnKind::Text, 1.2},
                  {QStringLiteral("入库数量"), value(kQuantity), ColumnKind::Count},
                  {QStringLiteral("经手人"), value(kHandler)},
                  {QStringLiteral("入库时间"), value(kStored), ColumnKind::Date},
                  {QStringLiteral("备注"), value(kNote), ColumnKind::Text, 1.5}});

    showListedOrders();
    setList(QStringLiteral("SELECT * FROM store ORDER BY makedate DESC, id DESC"));
    FormShow();
}

void Tstorefrm::showOrder(const QString& makeid)
{
    const Order o = listedOrder(makeid);
    name_->setText(o.name);
    style_->setText(o.style);
}

// An empty order number does nothing. An unknown one blanks both boxes, shows the message and
// returns without caching anything.
void Tstorefrm::orderLeft(const QString& makeid)
{
    if (makeid.isEmpty()) return;
    const Order o = readOrder(makeid);
    if (!o.found) {
        name_->clear();
        style_->clear();
        msg::info(unknownOrderMessage(), QStringLiteral("提示信息"), this);
        return;
    }
    // Cached so that the grid columns, the list print and later browsing can show this order's
    // name and style without reading it again.
    listedOrders_.insert(makeid, o);
    name_->setText(o.name);
    style_->setText(o.style);
}

// Three slip lines taken from the boxes and fields as they stand now; a tab splits each line into
// a left and a right half.
QStringList Tstorefrm::slipLines() const
{
    return {QStringLiteral("制单编号：%1\t制单名称：%2").arg(fieldText(kOrder), name_->text()),
            QStringLiteral("经手人：%1\t入库时间：%2").arg(fieldText(kHandler), dateText(kStored)),
            QStringLiteral("款名：%1").arg(style_->text())};
}

}  // namespace production
