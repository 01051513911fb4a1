/*
 * Provides a window for entering the list of processes (工序) for one production order. The working
 * list lives in a temporary table, tempworkname, which the constructor creates and close or
 * destruction drops. relist reads it back into the right-hand grid after every change, and each
 * cell edit is written back through writeRow. The left-hand grid holds another order's saved
 * processes, read from workname, and the arrow buttons move rows between the two lists. saveList
 * swaps the order's saved workname rows for the working list inside one transaction.
 */
#include "orders/worknamelist.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "orders/setwork.h"
#include "orders/workprice.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Always the last entry of the order combo. New orders are inserted at count() - 1 so they land
// before it, and choosing it empties the left list.
const QString kClear = QStringLiteral("清空");
const QString kNoOrder = QStringLiteral("请检查是否有此制单号");
const QString kDuplicate = QStringLiteral("工序重复，和录入其它出错");

// Column indices of the working grid. The constructor's header labels, relist and writeRow all
// rely on this order.
enum WorkColumn { ColWorkid, ColName, ColPieces, ColPrice, ColTie, ColTotal, ColMain };

// Notes that an edit of the working list ended with Enter, so the screen moves to the next row
// once the row is written back.
class EnterAwareDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Reads the flag and resets it, so one Enter moves the selection at most once. The cellChanged
    // handler calls this before writeRow rebuilds the grid.
    bool takeEnter()
    {
        const bool was = enter_;
        enter_ = false;
        return was;
    }

protected:
    // Every key press in an open editor overwrites the flag, so only an Enter that ended the edit
    // counts. The event still goes on to the base filter, which commits the edit as usual.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            enter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    // Set by eventFilter and cleared by takeEnter.
    bool enter_ = false;
};

db::Connection& conn()
{
    return db::Connection::main();
}

QString number(const QVariant& v, int decimals, const QString& prefix = QString())
{
    return v.isNull() ? QString() : prefix + QString::number(v.toDouble(), 'f', decimals);
}

