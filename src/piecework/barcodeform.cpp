/*
 * Runs a barcode scanning desk for piece-work wages. The clerk enters an employee number, which
 * fills name, department and type, then scans coupons. procs::scanCoupon records each coupon at
 * scan time, and it is appended to the grid with its barcode kept in rowBarcodes_ at the same
 * index. The server-side entry list is created in the constructor and dropped in the destructor.
 * Totals come from procs::employeeTotals for the current number, or from a written scan's own
 * totals. A scan cut off by a lost connection is retried once. If the connection generation
 * changed, the entry list is refilled from the desk's barcodes. 保存所有 deletes the employee's
 * tempcountmakeid rows and reloads the grid from that table.
 */
#include "piecework/barcodeform.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/errorlog.h"
#include "common/guard.h"
#include "common/listreport.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "orders/gongxuchack.h"
#include "piecework/yuangongcheck.h"
#include "server/pieceprocs.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFailed = QStringLiteral("操作失误，请重新执行");
// Letter paper in millimetres, used for the printed list.
constexpr double kLetterWidthMm = 215.9;
constexpr double kLetterHeightMm = 279.4;

// The screen's formats, in the grid and the totals alike: money to the tenth of a fen, pieces as
// whole numbers.
QString shownMoney(Money m)
{
    return m.toString(3);
}

QString shownPieces(qint64 pieces)
{
    return QString::number(pieces);
}

// A framed label for values the desk fills in, at least 110 pixels wide.
QLabel* shown(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setMinimumWidth(110);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

}  // namespace

Tbarcodefrm::Tbarcodefrm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("条码工资单录入"));

    auto* tools = new QHBoxLayout;
    for (const char* caption :
         {"新  增", " 删  除", "保  存", " 保存所有 ", "打  印", "工序查询", "员工查询", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    auto* person = new QGroupBox(QStringLiteral("员工"), this);
    personnelid_ = new QLineEdit(person);
    personnelid_->setMaxLength(50);
    name_ = shown(person);
    dept_ = shown(person);
    type_ = shown(person);
    auto* p = new QGridLayout(person);
    addField(p, 0, QStringLiteral("员工号："), personnelid_, 4);
    addField(p, 1, QStringLiteral("姓名："), name_, 4);
    addField(p, 2, QStringLiteral("所属部门："), dept_, 4);
    addField(p, 3, QStringLiteral("类型："), type_, 4);

    auto* coupon = new QGroupBox(QStringLiteral("菲票"), this);
    barcode_ = new QLineEdit(coupon);
    barcode_->setMaxLength(40);
    makeid_ = shown(coupon);
    makeidname_ = shown(coupon);
    total_ = shown(coupon);
    // The date starts as today, and every scan is recorded with whatever date this box shows.
    date_ = new QDateEdit(QDate::currentDate(), coupon);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    refusal_ = new QLabel(coupon);
    refusal_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold"));
    QFont large = refusal_->font();
    // One and a half times the normal size, so a refusal is noticed at the desk.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    refusal_->setFont(large);
    collected_ = new QLabel(coupon);
    collected_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* k = new QGridLayout(coupon);
    addField(k, 0, QStringLiteral("条形码："), barcode_, 5);
    addField(k, 1, QStringLiteral("制单号："), makeid_, 5);
    addField(k, 2, QStringLiteral("制单名称："), makeidname_, 5);
    addField(k, 3, QStringLiteral("件数："), total_, 5);
    addField(k, 4, QStringLiteral("日期："), date_, 5);
    k->addWidget(refusal_, 1, 0, 1, 3);
    k->addWidget(collected_, 1, 3, 1, 7);

    grid_ = new QTableWidget(0, 6, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("制单号"), QStringLiteral("工序"),
                                      QStringLiteral("工序名称"), QStringLiteral("单价"),
                                      QStringLiteral("数量"), QStringLiteral("日期")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFocusPolicy(Qt::ClickFocus);  // Tab and Enter stay with the entry fields
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);

    money_ = shown(this);
    pieces_ = shown(this);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("合计  总额："), this));
    totals->addWidget(money_);
    totals->addWidget(new QLabel(QStringLiteral("总数："), this));
    totals->addWidget(pieces_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(person);
    layout->addWidget(coupon);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    resize(860, 560);

    // These two boxes handle Enter themselves in eventFilter. The property set to false keeps the
    // form-wide Enter handling installed below off them.
    for (QLineEdit* box : {personnelid_, barcode_}) {
        box->setProperty("enterMovesFocus", false);
        box->installEventFilter(this);
    }
    installEnterMovesFocus(this);

    // 新  增 calls barcodeEnter directly, without the blank-barcode check that Enter and 保  存 make.
    connect(button(QStringLiteral("新  增")), &QPushButton::clicked, this,
            &Tbarcodefrm::barcodeEnter);
    connect(button(QStringLiteral(" 删  除")), &QPushButton::clicked, this,
            &Tbarcodefrm::btndeleteClick);
    connect(button(QStringLiteral("保  存")), &QPushButton::clicked, this,
            &Tbarcodefrm::btnsaveClick);
    connect(button(QStringLiteral(" 保存所有 ")), &QPushButton::clicked, this,
            &Tbarcodefrm::btnsaveallClick);
    connect(button(QStringLiteral("打  印")), &QPushButton::clicked, this,
            [this] { report::preview(listDocument(), this); });
    connect(button(QStringLiteral("工序查询")), &QPushButton::clicked, this, [this] {
        Tgongxuchackfrm lookup(this);
        lookup.exec();
    });
    connect(button(QStringLiteral("员工查询")), &QPushButton::clicked, this, [this] {
        Tyuangongcheckfrm lookup(this);
        // The box is filled only when the dialog is accepted with a chosen number, and then the
        // same lookup as Enter runs.
        if (lookup.exec() == QDialog::Accepted && !lookup.chosenPersonnelid().isEmpty()) {
            personnelid_->setText(lookup.chosenPersonnelid());
            personnelidEnter();
        }
    });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QWidget::close);

    // The entry list must exist before the first scan, so it is created while the screen is built.
    procs::createEntryList(db::Connection::main(), false);
    // Totals are shown before any employee number is entered.
    refreshTotals();
}

