/*
 * Shift settings in a tab widget: four working pages and a help page, each working page reloading
 * from the database in its FormShow when its tab becomes current. ShiftItemsPage edits daytype
 * rows through the EditScreen base and adds a new item's empty time window in the same
 * transaction. ShiftWindowPage reads and saves the first datime window of the chosen item.
 * CombinationPage collects item ids in chosen_ on the client and stores them with a title in one
 * call, and CombinationListPage shows stored combinations and their items. Both combination pages
 * use kItemPeriods and readPeriod to show each item with its first time window.
 */
#include "attendance/paiban.h"

#include "attendance/shiftstore.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "server/shifttimes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QVBoxLayout>

using db::Query;

namespace {

// The message for any required field left empty on the items page.
const QString kIncomplete = QStringLiteral("请输入完整的资料 ");
// Ids and names in bcID order, filling the drop-downs of both the window page and the combination
// page.
const QString kItemList = QStringLiteral("SELECT bcID, bcname FROM daytype ORDER BY bcID");
// The hour has no leading zero, so eight o'clock reads 8:00:00.
const QString kTimeFormat = QStringLiteral("H:mm:ss");

// A time editor that shows kTimeFormat.
QTimeEdit* timeBox(QWidget* parent)
{
    auto* box = new QTimeEdit(parent);
    box->setDisplayFormat(kTimeFormat);
    return box;
}

// An empty model with one column per caption; addRow fills it.
QStandardItemModel* gridModel(QObject* parent, const QStringList& captions)
{
    auto* model = new QStandardItemModel(0, int(captions.size()), parent);
    model->setHorizontalHeaderLabels(captions);
    return model;
}

// The key goes into the first cell under Qt::UserRole so a row can be traced back to its id; texts
// must not be empty, because cells.first() is read.
void addRow(QStandardItemModel* model, const QStringList& texts, const QVariant& key = {})
{
    QList<QStandardItem*> cells;
    for (const QString& text : texts) cells << new QStandardItem(text);
    cells.first()->setData(key, Qt::UserRole);
    model->appendRow(cells);
}

// Hours as typed: 8 rather than 8.0000.
QString hours(const QVariant& value)
{
    // With 'g' and 10 digits trailing zeros go, so 8.0 shows "8" and 7.5 shows "7.5"; a null value
    // shows blank rather than "0".
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 10);
}

QString yesOrBlank(bool value)
{
    // False shows an empty cell, so the grid marks only the items that cross midnight.
    return value ? QStringLiteral("是") : QString();
}

// The items with their first time window, as the combination grids show them.
struct ItemPeriod {
    // Display texts: start and end are already formatted, and limit is the raw text of the
    // window's limit column.
    QString name;
    QString start;
    QString end;
    bool nextDay = false;
    QString limit;
};

ItemPeriod readPeriod(Query& q)
{
    ItemPeriod p;
    p.name = q.text(QStringLiteral("bcname"));
    const QString start = q.text(QStringLiteral("shangban"));
    const QString end = q.text(QStringLiteral("xiaban"));
    // The stored kuatian flag and the two times together decide the crossing; kuatian is COALESCEd
    // to 0 in kItemPeriods, so an item without a window reads 0.
    p.nextDay = shifttimes::crossesMidnight(start, end, q.toInt(QStringLiteral("kuatian")) != 0);
    p.start = shifttimes::shown(start);
    // The shown end depends on the start and on nextDay as well as on the stored end.
    p.end = shifttimes::shownEnd(start, end, p.nextDay);
    p.limit = q.text(QStringLiteral("limit"));
    return p;
}

// Items joined with their first time window (an item without one shows blank times).
const QString kItemPeriods = QStringLiteral(
    "SELECT d.bcID, d.bcname, w.shangban, w.xiaban, w.\"limit\" AS \"limit\", "
    "COALESCE(w.kuatian, 0) AS kuatian FROM daytype d LEFT JOIN datime w ON w.id = "
    "(SELECT min(f.id) FROM datime f WHERE f.bcID = d.bcID) ");

}  // namespace

// ---------------------------------------------------------------------------------------------
// 班次名称