// A typed number: blanks and a currency sign are ignored; empty is null.
bool parseNumber(const QString& text, QVariant* value)
{
    // Trimming happens before the currency signs are removed. For example, "$3" becomes "3" and
    // parses as 3.0.
    QString t = text.trimmed();
    t.remove(QChar(0x00A5));
    t.remove(QLatin1Char('$'));
    if (t.isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    // On text that does not parse, value is still set (to 0) but false is returned, and callers
    // must check that result.
    const double d = t.toDouble(&ok);
    *value = d;
    return ok;
}

// Cells start editable. Passing false clears only the editable flag, so the cell can still be
// selected.
QTableWidgetItem* cell(const QString& text, bool editable = true)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

Tworkidfrm::Tworkidfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workidfrm"));
    setWindowTitle(QStringLiteral("工序名称录入"));

    auto* tools = new QHBoxLayout;
    // The caption order fixes the buttons_ indices 0 to 7 used by the connects below.
    for (const char* caption : {" 新 建 ", "增加工序", " 查  找 ", " 删  除 ", " 保  存 ",
                                "设置主工序", " 打  印 ", " 关  闭 "})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    makeid_ = new QLineEdit(this);
    name_ = new QLineEdit(this);
    pieces_ = new QLineEdit(this);
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* head = new QGridLayout;
    addField(head, 0, QStringLiteral("制单号"), makeid_, 4);
    addField(head, 1, QStringLiteral("制单名称"), name_, 4);
    addField(head, 2, QStringLiteral("件数"), pieces_, 4);
    addField(head, 3, QStringLiteral("日期"), date_, 4);

    copyFrom_ = new QComboBox(this);
    // Sized by a fixed number of characters: measuring a whole history of orders is slow.
    copyFrom_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    copyFrom_->setMinimumContentsLength(14);
    // A read-only preview of the order chosen in the combo; rows leave it only through the arrow
    // buttons.
    source_ = new QTableWidget(0, 4, this);
    source_->setHorizontalHeaderLabels({QStringLiteral("工序"), QStringLiteral("工序名称"),
                                        QStringLiteral("件数"), QStringLiteral("单价")});
    source_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    source_->setSelectionBehavior(QAbstractItemView::SelectRows);
    source_->verticalHeader()->hide();
    source_->verticalHeader()->setDefaultSectionSize(22);
    auto* left = new QVBoxLayout;
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(new QLabel(QStringLiteral("制 单 号"), this));
    copyRow->addWidget(copyFrom_, 1);
    left->addLayout(copyRow);
    left->addWidget(source_, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    QPushButton* one = addButton(middle, QStringLiteral(">"), this);
    QPushButton* back = addButton(middle, QStringLiteral("<"), this);
    QPushButton* all = addButton(middle, QStringLiteral(">>"), this);
    QPushButton* allBack = addButton(middle, QStringLiteral("<<"), this);
    middle->addStretch();
    for (QPushButton* b : {one, back, all, allBack}) b->setFixedWidth(36);

    // Seven columns, matching WorkColumn.
    work_ = new QTableWidget(0, 7, this);
    work_->setHorizontalHeaderLabels({QStringLiteral("工序"), QStringLiteral("工序名称"),
                                      QStringLiteral("件数"), QStringLiteral("单价"),
                                      QStringLiteral("津贴"), QStringLiteral("总额"),
                                      QStringLiteral("主")});
    work_->horizontalHeaderItem(ColTie)->setToolTip(allowanceToolTip());
    work_->horizontalHeaderItem(ColPrice)->setToolTip(allowanceToolTip());
    work_->setSelectionBehavior(QAbstractItemView::SelectRows);
    work_->setSelectionMode(QAbstractItemView::SingleSelection);
    work_->verticalHeader()->hide();
    work_->verticalHeader()->setDefaultSectionSize(22);
    work_->setContextMenuPolicy(Qt::CustomContextMenu);
    work_->setProperty("enterMovesFocus", false);
    // Parented to the grid, so the grid's lifetime bounds the delegate's.
    auto* delegate = new EnterAwareDelegate(work_);
    work_->setItemDelegate(delegate);
    footer_ = new QLabel(this);
    auto* right = new QVBoxLayout;
    right->addWidget(work_, 1);
    right->addWidget(footer_);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(middle);
    body->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(head);
    layout->addLayout(body, 1);
    resize(1000, 560);

    menu_ = new QMenu(this);
    QAction* pieces = menu_->addAction(QStringLiteral("修改件数"));
    // Added but disabled, so it shows in the menu and cannot be chosen.
    menu_->addAction(QStringLiteral("修改单价"))->setEnabled(false);
    QAction* add = menu_->addAction(QStringLiteral("增加工序"));
    QAction* del = menu_->addAction(QStringLiteral("删除该记录"));
    QAction* clear = menu_->addAction(QStringLiteral("清空所有"));
    connect(work_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(work_->viewport()->mapToGlobal(at)); });
    // Cancel or an empty answer does nothing. A non-integer answer is dropped later by
    // setPiecesForAll.
    connect(pieces, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("修改件数"), QStringLiteral("件数 "),
                                  QLineEdit::Normal, QString(), &ok);
        if (ok && !text.isEmpty()) setPiecesForAll(text);
    });
    connect(add, &QAction::triggered, this, &Tworkidfrm::addProcess);
    connect(del, &QAction::triggered, this, &Tworkidfrm::deleteCurrent);
    connect(clear, &QAction::triggered, this, &Tworkidfrm::clearAll);

    connect(buttons_[0], &QPushButton::clicked, this, &Tworkidfrm::newList);
    connect(buttons_[1], &QPushButton::clicked, this, &Tworkidfrm::addProcess);
    connect(buttons_[2], &QPushButton::clicked, this, &Tworkidfrm::findList);
    connect(buttons_[3], &QPushButton::clicked, this, &Tworkidfrm::deleteCurrent);
    connect(buttons_[4], &QPushButton::clicked, this, &Tworkidfrm::saveList);
    // Opens the main-process dialog modally. The order is passed only when one has been typed.
    connect(buttons_[5], &QPushButton::clicked, this, [this] {
        Tsetworkfrm departments(this);
        if (!makeid().isEmpty()) departments.showOrder(makeid());
        departments.exec();
    });
    connect(buttons_[6], &QPushButton::clicked, this, [this] {
        // Prints from rows_, which holds what relist last read, not from the grid cells.
        guarded([this] { report::preview(report::layout(listReport()), this); }, this);
    });
    connect(buttons_[7], &QPushButton::clicked, this, &QWidget::close);
    connect(one, &QPushButton::clicked, this, &Tworkidfrm::moveOne);
    connect(all, &QPushButton::clicked, this, &Tworkidfrm::moveAll);
    connect(back, &QPushButton::clicked, this, &Tworkidfrm::moveBack);
    connect(allBack, &QPushButton::clicked, this, &Tworkidfrm::moveAllBack);
    // activated fires only on a user choice, so code that calls setCurrentIndex does not reload
    // the left list.
    connect(copyFrom_, &QComboBox::activated, this,
            [this](int index) { chooseCopyFrom(copyFrom_->itemText(index)); });
    // Cell changes made while relist fills the grid are ignored. relist re-selects the edited
    // record, so currentRow() + 1 is the record below it, in the same column.
    connect(work_, &QTableWidget::cellChanged, this, [this, delegate](int row, int column) {
        if (filling_) return;
        const bool enter = delegate->takeEnter();
        if (writeRow(row) && enter && work_->currentRow() + 1 < work_->rowCount())
            work_->setCurrentCell(work_->currentRow() + 1, column);
    });
    connect(makeid_, &QLineEdit::returnPressed, this, &Tworkidfrm::makeidEnter);
    connect(name_, &QLineEdit::returnPressed, pieces_, [this] { pieces_->setFocus(); });
    connect(pieces_, &QLineEdit::returnPressed, this, &Tworkidfrm::piecesEnter);

    // tableReady_ is set only after the temp table exists, so close and the destructor never drop
    // a table that was not made.
    guarded(
        [this] {
            procs::createTempWorkname(conn());
            tableReady_ = true;
            // A factory's whole history of orders: one list model filled at once.
            QStringList orders;
            db::Query q(QStringLiteral("SELECT DISTINCT makeid FROM worktotal ORDER BY makeid"));
            q.exec();
            while (q.next()) orders << q.value(0).toString();
            orders << kClear;
            copyFrom_->setModel(new QStringListModel(orders, copyFrom_));
            // Index -1 leaves no order preselected, so the left list starts empty.
            copyFrom_->setCurrentIndex(-1);
            relist();
        },
        this);
}

