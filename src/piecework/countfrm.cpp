/*
 * Drives the 手工计件录入 screen: piece-rate lines gather in the working table tempcountmakeid and are
 * handed to procs::saveEntryList by 保  存. The constructor creates that table, and closing or
 * destroying the screen drops it. Employee, order and process are each looked up when their box is
 * left. Enter in 件  数 runs amountEnter, which checks all three again, warns on excess quantity and
 * inserts a line. refreshList then reloads the grid and refreshTotals sums the lines of the
 * employee in 员工号. Quantity and date edits in the grid are written back by each line's BILL.
 */
#include "piecework/countfrm.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/screenkit.h"
#include "orders/gongxuchack.h"
#include "piecework/printjifei.h"
#include "piecework/yuangongcheck.h"
#include "server/pieceprocs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Quantities are decimals with up to 4 places, held exactly in ten-thousandths the way Money
// holds amounts; Money's parsing and plain formatting ("12.5", "120") serve them as they are.
using Quantity = Money;

// Shown both for text that does not parse and, in the grid, for a quantity that rounds to no
// piece.
const QString kNotANumber = QStringLiteral("你输入的不是一个有效的数字");
// One piece in Quantity units: 1.5 pieces is 15000 units.
constexpr qint64 kUnitsPerPiece = 10000;

// Both the main Return key and the keypad Enter count.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A positive quantity from text; false for anything else.
bool parseQuantity(const QString& text, Quantity* q)
{
    // Zero and negative amounts fail like unparsable text. *q is written either way, so callers
    // use it only after a true result.
    bool ok = false;
    *q = Quantity::fromString(text.trimmed(), &ok);
    return ok && q->units() > 0;
}

qint64 roundedPieces(Quantity q)
{
    // Rounds half up to whole pieces: 2.5 is 25000 units, and (25000 + 5000) / 10000 = 3, while
    // 0.4 is 4000 units and gives 0.
    return (q.units() + kUnitsPerPiece / 2) / kUnitsPerPiece;
}

bool isWhole(Quantity q)
{
    // True for 3 (30000 units), false for 2.5 (25000 units).
    return q.units() % kUnitsPerPiece == 0;
}

// A sum(amount) result: 0 when there are no rows.
Quantity sumOf(db::Query& q)
{
    q.exec();
    // SUM over no matching rows yields one NULL row, so both a missing row and NULL count as 0.
    if (!q.next() || q.value(0).isNull()) return Quantity();
    return Quantity::fromVariant(q.value(0));
}

QTableWidgetItem* cell(const QString& text, bool number, bool editable = false)
{
    auto* item = new QTableWidgetItem(text);
    // Cells are read-only unless editable is set; only the quantity and date cells set it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The screen's money format, in the grid and the totals alike: to the tenth of a fen.
QString shownMoney(Money m)
{
    return m.toString(3);
}

constexpr int kBillRole = Qt::UserRole;        // on the 制单号 cell: the list row's BILL
constexpr int kPersonRole = Qt::UserRole + 1;  // on the 制单号 cell: the row's employee number
// gridItemChanged writes this text back into the cell when an edit is refused or fails.
constexpr int kShownRole = Qt::UserRole + 2;   // on editable cells: the value last stored

}  // namespace

