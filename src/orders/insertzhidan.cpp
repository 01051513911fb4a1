/*
 * Builds the 订单录入 screen: a toolbar, a panel of order boxes and a grid over table zhdan, tied
 * together by an EditController that moves the current row between the grid and the boxes. The
 * check, delete and mode hooks set in the constructor add the order rules: a new number must not
 * exist yet, 总额 is recomputed from 单价 and 数量, and deleting an order also deletes its workname and
 * worktotal rows. customerNames_, filled by refreshLookups, turns a custid into a name for the
 * grid and the report, so FormShow reads the lookups before it loads the rows. The breakdown
 * window hands its total back through setQuantityFromBreakdown.
 */
#include "orders/insertzhidan.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "orders/checkzhidan.h"
#include "orders/customer.h"
#include "orders/zhdanmingxi.h"
#include "server/cuttingprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One message for each place a duplicate number is met: the save check, the controller's duplicate
// message and the warning on leaving 制单编号.
const QString kTaken = QStringLiteral("该制单已录入过了");

// True when zhdan already holds a row with this number; the number is bound as a parameter and
// compared as given, with no trimming here.
bool orderExists(const QString& makeid)
{
    db::Query q(QStringLiteral("SELECT makeid FROM zhdan WHERE makeid=:a"));
    return q.bind(QStringLiteral(":a"), makeid).exec().next();
}