Tworkidfrm::~Tworkidfrm()
{
    // Drops the temp table only if it was created, close has not already dropped it, and the
    // connection is still open.
    if (tableReady_ && conn().isOpen()) guarded([] { procs::dropTempWorkname(conn()); });
}

// Finds a toolbar button by its caption.
QPushButton* Tworkidfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Tworkidfrm::makeid() const
{
    return makeid_->text().trimmed();
}

// Rebuilds the whole grid from the List operation. Each row's record id is kept in the UserRole of
// its 工序 cell and in rows_.
void Tworkidfrm::relist(int keepId)
{
    const int current = work_->currentRow();
    rows_ = procs::sp_insertworkname(conn(), procs::WorknameOp::List);
    // While filling_ is true, the cellChanged handler ignores the setItem calls below, so
    // population is not written back as edits.
    filling_ = true;
    work_->setRowCount(int(rows_.size()));
    Money prices;
    Money totals;
    int select = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        const procs::WorkRow& r = rows_[i];
        auto* id = cell(r.workid.isNull() ? QString() : QString::number(r.workid.toInt()));
        id->setData(Qt::UserRole, r.id);
        work_->setItem(i, ColWorkid, id);
        work_->setItem(i, ColName, cell(r.workname));
        work_->setItem(i, ColPieces, cell(QString::number(r.jianshu)));
        work_->setItem(i, ColPrice, cell(number(r.priceone, 4, QString(QChar(0x00A5)))));
        work_->setItem(i, ColTie, cell(number(r.pricetie, 4)));
        // 总额 comes from the stored maketotal and cannot be edited.
        work_->setItem(i, ColTotal, cell(number(r.maketotal, 3), false));
        auto* mark = cell(QString());
        // The 主 cell is toggled only by its checkbox. Its text cannot be edited.
        mark->setFlags((mark->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        mark->setCheckState(r.lbiao ? Qt::Checked : Qt::Unchecked);
        work_->setItem(i, ColMain, mark);
        // 单价 is summed per row without pieces, while 总额 sums price × pieces. For example, rows at
        // 0.5 × 10 and 0.25 × 20 give a total of 10.000.
        prices += Money::fromVariant(r.priceone);
        totals += Money::fromVariant(r.price) * r.jianshu;
        if (r.id == keepId) select = i;
    }
    filling_ = false;
    // Each sum as its column shows it: 单价 with four places and the currency sign, 总额 with
    // three.
    footer_->setText(QStringLiteral("合计:    单价 %1%2    总额 %3")
                         .arg(QChar(0x00A5))
                         .arg(prices.toString(4), totals.toString(3)));
    // Selection goes to the row holding keepId, else to the old row index if it still exists. For
    // example, with current row 4, after a delete leaves 4 rows, nothing is selected.
    if (select < 0 && current >= 0 && current < work_->rowCount()) select = current;
    if (select >= 0) work_->setCurrentCell(select, 0);
}

QString Tworkidfrm::footerText() const
{
    return footer_->text();
}

// sourceOrder_ is recorded even for an empty name or the clear entry, and addRow compares it with
// the typed order.
void Tworkidfrm::readSource(const QString& order)
{
    sourceRows_.clear();
    sourceOrder_ = order;
    if (order.isEmpty() || order == kClear) {
        showSource();
        return;
    }
    db::Query q(
        QStringLiteral("SELECT workid, workname, maketotal, priceone, pricetie, price, lbiao "
                       "FROM workname WHERE makeid=:a ORDER BY workid"));
    q.bind(QStringLiteral(":a"), order.trimmed()).exec();
    while (q.next()) {
        procs::WorkRow r;
        // Null columns stay null instead of becoming 0, so the cells show blank.
        r.workid = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toInt());
        r.workname = q.value(1).toString();
        r.jianshu = q.value(2).toInt();
        r.priceone = q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toDouble());
        r.pricetie = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toDouble());
        // The price is taken through Money's four-place text, so the left list holds the value as
        // it is printed.
        r.price = q.value(5).isNull()
                      ? QVariant()
                      : QVariant(Money::fromVariant(q.value(5)).toString(4).toDouble());
        r.lbiao = q.value(6).toInt() != 0;
        sourceRows_.append(r);
    }
    showSource();
}