Tcountfrm::Tcountfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("countfrm"));
    setWindowTitle(QStringLiteral("手工计件录入"));
    closeOnEscape(this);  // it has no close button of its own

    auto* tools = new QHBoxLayout;
    // The captions keep their padding spaces, and button() matches them exactly, so a caption
    // changed here must also change in the connects below.
    for (const char* caption : {"新  增", "删  除", "保  存", "打  印", " 工序查询 ", "员工查询"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    personnelid_ = new QLineEdit(this);
    personnelid_->setMaxLength(20);
    name_ = new QLabel(this);
    dept_ = new QLabel(this);
    type_ = new QLabel(this);
    auto* employeeBox = new QGroupBox(this);
    auto* employeeGrid = new QGridLayout(employeeBox);
    addField(employeeGrid, 0, QStringLiteral("员工号："), personnelid_, 4);
    addField(employeeGrid, 1, QStringLiteral("姓名："), name_, 4);
    addField(employeeGrid, 2, QStringLiteral("所属部门："), dept_, 4);
    addField(employeeGrid, 3, QStringLiteral("类型："), type_, 4);

    makeid_ = new QLineEdit(this);
    makeid_->setMaxLength(50);
    workid_ = new QLineEdit(this);
    numericBox(workid_, 0);
    amount_ = new QLineEdit(this);
    numericBox(amount_, 4, 99999999);
    // Every new line takes this date, and nothing clears it after a line, so one day's lines can
    // be entered in a row.
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    makeidname_ = new QLabel(this);
    workname_ = new QLabel(this);
    price_ = new QLabel(this);
    auto* entryBox = new QGroupBox(this);
    auto* entryGrid = new QGridLayout(entryBox);
    addField(entryGrid, 0, QStringLiteral("制单号："), makeid_, 4);
    addField(entryGrid, 1, QStringLiteral("制单名称："), makeidname_, 4);
    addField(entryGrid, 2, QStringLiteral("工序号："), workid_, 4);
    addField(entryGrid, 3, QStringLiteral("工序名称："), workname_, 4);
    addField(entryGrid, 4, QStringLiteral("件  数："), amount_, 4);
    addField(entryGrid, 5, QStringLiteral("单价："), price_, 4);
    addField(entryGrid, 6, QStringLiteral("日  期："), date_, 4);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("制单号"), QStringLiteral("工序"),
                                      QStringLiteral("工序名称"), QStringLiteral("单价"),
                                      QStringLiteral("数量"), QStringLiteral("时间")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click edits a line's quantity or date; the other fields come from the lookups.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* printPerson = new QAction(QStringLiteral("打印个人"), grid_);
    auto* printDept = new QAction(QStringLiteral("部门打印"), grid_);
    printDept->setEnabled(
        false);  // a department's list is printed from 打  印 by choosing the department
    grid_->addAction(printPerson);
    grid_->addAction(printDept);

    moneyTotal_ = new QLabel(this);
    amountTotal_ = new QLabel(this);
    note_ = new QLabel(this);
    note_->setStyleSheet(QStringLiteral("color: #a00000"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("合计"), this));
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("金额："), this));
    totals->addWidget(moneyTotal_);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("数量："), this));
    totals->addWidget(amountTotal_);
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(employeeBox);
    layout->addWidget(entryBox);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addWidget(note_);
    resize(760, 560);

    // Tab runs in entry order: employee, order, process, quantity, date.
    setTabOrder(personnelid_, makeid_);
    setTabOrder(makeid_, workid_);
    setTabOrder(workid_, amount_);
    setTabOrder(amount_, date_);

    // Enter in 员工号 looks the employee up; Enter in 件  数 adds the line. The other boxes pass
    // the focus on.
    for (QLineEdit* box : {personnelid_, amount_}) {
        // The property marks these two boxes so Enter in them is left to eventFilter instead of
        // moving the focus.
        box->setProperty("enterMovesFocus", false);
        box->installEventFilter(this);
    }
    installEnterMovesFocus(this);

    onLeave(personnelid_, [this] {
        // Looked up on leaving only when the number differs from the last one checked, so tabbing
        // out after Enter does not repeat the lookup or its message.
        if (personnelid_->text().trimmed() != checkedEmployee_) acceptEmployee();
    });
    onLeave(makeid_, [this] { acceptOrder(); });
    onLeave(workid_, [this] { acceptProcess(); });
    connect(personnelid_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Typing a different number blanks the shown employee at once, so a name never stands
        // beside a number it was not looked up for.
        if (text.trimmed() != checkedEmployee_) {
            name_->clear();
            dept_->clear();
            type_->clear();
        }
    });
    // textEdited fires only for typing, not for setText, so an order filled in by btnworkClick is
    // not blanked by this connection.
    connect(makeid_, &QLineEdit::textEdited, makeidname_, &QLabel::clear);
    connect(workid_, &QLineEdit::textEdited, this, [this] {
        workname_->clear();
        price_->clear();
    });

    connect(button(QStringLiteral("新  增")), &QPushButton::clicked, this, &Tcountfrm::btnaddClick);
    connect(button(QStringLiteral("删  除")), &QPushButton::clicked, this,
            &Tcountfrm::btndeleteClick);
    connect(button(QStringLiteral("保  存")), &QPushButton::clicked, this,
            &Tcountfrm::btnsaveClick);
    connect(button(QStringLiteral("打  印")), &QPushButton::clicked, this,
            &Tcountfrm::btnprintClick);
    connect(button(QStringLiteral(" 工序查询 ")), &QPushButton::clicked, this,
            &Tcountfrm::btnworkClick);
    connect(button(QStringLiteral("员工查询")), &QPushButton::clicked, this,
            &Tcountfrm::btnpersonClick);
    // 打印个人 in the grid's context menu opens the same dialog as 打  印, preset from the current line.
    connect(printPerson, &QAction::triggered, this, &Tcountfrm::btnprintClick);
    connect(grid_, &QTableWidget::itemChanged, this, &Tcountfrm::gridItemChanged);

    // The working table must exist before refreshList reads it. A database error is shown and
    // construction goes on with an empty grid.
    try {
        procs::createEntryList(db::Connection::main(), true);
        refreshList();
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    // Outside the try, so the totals are set even when creating the list failed; with 员工号 empty it
    // only blanks them.
    refreshTotals();
}

