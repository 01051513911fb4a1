/*
 * Builds the commission-rule screen on the shared EditScreen over the zhiweitc table, then splits
 * its list into a positions grid on the left and the rules grid on the right. Choosing a row in
 * the positions grid calls positionChosen, which rebinds :a of the list statement to
 * currentPosition() and refreshes through FormShow. The editor's modeChanged signal locks the
 * positions grid during entry and presets the position of a new row, and its saved signal
 * refreshes the list when a saved rule names another position. The amount is held to kAmountPlaces
 * in its grid column, its edit box and the row check.
 */
#include "payroll/zhiwutc.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "payroll/dictionarykit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPosition = QStringLiteral("zhiweiid");
const QString kItem = QStringLiteral("sysid");
const QString kAmount = QStringLiteral("ticheng");
// The grid column, amountBox and keepScale below all take this one value, so the places shown,
// typed and checked stay the same.
constexpr int kAmountPlaces = 4;  // NUMERIC(18,4)

}  // namespace

Tzhiwutcfrm::Tzhiwutcfrm(QWidget* parent)
    : EditScreen(QStringLiteral("zhiwutcfrm"), QStringLiteral("职务提成设置"), parent)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")},
                {Role::Close, QStringLiteral("关闭")}});
    setTable(QStringLiteral("zhiweitc"), QStringLiteral("id"), Key::Assigned);

    position_ = new QComboBox(this);
    item_ = new QComboBox(this);
    // The drop-downs are filled before the fields are added, because shownBy reads them to turn a
    // stored key into the name shown in the grid.
    guarded(
        [this] {
            fillLookup(position_, QStringLiteral("SELECT zhiweiid, zhiwei FROM zhiwei "
                                                 "ORDER BY zhiweiid"));
            fillLookup(item_, QStringLiteral("SELECT sysid, labelname FROM gzlabel "
                                             "ORDER BY sysid"));
        },
        this);
    // Each call returns a display function tied to one combo: the grid passes it a stored key and
    // gets back that combo's text for the key from lookupText.
    const auto shownBy = [](QComboBox* combo) {
        return [combo](const QVariant& v) { return payroll::lookupText(combo, v); };
    };
    // The item key is shown twice in the grid: here as the plain number, and through the sysid
    // field below as the item name.
    addGridColumn(kItem, {.caption = QStringLiteral("项目编号"), .kind = ColumnKind::Count});
    // The position is kept out of the grid at this point; it is added at the end of the grid as
    // 职位名称 through its own display function.
    addField({.column = kPosition,
              .caption = QStringLiteral("职务："),
              .editor = position_,
              .grid = {.shown = false},
              .required = true,
              .requiredMessage = incompleteMessage()});
    addField({.column = kItem,
              .caption = QStringLiteral("工资项目："),
              .editor = item_,
              .grid = {.caption = QStringLiteral("项目名称"), .display = shownBy(item_)},
              .required = true,
              .requiredMessage = incompleteMessage()});
    // No editor is passed, so the box is the one addField makes; it is cast to QLineEdit so
    // amountBox can limit it to kAmountPlaces.
    auto* amount = qobject_cast<QLineEdit*>(
        addField({.column = kAmount,
                  .caption = QStringLiteral("提成/固定金额："),
                  .grid = {.kind = ColumnKind::Number, .places = kAmountPlaces},
                  .required = true,
                  .requiredMessage = incompleteMessage()}));
    payroll::amountBox(amount, kAmountPlaces);
    addGridColumn(kPosition,
                  {.caption = QStringLiteral("职位名称"), .display = shownBy(position_)});
    addField(
        {.column = QStringLiteral("beizhu"), .caption = QStringLiteral("备注："), .maxLength = 50});
    addField({.column = QStringLiteral("condone"),
              .caption = QStringLiteral("条件 >="),
              .grid = {.shown = false},
              .maxLength = 50});
    addField({.column = QStringLiteral("condtwo"),
              .caption = QStringLiteral("条件 <="),
              .grid = {.shown = false},
              .maxLength = 50});
    // The bool argument is ignored; a row is refused with the incomplete message only when
    // keepScale rejects its amount.
    setCheck([this](int row, bool) {
        return payroll::keepScale(*records(), row, kAmount, kAmountPlaces) ? QString()
                                                                           : incompleteMessage();
    });

    // The positions, beside the list of the chosen one's rules.
    positions_ = new RecordSet(this);
    positions_->setColumns(
        {{QStringLiteral("zhiweiid"), QStringLiteral("职位编号"), RecordSet::Column::Integer},
         {QStringLiteral("zhiwei"), QStringLiteral("职位名称")}});
    // Both grids show the same kind of list, but positions_ is a plain RecordSet loaded once,
    // apart from the rules the editor saves.
    positionGrid_ = listGrid(this, positions_);
    // The rules grid is taken out of the screen's vertical layout and put back at the same index
    // inside a row beside the positions grid, widths in the ratio 2 to 5, with stretch 1 so the
    // pair takes the spare height.
    auto* main = static_cast<QVBoxLayout*>(layout());
    const int at = main->indexOf(grid());
    main->removeWidget(grid());
    auto* lists = new QHBoxLayout;
    lists->addWidget(positionGrid_, 2);
    lists->addWidget(grid(), 5);
    main->insertLayout(at, lists, 1);

    // Locking the positions grid during entry means currentRowChanged cannot fire and relist while
    // an edit is pending.
    connect(editor(), &EditController::modeChanged, this, [this](EditController::Mode mode) {
        const bool entry = mode == EditController::Mode::Entry;
        positionGrid_->setEnabled(!entry);
        // A new rule belongs to the chosen position unless the clerk picks another.
        if (entry && editor()->isEditingNewRow())
            records()->setValue(editor()->currentRow(), kPosition, currentPosition());
    });
    // Every change of current position relists, including the first row chosen at the end of the
    // constructor.
    connect(positionGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { positionChosen(); });
    // A rule saved for another position than the chosen one leaves this list.
    connect(editor(), &EditController::saved, this, [this](int row) {
        // Keys are compared as text: with position 3 chosen, a rule saved with position 5 gives
        // "5" against "3", so FormShow reloads and the rule drops out of this list.
        if (records()->text(row, kPosition) != currentPosition().toString()) FormShow();
    });

    // The placeholder starts null, and a comparison with NULL matches no row, so nothing is listed
    // until a position is chosen.
    setList(QStringLiteral("SELECT * FROM zhiweitc WHERE zhiweiid = :a ORDER BY id"),
            {{QStringLiteral(":a"), QVariant()}});
    resize(820, 480);
    // The positions are loaded after setList so that choosing the first row below has a statement
    // to rebind.
    guarded(
        [this] {
            positions_->load(
                QStringLiteral("SELECT zhiweiid, zhiwei FROM zhiwei "
                               "ORDER BY zhiweiid"));
        },
        this);
    // Making row 0 current emits currentRowChanged and so runs positionChosen; with no positions,
    // FormShow is called directly to show the empty list.
    if (positions_->size() > 0)
        positionGrid_->selectionModel()->setCurrentIndex(
            positions_->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        FormShow();
}

// Uses the selection model's current index, not the selected rows, and reads the zhiweiid column
// of that row from positions_.
QVariant Tzhiwutcfrm::currentPosition() const
{
    const QModelIndex current = positionGrid_->selectionModel()->currentIndex();
    return current.isValid() ? positions_->value(current.row(), QStringLiteral("zhiweiid"))
                             : QVariant();
}

// No check for pending edits is needed here, because the positions grid is disabled while a rule
// is being entered.
void Tzhiwutcfrm::positionChosen()
{
    setList(QStringLiteral("SELECT * FROM zhiweitc WHERE zhiweiid = :a ORDER BY id"),
            {{QStringLiteral(":a"), currentPosition()}});
    FormShow();
}