ShiftItemsPage::ShiftItemsPage(QWidget* parent)
    : EditScreen(QStringLiteral("paibanItems"), QStringLiteral("班次名称"), parent)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")}});
    // Rows come from daytype and are identified by bcID.
    setTable(QStringLiteral("daytype"), QStringLiteral("bcID"), Key::Assigned);
    addField({.column = QStringLiteral("bcname"),
              .caption = QStringLiteral("班次名称："),
              .required = true,
              .requiredMessage = kIncomplete,
              .maxLength = 30});
    auto* type = new QComboBox(this);
    type->addItems(
        {QStringLiteral("正常上班"), QStringLiteral("直落加班"), QStringLiteral("全天加班")});
    addField({.column = QStringLiteral("type"),
              .caption = QStringLiteral("班次类型："),
              .editor = type,
              .required = true,
              .requiredMessage = kIncomplete});
    auto* nature = new QComboBox(this);
    nature->addItems({QStringLiteral("白天"), QStringLiteral("夜班")});
    addField({.column = QStringLiteral("bcxingz"),
              .caption = QStringLiteral("班次性质："),
              .editor = nature,
              .required = true,
              .requiredMessage = kIncomplete});
    addField({.column = QStringLiteral("days"),
              .caption = QStringLiteral("上班天数："),
              .grid = {.kind = ColumnKind::Number}});
    addField({.column = QStringLiteral("xiaoshi"),
              .caption = QStringLiteral("上班小时："),
              .grid = {.kind = ColumnKind::Number}});
    numericBox(box(QStringLiteral("days")), 2);
    numericBox(box(QStringLiteral("xiaoshi")), 2);

    // The record navigator: first, prior, next, last.
    const auto move = [this](int step) {
        // Step -2 means the first record and 2 the last; -1 and 1 move one row and stay inside the
        // list. With 5 records and the current row at 4, step 1 gives qBound(0, 5, 4) = 4, so the
        // row stays.
        const int size = records()->size();
        // An empty list has nothing to move to.
        if (size == 0) return;
        const int row = editor()->currentRow();
        const int target = step == -2 ? 0 : step == 2 ? size - 1 : qBound(0, row + step, size - 1);
        editor()->setCurrentRow(target);
    };
    navigator_ << addExtraButton(QStringLiteral("首条"), [move] { move(-2); })
               << addExtraButton(QStringLiteral("上一条"), [move] { move(-1); })
               << addExtraButton(QStringLiteral("下一条"), [move] { move(1); })
               << addExtraButton(QStringLiteral("末条"), [move] { move(2); });

    // The confirmation text for deleting, and a callback that receives the row and passes its bcID
    // to shifts::prepareItemDelete.
    editor()->setDelete(QStringLiteral("是否删除该班次"), [this](int row) {
        shifts::prepareItemDelete(records()->value(row, QStringLiteral("bcID")).toInt());
    });
    // Save and Remove go through saveItem and removeItem so that the window insert and the
    // combination check take part.
    handle(Role::Save, [this] { saveItem(); });
    handle(Role::Remove, [this] { removeItem(); });
    // Each mode change updates which buttons are enabled.
    connect(editor(), &EditController::modeChanged, this, [this] { followMode(); });
    setList(
        QStringLiteral("SELECT bcID, bcname, type, bcxingz, days, xiaoshi FROM daytype "
                       "ORDER BY bcID"));
    // The first tab gets no currentChanged when the screen opens, so the page loads itself here.
    FormShow();
}

void ShiftItemsPage::FormShow()
{
    // The base reload can leave a different mode, so the buttons follow it afterwards.
    EditScreen::FormShow();
    followMode();
}

void ShiftItemsPage::followMode()
{
    // While editing, only Save is available; while browsing, Remove and the four navigator buttons
    // are.
    const bool browsing = editor()->mode() == EditController::Mode::Browse;
    button(Role::Save)->setEnabled(!browsing);
    button(Role::Remove)->setEnabled(browsing);
    for (QPushButton* b : std::as_const(navigator_)) b->setEnabled(browsing);
}

// A new item and its empty time window are stored together or not at all. A changed item is
// saved as every editing screen saves, outside a transaction of its own, so that no message box
// waits while the database is held.
void ShiftItemsPage::saveItem()
{
    // An existing item is saved with no transaction of its own.
    if (!editor()->isEditingNewRow()) {
        editor()->save();
        return;
    }
    // The transaction opens before the new row is written, so the empty window added after it
    // commits or rolls back together with it.
    db::Transaction tx;
    if (!editor()->save()) return;  // refused or failed: nothing was written
    try {
        // The new bcID is read from the current row, so this relies on save leaving the editor on
        // the row it just stored.
        shifts::addEmptyWindow(
            records()->value(editor()->currentRow(), QStringLiteral("bcID")).toInt());
        tx.commit();
    } catch (const db::DbError&) {
        // The item shown as stored was rolled back with its window: show the table as it is.
        EditScreen::FormShow();
        followMode();
        throw;
    }
}