Tbarcodefrm::~Tbarcodefrm()
{
    // The records were written at scan time; only the list goes.
    db::Connection& c = db::Connection::main();
    // With the connection closed there is nothing to drop. A failing drop is swallowed so the
    // destructor never throws.
    if (!c.isOpen()) return;
    try {
        procs::dropEntryList(c);
    } catch (const db::DbError&) {
        // gone with the connection
    }
}

QPushButton* Tbarcodefrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Tbarcodefrm::nameText() const
{
    return name_->text();
}

QString Tbarcodefrm::deptText() const
{
    return dept_->text();
}

QString Tbarcodefrm::makeidText() const
{
    return makeid_->text();
}

QString Tbarcodefrm::makeidnameText() const
{
    return makeidname_->text();
}

QString Tbarcodefrm::totalText() const
{
    return total_->text();
}

QString Tbarcodefrm::refusalText() const
{
    return refusal_->text();
}

QString Tbarcodefrm::collectedText() const
{
    return collected_->text();
}

QString Tbarcodefrm::moneyText() const
{
    return money_->text();
}

QString Tbarcodefrm::piecesText() const
{
    return pieces_->text();
}

void Tbarcodefrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A scanning desk starts here: the employee number first, no mouse needed.
    QTimer::singleShot(0, personnelid_,
                       [box = personnelid_] { box->setFocus(Qt::OtherFocusReason); });
}

bool Tbarcodefrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the number box always runs the lookup. In the barcode box, only a non-blank
            // code scans. Either way the key is consumed here.
            if (watched == personnelid_)
                personnelidEnter();
            else if (watched == barcode_ && !barcode_->text().trimmed().isEmpty())
                barcodeEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tbarcodefrm::personnelidEnter()
{
    // A blank number does nothing, and focus stays in the box.
    if (personnelid_->text().trimmed().isEmpty()) return;
    try {
        // An unknown number is not refused: its name and department stay empty.
        const procs::Employee e = procs::employee(db::Connection::main(), personnelid_->text());
        name_->setText(e.name);
        dept_->setText(e.dept);
        type_->setText(e.type);
    } catch (const db::DbError& e) {
        // On failure the previous name, department and type stay on screen, and the totals are not
        // refreshed.
        showError(e, this);
        return;
    }
    // Totals follow the employee just looked up, and focus moves to the barcode box so the scanner
    // can start.
    refreshTotals();
    barcode_->setFocus();
}