QPushButton* smallButton(QWidget* parent)
{
    // The ... button sits beside a drop-down, and its fixed width leaves the rest of the row to
    // the drop-down; with auto-default off it is not made a default button when the screen sits
    // inside a dialog.
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setFixedWidth(28);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Tinsertzhidanfrm::Tinsertzhidanfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("insertzhidanfrm"));
    setWindowTitle(QStringLiteral("订单录入"));

    auto* tools = new QHBoxLayout;
    // Position in this list is relied on below: the first five go to the controller as 新增, 修改, 删
    // 除, 保存 and 取消, then index 5 is 查找, 6 is 打印 and 7 is 关闭.
    for (const char* caption :
         {"新增", "修改", "删 除", " 保存 ", " 取消 ", "  查找 ", " 打印 ", "  关闭  "})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    makeid_ = new QLineEdit(this);
    makeid_->setMaxLength(50);
    name_ = new QLineEdit(this);
    name_->setMaxLength(50);
    quantity_ = new QLineEdit(this);
    numericBox(quantity_, 0);
    price_ = new QLineEdit(this);
    numericBox(price_, 4, 9999999);
    customer_ = new QComboBox(this);
    set_ = new QComboBox(this);
    orderDate_ = dateBox(this);
    saleDate_ = dateBox(this);
    allowBlankDate(saleDate_);  // 走货时间 may stay empty
    auto* customerButton = smallButton(this);
    customerButton->setToolTip(QStringLiteral("客户资料"));
    auto* breakdownButton = smallButton(this);
    breakdownButton->setToolTip(QStringLiteral("录入颜色尺码明细"));
    auto* customerRow = new QWidget(this);
    auto* cr = new QHBoxLayout(customerRow);
    // Zero margins keep each drop-down and its button level with the plain boxes in the grid
    // layout.
    cr->setContentsMargins(0, 0, 0, 0);
    cr->addWidget(customer_, 1);
    cr->addWidget(customerButton);
    auto* setRow = new QWidget(this);
    auto* sr = new QHBoxLayout(setRow);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->addWidget(set_, 1);
    sr->addWidget(breakdownButton);

    auto* panel = new QGridLayout;
    addField(panel, 0, QStringLiteral("制单编号"), makeid_, 4);
    addField(panel, 1, QStringLiteral("制单名称"), name_, 4);
    addField(panel, 2, QStringLiteral("数量"), quantity_, 4);
    addField(panel, 3, QStringLiteral("客户名称"), customerRow, 4);
    addField(panel, 4, QStringLiteral("定货时间"), orderDate_, 4);
    addField(panel, 5, QStringLiteral("走货时间"), saleDate_, 4);
    addField(panel, 6, QStringLiteral("单价"), price_, 4);
    addField(panel, 7, QStringLiteral("款色"), setRow, 4);

    records_ = new RecordSet(this);
    records_->setTable(QStringLiteral("zhdan"), {QStringLiteral("makeid")});
    using Col = RecordSet::Column;
    // custid is shown through customerName, so the grid shows a name only for customers already
    // loaded into customerNames_.
    records_->setColumns({
        {QStringLiteral("makeid"), QStringLiteral("制单编号")},
        {QStringLiteral("makeidname"), QStringLiteral("款式名称")},
        {QStringLiteral("makeidtotal"), QStringLiteral("数量"), Col::Integer},
        {QStringLiteral("price"), QStringLiteral("单价"), Col::Money, 4},
        {QStringLiteral("totalmoney"), QStringLiteral("总额"), Col::Money},
        {QStringLiteral("makedate"), QStringLiteral("订货时间"), Col::Date},
        {QStringLiteral("custid"), QStringLiteral("客户名称"), Col::Text, 2,
         [this](const QVariant& v) { return customerName(v); }},
        {QStringLiteral("saledate"), QStringLiteral("走货时间"), Col::Date},
    });
    grid_ = new QTableView(this);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(panel);
    layout->addWidget(grid_, 1);
    resize(900, 560);

    // Each bind ties a column to its editor; kid is edited through the 款色 drop-down but is not one
    // of the grid columns.
    edit_ = new EditController(this, records_, grid_);
    edit_->bind(QStringLiteral("makeid"), makeid_);
    edit_->bind(QStringLiteral("makeidname"), name_);
    edit_->bind(QStringLiteral("makeidtotal"), quantity_);
    edit_->bind(QStringLiteral("custid"), customer_);
    edit_->bind(QStringLiteral("makedate"), orderDate_);
    edit_->bind(QStringLiteral("saledate"), saleDate_);
    edit_->bind(QStringLiteral("price"), price_);
    edit_->bind(QStringLiteral("kid"), set_);
    edit_->addEntryWidget(customerButton);
    edit_->addEntryWidget(breakdownButton);
    edit_->setButtons(buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[4]);
    // 走货时间, 单价 and 款色 are not in this list, so an order may be saved without them.
    edit_->setRequired(
        {QStringLiteral("makedate"), QStringLiteral("makeid"), QStringLiteral("makeidname"),
         QStringLiteral("makeidtotal"), QStringLiteral("custid")},
        QStringLiteral("请输入完整资料"));
    // Runs for the row being saved: a new row whose number already exists gets kTaken back;
    // otherwise 总额 is rewritten from the stored 单价 and 数量 and an empty string is returned.
    // Example: 单价 2.5 and 数量 400 give a 总额 of 1000; an empty 单价 sets 总额 to null instead.
    edit_->setCheck([this](int row, bool isNew) {
        if (isNew && orderExists(records_->text(row, QStringLiteral("makeid")))) return kTaken;
        // 总额 always follows the quantity and price that are saved.
        const QString price = records_->text(row, QStringLiteral("price"));
        records_->setValue(
            row, QStringLiteral("totalmoney"),
            price.isEmpty()
                ? QVariant()
                : QVariant((Money::fromString(price) *
                            records_->value(row, QStringLiteral("makeidtotal")).toLongLong())
                               .storageText()));
        return QString();
    });
    edit_->setDuplicateMessage(kTaken);
    // Deleting an order removes its process list with it, in one transaction.
    edit_->setDelete(
        QStringLiteral("是否要删除该记录，将会影响员工的工资数据，以及裁床数据"),
        [this](int row) {
            // The process rows are matched by the number of the row being deleted, workname first
            // and then worktotal.
            const QString makeid = records_->text(row, QStringLiteral("makeid"));
            for (const char* table : {"workname", "worktotal"})
                db::Query(
                    QStringLiteral("DELETE FROM %1 WHERE makeid=:a").arg(QLatin1String(table)))
                    .bind(QStringLiteral(":a"), makeid)
                    .exec();
        },
        QStringLiteral("删除成功"), QStringLiteral("删除失败"));

    // Entering Entry mode remembers the number the order had before editing, empty for a new row,
    // so warnIfTooLongForCutting can tell after the save whether the number is new or changed.
    connect(edit_, &EditController::modeChanged, this, [this](EditController::Mode mode) {
        if (mode == EditController::Mode::Entry)
            numberBeforeEdit_ = edit_->isEditingNewRow()
                                    ? QString()
                                    : records_->text(edit_->currentRow(), QStringLiteral("makeid"));
    });
    connect(edit_, &EditController::saved, this, &Tinsertzhidanfrm::warnIfTooLongForCutting);

    connect(buttons_[5], &QPushButton::clicked, this, [this] {
        // The search dialog lives on the stack and runs modally, so this handler returns only
        // after it closes.
        Tcheckzhidanfrm search(this);
        search.exec();
    });
    connect(buttons_[6], &QPushButton::clicked, this, [this] {
        // The report is built from the rows now loaded, so it prints what the grid holds: the 50
        // newest orders or a search result.
        guarded([this] { report::preview(report::layout(orderReport()), this); }, this);
    });
    connect(buttons_[7], &QPushButton::clicked, this, &QWidget::close);
    connect(customerButton, &QPushButton::clicked, this, [this] {
        // After the customer dialog closes the lookups are read again, so a customer added there
        // can be chosen at once.
        Tcustomerfrm customers(this);
        customers.exec();
        guarded([this] { refreshLookups(); }, this);
    });
    connect(breakdownButton, &QPushButton::clicked, this, [this] { openBreakdown(); });
    onLeave(quantity_, [this] { updateTotal(); });
    onLeave(price_, [this] { updateTotal(); });
    // Leaving 制单编号 runs the duplicate warning; the 保存 button, index 3, is passed along with it.
    onLeave(
        makeid_, [this] { makeidExit(); }, buttons_[3]);
    installEnterMovesFocus(this);
    // The first load runs here, after every hook above is in place.
    FormShow();
}