// An item that a combination holds stays; the question comes only for an item that may go.
void ShiftItemsPage::removeItem()
{
    const int row = editor()->currentRow();
    // Removal works only while browsing and with a current row.
    if (editor()->mode() != EditController::Mode::Browse || row < 0) return;
    // combinationsUsing returns the combinations that hold this bcID; any name means the item is
    // kept and those names are shown.
    const QStringList users =
        shifts::combinationsUsing(records()->value(row, QStringLiteral("bcID")).toInt());
    if (!users.isEmpty()) {
        msg::warning(shifts::usedMessage(users), QStringLiteral("提示"), this);
        return;
    }
    // The question set through setDelete comes only at this point.
    editor()->remove();
}

// ---------------------------------------------------------------------------------------------
// 班次设定

ShiftWindowPage::ShiftWindowPage(QWidget* parent) : QWidget(parent)
{
    item_ = new QComboBox(this);
    item_->setMinimumWidth(200);
    start_ = timeBox(this);
    end_ = timeBox(this);
    kuatian_ = new QCheckBox(QStringLiteral("是否跨天"), this);
    jiaban_ = new QCheckBox(QStringLiteral("是否加班"), this);
    shangka_ = new QCheckBox(QStringLiteral("取消上班打卡"), this);
    xiaka_ = new QCheckBox(QStringLiteral("取消下班打卡"), this);

    auto* top = new QGridLayout;
    addField(top, 0, QStringLiteral("班次名称："), item_, 1);
    addField(top, 1, QStringLiteral("上班时间："), start_, 1);
    addField(top, 2, QStringLiteral("下班时间："), end_, 1);
    top->addWidget(kuatian_, 3, 1);
    top->addWidget(jiaban_, 4, 1);

    auto* limitsBox = new QGroupBox(QStringLiteral("有效刷卡时间"), this);
    auto* limitsGrid = new QGridLayout(limitsBox);
    // The order of these five captions fixes the index of each box in limits_, and save and the
    // SELECT in showItem follow the same order.
    const char* captions[] = {"上班前：", "上班后：", "下班前：", "下班后：", "迟早退有效时间："};
    int position = 0;
    for (const char* caption : captions) {
        auto* box = new QLineEdit(limitsBox);
        numericBox(box, 0, 1440);
        limits_ << box;
        addField(limitsGrid, position++, QString::fromUtf8(caption), box, 2);
    }
    limitsGrid->addWidget(new QLabel(QStringLiteral("（单位：分钟）"), limitsBox), 3, 0, 1, 4);

    auto* punchBox = new QGroupBox(QStringLiteral("打卡调整"), this);
    auto* punchLayout = new QHBoxLayout(punchBox);
    punchLayout->addWidget(shangka_);
    punchLayout->addWidget(xiaka_);
    punchLayout->addStretch();

    auto* buttons = new QHBoxLayout;
    save_ = addButton(buttons, QStringLiteral("保存"), this);
    QPushButton* cancel = addButton(buttons, QStringLiteral("取消"), this);
    buttons->addStretch();

    auto* topRow = new QHBoxLayout;  // the item and its times stay compact at the left
    topRow->addLayout(top);
    topRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addWidget(limitsBox);
    layout->addWidget(punchBox);
    layout->addLayout(buttons);
    layout->addStretch();

    // Each change of item reloads the fields, run through guarded like the other handlers on this
    // screen.
    connect(item_, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { showItem(); }, this); });
    onClicked(save_, [this] { save(); });
    // TpaibanFrm closes the whole screen on this signal.
    onClicked(cancel, [this] { emit closeRequested(); });
}

void ShiftWindowPage::FormShow()
{
    // Refilling and resetting the index would otherwise run showItem once for each change;
    // showItem is called once at the end instead.
    const QSignalBlocker quiet(item_);
    fillLookup(item_, kItemList);
    // The first item is chosen, or none when no item exists.
    item_->setCurrentIndex(item_->count() > 0 ? 0 : -1);
    showItem();
}