// Rebuilds the left grid from sourceRows_. The first row is selected so that ">" has a current row
// to move.
void Tworkidfrm::showSource()
{
    source_->setRowCount(int(sourceRows_.size()));
    for (int i = 0; i < sourceRows_.size(); ++i) {
        const procs::WorkRow& r = sourceRows_[i];
        source_->setItem(i, 0, cell(r.workid.toString()));
        source_->setItem(i, 1, cell(r.workname));
        source_->setItem(i, 2, cell(QString::number(r.jianshu)));
        // The left list shows price, whereas the working grid's 单价 column shows priceone.
        source_->setItem(i, 3, cell(number(r.price, 4)));
    }
    if (!sourceRows_.isEmpty()) source_->setCurrentCell(0, 0);
}

void Tworkidfrm::chooseCopyFrom(const QString& entry)
{
    // findText gives -1 for an entry the combo lacks, which clears the combo's selection.
    copyFrom_->setCurrentIndex(copyFrom_->findText(entry));
    guarded([&] { readSource(entry); }, this);
}

// Runs when Enter is pressed in the order field. The order must exist in zhdan. If the working
// list already has rows, only focus moves and nothing is reloaded.
void Tworkidfrm::makeidEnter()
{
    guarded(
        [this] {
            db::Query order(QStringLiteral("SELECT makeid FROM zhdan WHERE makeid=:a"));
            if (!order.bind(QStringLiteral(":a"), makeid()).exec().next()) {
                msg::info(kNoOrder, QStringLiteral("提示信息"), this);
                makeid_->setFocus();
                return;
            }
            if (!rows_.isEmpty()) {
                name_->setFocus();
                return;
            }
            // Starting a fresh order empties the working table first.
            db::Query(QStringLiteral("DELETE FROM tempworkname")).exec();
            // The order joins the combo just before the clear entry, and the combo then reads its
            // saved processes into the left list.
            if (copyFrom_->findText(makeid()) < 0)
                copyFrom_->insertItem(copyFrom_->count() - 1, makeid());
            chooseCopyFrom(makeid());
            db::Query saved(QStringLiteral("SELECT count(*) FROM workname WHERE makeid=:a"));
            // An order that has saved processes loads them into the working list through findList.
            if (saved.bind(QStringLiteral(":a"), makeid()).scalar().toInt() > 0) {
                findList();
                return;
            }
            // Otherwise the order's start and end process numbers and its piece total from
            // worktotal go to procs::numberRange, and the order name fills the name field.
            db::Query range(QStringLiteral(
                "SELECT starwork, endwork, makeidtotal, makeidname FROM worktotal, zhdan "
                "WHERE zhdan.makeid=worktotal.makeid AND worktotal.makeid=:a"));
            range.bind(QStringLiteral(":a"), makeid()).exec();
            if (range.next()) {
                name_->setText(range.text(QStringLiteral("makeidname")));
                procs::numberRange(conn(), range.toInt(QStringLiteral("starwork")),
                                   range.toInt(QStringLiteral("endwork")),
                                   range.toInt(QStringLiteral("makeidtotal")));
            }
            relist();
            name_->setFocus();
        },
        this);
}

