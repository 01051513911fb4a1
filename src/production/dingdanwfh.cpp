/*
 * Builds the return document screen on DocumentScreen for wfbdan. It follows the outsourcing
 * screen but has no price or amount, and only the colour and size matrix fills 数量. orderLeft
 * accepts an order only if wfdan holds an outsourcing for it, copying the name and kid from zhdan;
 * otherwise it cancels the document. slipLines reads the two combos' shown texts for the slip.
 */
#include "production/dingdanwfh.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QComboBox>
#include <QLineEdit>

namespace production {

namespace {

const QString kName = QStringLiteral("makeidname");
const QString kQuantity = QStringLiteral("makeidtotal");
const QString kType = QStringLiteral("typeid");
const QString kCustomer = QStringLiteral("custid");
const QString kReceived = QStringLiteral("saledate");
const QString kIncomplete = QStringLiteral("请输入完整资料");

}  // namespace

Tdingdanwfhfrm::Tdingdanwfhfrm(QWidget* parent)
    : DocumentScreen(QStringLiteral("dingdanwfhfrm"), QStringLiteral("订单外发回收"),
                     procs::DocKind::Return, parent)
{
    setDocumentButtons({}, true);
    setTable(QStringLiteral("wfbdan"), QStringLiteral("id"), Key::Assigned);

    addNumberField(QStringLiteral("单    号："));
    addOrderField(QStringLiteral("制单编号："), QStringLiteral("制单编号"));
    // 款式名称 is read-only here; it is only filled by orderLeft.
    auto* name = qobject_cast<QLineEdit*>(
        addField({.column = kName, .caption = QStringLiteral("款式名称："), .maxLength = 50}));
    name->setReadOnly(true);
    // false: the box is read-only and gets its number from breakdownSaved after the matrix is
    // saved.
    addQuantityField(kQuantity, QStringLiteral("数    量："), QStringLiteral("数量"), false);
    type_ = new QComboBox(this);
    customer_ = new QComboBox(this);
    // The combos are loaded before the fields are added, so the grid display lambdas can resolve
    // ids to names.
    guarded(
        [this] {
            fillLookup(type_, QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = "
                                             "'dept' ORDER BY typeid"));
            fillLookup(customer_,
                       QStringLiteral("SELECT custid, customer FROM customer ORDER BY customer"));
        },
        this);
    addField({.column = kType,
              .caption = QStringLiteral("回收工种处理："),
              .editor = type_,
              .grid = {.caption = QStringLiteral("工种"),
                       .display = [this](const QVariant& v) { return lookupText(type_, v); }}});
    addField({.column = kCustomer,
              .caption = QStringLiteral("外发客户："),
              .editor = customer_,
              .grid = {.caption = QStringLiteral("客户名称"),
                       .display = [this](const QVariant& v) { return lookupText(customer_, v); }},
              .required = true,
              .requiredMessage = kIncomplete});
    addDateField(kReceived, QStringLiteral("收回时间："), QStringLiteral("收回时间"));
    addNumberColumn();
    setDeleteMessages(QStringLiteral("是否要删除该记录，将会影响员工的工资数据，以及裁床数据"),
                      QStringLiteral("删除成功"), QStringLiteral("删除失败"));

    setListPrint(QStringLiteral("外发收回订单报表"),
                 {{QStringLiteral("制单编号"),
                   [this](int r) { return records()->value(r, QStringLiteral("makeid")); }},
                  {QStringLiteral("制单名称"), [this](int r) { return records()->value(r, kName); },
                   ColumnKind::Text, 1.5},
                  {QStringLiteral("总件数"),
                   [this](int r) { return records()->value(r, kQuantity); }, ColumnKind::Count},
                  {QStringLiteral("回收工种"),
                   [this](int r) { return lookupText(type_, records()->value(r, kType)); }},
                  {QStringLiteral("客户名称"),
                   [this](int r) { return lookupText(customer_, records()->value(r, kCustomer)); },
                   ColumnKind::Text, 1.5},
                  {QStringLiteral("收回时间"),
                   [this](int r) { return records()->value(r, kReceived); }, ColumnKind::Date}});

    // Only the 50 latest returns are listed, by received date, with id breaking ties.
    setList(QStringLiteral("SELECT * FROM wfbdan ORDER BY saledate DESC, id DESC LIMIT 50"));
    FormShow();
}

void Tdingdanwfhfrm::orderLeft(const QString& makeid)
{
    // An empty order number leaves the fields as they are and shows no message.
    if (makeid.isEmpty()) return;
    // Joining through wfdan means only an order that was sent out matches; several wfdan rows for
    // one order give repeated rows, of which the first is used.
    db::Query q(
        QStringLiteral("SELECT zhdan.makeidname, zhdan.kid FROM wfdan, zhdan WHERE "
                       "wfdan.makeid = zhdan.makeid AND wfdan.makeid = :a"));
    if (!q.bind(QStringLiteral(":a"), makeid).exec().next()) {
        msg::info(noOutsourcingMessage(), QStringLiteral("提示信息"), this);
        // cancelDocument ends entry and, for a new document, gives back its number, so no return
        // can be saved against an order that was never sent out.
        cancelDocument();
        return;
    }
    box(kName)->setText(q.value(0).toString());
    // The kid is written straight into the record rather than into a box, so the matrix later
    // finds the order's style set.
    records()->setValue(documentRow(), QStringLiteral("kid"), q.value(1));
}

QStringList Tdingdanwfhfrm::slipLines() const
{
    // The customer is the combo's current text in both modes, browsing included.
    return {QStringLiteral("制单编号：%1\t款式名称：%2")
                .arg(fieldText(QStringLiteral("makeid")), fieldText(kName)),
            QStringLiteral("外发客户：%1\t收回时间：%2")
                .arg(customer_->currentText(), dateText(kReceived)),
            QStringLiteral("回收工种：%1").arg(type_->currentText())};
}

}  // namespace production