void ShiftWindowPage::showItem()
{
    // With no item, or when readWindow finds no window, a default Window is shown.
    const std::optional<shifts::Window> w =
        item_->currentIndex() < 0 ? std::nullopt : shifts::readWindow(item_->currentData().toInt());
    const shifts::Window shown = w.value_or(shifts::Window{});
    start_->setTime(shifttimes::parse(shown.shangban));
    end_->setTime(shifttimes::parse(shown.xiaban));
    kuatian_->setChecked(shown.kuatian);
    jiaban_->setChecked(shown.jiaban);
    shangka_->setChecked(shown.shangka);
    xiaka_->setChecked(shown.xiaka);
    // An item without a stored window, or a fresh empty one, shows blank minute fields.
    Query q(
        QStringLiteral("SELECT shangqlimit, shanghlimit, xiaqlimit, xiahlimit, \"limit\" "
                       "FROM datime WHERE bcID = :b ORDER BY id LIMIT 1"));
    q.bind(QStringLiteral(":b"), item_->currentData().toInt()).exec();
    // found needs both a current item and a stored datime row; otherwise the five minute fields
    // are cleared.
    const bool found = item_->currentIndex() >= 0 && q.next();
    // Column i of the SELECT fills limits_[i], so the column order must match the captions.
    for (int i = 0; i < limits_.size(); ++i)
        limits_[i]->setText(found ? q.value(i).toString() : QString());
}

void ShiftWindowPage::save()
{
    // A window belongs to an item, so an item must be chosen before saving.
    if (item_->currentIndex() < 0) {
        msg::info(QStringLiteral("请选择班次名称"), QStringLiteral("提示信息"), this);
        return;
    }
    // All five minute fields must be filled before anything is saved; the toInt calls below read
    // them only after this check.
    for (QLineEdit* box : std::as_const(limits_))
        if (box->text().trimmed().isEmpty()) {
            msg::info(QStringLiteral("请输入有效刷卡时间"), QStringLiteral("提示信息"), this);
            return;
        }
    shifts::Window w;
    w.shangban = shifttimes::storedText(start_->time());
    w.xiaban = shifttimes::storedText(end_->time());
    w.shangqlimit = limits_[0]->text().toInt();
    w.shanghlimit = limits_[1]->text().toInt();
    w.xiaqlimit = limits_[2]->text().toInt();
    w.xiahlimit = limits_[3]->text().toInt();
    w.limit = limits_[4]->text().toInt();
    w.jiaban = jiaban_->isChecked();
    w.shangka = shangka_->isChecked();
    w.xiaka = xiaka_->isChecked();
    w.kuatian = kuatian_->isChecked();
    // The window is stored under the chosen item's bcID.
    shifts::saveWindow(item_->currentData().toInt(), w);
    // An end before the start was stored as running into the next day: say so on the page.
    kuatian_->setChecked(shifttimes::crossesMidnight(w.shangban, w.xiaban, w.kuatian));
}

// ---------------------------------------------------------------------------------------------
// 班次组合

CombinationPage::CombinationPage(QWidget* parent) : QWidget(parent)
{
    name_ = new QLineEdit(this);
    name_->setMaxLength(28);  // what a schedule template holds
    item_ = new QComboBox(this);
    // items_ lists every item for picking, and built_ shows the combination being assembled from
    // chosen_.
    items_ = gridModel(this, {QStringLiteral("班次名称"), QStringLiteral("班次性质"),
                              QStringLiteral("班次类型"), QStringLiteral("上班时间（小时）")});
    built_ = gridModel(this, {QStringLiteral("班次名称"), QStringLiteral("上班时间"),
                              QStringLiteral("下班时间"), QStringLiteral("跨天")});
    QTableView* itemGrid = listGrid(this, items_);
    builtGrid_ = listGrid(this, built_);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请输入班次组合名称："), this));
    top->addWidget(name_, 1);

    auto* choice = new QHBoxLayout;
    choice->addWidget(item_, 1);
    // buttons_ holds 选择班次 at 0 and 删除班次 at 1, then 保存 at 2; the onClicked indices below rely on
    // this order.
    for (const char* caption : {"选择班次", "删除班次"})
        buttons_ << addButton(choice, QString::fromUtf8(caption), this);

    auto* bottom = new QHBoxLayout;
    buttons_ << addButton(bottom, QStringLiteral("保存"), this);
    bottom->addStretch();

    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(choice);
    left->addWidget(itemGrid, 1);
    grids->addLayout(left, 1);
    grids->addWidget(builtGrid_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);

    // Picking an item in the list of all items chooses it in the drop-down too.
    connect(itemGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A row's UserRole holds its bcID from q.value(0), which is compared as a string
                // against the drop-down data.
                if (current.isValid())
                    item_->setCurrentIndex(item_->findData(
                        items_->item(current.row())->data(Qt::UserRole).toString()));
            });
    onClicked(buttons_[0], [this] { choose(); });
    onClicked(buttons_[1], [this] { drop(); });
    onClicked(buttons_[2], [this] { save(); });
}