// Sets the piece count on every row of the working table. For example, "120" sets all rows to 120,
// while "12.5" fails toInt and changes nothing.
void Tworkidfrm::setPiecesForAll(const QString& text)
{
    bool ok = false;
    const int pieces = text.trimmed().toInt(&ok);
    if (!ok) return;  // not a whole number: nothing changes
    guarded(
        [&] {
            db::Query(QStringLiteral("UPDATE tempworkname SET jianshu=:a"))
                .bind(QStringLiteral(":a"), pieces)
                .exec();
            relist();
        },
        this);
}

// Enter in the pieces field applies its value to every row.
void Tworkidfrm::piecesEnter()
{
    setPiecesForAll(pieces_->text());
}

// Inserts one left-list row into the working table. Only moveAll keeps the 主 mark; moveOne always
// passes it unmarked.
void Tworkidfrm::addRow(const procs::WorkRow& r, bool keepMark)
{
    // A process taken back from the order's own saved list stays that saved process.
    const QVariant saved = sourceOrder_ == makeid() ? r.workid : QVariant();
    procs::sp_insertworkname(conn(), procs::WorknameOp::Add, 0, r.workid, r.workname, r.jianshu,
                             r.priceone, r.pricetie, keepMark && r.lbiao, saved);
}

// The row leaves the left list only when the insert succeeded. relist runs either way, so the grid
// shows whatever the table now holds.
void Tworkidfrm::moveOne()
{
    const int row = source_->currentRow();
    if (sourceRows_.isEmpty() || row < 0) return;
    if (guarded([&] { addRow(sourceRows_[row], false); }, this)) {
        sourceRows_.removeAt(row);
        showSource();
    }
    guarded([this] { relist(); }, this);
}

