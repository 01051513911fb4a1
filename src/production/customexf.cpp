/*
 * Customer order analysis on the AnalysisList base. It adds a customer name box and a list of
 * every customer below the result grid. The list and the box work together: a click copies a name
 * from column 0 of the list into the box, and Enter in the box (caught in eventFilter) moves the
 * list to the first name starting with the text. ready blocks queries while the box is blank.
 * fetch runs sp_customer for the trimmed name and the period and maps each order onto the list
 * columns in order.
 */
#include "production/customexf.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/screenkit.h"
#include "server/analysisprocs.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

// The customer list's columns: the table's column and its caption.
const QList<QPair<QString, QString>> kCustomerColumns{
    {QStringLiteral("customer"), QStringLiteral("用户名称")},
    {QStringLiteral("telphone"), QStringLiteral("电话")},
    {QStringLiteral("man"), QStringLiteral("联系人")},
    {QStringLiteral("Fax"), QStringLiteral("传真")},
    {QStringLiteral("mobile"), QStringLiteral("手机")},
    {QStringLiteral("email"), QStringLiteral("email")},
    {QStringLiteral("address"), QStringLiteral("地址")}};

}  // namespace

Tcustomexffrm::Tcustomexffrm(QWidget* parent)
    : AnalysisList(QStringLiteral("customexffrm"), QStringLiteral("客户订单分析"),
                   QStringLiteral("tempcustomexf"), parent)
{
    setPeriod(QString(), QStringLiteral("统计时间"), QStringLiteral("－到－"));
    customer_ = new QLineEdit(this);
    addControl(QStringLiteral("客户名称"), customer_);
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("订单编号")},
         {QStringLiteral("makeidname"), QStringLiteral("款式")},
         {QStringLiteral("makeidtotal"), QStringLiteral("件数"), ColumnKind::Count, true},
         {QStringLiteral("price"), QStringLiteral("单价"), ColumnKind::Money},
         {QStringLiteral("finsh"), QStringLiteral("已完成件数"), ColumnKind::Count, true},
         {QStringLiteral("lay"), QStringLiteral("未完成件数"), ColumnKind::Count, true},
         {QStringLiteral("sale"), QStringLiteral("走货件数"), ColumnKind::Count, true}});
    button(Role::Query)->setText(QStringLiteral("查 询"));

    // The model's columns follow kCustomerColumns in order, so column 0 is always the customer
    // name that locate and the click handler read.
    customerModel_ = new QStandardItemModel(0, int(kCustomerColumns.size()), this);
    for (int c = 0; c < kCustomerColumns.size(); ++c)
        customerModel_->setHeaderData(c, Qt::Horizontal, kCustomerColumns[c].second);
    customers_ = listGrid(this, customerModel_);
    customers_->verticalHeader()->hide();
    // The grid is added only when the base layout is a QVBoxLayout; otherwise it has no place in a
    // layout.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) outer->addWidget(customers_, 1);
    // A click on any cell of a row takes that row's name from column 0.
    connect(customers_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        customer_->setText(customerModel_->index(index.row(), 0).data().toString());
    });
    loadCustomers();
}

void Tcustomexffrm::loadCustomers()
{
    guarded(
        [this] {
            QStringList fields;
            for (const auto& [field, caption] : kCustomerColumns) fields << field;
            // The SELECT list is built from kCustomerColumns, so result column c fills model
            // column c.
            db::Query q(QStringLiteral("SELECT %1 FROM customer ORDER BY customer")
                            .arg(fields.join(QStringLiteral(", "))));
            q.exec();
            // Old rows are removed only after the query has run, and every value is trimmed.
            customerModel_->removeRows(0, customerModel_->rowCount());
            while (q.next()) {
                QList<QStandardItem*> row;
                for (int c = 0; c < fields.size(); ++c)
                    row << new QStandardItem(q.value(c).toString().trimmed());
                customerModel_->appendRow(row);
            }
            customers_->resizeColumnsToContents();
        },
        this);
}

// A case-sensitive prefix match in list order (sorted by name). For example, "张" selects and
// scrolls to the first name beginning with 张. An empty or blank prefix moves nothing and returns
// false.
bool Tcustomexffrm::locate(const QString& prefix)
{
    const QString wanted = prefix.trimmed();
    if (wanted.isEmpty()) return false;
    for (int row = 0; row < customerModel_->rowCount(); ++row) {
        if (!customerModel_->item(row, 0)->text().startsWith(wanted)) continue;
        customers_->setCurrentIndex(customerModel_->index(row, 0));
        customers_->scrollTo(customerModel_->index(row, 0));
        return true;
    }
    return false;
}

// Returning true swallows the key, so the base class never sees that Enter.
bool Tcustomexffrm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name box finds the customer rather than running the query.
    if (watched == customer_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            locate(customer_->text());
            return true;
        }
    }
    return AnalysisList::eventFilter(watched, event);
}

// Whitespace alone counts as empty.
bool Tcustomexffrm::ready()
{
    return !customer_->text().trimmed().isEmpty();
}

// The period bounds come straight from the date boxes. Price goes through cell(); the counts are
// passed as they are, in the order setListColumns declared.
QList<QVariantList> Tcustomexffrm::fetch()
{
    QList<QVariantList> rows;
    for (const procs::CustomerOrder& o :
         procs::sp_customer(db::Connection::main(), customer_->text().trimmed(), fromBox()->date(),
                            toBox()->date()))
        rows << QVariantList{o.makeid, o.makeidname, o.makeidtotal, cell(o.price),
                             o.finsh,  o.lay,        o.sale};
    return rows;
}

}  // namespace production