QPushButton* CombinationPage::button(const QString& caption) const
{
    // Buttons are looked up by their caption.
    return findButton(buttons_, caption);
}

void CombinationPage::FormShow()
{
    fillLookup(item_, kItemList);
    // When fillLookup leaves no current item, the first one is taken.
    if (item_->currentIndex() < 0 && item_->count() > 0) item_->setCurrentIndex(0);
    // The list of all items is rebuilt each time the page is shown.
    items_->removeRows(0, items_->rowCount());
    Query q(
        QStringLiteral("SELECT bcID, bcname, bcxingz, type, xiaoshi FROM daytype ORDER BY "
                       "bcID"));
    q.exec();
    while (q.next())
        addRow(items_,
               {q.text(QStringLiteral("bcname")), q.text(QStringLiteral("bcxingz")),
                q.text(QStringLiteral("type")), hours(q.value(QStringLiteral("xiaoshi")))},
               q.value(0));
    // Items deleted meanwhile leave the combination being built.
    QList<int> kept;
    // Only ids still present in the refreshed drop-down stay in chosen_.
    for (int bcID : std::as_const(chosen_))
        if (item_->findData(QString::number(bcID)) >= 0) kept << bcID;
    chosen_ = kept;
    showChosen();
}

void CombinationPage::choose()
{
    // A name is required before items are added.
    if (name_->text().trimmed().isEmpty()) {
        msg::info(QStringLiteral("请先输入班次组合名称"), QStringLiteral("提示信息"), this);
        return;
    }
    if (item_->currentIndex() < 0) return;
    const int bcID = item_->currentData().toInt();
    // Each item appears at most once in a combination; choosing it again does nothing.
    if (chosen_.contains(bcID)) return;
    chosen_ << bcID;
    showChosen();
    // The item just added becomes the current row of the combination grid.
    builtGrid_->setCurrentIndex(built_->index(built_->rowCount() - 1, 0));
}

void CombinationPage::drop()
{
    // The current row of the combination grid is removed, or the last one when none is current:
    // with 3 items and no selection, row 2 goes.
    const int row = builtGrid_->currentIndex().isValid() ? builtGrid_->currentIndex().row()
                                                         : int(chosen_.size()) - 1;
    if (row < 0 || row >= chosen_.size()) return;
    chosen_.removeAt(row);
    showChosen();
    // The same position is selected again, or the new last row: removing row 2 of 3 leaves 2 rows
    // and selects row 1.
    if (built_->rowCount() > 0)
        builtGrid_->setCurrentIndex(built_->index(qMin(row, built_->rowCount() - 1), 0));
}

void CombinationPage::showChosen()
{
    // built_ is rebuilt from chosen_ in order, with one query per id; an id with no daytype row
    // adds no row.
    built_->removeRows(0, built_->rowCount());
    for (int bcID : std::as_const(chosen_)) {
        Query q(kItemPeriods + QStringLiteral("WHERE d.bcID = :b"));
        q.bind(QStringLiteral(":b"), bcID).exec();
        if (!q.next()) continue;
        const ItemPeriod p = readPeriod(q);
        addRow(built_, {p.name, p.start, p.end, yesOrBlank(p.nextDay)}, bcID);
    }
}