Tcountfrm::~Tcountfrm()
{
    if (!closing_) {
        // Destroyed without being closed: the list table still goes with the screen.
        try {
            // The open check comes first and errors are swallowed, because a destructor may run
            // after the connection is gone and an exception escaping it would end the program.
            if (db::Connection::main().isOpen()) procs::dropEntryList(db::Connection::main());
        } catch (const db::DbError&) {
        }
    }
}

QPushButton* Tcountfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Tcountfrm::nameText() const
{
    return name_->text();
}
QString Tcountfrm::deptText() const
{
    return dept_->text();
}
QString Tcountfrm::typeText() const
{
    return type_->text();
}
QString Tcountfrm::makeidnameText() const
{
    return makeidname_->text();
}
QString Tcountfrm::worknameText() const
{
    return workname_->text();
}
QString Tcountfrm::priceText() const
{
    return price_->text();
}
QString Tcountfrm::moneyTotalText() const
{
    return moneyTotal_->text();
}
QString Tcountfrm::amountTotalText() const
{
    return amountTotal_->text();
}
QString Tcountfrm::roundingNote() const
{
    return note_->text();
}

int Tcountfrm::lines() const
{
    return grid_->rowCount();
}

qint64 Tcountfrm::wholePieces(const QString& quantity)
{
    Quantity q;
    // 0 for text that is not a positive quantity; otherwise the whole pieces it would count as, so
    // "2.5" gives 3.
    return parseQuantity(quantity, &q) ? roundedPieces(q) : 0;
}