QPushButton* Tinsertzhidanfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tinsertzhidanfrm::warnIfTooLongForCutting(int row)
{
    // Trimmed on both sides of the comparison, so spaces neither count toward the length nor make
    // an unchanged number look new. Example: a new order whose number is over the limit warns
    // after its first save; saving it again after changing only its price does not, since
    // numberBeforeEdit_ then holds the same number.
    const QString makeid = records_->text(row, QStringLiteral("makeid")).trimmed();
    if (makeid.size() <= procs::kMaxOrderNumberForCutting || makeid == numberBeforeEdit_.trimmed())
        return;
    // Bundles and coupons carry at most 7 characters of the order number, so the cutting room
    // refuses a longer one. The order itself is kept: it may never need cutting here.
    msg::warning(QStringLiteral("订单已保存，但制单号“%1”超过 %2 个字符：此订单不能录入拉布记录，"
                                "也不能生成工票。要裁床的订单，请用不超过 %2 个字符的制单号。")
                     .arg(makeid)
                     .arg(procs::kMaxOrderNumberForCutting),
                 QStringLiteral("提示"), this);
}

void Tinsertzhidanfrm::refreshLookups()
{
    // Cleared first so a customer no longer in the table stops resolving; the hash feeds
    // customerName for the grid and the report, while fillLookup fills the two drop-downs.
    customerNames_.clear();
    db::Query q(QStringLiteral("SELECT custid, customer FROM customer ORDER BY customer"));
    q.exec();
    while (q.next()) customerNames_.insert(q.value(0).toString(), q.value(1).toString());
    fillLookup(customer_,
               QStringLiteral("SELECT custid, customer FROM customer ORDER BY customer"));
    fillLookup(set_, QStringLiteral("SELECT kid, kuangname FROM colortitle ORDER BY kuangname"));
    // While an order is being typed, its boxes keep what was typed.
    if (edit_->mode() == EditController::Mode::Browse) edit_->refreshEditors();
}

void Tinsertzhidanfrm::FormShow()
{
    // Lookups come before the rows so the 客户名称 column can resolve names when the rows are shown.
    // Only the 50 newest orders by 定货时间 are loaded, with makeid breaking ties.
    guarded(
        [this] {
            refreshLookups();
            records_->load(
                QStringLiteral("SELECT * FROM zhdan ORDER BY makedate DESC, makeid LIMIT 50"));
        },
        this);
    // Outside guarded, so the screen returns to Browse mode whether or not the load succeeded.
    edit_->setMode(EditController::Mode::Browse);
}

int Tinsertzhidanfrm::showOrders(db::Query& query)
{
    // An entry in progress is cancelled before the rows are replaced by the search result.
    if (edit_->mode() == EditController::Mode::Entry) edit_->cancel();
    records_->load(query);
    return records_->size();
}

QString Tinsertzhidanfrm::customerName(const QVariant& custid) const
{
    // A null custid, or one not in customerNames_, shows as an empty name.
    return custid.isNull() ? QString() : customerNames_.value(custid.toString());
}