// Asked first; then the title and all its items are stored together, or nothing is.
void CombinationPage::save()
{
    const QString name = name_->text().trimmed();
    // An empty name or an empty combination is ignored without a message.
    if (name.isEmpty() || chosen_.isEmpty()) return;
    const QString duplicate = QStringLiteral("该记录已保存");
    // Checking before the question spares it for a name already taken; the unique violation caught
    // below covers a name taken in between.
    if (shifts::combinationExists(name)) {
        msg::info(duplicate, QStringLiteral("提示信息"), this);
        return;
    }
    if (!msg::ask(QStringLiteral("是否保存，保存好该班次将不能修改"), QStringLiteral("询问"), this))
        return;
    try {
        // The title and every chosen id are handed over together.
        shifts::storeCombination(name, chosen_);
    } catch (const db::DbError& e) {
        if (!e.isUniqueViolation()) throw;
        msg::info(duplicate, QStringLiteral("提示信息"), this);  // another workstation just took it
        return;
    }
    // After a successful store the page is cleared for the next combination.
    name_->clear();
    chosen_.clear();
    showChosen();
}

// ---------------------------------------------------------------------------------------------
// 组合查询

CombinationListPage::CombinationListPage(QWidget* parent) : QWidget(parent)
{
    // Title rows carry their zhID under Qt::UserRole for currentZhID.
    titles_ = gridModel(this, {QStringLiteral("班次编号"), QStringLiteral("班次名称")});
    items_ = gridModel(
        this, {QStringLiteral("班次名称"), QStringLiteral("上班时间"), QStringLiteral("下班时间"),
               QStringLiteral("跨天"), QStringLiteral("上下班迟到早退限制")});
    titleGrid_ = listGrid(this, titles_);
    QTableView* itemGrid = listGrid(this, items_);

    auto* buttons = new QHBoxLayout;
    delete_ = addButton(buttons, QStringLiteral("删除组合"), this);
    buttons->addStretch();

    auto* grids = new QHBoxLayout;
    grids->addWidget(titleGrid_, 1);
    grids->addWidget(itemGrid, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);

    // Changing the current title reloads the items grid.
    connect(titleGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { guarded([this] { showItems(); }, this); });
    onClicked(delete_, [this] { removeCombination(); });
}

void CombinationListPage::FormShow()
{
    // Clearing the model and setting the first row would each run showItems; it runs once,
    // explicitly, at the end.
    const QSignalBlocker quiet(titleGrid_->selectionModel());
    titles_->removeRows(0, titles_->rowCount());
    Query q(QStringLiteral("SELECT zhID, zhname FROM zhtitle ORDER BY zhID"));
    q.exec();
    while (q.next()) addRow(titles_, {q.value(0).toString(), q.value(1).toString()}, q.value(0));
    // The first combination becomes current; with none, showItems leaves the items grid empty.
    if (titles_->rowCount() > 0) titleGrid_->setCurrentIndex(titles_->index(0, 0));
    showItems();
}

int CombinationListPage::currentZhID() const
{
    const QModelIndex current = titleGrid_->currentIndex();
    if (!current.isValid()) return -1;
    // Returns -1 when no title is current.
    return titles_->item(current.row())->data(Qt::UserRole).toInt();
}

void CombinationListPage::showItems()
{
    // The grid is cleared first, so no current title leaves it empty.
    items_->removeRows(0, items_->rowCount());
    const int zhID = currentZhID();
    if (zhID < 0) return;
    // Ordering by z.id keeps the items in the order they were stored in the combination.
    Query q(kItemPeriods + QStringLiteral("JOIN zhbanci z ON z.bcID = d.bcID WHERE z.zhID = :a "
                                          "ORDER BY z.id"));
    q.bind(QStringLiteral(":a"), zhID).exec();
    while (q.next()) {
        const ItemPeriod p = readPeriod(q);
        addRow(items_, {p.name, p.start, p.end, yesOrBlank(p.nextDay), p.limit});
    }
}

void CombinationListPage::removeCombination()
{
    const int zhID = currentZhID();
    if (zhID < 0) return;
    // Deletion asks first.
    if (!msg::ask(QStringLiteral("是否删除该班次组合，删除该班次组合将会影响，后面的考勤统计数据"),
                  QStringLiteral("询问"), this))
        return;
    shifts::deleteCombination(zhID);
    // Reloading selects the first remaining combination and shows its items.
    FormShow();
}

// ---------------------------------------------------------------------------------------------
// The screen