void Tbarcodefrm::barcodeEnter()
{
    // The employee is taken from the panel as shown. For a number that was never found, name and
    // department are empty.
    procs::Employee who;
    who.id = personnelid_->text().trimmed();
    who.name = name_->text();
    who.dept = dept_->text();
    refusal_->clear();
    collected_->clear();
    db::Connection& c = db::Connection::main();
    // Read before the scan: a different generation afterwards means the connection was
    // re-established during it.
    const int generation = c.generation();
    // Only the messages use this trimmed code. scanCoupon receives the text as typed.
    const QString code = barcode_->text().trimmed();
    procs::Scan scan;
    bool cutOff = false;
    try {
        scan = procs::scanCoupon(c, who, barcode_->text(), date_->date());
    } catch (const db::DbError& e) {
        errorlog::write(e.message(), e.details());
        // Any error other than a lost connection refuses the coupon with the server's message and
        // is not retried.
        if (!e.isConnectionLost()) {
            refuse(kFailed, QStringLiteral("条形码 %1 未录入：%2").arg(code, e.message()));
            return;
        }
        // The server went away during the scan. The scan was committed whole or not at all; the
        // next statement reconnects, and scanning again tells which: the coupon is written now,
        // or it was written before the connection went and reads as collected here.
        cutOff = true;
        try {
            // Only one retry. If it fails as well, the coupon is refused and the clerk is told to
            // scan again once the connection is back.
            scan = procs::scanCoupon(c, who, barcode_->text(), date_->date());
        } catch (const db::DbError& again) {
            errorlog::write(again.message(), again.details());
            refuse(
                QStringLiteral("与数据库服务器的连接已断开"),
                QStringLiteral("条形码 %1 没有录入。请检查网络和数据库服务器，连接恢复后重新扫描。")
                    .arg(code));
            return;
        }
    }
    const bool reconnected = c.generation() != generation;
    // The retry found this coupon collected by this employee, on this desk's date, and not yet
    // among the grid's barcodes. So it was the cut-off attempt that wrote it. For example:
    // employee A's first scan of barcode B commits, then the link drops. The retry reports B as
    // AlreadyCollected by A, and B is missing from rowBarcodes_, so B is shown as written instead
    // of refused.
    const bool savedBeforeTheCut =
        cutOff && scan.outcome == procs::Scan::AlreadyCollected && scan.by.personnelid == who.id &&
        scan.by.makedate == date_->date() && !rowBarcodes_.contains(scan.barcode);
    // The entry list is refilled before anything is shown. A recovered coupon's barcode is
    // included; otherwise only the desk's existing rows are.
    if (reconnected) restoreEntryList(savedBeforeTheCut ? scan.barcode : QString());
    if (savedBeforeTheCut) {
        showWritten(scan.barcode,
                    QStringLiteral("连接曾断开：条形码 %1 在断开前已保存，没有重复录入。")
                        .arg(scan.barcode));
        return;
    }
    switch (scan.outcome) {
        // An Empty outcome shows nothing. Only the two message lines were cleared above.
        case procs::Scan::Empty:
            return;
        case procs::Scan::AlreadyCollected:
            // Who has it already, so the clerk can settle it at the desk.
            refuse(QStringLiteral("此条形已输入过"),
                   QStringLiteral("条形码 %1 已由 %2 %3 于 %4 录入")
                       .arg(scan.barcode,
                            scan.by.personnelid.isEmpty() ? QStringLiteral("（无员工号）")
                                                          : scan.by.personnelid,
                            scan.by.personnelname,
                            scan.by.makedate.toString(QStringLiteral("yyyy-MM-dd"))));
            return;
        case procs::Scan::Unknown:
            refuse(QStringLiteral("无此条形码"), QStringLiteral("条形码 %1").arg(scan.barcode));
            return;
        case procs::Scan::Written:
            break;
    }
    // A write that followed a reconnect tells the clerk that the connection came back and the
    // coupon is saved.
    if (reconnected)
        collected_->setText(
            QStringLiteral("已重新连接数据库服务器，条形码 %1 已保存。").arg(scan.barcode));
    makeid_->setText(scan.coupon.makeid);
    makeidname_->setText(scan.coupon.makeidname);
    total_->setText(shownPieces(scan.coupon.makeidtotal));
    appendRow({scan.coupon.makeid, QString::number(scan.coupon.workid), scan.coupon.workname,
               shownMoney(scan.coupon.price), shownPieces(scan.coupon.amount),
               date_->date().toString(QStringLiteral("yyyy-MM-dd"))});
    // The barcode goes in at the same index as the new grid row. Deleting and refilling depend on
    // this pairing.
    rowBarcodes_ << scan.barcode;
    grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    // The totals come from the scan result, with no extra query.
    money_->setText(shownMoney(scan.totals.money));
    pieces_->setText(shownPieces(scan.totals.pieces));
    // The box is cleared and refocused for the next scan.
    barcode_->clear();
    barcode_->setFocus();
}

