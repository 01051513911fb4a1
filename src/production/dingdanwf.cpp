/*
 * Builds the outsourcing document screen on DocumentScreen: header fields bound to wfdan, two
 * lookup combos filled from ObjectType and customer, and a list print. Leaving 数量 or 单价 calls
 * showAmount, which fills 总额 through amountOf during entry. On saving, checkDocument works out the
 * amount again from the stored row, so a value typed after the last leave is still priced.
 * orderLeft copies the order's name and style set, and slipLines provides the three lines printed
 * on the matrix slip.
 */
#include "production/dingdanwf.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace production {

namespace {

const QString kName = QStringLiteral("makeidname");
const QString kQuantity = QStringLiteral("makeidtotal");
const QString kPrice = QStringLiteral("price");
const QString kAmount = QStringLiteral("zonge");
const QString kType = QStringLiteral("typeid");
const QString kCustomer = QStringLiteral("custid");
const QString kSent = QStringLiteral("makedate");
const QString kIncomplete = QStringLiteral("请输入完整资料");

}  // namespace

Tdingdanwffrm::Tdingdanwffrm(QWidget* parent)
    : DocumentScreen(QStringLiteral("dingdanwffrm"), QStringLiteral("订单外发"),
                     procs::DocKind::Outsource, parent)
{
    setDocumentButtons({}, true);
    setTable(QStringLiteral("wfdan"), QStringLiteral("id"), Key::Assigned);

    addNumberField(QStringLiteral("单    号："));
    addOrderField(QStringLiteral("制单编号："), QStringLiteral("制单编号"));
    addField({.column = kName,
              .caption = QStringLiteral("款式名称："),
              .required = true,
              .requiredMessage = kIncomplete,
              .maxLength = 50});
    // true lets the user type 数量 here, as well as filling it from the colour and size matrix.
    QLineEdit* quantity =
        addQuantityField(kQuantity, QStringLiteral("数    量："), QStringLiteral("数量"), true);
    auto* price = qobject_cast<QLineEdit*>(addField(
        {.column = kPrice,
         .caption = QStringLiteral("单    价："),
         .grid = {.caption = QStringLiteral("单价"), .kind = ColumnKind::Money, .places = 4}}));
    numericBox(price, 4, 999999);
    auto* amount = qobject_cast<QLineEdit*>(
        addField({.column = kAmount,
                  .caption = QStringLiteral("总    额："),
                  .grid = {.caption = QStringLiteral("总额"), .kind = ColumnKind::Money}}));
    // 总额 is only ever derived from quantity and price.
    amount->setReadOnly(true);
    type_ = new QComboBox(this);
    customer_ = new QComboBox(this);
    // Both combos are filled before the fields that use them are added, so the grid display
    // lambdas can resolve ids to names.
    guarded(
        [this] {
            fillLookup(type_, QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = "
                                             "'dept' ORDER BY typeid"));
            fillLookup(customer_,
                       QStringLiteral("SELECT custid, customer FROM customer ORDER BY customer"));
        },
        this);
    addField({.column = kType,
              .caption = QStringLiteral("外发工种："),
              .editor = type_,
              .grid = {.caption = QStringLiteral("工种"),
                       .display = [this](const QVariant& v) { return lookupText(type_, v); }}});
    addDateField(kSent, QStringLiteral("发货时间："), QStringLiteral("发货时间"));
    addField({.column = kCustomer,
              .caption = QStringLiteral("外发客户："),
              .editor = customer_,
              .grid = {.caption = QStringLiteral("客户名称"),
                       .display = [this](const QVariant& v) { return lookupText(customer_, v); }},
              .required = true,
              .requiredMessage = kIncomplete});
    // The customer screen opens modally, so the list is reloaded only after it closes and picks up
    // any workshops added there.
    auto* customers = new QPushButton(QStringLiteral("…"), this);
    customers->setAutoDefault(false);
    customers->setToolTip(QStringLiteral("客户资料"));
    customers->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addUnbound(QString(), customers);
    onClicked(customers, [this] {
        screens::open(QStringLiteral("Tcustomerfrm"), OpenMode::Modal);
        fillLookup(customer_,
                   QStringLiteral("SELECT custid, customer FROM customer ORDER BY customer"));
    });
    addNumberColumn();
    setDeleteMessages(QStringLiteral("是否要删除该记录，将会影响员工的工资数据，以及裁床数据"),
                      QStringLiteral("删除成功"), QStringLiteral("删除失败"));

    onLeave(quantity, [this] { showAmount(); });
    onLeave(price, [this] { showAmount(); });

    // Each print column reads the record row by index; 客户名称 shows the combo's name for the stored
    // custid, and 单价 prints with 4 places.
    setListPrint(QStringLiteral("外发订单报表"),
                 {{QStringLiteral("制单编号"),
                   [this](int r) { return records()->value(r, QStringLiteral("makeid")); }},
                  {QStringLiteral("制单名称"), [this](int r) { return records()->value(r, kName); },
                   ColumnKind::Text, 1.5},
                  {QStringLiteral("总件数"),
                   [this](int r) { return records()->value(r, kQuantity); }, ColumnKind::Count},
                  {QStringLiteral("单价"), [this](int r) { return records()->value(r, kPrice); },
                   ColumnKind::Money, 1.0, 4},
                  {QStringLiteral("客户名称"),
                   [this](int r) { return lookupText(customer_, records()->value(r, kCustomer)); },
                   ColumnKind::Text, 1.5},
                  {QStringLiteral("发货时间"), [this](int r) { return records()->value(r, kSent); },
                   ColumnKind::Date}});

    // Only the 50 newest documents are listed, latest sent date first, with id breaking ties.
    setList(QStringLiteral("SELECT * FROM wfdan ORDER BY makedate DESC, id DESC LIMIT 50"));
    FormShow();
}