TpaibanFrm::TpaibanFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paibanFrm"));
    setWindowTitle(QStringLiteral("班次设定"));

    // The pages are owned by the tab widget.
    pages_ = new QTabWidget(this);
    items_ = new ShiftItemsPage(pages_);
    window_ = new ShiftWindowPage(pages_);
    combination_ = new CombinationPage(pages_);
    list_ = new CombinationListPage(pages_);
    auto* help = new QTextBrowser(pages_);
    help->setPlainText(helpText());

    pages_->addTab(items_, QStringLiteral("班次名称"));
    pages_->addTab(window_, QStringLiteral("班次设定"));
    pages_->addTab(combination_, QStringLiteral("班次组合"));
    pages_->addTab(list_, QStringLiteral("组合查询"));
    pages_->addTab(help, QStringLiteral("帮助"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    // The items page has the Enter handling of every editing screen; saving there stays with
    // 保存, which stores the item with its time window.
    installEnterMovesFocus(window_);
    // Enter moves focus on the window and combination pages.
    installEnterMovesFocus(combination_);
    // 取消 on the window page closes this screen.
    connect(window_, &ShiftWindowPage::closeRequested, this, &QWidget::close);
    // Each tab change reloads the page that became current.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { pageShown(index); }, this); });
}

void TpaibanFrm::pageShown(int index)
{
    // The help page matches no branch and is never reloaded.
    QWidget* page = pages_->widget(index);
    if (page == items_)
        items_->FormShow();
    else if (page == window_)
        window_->FormShow();
    else if (page == combination_)
        combination_->FormShow();
    else if (page == list_)
        list_->FormShow();
}

QString TpaibanFrm::helpText()
{
    return QStringLiteral(
        "操作说明：\n\n"
        "1 为什么要设定班次\n"
        "考勤统计按员工每天所排的班次计算出勤、迟到、早退、旷工和加班。先设定班次名称及其上下班时间"
        "，"
        "再把班次组成班次组合，排班时每天安排一个班次组合。\n\n"
        "2 班次名称\n"
        "每个班次的名称必须唯一，不要重复。班次可以标为夜班，统计时分别计算每个员工上白班和夜班的次"
        "数。\n\n"
        "3 班次类型和班次性质\n"
        "班次类型：正常上班为正常的上班时段；直落加班为紧接在正常上班之前或之后的加班；"
        "全天加班表示整个班次都算加班。班次性质：白天或夜班。\n\n"
        "4 直落加班\n"
        "早上直落加班：正常上班8:00-12:00，上班前有效刷卡30分钟，直落加班6:00-8:00，"
        "则6:00至7:29之间上班刷卡为早上直落加班，加班时间为8:00减去刷卡时间；7:"
        "30以后刷卡不算直落加班。"
        "晚上直落加班：正常上班13:00-17:00，下班后有效刷卡30分钟，直落加班17:31-23:00，"
        "加班下班后有效刷卡60分钟，则17:31至0:00（23:00再加60分钟）之间下班刷卡为晚上直落加班。\n\n"
        "5 加班的规则\n"
        "采用加班规则的时段：加班不足半小时按0计算，不足一小时按半小时计算。\n\n"
        "6 班次上班时间设定\n"
        "一个班次可以有几个上班时段，例如8:00-12:00和13:00-17:"
        "00。下班时间早于上班时间表示该时段跨到第二天，"
        "例如20:00-07:"
        "00为晚上8点到第二天早上7点；这样的时段请勾选是否跨天，保存时下班时间早于上班时间也会自动标"
        "为跨天。\n\n"
        "7 上班时间有效刷卡\n"
        "每个时段都有有效刷卡时间：上班8:00-12:00，上班前30分钟，上班后（迟到限制）20分钟，"
        "则7:30至8:00刷卡为正常，8:00至8:20为迟到，8:20以后为旷工。迟早退有效时间为5分钟时，"
        "迟到或早退5分钟以内不算迟到早退。下班后30分钟，则12:00至12:30刷卡为正常下班。"
        "下班前（早退限制）10分钟，则提前10分钟以内下班为早退，提前超过10分钟为旷工。（单位：分钟）"
        "\n\n"
        "8 刷卡调整\n"
        "时段可以取消上班打卡或取消下班打卡，统计时不检查取消的那一次刷卡。\n\n"
        "9 是否是加班的班次，是否采用加班规则\n"
        "时段可以标为加班，统计时该时段按加班计算，并采用第5条的加班规则。\n");
}