// All inserts share one transaction, so either every row is added or none is. The left list is
// emptied only on success.
void Tworkidfrm::moveAll()
{
    if (sourceRows_.isEmpty()) return;
    const bool done = guarded(
        [this] {
            db::Transaction tx;
            for (const procs::WorkRow& r : std::as_const(sourceRows_)) addRow(r, true);
            tx.commit();
        },
        this);
    if (done) {
        sourceRows_.clear();
        showSource();
    }
    guarded([this] { relist(); }, this);
}

// Moves the selected working row back to the left list. readSource also resets sourceOrder_ to the
// combo's order.
void Tworkidfrm::moveBack()
{
    const int row = work_->currentRow();
    guarded(
        [&] {
            if (sourceRows_.isEmpty()) {
                // The left list takes rows only after it was emptied of its order's processes.
                readSource(copyFrom_->currentText());
                sourceRows_.clear();
            }
            // Out-of-range rows and a row named 合计: are not moved.
            if (row < 0 || row >= rows_.size() || rows_[row].workname == QStringLiteral("合计:"))
                return;
            procs::WorkRow r = rows_[row];
            // An unnumbered row is deleted by its record id; a numbered one goes through the
            // Remove operation using its process number.
            if (r.workid.isNull())
                db::Query(QStringLiteral("DELETE FROM tempworkname WHERE id=:i"))
                    .bind(QStringLiteral(":i"), r.id)
                    .exec();
            else
                procs::sp_insertworkname(conn(), procs::WorknameOp::Remove, r.workid.toInt());
            // The row keeps all its values, including its temp-table id, when it returns to the
            // left list.
            sourceRows_.append(r);
            showSource();
            relist();
        },
        this);
}

// Empties the working table and rereads the combo's order, which restores the order's full saved
// list, not just the rows that were moved.
void Tworkidfrm::moveAllBack()
{
    guarded(
        [this] {
            db::Query(QStringLiteral("DELETE FROM tempworkname")).exec();
            relist();
            readSource(copyFrom_->currentText());
        },
        this);
}

// Needs an existing list. The new row has no number or name, 0 pieces, 单价 0, 津贴 7 and no mark.
void Tworkidfrm::addProcess()
{
    if (rows_.isEmpty()) return;
    guarded(
        [this] {
            procs::sp_insertworkname(conn(), procs::WorknameOp::Add, 0, QVariant(), QString(), 0,
                                     0.0, 7.0, false);
            relist();
            // The 工序 cell of the last row is selected so typing can start there.
            work_->setCurrentCell(work_->rowCount() - 1, ColWorkid);
        },
        this);
}

// Deletes by the row's temp-table id, taken from rows_ rather than from the grid.
void Tworkidfrm::deleteCurrent()
{
    const int row = work_->currentRow();
    if (rows_.isEmpty() || row < 0) return;
    guarded(
        [&] {
            db::Query(QStringLiteral("DELETE FROM tempworkname WHERE id=:i"))
                .bind(QStringLiteral(":i"), rows_[row].id)
                .exec();
            relist();
        },
        this);
}

void Tworkidfrm::clearAll()
{
    guarded(
        [this] {
            db::Query(QStringLiteral("DELETE FROM tempworkname")).exec();
            relist();
        },
        this);
}