void Tbarcodefrm::restoreEntryList(const QString& alsoBarcode)
{
    // The reconnection re-created the entry list empty; the rows the desk shows come back from
    // their records, so the totals stay those of the batch.
    QStringList barcodes = rowBarcodes_;
    // The recovered barcode joins the desk's rows for the refill.
    if (!alsoBarcode.isEmpty()) barcodes << alsoBarcode;
    try {
        procs::refillEntryList(db::Connection::main(), barcodes);
    } catch (const db::DbError& e) {
        // A failed refill is only logged, and the scan's outcome is still shown.
        errorlog::write(e.message(), e.details());
    }
}

void Tbarcodefrm::showWritten(const QString& barcode, const QString& note)
{
    // A coupon written by an earlier attempt: shown as written, with what happened.
    const auto coupon = procs::couponByBarcode(db::Connection::main(), barcode);
    clearCoupon();
    if (coupon) {
        makeid_->setText(coupon->makeid);
        makeidname_->setText(coupon->makeidname);
        total_->setText(shownPieces(coupon->makeidtotal));
        appendRow({coupon->makeid, QString::number(coupon->workid), coupon->workname,
                   shownMoney(coupon->price), shownPieces(coupon->amount),
                   date_->date().toString(QStringLiteral("yyyy-MM-dd"))});
        rowBarcodes_ << barcode;
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    }
    collected_->setText(note);
    // Totals are read again from the server rather than taken from the scan.
    refreshTotals();
    barcode_->clear();
    barcode_->setFocus();
}

void Tbarcodefrm::refuse(const QString& why, const QString& detail)
{
    // The panel must not go on showing the coupon before, as if it were this one.
    clearCoupon();
    refusal_->setText(why);
    collected_->setText(detail);
    // The beep lets the clerk notice a refusal without looking at the screen.
    QApplication::beep();
    barcode_->setFocus();
    // The refused code is selected, so the next scan replaces it.
    barcode_->selectAll();
}

void Tbarcodefrm::clearCoupon()
{
    for (QLabel* label : {makeid_, makeidname_, total_}) label->clear();
}

void Tbarcodefrm::appendRow(const QStringList& cells)
{
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    for (int i = 0; i < cells.size(); ++i) {
        auto* item = new QTableWidgetItem(cells[i]);
        // The work id, price and quantity columns are right-aligned.
        if (i == 1 || i == 3 || i == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, i, item);
    }
}

void Tbarcodefrm::btnsaveClick()
{
    // A blank barcode is refused with a warning. Otherwise saving is the same as Enter in the
    // barcode box.
    if (barcode_->text().trimmed().isEmpty()) {
        msg::warning(QStringLiteral("条形码不能为空"), QStringLiteral("警告"), this);
        return;
    }
    barcodeEnter();
}

void Tbarcodefrm::btndeleteClick()
{
    if (!msg::ask(QStringLiteral("确认要删除此记录吗？"), QStringLiteral("询问"), this)) return;
    const int r = grid_->currentRow();
    // With no selected row, or a row past the stored barcodes, nothing changes after the question.
    if (r < 0 || r >= rowBarcodes_.size()) return;
    try {
        // The record is deleted on the server first. The grid row and its barcode are removed only
        // after that succeeds, which keeps the two lists aligned.
        procs::deleteCollectedCoupon(db::Connection::main(), rowBarcodes_[r]);
    } catch (const db::DbError& e) {
        showError(e, this, kFailed);
        return;
    }
    grid_->removeRow(r);
    rowBarcodes_.removeAt(r);
    refreshTotals();
}