void Tinsertzhidanfrm::updateTotal()
{
    const int row = edit_->currentRow();
    // Works from the typed text rather than the stored row, so 总额 follows the boxes as soon as
    // either is left; it needs Entry mode, a current row and both boxes filled. Example: 单价 3.25
    // and 数量 40 store 130. A 数量 that is not a whole number reads as 0.
    if (edit_->mode() != EditController::Mode::Entry || row < 0) return;
    if (quantity_->text().trimmed().isEmpty() || price_->text().trimmed().isEmpty()) return;
    const Money total = Money::fromString(price_->text()) * quantity_->text().toLongLong();
    records_->setValue(row, QStringLiteral("totalmoney"), total.storageText());
}

void Tinsertzhidanfrm::makeidExit()
{
    // Only a new order with a number typed is checked; editing an existing order never warns here.
    // The warning leaves saving alone; the same lookup runs again in the save check.
    if (!edit_->isEditingNewRow() || makeid_->text().trimmed().isEmpty()) return;
    guarded(
        [this] {
            if (orderExists(makeid_->text().trimmed()))
                msg::warning(kTaken, QStringLiteral("提示"), this);
        },
        this);
}

void Tinsertzhidanfrm::deleteOrder()
{
    edit_->remove();
}

report::ListReport Tinsertzhidanfrm::orderReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("定单报表");
    // Company line and date line share one header line, separated by a tab.
    r.headerLines = {report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                     report::ListReport::dateLine(QDate::currentDate())};
    r.columns = {{QStringLiteral("制单编号"), 2},
                 {QStringLiteral("制单名称"), 3},
                 {QStringLiteral("总件数"), 1.4, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("定货时间"), 2},
                 {QStringLiteral("客户名称"), 3},
                 {QStringLiteral("走货时间"), 2}};
    // Counted in the same pass as the rows: each order's 数量 is added, a null 数量 counting as 0.
    // Example: three orders of 100, 200 and 50 give 合计：3 张订单，350 件.
    qint64 pieces = 0;
    for (int i = 0; i < records_->size(); ++i) {
        // Formats one date column of row i as yyyy-MM-dd; it captures i by reference, so it is
        // used only inside this iteration.
        const auto date = [&](const char* f) {
            return db::toDate(records_->value(i, QString::fromLatin1(f)))
                .toString(QStringLiteral("yyyy-MM-dd"));
        };
        pieces += records_->value(i, QStringLiteral("makeidtotal")).toLongLong();
        r.rows.append({records_->text(i, QStringLiteral("makeid")),
                       records_->text(i, QStringLiteral("makeidname")),
                       records_->text(i, QStringLiteral("makeidtotal")), date("makedate"),
                       customerName(records_->value(i, QStringLiteral("custid"))),
                       date("saledate")});
    }
    r.summary = QStringLiteral("合计：%1 张订单，%2 件").arg(records_->size()).arg(pieces);
    return r;
}

QWidget* Tinsertzhidanfrm::openBreakdown()
{
    // The breakdown belongs to an order number, so without one nothing is opened and nullptr is
    // returned.
    const QString makeid = makeid_->text().trimmed();
    if (makeid.isEmpty()) {
        msg::info(QStringLiteral("请先输入制单编号"), QStringLiteral("提示信息"), this);
        return nullptr;
    }
    // With no 款色 chosen the set is passed as null, while the drop-down's text is still handed
    // over.
    const QVariant kid = set_->currentIndex() >= 0 ? set_->currentData() : QVariant();
    auto* window = new Tzhdanmingxifrm(makeid, kid, set_->currentText(), this);
    // The new window is built first so its object name can be used to look for an open one of the
    // same kind.
    if (QWidget* existing = screens::findForm(window->objectName())) {
        // One breakdown window at a time: the old one gives way to the current order.
        existing->close();
    }
    // The window deletes itself when closed, so the returned pointer is good only while it is
    // open.
    window->setAttribute(Qt::WA_DeleteOnClose);
    screens::showScreen(window, OpenMode::Child);
    return window;
}

bool Tinsertzhidanfrm::setQuantityFromBreakdown(const QString& makeid, int total)
{
    // Only while this very order is being edited; any other row keeps its own quantity.
    if (edit_->mode() != EditController::Mode::Entry || makeid_->text().trimmed() != makeid)
        return false;
    // Example: a breakdown totalling 1200 for the order in the boxes sets 数量 to 1200 and
    // recomputes 总额 from the current 单价.
    quantity_->setText(QString::number(total));
    updateTotal();
    return true;
}