// Writes every cell of one grid row to its temp-table record. It returns true only when the UPDATE
// ran.
bool Tworkidfrm::writeRow(int row)
{
    if (row < 0 || row >= rows_.size()) return false;
    const int id = rows_[row].id;
    QVariant workid;
    QVariant priceone;
    QVariant pricetie;
    QVariant pieces;
    const QString idText = work_->item(row, ColWorkid)->text().trimmed();
    bool ok = true;
    // A blank 工序 cell stores null. Text that is not an integer makes ok false.
    if (!idText.isEmpty()) {
        workid = idText.toInt(&ok);
    }
    const procs::WorkRow& before = rows_[row];
    // A price cell left as shown keeps the stored value with all its decimals.
    auto price = [&](int column, const QVariant& stored, const QString& shown, QVariant* value) {
        const QString text = work_->item(row, column)->text();
        // For example, a stored 0.12345 shows as "¥0.1235". Left unchanged it keeps 0.12345;
        // typing "¥0.2" stores 0.2.
        if (text == shown) {
            *value = stored;
            return true;
        }
        return parseNumber(text, value);
    };
    // A blank pieces cell stores 0.
    const QString piecesText = work_->item(row, ColPieces)->text().trimmed();
    int pieceCount = 0;
    if (!piecesText.isEmpty()) pieceCount = piecesText.toInt(&ok);  // whole pieces only
    pieces = pieceCount;
    ok = ok &&
         price(ColPrice, before.priceone, number(before.priceone, 4, QString(QChar(0x00A5))),
               &priceone) &&
         price(ColTie, before.pricetie, number(before.pricetie, 4), &pricetie);
    bool written = false;
    if (ok) {
        try {
            db::Query(
                QStringLiteral(
                    "UPDATE tempworkname SET workid=:e, workname=:d, priceone=:a, pricetie=:q, "
                    "jianshu=:b, lbiao=:m WHERE id=:c"))
                .bind(QStringLiteral(":e"), workid)
                .bind(QStringLiteral(":d"), work_->item(row, ColName)->text().trimmed())
                .bind(QStringLiteral(":a"), priceone)
                .bind(QStringLiteral(":q"), pricetie)
                .bind(QStringLiteral(":b"), pieces.toInt())
                .bind(QStringLiteral(":m"), work_->item(row, ColMain)->checkState() == Qt::Checked)
                .bind(QStringLiteral(":c"), id)
                .exec();
            written = true;
        } catch (const db::DbError&) {
        }
    }
    if (!written) msg::error(kDuplicate, QStringLiteral("错误"), this);
    // relist always runs, so rejected cell text reverts to the stored values and the same record
    // stays selected.
    guarded([&] { relist(id); }, this);
    return written;
}

// Moves the current cell to column 0 of the given row.
void Tworkidfrm::selectRow(int row)
{
    work_->setCurrentCell(row, 0);
}

// Resets the header fields and both lists, then empties the working table through clearAll.
void Tworkidfrm::newList()
{
    makeid_->clear();
    name_->clear();
    pieces_->clear();
    copyFrom_->setCurrentIndex(-1);
    date_->setDate(QDate::currentDate());
    sourceRows_.clear();
    showSource();
    clearAll();
}

// Needs a typed order. It fills the order name, loads the order's saved list through
// procs::loadSavedList, and shows the order in the combo.
void Tworkidfrm::findList()
{
    if (makeid().isEmpty()) {
        msg::info(QStringLiteral("请输入制单号"), QStringLiteral("提示信息"), this);
        return;
    }
    guarded(
        [this] {
            db::Query range(
                QStringLiteral("SELECT makeidname FROM worktotal, zhdan "
                               "WHERE zhdan.makeid=worktotal.makeid AND worktotal.makeid=:a"));
            range.bind(QStringLiteral(":a"), makeid()).exec();
            if (range.next()) name_->setText(range.value(0).toString());
            procs::loadSavedList(conn(), makeid());
            relist();
            if (copyFrom_->findText(makeid()) < 0)
                copyFrom_->insertItem(copyFrom_->count() - 1, makeid());
            copyFrom_->setCurrentIndex(copyFrom_->findText(makeid()));
            // With sourceOrder_ equal to the order, rows moved back and then forward again keep
            // their saved numbers in addRow.
            sourceOrder_ = makeid();
            sourceRows_.clear();  // all its processes are in the working list now
            showSource();
        },
        this);
}