QString Tdingdanwffrm::amountOf(const QString& quantity, const QString& price)
{
    bool quantityOk = false;
    bool priceOk = false;
    // The quantity is parsed as whole pieces, so "12.5" fails and the result is empty.
    const qint64 pieces = quantity.trimmed().toLongLong(&quantityOk);
    const Money each = Money::fromString(price.trimmed(), &priceOk);
    // An empty price is rejected even when fromString accepts it. Example: "12" and "1.2345" give
    // 14.814, written as "14.81".
    if (!quantityOk || !priceOk || price.trimmed().isEmpty()) return {};
    return (each * pieces).roundedToCents().toString(2);
}

void Tdingdanwffrm::showAmount()
{
    // Outside entry mode the boxes show a saved record, which must not be changed here.
    if (editor()->mode() != EditController::Mode::Entry) return;
    const QString amount = amountOf(box(kQuantity)->text(), box(kPrice)->text());
    // An unusable pair leaves any 总额 already shown as it was.
    if (!amount.isEmpty()) box(kAmount)->setText(amount);
}

void Tdingdanwffrm::orderLeft(const QString& makeid)
{
    const Order order = readOrder(makeid);
    box(kName)->setText(order.name);
    // kid is cleared when the order is unknown, so no style set from an earlier order stays on the
    // document.
    records()->setValue(documentRow(), QStringLiteral("kid"), order.found ? order.kid : QVariant());
}

QString Tdingdanwffrm::checkDocument(int row)
{
    // The amount is worked out from the record's text rather than the boxes, so the stored 总额
    // matches the stored quantity and price; this check never returns a complaint.
    const QString amount = amountOf(records()->text(row, kQuantity), records()->text(row, kPrice));
    if (!amount.isEmpty()) records()->setValue(row, kAmount, amount);
    return {};
}

QStringList Tdingdanwffrm::slipLines() const
{
    const int row = documentRow();
    // While browsing, the saved row's custid is used; during entry, the combo's current pick is
    // used, which may not be in the record yet.
    const QVariant customer = row >= 0 && editor()->mode() != EditController::Mode::Entry
                                  ? records()->value(row, kCustomer)
                                  : customer_->currentData();
    return {QStringLiteral("制单编号：%1\t款式名称：%2")
                .arg(fieldText(QStringLiteral("makeid")), fieldText(kName)),
            QStringLiteral("外发客户：%1\t发货时间：%2")
                .arg(lookupText(customer_, customer), dateText(kSent)),
            QStringLiteral("外发工种：%1\t单价：%2").arg(type_->currentText(), fieldText(kPrice))};
}

}  // namespace production