void Tcountfrm::focusLater(QWidget* box)
{
    // A zero timer defers the focus change until the current focus or key event has been handled.
    // With box as the context object, the call is dropped if the box is deleted first.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void Tcountfrm::acceptEmployee()
{
    const QString id = personnelid_->text().trimmed();
    // closing_ stops lookups and messages set off by boxes losing focus while the screen closes.
    if (id.isEmpty() || closing_) return;
    // Recorded before the lookup, so even an unknown number is not looked up again merely by
    // leaving the box.
    checkedEmployee_ = id;
    try {
        const procs::Employee e = procs::employee(db::Connection::main(), id);
        if (!e.found) {
            name_->clear();
            dept_->clear();
            type_->clear();
            msg::warning(QStringLiteral("无此员工号"), QStringLiteral("提示"), this);
            personnelid_->selectAll();
            // Totals still follow the typed number, because refreshTotals sums lines by
            // personnelid whether or not the employee exists.
            refreshTotals();
            return;
        }
        name_->setText(e.name);
        dept_->setText(e.dept);
        type_->setText(e.type);
        refreshTotals();
        focusLater(makeid_);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

void Tcountfrm::acceptOrder()
{
    const QString makeid = makeid_->text().trimmed();
    if (makeid.isEmpty() || closing_) return;
    try {
        db::Query q(QStringLiteral("SELECT makeidname FROM zhdan WHERE makeid=:m1"));
        q.bind(QStringLiteral(":m1"), makeid).exec();
        if (q.next()) {
            makeidname_->setText(q.value(0).toString());
            return;
        }
        makeidname_->clear();
        msg::warning(QStringLiteral("无此制单号"), QStringLiteral("提示"), this);
        // The wrong number is cleared rather than selected, so leaving the box again returns at
        // once instead of warning a second time.
        makeid_->clear();
        focusLater(makeid_);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

// Looks a process up by order and process number in workname; found stays false when no row
// matches.
Tcountfrm::Process Tcountfrm::lookUpProcess(const QString& makeid, int workid)
{
    Process p;
    db::Query q(QStringLiteral(
        "SELECT workname, price, maketotal FROM workname WHERE makeid=:m1 AND workid=:w1"));
    q.bind(QStringLiteral(":m1"), makeid).bind(QStringLiteral(":w1"), workid).exec();
    if (q.next()) {
        p.found = true;
        p.workname = q.value(0).toString();
        // The price is kept as Money's storage text, and Money::fromString rebuilds the exact
        // value for display and for the insert.
        p.price = Money::fromVariant(q.value(1)).storageText();
        // A process without a quantity has nothing to compare with: -1.
        p.maketotal = q.value(2).isNull() ? -1 : q.value(2).toLongLong();
    }
    return p;
}

void Tcountfrm::acceptProcess()
{
    const QString text = workid_->text().trimmed();
    const QString makeid = makeid_->text().trimmed();
    // A process number means something only within an order.
    if (text.isEmpty() || makeid.isEmpty() || closing_) return;
    try {
        // toInt() gives 0 for text that is not a number, and 0 is then looked up like any other
        // process number.
        const Process p = lookUpProcess(makeid, text.toInt());
        if (p.found) {
            workname_->setText(p.workname);
            price_->setText(Money::fromString(p.price).plainText());
            return;
        }
        workname_->clear();
        price_->clear();
        msg::warning(QStringLiteral("无此工序号"), QStringLiteral("提示"), this);
        workid_->clear();
        focusLater(workid_);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

void Tcountfrm::amountEnter()
{
    const QString makeid = makeid_->text().trimmed();
    const QString workText = workid_->text().trimmed();
    const QString amountText = amount_->text().trimmed();
    // Silent when order, process or quantity is empty, so Enter in an empty 件  数 does nothing.
    if (closing_ || makeid.isEmpty() || workText.isEmpty() || amountText.isEmpty()) return;
    Quantity q;
    if (!parseQuantity(amountText, &q)) {
        msg::warning(kNotANumber, QStringLiteral("提示"), this);
        amount_->selectAll();
        return;
    }
    // 0.4 parses as positive but rounds to no piece: (4000 + 5000) / 10000 = 0, so it is refused.
    if (roundedPieces(q) == 0) {
        // Would be stored as no piece at all.
        msg::warning(QStringLiteral("件数 %1 按四舍五入计为 0 件，不能录入").arg(q.plainText()),
                     QStringLiteral("提示"), this);
        amount_->selectAll();
        return;
    }
    // The employee is checked after the quantity, so a bad quantity is reported first.
    const QString personnelid = personnelid_->text().trimmed();
    if (personnelid.isEmpty()) {
        msg::warning(QStringLiteral("员工号不能为空"), QStringLiteral("警告"), this);
        focusLater(personnelid_);
        return;
    }
    const int workid = workText.toInt();
    try {
        db::Connection& c = db::Connection::main();
        // The shown texts may be stale when a box was changed without leaving it: look all up
        // again.
        checkedEmployee_ = personnelid;
        // checkedEmployee_ was set just before this lookup, as in acceptEmployee, so leaving 员工号
        // afterwards does not look the number up again.
        const procs::Employee e = procs::employee(c, personnelid);
        if (!e.found) {
            name_->clear();
            dept_->clear();
            type_->clear();
            msg::warning(QStringLiteral("无此员工号"), QStringLiteral("提示"), this);
            focusLater(personnelid_);
            return;
        }
        name_->setText(e.name);
        dept_->setText(e.dept);
        type_->setText(e.type);
        db::Query order(QStringLiteral("SELECT makeidname FROM zhdan WHERE makeid=:m1"));
        order.bind(QStringLiteral(":m1"), makeid).exec();
        if (!order.next()) {
            makeidname_->clear();
            msg::warning(QStringLiteral("无此制单号"), QStringLiteral("提示"), this);
            makeid_->clear();
            focusLater(makeid_);
            return;
        }
        const Process p = lookUpProcess(makeid, workid);
        if (!p.found) {
            workname_->clear();
            price_->clear();
            msg::warning(QStringLiteral("无此工序号"), QStringLiteral("提示"), this);
            workid_->clear();
            focusLater(workid_);
            return;
        }

        // The quantity check: over the process quantity, with what is in the list, with what is
        // already collected. Only a warning; the line is added in every case.
        if (p.maketotal >= 0) {
            // maketotal counts whole pieces, so it is scaled to units before comparing with q: 100
            // pieces become 1000000 units.
            const Quantity total = Quantity::fromUnits(p.maketotal * kUnitsPerPiece);
            db::Query listed(
                QStringLiteral("SELECT sum(amount) AS amount FROM tempcountmakeid WHERE "
                               "(workid=:a) AND (makeid=:b)"));
            listed.bind(QStringLiteral(":a"), workid).bind(QStringLiteral(":b"), makeid);
            // The list sum has no personnelid condition, so it counts every employee's lines for
            // this order and process, and so does the stored sum below.
            const Quantity inList = sumOf(listed);
            db::Query stored(QStringLiteral(
                "SELECT sum(amount) AS amount FROM countmakeid WHERE (workid=:a) AND (makeid=:b)"));
            stored.bind(QStringLiteral(":a"), workid).bind(QStringLiteral(":b"), makeid);
            const Quantity collected = sumOf(stored);
            const QString para = QStringLiteral("\n\n");
            QString warning;
            // Only the first case that holds is shown. With a total of 100, 30 in the list and 50
            // stored, a quantity of 40 passes the first two tests (100 ≥ 40 and 100 ≥ 70). The
            // third warns with 40 + 30 + 50 − 100 = 20 over.
            if (total < q) {
                warning = QStringLiteral("＝＝＝《您录入的数据已经超过此工序的总数》＝＝＝") +
                          para + QStringLiteral("总件数是：") + total.plainText() +
                          QStringLiteral("件") + para + QStringLiteral("当前录入件数是：") +
                          q.plainText() + QStringLiteral("件") + para +
                          QStringLiteral("超出件数为：") + (q - total).plainText() +
                          QStringLiteral("件");
            } else if (total < q + inList) {
                warning = QStringLiteral("＝＝＝《您录入的数据已经超过此工序的总数＝＝＝》") +
                          para + QStringLiteral("总件数是：") + total.plainText() +
                          QStringLiteral("件") + para + QStringLiteral("当前录入件数是：") +
                          q.plainText() + QStringLiteral("件.") + QStringLiteral("以前录入：") +
                          inList.plainText() + QStringLiteral("件") + para +
                          QStringLiteral("超出件数为：") + (q + inList - total).plainText() +
                          QStringLiteral("件");
            } else if (total < q + inList + collected) {
                warning = QStringLiteral("＝＝＝＝《您录入的数据已经超过此工序的总数》＝＝＝＝") +
                          para + QStringLiteral("总件数是：") + total.plainText() +
                          QStringLiteral("件。") + QStringLiteral("以前录入：") +
                          collected.plainText() + QStringLiteral("件") + para +
                          QStringLiteral("当前录入件数是：") + q.plainText() +
                          QStringLiteral("件") + para + QStringLiteral("超出件数为：") +
                          (q + inList + collected - total).plainText() + QStringLiteral("件");
            }
            if (!warning.isEmpty()) msg::warning(warning, QStringLiteral("提示"), this);
        }

        db::Query add(QStringLiteral(
            "INSERT INTO tempcountmakeid (personnelid, personnelname, deptname, type, makeid, "
            "workid, "
            "workname, price, amount, makedate) VALUES(:personnelid, :personnelname, :deptname, "
            ":type, :makeid, :workid, :workname, :price, :amount, :makedate)"));
        // The line stores the name, department and type just looked up, not the label texts. The
        // price is rebuilt as Money, and the quantity is stored as entered, without rounding.
        add.bind(QStringLiteral(":personnelid"), personnelid)
            .bind(QStringLiteral(":personnelname"), e.name)
            .bind(QStringLiteral(":deptname"), e.dept)
            .bind(QStringLiteral(":type"), e.type.left(10))
            .bind(QStringLiteral(":makeid"), makeid)
            .bind(QStringLiteral(":workid"), workid)
            .bind(QStringLiteral(":workname"), p.workname)
            .bind(QStringLiteral(":price"), Money::fromString(p.price))
            .bind(QStringLiteral(":amount"), q)
            .bind(QStringLiteral(":makedate"), date_->date())
            .exec();
    } catch (const db::DbError& e) {
        // On a database error the boxes keep what was typed, so the line can be tried again.
        showError(e, this);
        return;
    }
    // Employee and date stay, so the next line for the same person needs only order, process and
    // quantity.
    makeid_->clear();
    workid_->clear();
    amount_->clear();
    makeidname_->clear();
    workname_->clear();
    price_->clear();
    refreshList();
    refreshTotals();
    // noteRounding parses the typed text again and shows nothing for a whole quantity.
    noteRounding(amountText);
    focusLater(makeid_);
}

void Tcountfrm::noteRounding(const QString& quantity)
{
    Quantity q;
    if (!parseQuantity(quantity, &q) || isWhole(q)) return;
    const QString text = QStringLiteral("件数 %1 不是整数，保存时按四舍五入计为 %2 件")
                             .arg(q.plainText())
                             .arg(roundedPieces(q));
    // The note stays on screen until 保  存 clears it; the message box below is shown once. For 2.5
    // it says 3 pieces.
    note_->setText(QStringLiteral("注：") + text +
                   QStringLiteral("（带小数的件数一律按四舍五入保存为整件）"));
    msg::info(text, QStringLiteral("提示"), this);
}

void Tcountfrm::btnaddClick()
{
    // Cleared so the next number is looked up on leaving the box, even when it is the same as
    // before.
    checkedEmployee_.clear();
    personnelid_->clear();
    makeid_->clear();
    workid_->clear();
    amount_->clear();
    clearShown();
    // The lines already in the list are kept; with 员工号 now empty, refreshTotals only blanks the
    // totals.
    refreshTotals();
    personnelid_->setFocus();
}

void Tcountfrm::clearShown()
{
    for (QLabel* label : {name_, dept_, type_, makeidname_, workname_, price_}) label->clear();
}

void Tcountfrm::btndeleteClick()
{
    const int row = grid_->currentRow();
    // With no current row, for example in an empty grid, nothing happens.
    if (row < 0 || row >= grid_->rowCount()) return;
    try {
        db::Query q(QStringLiteral("DELETE FROM tempcountmakeid WHERE BILL=:b"));
        // The line is found by the BILL kept on its 制单号 cell, not by its row position.
        q.bind(QStringLiteral(":b"), grid_->item(row, MakeidCol)->data(kBillRole).toInt()).exec();
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    // Reloaded even after an error, so the grid shows what the table holds.
    refreshList();
    refreshTotals();
}

// Returns whether the save went through, which closeEvent relies on. Moving the focus from an open
// cell editor to the grid commits the editor's text, so gridItemChanged stores it before the save.
bool Tcountfrm::btnsaveClick()
{
    // A quantity or date still open in the grid's editor is stored first.
    if (QWidget* editor = QApplication::focusWidget();
        editor && editor != grid_ && grid_->isAncestorOf(editor))
        grid_->setFocus();
    try {
        procs::saveEntryList(db::Connection::main());
    } catch (const db::DbError& e) {
        showError(e, this);
        // false keeps closeEvent from closing over lines that were not saved.
        return false;
    }
    // Reloaded after the save, so the grid shows whatever the list table still holds.
    refreshList();
    checkedEmployee_.clear();
    for (QLineEdit* box : {personnelid_, makeid_, workid_, amount_}) box->clear();
    clearShown();
    note_->clear();
    refreshTotals();
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    return true;
}

void Tcountfrm::btnprintClick()
{
    Tprintjifeifrm dialog(this);
    // The employee of the current line, else the one being entered.
    QString personnelid = personnelid_->text().trimmed();
    // The current line's employee takes precedence over 员工号: with a line of 1002 selected while
    // 1001 is typed, the dialog opens for 1002.
    if (const int row = grid_->currentRow(); row >= 0 && row < grid_->rowCount())
        personnelid = grid_->item(row, MakeidCol)->data(kPersonRole).toString();
    if (!personnelid.isEmpty()) dialog.setEmployee(personnelid);
    dialog.exec();
}

void Tcountfrm::btnworkClick()
{
    Tgongxuchackfrm dialog(this);
    if (dialog.exec() != QDialog::Accepted || !dialog.hasChoice()) return;
    makeid_->setText(dialog.chosenMakeid());
    // acceptProcess needs makeid_ filled to find the process, so the order is set and accepted
    // first.
    acceptOrder();
    workid_->setText(QString::number(dialog.chosenWorkid()));
    acceptProcess();
    // The focus skips the boxes just filled and goes to 件  数.
    focusLater(amount_);
}

void Tcountfrm::btnpersonClick()
{
    Tyuangongcheckfrm dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPersonnelid().isEmpty()) return;
    personnelid_->setText(dialog.chosenPersonnelid());
    // Called directly, so the chosen employee is looked up even though the focus never leaves 员工号.
    acceptEmployee();
}

void Tcountfrm::refreshList()
{
    // refreshing_ keeps gridItemChanged from treating changes made while the grid is refilled as
    // user edits.
    refreshing_ = true;
    // The current row is kept by position: after deleting the last of 5 lines, row 4 is bound to
    // 3, the new last row.
    const int current = grid_->currentRow();
    grid_->setRowCount(0);
    db::Query q(QStringLiteral(
        "SELECT BILL, makeid, workid, workname, price, amount, makedate, personnelid "
        "FROM tempcountmakeid ORDER BY BILL"));
    q.exec();
    while (q.next()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        auto* first = cell(q.value(1).toString(), false);
        // BILL and the employee number ride on the 制单号 cell, since neither has a column of its
        // own.
        first->setData(kBillRole, q.value(0).toInt());
        first->setData(kPersonRole, q.value(7).toString());
        grid_->setItem(row, MakeidCol, first);
        grid_->setItem(row, WorkidCol, cell(q.value(2).toString(), true));
        grid_->setItem(row, WorknameCol, cell(q.value(3).toString(), false));
        grid_->setItem(row, PriceCol, cell(shownMoney(Money::fromVariant(q.value(4))), true));
        const QString amount = Quantity::fromVariant(q.value(5)).plainText();
        auto* amountCell = cell(amount, true, true);
        // The stored text is kept beside the shown one, so a refused edit can be put back.
        amountCell->setData(kShownRole, amount);
        grid_->setItem(row, AmountCol, amountCell);
        const QString date = db::toDate(q.value(6)).toString(QStringLiteral("yyyy-MM-dd"));
        auto* dateCell = cell(date, false, true);
        dateCell->setData(kShownRole, date);
        grid_->setItem(row, DateCol, dateCell);
    }
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(qBound(0, current, grid_->rowCount() - 1), MakeidCol);
    refreshing_ = false;
}

void Tcountfrm::refreshTotals()
{
    const QString personnelid = personnelid_->text().trimmed();
    // Totals cover only the employee in 员工号; with none, the labels are blanked.
    if (personnelid.isEmpty()) {
        moneyTotal_->clear();
        amountTotal_->clear();
        return;
    }
    Quantity pieces;
    Money money;
    try {
        db::Query q(
            QStringLiteral("SELECT price, amount FROM tempcountmakeid WHERE personnelid=:a"));
        q.bind(QStringLiteral(":a"), personnelid).exec();
        while (q.next()) {
            // For example, price 1.2345 (12345 units) × amount 2.5 (25000 units) is 308625000.
            // Adding 5000 and dividing by 10000 gives 30863 units, which is 3.0863 yuan.
            const Money price = Money::fromVariant(q.value(0));
            const Quantity amount = Quantity::fromVariant(q.value(1));
            // Quantities are summed as entered, so 2.5 and 1.5 total 4, not the 3 + 2 whole pieces
            // they would each round to.
            pieces += amount;
            // price × amount in ten-thousandths of a yuan, rounded half up.
            money += Money::fromUnits((price.units() * amount.units() + kUnitsPerPiece / 2) /
                                      kUnitsPerPiece);
        }
    } catch (const db::DbError& e) {
        showError(e, this);
        return;
    }
    moneyTotal_->setText(shownMoney(money));
    amountTotal_->setText(pieces.plainText());
}

void Tcountfrm::gridItemChanged(QTableWidgetItem* item)
{
    // Only quantity and date cells are editable, and refreshing_ screens out changes made by this
    // code itself.
    if (refreshing_ || !item || (item->column() != AmountCol && item->column() != DateCol)) return;
    const int bill = grid_->item(item->row(), MakeidCol)->data(kBillRole).toInt();
    const QString text = item->text().trimmed();
    // revert writes the last stored text back under refreshing_, so restoring it does not run this
    // handler again.
    const auto revert = [this, item] {
        refreshing_ = true;
        item->setText(item->data(kShownRole).toString());
        refreshing_ = false;
    };
    try {
        if (item->column() == AmountCol) {
            Quantity q;
            // A quantity that rounds to no piece is refused as well, under the same message as
            // text that does not parse.
            if (!parseQuantity(text, &q) || roundedPieces(q) == 0) {
                msg::warning(kNotANumber, QStringLiteral("提示"), this);
                revert();
                return;
            }
            db::Query u(QStringLiteral("UPDATE tempcountmakeid SET amount=:a WHERE BILL=:b"));
            u.bind(QStringLiteral(":a"), q).bind(QStringLiteral(":b"), bill).exec();
            refreshing_ = true;
            // The cell is rewritten in q's plain text, the same form refreshList shows, and that
            // text becomes the new stored value.
            item->setText(q.plainText());
            item->setData(kShownRole, q.plainText());
            refreshing_ = false;
            refreshTotals();
            noteRounding(text);
        } else {
            // Only the yyyy-MM-dd form is accepted; any other text, even a date written another
            // way, reverts the cell.
            const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid()) {
                msg::warning(QStringLiteral("日期请按“年-月-日”输入，例如 2024-03-31"),
                             QStringLiteral("提示"), this);
                revert();
                return;
            }
            db::Query u(QStringLiteral("UPDATE tempcountmakeid SET makedate=:d WHERE BILL=:b"));
            u.bind(QStringLiteral(":d"), date).bind(QStringLiteral(":b"), bill).exec();
            refreshing_ = true;
            // Only the stored text is updated, because the cell already shows what was written.
            item->setData(kShownRole, text);
            refreshing_ = false;
        }
    } catch (const db::DbError& e) {
        // After a database error the cell returns to the last stored value, keeping the grid in
        // step with the table.
        showError(e, this);
        revert();
    }
}

void Tcountfrm::closeEvent(QCloseEvent* event)
{
    // Set first, so lookups set off by boxes losing focus during the close do nothing.
    closing_ = true;
    // Declining the question closes without saving; only a failed save keeps the screen open, with
    // closing_ reset.
    if (hasUnsavedLines() &&
        msg::ask(QStringLiteral("您输入的数据尚未保存，是否现在存档？"), QStringLiteral("询问"),
                 this, false) &&
        !btnsaveClick()) {
        // The save failed: the lines stay on the screen rather than being lost.
        closing_ = false;
        event->ignore();
        return;
    }
    try {
        // Dropped here with closing_ left true, so the destructor does not drop the table again.
        procs::dropEntryList(db::Connection::main());
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    event->accept();
}

bool Tcountfrm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows Enter in the two boxes, so only the lookup or the new line follows
    // and the focus is not moved.
    if (isEnter(event)) {
        if (watched == personnelid_) {
            acceptEmployee();
            return true;
        }
        if (watched == amount_) {
            amountEnter();
            return true;
        }
    }
    // Every other event takes the default path.
    return QWidget::eventFilter(watched, event);
}