// Returns true only when the transaction committed. On success it reports and then clears the
// whole window through newList.
bool Tworkidfrm::saveList()
{
    if (rows_.isEmpty()) {
        msg::info(QStringLiteral("没有信息可以保存"), QStringLiteral("提示信息"), this);
        return false;
    }
    bool saved = false;
    guarded(
        [&] {
            // The order is checked again, since the field may have changed since Enter was
            // pressed.
            db::Query order(QStringLiteral("SELECT makeid FROM zhdan WHERE makeid=:a"));
            if (!order.bind(QStringLiteral(":a"), makeid()).exec().next()) {
                msg::info(kNoOrder, QStringLiteral("提示信息"), this);
                return;
            }
            try {
                // The saved list is replaced whole, or stays as it was. Coupons already
                // generated for a process must keep their process: checked inside, so coupons
                // generated meanwhile count too.
                db::Transaction tx;
                // Process numbers of the order that already have coupons but are missing from the
                // working list. Any such number stops the save before commit.
                const QList<int> orphaned =
                    procs::processesWithCouponsMissingFromList(conn(), makeid());
                if (!orphaned.isEmpty()) {
                    QStringList numbers;
                    for (int n : orphaned) numbers << QString::number(n);
                    msg::warning(
                        QStringLiteral("工序 %1 已经生成了菲票，不能删除或改号，工序表没有保存。\n"
                                       "请保留这些工序（原工序号）后再保存。")
                            .arg(numbers.join(QStringLiteral("、"))),
                        QStringLiteral("提示"), this);
                    return;
                }
                // Saved rows are deleted and then rewritten by SP_insertmakeid together with the
                // entry date, both in the same transaction.
                db::Query(QStringLiteral("DELETE FROM workname WHERE makeid=:a"))
                    .bind(QStringLiteral(":a"), makeid())
                    .exec();
                procs::SP_insertmakeid(conn(), makeid(), date_->date());
                tx.commit();
            } catch (const db::DbError& e) {
                // The database error is shown and saved stays false, so no success message
                // follows.
                showError(e, this, QStringLiteral("保存不成功"));
                return;
            }
            saved = true;
        },
        this);
    if (!saved) return false;
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    newList();
    return true;
}

// Builds the printable list from rows_. The amount sums price × pieces, and pieces are summed in a
// 64-bit count.
report::ListReport Tworkidfrm::listReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("工序录入明细报表");
    r.headerLines = {QStringLiteral("制单号：%1    制单名称：%2").arg(makeid(), name_->text()) +
                     QLatin1Char('\t') + QStringLiteral("打印日期：") +
                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The numbers are relative column widths; number columns are right-aligned.
    r.columns = {{QStringLiteral("工序号"), 1, right}, {QStringLiteral("工序名称"), 3},
                 {QStringLiteral("数量"), 1.2, right}, {QStringLiteral("单价"), 1.4, right},
                 {QStringLiteral("制单号"), 1.6},      {QStringLiteral("录入日期"), 1.6}};
    qint64 pieces = 0;
    Money amount;
    for (const procs::WorkRow& w : rows_) {
        pieces += w.jianshu;
        amount += Money::fromVariant(w.price) * w.jianshu;
        r.rows.append({w.workid.toString(), w.workname, QString::number(w.jianshu),
                       number(w.price, 4), makeid(),
                       date_->date().toString(QStringLiteral("yyyy-MM-dd"))});
    }
    // 金额 as the list shows 总额: three places.
    r.summary =
        QStringLiteral("合计：    数量：%1    金额：%2").arg(pieces).arg(amount.toString(3));
    return r;
}

// Asks before closing only when the working list has rows. Declining keeps the window open.
void Tworkidfrm::closeEvent(QCloseEvent* event)
{
    if (!rows_.isEmpty() &&
        !msg::ask(QStringLiteral("确认是否退出此模块"), QStringLiteral("询问"), this)) {
        event->ignore();
        return;
    }
    // The table is dropped here and tableReady_ is cleared so the destructor does not drop it
    // again.
    if (tableReady_ && conn().isOpen()) guarded([] { procs::dropTempWorkname(conn()); }, this);
    tableReady_ = false;
    event->accept();
}