void Tbarcodefrm::btnsaveallClick()
{
    const QString who = personnelid_->text().trimmed();
    if (who.isEmpty()) {
        msg::warning(QStringLiteral("员工号不能位空"), QStringLiteral("警告"), this);
        return;
    }
    if (grid_->rowCount() == 0) {
        msg::info(QStringLiteral("没有操作的数据对象请先录入数据，再执行此操作"),
                  QStringLiteral("提示信息"), this);
        return;
    }
    try {
        // Removes every tempcountmakeid row for this employee number.
        db::Query(QStringLiteral("DELETE FROM tempcountmakeid WHERE personnelid=:p1"))
            .bind(QStringLiteral(":p1"), who)
            .exec();
    } catch (const db::DbError& e) {
        showError(e, this, kFailed);
        return;
    }
    msg::info(QStringLiteral("保存完毕"), QStringLiteral("信息提示"), this);
    // The grid is then rebuilt from whatever rows tempcountmakeid still holds.
    reloadList();
}

void Tbarcodefrm::reloadList()
{
    // Grid and barcodes are cleared together. If the query fails, both stay empty.
    grid_->setRowCount(0);
    rowBarcodes_.clear();
    try {
        db::Query q(
            QStringLiteral("SELECT makeid, workid, workname, price, amount, makedate, barcode FROM "
                           "tempcountmakeid "
                           "ORDER BY BILL"));
        q.exec();
        while (q.next()) {
            appendRow({q.value(0).toString().trimmed(), q.value(1).toString(),
                       q.value(2).toString().trimmed(), shownMoney(Money::fromVariant(q.value(3))),
                       shownPieces(q.value(4).toLongLong()),
                       db::toDate(q.value(5)).toString(QStringLiteral("yyyy-MM-dd"))});
            // Barcodes are trimmed, so they match the codes that later scans compare against.
            rowBarcodes_ << q.value(6).toString().trimmed();
        }
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    refreshTotals();
}

void Tbarcodefrm::refreshTotals()
{
    // If the read fails, the labels show a default-constructed Totals.
    procs::Totals t;
    try {
        t = procs::employeeTotals(db::Connection::main(), personnelid_->text().trimmed());
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    money_->setText(shownMoney(t.money));
    pieces_->setText(shownPieces(t.pieces));
}

report::Document Tbarcodefrm::listDocument() const
{
    report::ListReport r;
    r.title = QStringLiteral("Ventrel统计报表");
    r.titlePointSize = 20;
    // Letter paper, landscape, with 6.35 mm margins.
    r.paperMm = QSizeF(kLetterWidthMm, kLetterHeightMm);
    r.landscape = true;
    r.marginMm = 6.35;
    const QString who = personnelid_->text().trimmed();
    r.headerLines << QStringLiteral("部门：%1    姓名：%2    工号：%3\t打印时间：%4")
                         .arg(dept_->text(), name_->text(), who,
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    r.columns = {{QStringLiteral("制单号"), 2},      {QStringLiteral("工序号"), 1, right},
                 {QStringLiteral("工序名称"), 3},    {QStringLiteral("单价"), 1.2, right},
                 {QStringLiteral("数量"), 1, right}, {QStringLiteral("小计"), 1.4, right},
                 {QStringLiteral("日期"), 1.8}};
    qint64 pieces = 0;
    Money money;
    db::Query q(QStringLiteral(
        "SELECT makeid, workid, workname, price, amount, makedate FROM tempcountmakeid "
        "WHERE personnelid=:a ORDER BY BILL"));
    // Only this employee's rows are printed, read fresh from tempcountmakeid rather than from the
    // grid.
    q.bind(QStringLiteral(":a"), who).exec();
    while (q.next()) {
        const Money price = Money::fromVariant(q.value(3));
        const qint64 amount = q.value(4).toLongLong();
        // The subtotal is computed here as price times quantity. For example, price 0.125 times 8
        // pieces gives 1.000, printed as 1.00.
        const Money subtotal = price * amount;
        pieces += amount;
        money += subtotal;
        r.rows.append({q.value(0).toString().trimmed(), q.value(1).toString(),
                       q.value(2).toString().trimmed(), price.toString(2), QString::number(amount),
                       subtotal.toString(2),
                       db::toDate(q.value(5)).toString(QStringLiteral("yyyy-MM-dd"))});
    }
    // The money under 小计, the pieces under 数量.
    r.summary = QStringLiteral("合计（金额单位为‘元’）    数量：%1    小计：%2")
                    .arg(pieces)
                    .arg(money.toString(2));
    return report::layout(r);
}
