/*
 * Builds the 工资汇总 screen around a PaySheet, which a QSortFilterProxyModel filters on the
 * department column. The filtered rows are shown both in PayGrid and, for the grid's current row,
 * in an entry panel of boxes tied to the proxy by a QDataWidgetMapper. Typing reaches the sheet
 * from an open cell editor or from the panel, and submitPending pushes both before any action that
 * reads or replaces the sheet (save, filter, month, batch). Saving checks the month and year and
 * then calls savePayInputs or saveUnsavedDepartments, reporting any db::DbError. The constructor
 * creates the work table tempfyl on the main connection, and closing offers to save before
 * dropping it.
 */
#include "payroll/pmfyl.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/errorlog.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/paytables.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace payroll {

namespace {

// kSaveFailed is the one headline for every refused save, whatever the cause; the actual reason
// goes into the details and the log.
const QString kUnsaved = QStringLiteral("您录入的数据尚未保存是否现在保存？");
const QString kSaved = QStringLiteral("你录入的数据保存完毕");
const QString kSaveFailed = QStringLiteral("请填写完整数据然后在保存");
const QString kNotANumber = QStringLiteral("输入的不是数字类型");
const QString kTooLarge = QStringLiteral("修改内容超出该项目的范围");

// The largest value a box for the amount accepts: what its column holds.
double largestOf(Amount a)
{
    // Worked example: scale 2 gives 10^8 − 0.01 = 99999999.99, and scale 4 gives 10^6 − 0.0001 =
    // 999999.9999. This is computed in double, so it is the box's limit and not an exact decimal.
    return std::pow(10.0, 10 - scaleOf(a)) - std::pow(10.0, -scaleOf(a));
}

// Panel boxes and grid cell editors both go through this, so both accept the same places and range
// for an amount.
void amountBox(QLineEdit* box, Amount a)
{
    numericBox(box, scaleOf(a), largestOf(a));
    box->setAlignment(Qt::AlignRight);
}

// Grid cells are typed into boxes that take what their column holds. Enter in a cell gives its
// value to the sheet and asks for the next cell, as Tab does.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Enter is handled here, and true is returned so that no other handler sees the key. Closing
    // with EditNextItem lets PayGrid::closeEditor move to the next column of the row, just as Tab
    // does.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

public:
    // Only line-edit editors in amount columns get limits. For example, column 6 maps to Amount 6
    // − 4 = Workdate, while the four text columns keep the default editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor);
            box && index.column() >= PaySheet::FirstAmountCol)
            amountBox(box, Amount(index.column() - PaySheet::FirstAmountCol));
        return editor;
    }
};

}  // namespace

// The sheet's grid: Enter edits the next column of the row, from the last back to the first.
class PayGrid : public QTableView {
public:
    using QTableView::QTableView;

    // The value in an open cell editor goes to the sheet.
    void commitOpenEditor()
    {
        // Does nothing unless a cell is being edited; the open editor is the widget at the current
        // index.
        if (state() != EditingState) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            // The editor is closed with NoHint so that committing does not open the next cell.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // While a cell is being edited, the delegate's filter handles Enter first, so this branch
        // only starts editing from a cell at rest.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            state() != EditingState) {
            editNextColumn();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    // Enter or Tab in a cell editor: the next column of the same row.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base view is given NoHint in place of EditNextItem so that it does not move by its
        // own rule. editNextColumn then keeps the move within the same row.
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        QTableView::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
        if (next) editNextColumn();
    }

private:
    void editNextColumn()
    {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return;
        // Wraps within the row. With 18 columns, the last column (17) goes to (17 + 1) % 18 = 0,
        // the personnel id.
        const int column = (current.column() + 1) % model()->columnCount();
        const QModelIndex next = model()->index(current.row(), column);
        setCurrentIndex(next);
        // A column that is not editable still becomes current, and the next Enter moves past it.
        if (next.flags() & Qt::ItemIsEditable) edit(next);
    }
};

// fields_ starts all null, so the two subtotal entries stay null; the mapping loop and field()
// rely on that.
Tfylgongzihuizongfrm::Tfylgongzihuizongfrm(QWidget* parent)
    : QWidget(parent),
      sheet_(new PaySheet(this)),
      shown_(new QSortFilterProxyModel(this)),
      mapper_(new QDataWidgetMapper(this))
{
    setObjectName(QStringLiteral("fylgongzihuizongfrm"));
    setWindowTitle(QStringLiteral("工资汇总"));
    closeOnEscape(this);

    auto* tools = new QHBoxLayout;
    // buttons_ collects the tool-bar buttons so that button(caption) can find them by their UTF-8
    // captions.
    for (const char* caption : {"新建", "保存", "修改", "批量修改", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    dept_ = new QComboBox(this);
    dept_->setMinimumContentsLength(10);
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    // Starts with no month chosen, so store computes yue 0 and refuses until the clerk picks one.
    month_->setCurrentIndex(-1);
    year_ = new QLineEdit(this);
    // The box takes at most 2100 and four characters; store also requires at least 1900.
    numericBox(year_, 0, 2100);
    year_->setMaxLength(4);
    locate_ = new QLineEdit(this);
    auto* conditions = new QHBoxLayout;
    const auto addCondition = [&](const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        conditions->addWidget(label);
        conditions->addWidget(box);
        conditions->addSpacing(12);
    };
    addCondition(QStringLiteral("所属部门："), dept_);
    addCondition(QStringLiteral("汇总月份："), month_);
    addCondition(QStringLiteral("年份："), year_);
    addCondition(QStringLiteral("查询定位:"), locate_);
    conditions->addStretch();

    // The entry panel, in the order the clerk keys a row.
    auto* panel = new QGroupBox(this);
    auto* panelGrid = new QGridLayout(panel);
    name_ = new QLineEdit(panel);
    id_ = new QLineEdit(panel);
    int position = 0;
    addField(panelGrid, position++, QStringLiteral("姓  名"), name_, 4);
    addField(panelGrid, position++, QStringLiteral("工  号"), id_, 4);
    // Panel positions follow this list, which holds every amount except the two subtotals.
    const std::pair<const char*, Amount> panelFields[] = {
        {"基本工资", Jbgz},          {"提  成", Ticheng}, {"工作总天数", Workdate},
        {"工作总时数", Allworktime}, {"伙食补助", Hsbt},  {"扣工具", Kgj},
        {"加班时数", Jbss},          {"资  率1", Zilv1},  {"宵夜天数", Xyts},
        {"资 率2", Zilv2},           {"扣住房", Kzf},     {"扣伙食", Khs}};
    for (const auto& [caption, amount] : panelFields) {
        auto* box = new QLineEdit(panel);
        amountBox(box, amount);
        fields_[size_t(amount)] = box;
        addField(panelGrid, position++, QString::fromUtf8(caption), box, 4);
    }
    // Name, number and the derived total hours are display only, and NoFocus keeps them out of
    // keyboard focus.
    for (QLineEdit* shownOnly : {name_, id_, fields_[size_t(Allworktime)]}) {
        shownOnly->setReadOnly(true);
        shownOnly->setFocusPolicy(Qt::NoFocus);
    }

    // The batch change, hidden until 批量修改.
    batch_ = new QGroupBox(this);
    batchItem_ = new QComboBox(batch_);
    // The combo's indices follow batchItems() order, and applyBatch relies on that to map the
    // chosen index back to its Amount.
    for (const BatchItem& item : batchItems()) batchItem_->addItem(item.caption);
    batchItem_->setCurrentIndex(-1);
    batchValue_ = new QLineEdit(batch_);
    auto* batchRow = new QHBoxLayout(batch_);
    batchRow->addWidget(new QLabel(QStringLiteral("修改对象"), batch_));
    batchRow->addWidget(batchItem_);
    batchRow->addWidget(new QLabel(QStringLiteral("修改内容"), batch_));
    batchRow->addWidget(batchValue_);
    batchApply_ = addButton(batchRow, QStringLiteral("修改"), batch_);
    batchCancel_ = addButton(batchRow, QStringLiteral("取消"), batch_);
    batchRow->addStretch();
    batch_->hide();

    shown_->setSourceModel(sheet_);
    // applyDepartmentFilter matches this column against an anchored pattern.
    shown_->setFilterKeyColumn(PaySheet::DeptCol);
    grid_ = new PayGrid(this);
    grid_->setModel(shown_);
    grid_->setItemDelegate(new AmountDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key typed on a cell starts editing, so the clerk can type over a value directly.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);

    // The mapper works on proxy rows, so its index changes meaning whenever the filter changes;
    // currentRow maps it back to a sheet row.
    mapper_->setModel(shown_);
    mapper_->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    mapper_->addMapping(id_, PaySheet::PersonnelidCol);
    mapper_->addMapping(name_, PaySheet::NameCol);
    for (int a = 0; a < AmountCount; ++a)
        if (QLineEdit* box = fields_[size_t(a)])
            mapper_->addMapping(box, PaySheet::columnOf(Amount(a)));
    // Keeps the entry panel on the grid's current row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { mapper_->setCurrentIndex(current.row()); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(conditions);
    layout->addWidget(panel);
    layout->addWidget(batch_);
    layout->addWidget(grid_, 1);
    resize(980, 620);

    // Only 新建 and 关闭 until there is a sheet.
    for (const char* caption : {"保存", "修改", "批量修改"})
        button(QString::fromUtf8(caption))->setEnabled(false);
    // Department and month stay disabled until 新建 loads a sheet for them to act on.
    dept_->setEnabled(false);
    month_->setEnabled(false);

    onClicked(button(QStringLiteral("新建")), [this] { newSheet(); });
    onClicked(button(QStringLiteral("保存")), [this] { save(); });
    onClicked(button(QStringLiteral("修改")), [this] { postRow(); });
    onClicked(button(QStringLiteral("批量修改")), [this] { showBatchPanel(); });
    onClicked(button(QStringLiteral("关闭")), [this] { close(); });
    onClicked(batchApply_, [this] { applyBatch(); });
    onClicked(batchCancel_, [this] { batch_->hide(); });
    // activated fires only on the clerk's choice, so setCurrentIndex in newSheet and
    // chooseDepartment does not re-enter these handlers.
    connect(dept_, &QComboBox::activated, this,
            [this](int index) { chooseDepartment(dept_->itemText(index)); });
    // The combo index is zero-based, so index 2 means month 3.
    connect(month_, &QComboBox::activated, this, [this](int index) { chooseMonth(index + 1); });
    connect(locate_, &QLineEdit::textChanged, this, &Tfylgongzihuizongfrm::locate);
    // The batch value is checked as soon as its box loses focus, not only when 修改 is pressed.
    onLeave(batchValue_, [this] { checkBatchValue(); });

    installEnterMovesFocus(this);
    // Enter in 扣伙食, the last panel box, moves to the next row instead of the next box.
    onEnter(fields_[size_t(Khs)], [this] { khsEnter(); });

    // Fills the department list and creates the per-connection tempfyl that savePayInputs fills; a
    // failure here is reported through guarded.
    guarded(
        [this] {
            db::Connection& c = db::Connection::main();
            db::Query q(QStringLiteral("SELECT DISTINCT deptname FROM dept WHERE deptname IS NOT "
                                       "NULL ORDER BY deptname"),
                        c);
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString());
            // No department is chosen at first, so chosenDepartment is empty, which means all
            // departments.
            dept_->setCurrentIndex(-1);
            procs::createTempFyl(c);
        },
        this);
}

Tfylgongzihuizongfrm::~Tfylgongzihuizongfrm() = default;

QTableView* Tfylgongzihuizongfrm::grid() const
{
    return grid_;
}

QPushButton* Tfylgongzihuizongfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

int Tfylgongzihuizongfrm::currentRow() const
{
    // An index of -1, or one beyond the shown rows (for example after the filter shrank), gives
    // -1.
    const int shownRow = mapper_->currentIndex();
    if (shownRow < 0 || shownRow >= shown_->rowCount()) return -1;
    return shown_->mapToSource(shown_->index(shownRow, 0)).row();
}

QString Tfylgongzihuizongfrm::chosenDepartment() const
{
    // With nothing chosen the result is an empty string, which every caller takes as the whole
    // sheet.
    return dept_->currentIndex() < 0 ? QString() : dept_->currentText().trimmed();
}

void Tfylgongzihuizongfrm::submitPending()
{
    // The cell editor is committed first, then the mapper writes the panel boxes into its current
    // row.
    grid_->commitOpenEditor();
    mapper_->submit();
}

void Tfylgongzihuizongfrm::showRow(int shownRow)
{
    // With no such row, the panel is emptied. The year, locate and batch-value boxes are kept
    // because they are not sheet values.
    if (shownRow < 0 || shownRow >= shown_->rowCount()) {
        mapper_->setCurrentIndex(-1);
        for (QLineEdit* box : findChildren<QLineEdit*>())
            if (box != year_ && box != locate_ && box != batchValue_) box->clear();
        return;
    }
    // Keeps the grid's current column when there is one; otherwise it starts at the personnel id.
    grid_->setCurrentIndex(shown_->index(shownRow, grid_->currentIndex().isValid()
                                                       ? grid_->currentIndex().column()
                                                       : PaySheet::PersonnelidCol));
    mapper_->setCurrentIndex(shownRow);
}

void Tfylgongzihuizongfrm::applyDepartmentFilter(const QString& dept)
{
    submitPending();
    // An empty department removes the filter. Otherwise the escaped, anchored pattern matches the
    // name literally and whole, so "A+B" does not also match "A+B2".
    if (dept.isEmpty())
        shown_->setFilterRegularExpression(QRegularExpression());
    else
        shown_->setFilterRegularExpression(
            QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(dept))));
    // After each filter change the panel shows the first row that is still visible.
    showRow(0);
}

void Tfylgongzihuizongfrm::newSheet()
{
    // false here means a save was attempted and failed, so the unsaved sheet is kept rather than
    // replaced.
    if (!saveBeforeDropping()) return;  // the sheet that failed to save stays
    // If loading throws, guarded returns false and the old sheet and controls stay as they were.
    if (!guarded([this] { sheet_->loadEmployees(db::Connection::main()); }, this)) return;
    dept_->setCurrentIndex(-1);
    month_->setCurrentIndex(-1);
    // The year box is reset to the current year on each new sheet.
    year_->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    for (const char* caption : {"保存", "修改", "批量修改"})
        button(QString::fromUtf8(caption))->setEnabled(true);
    dept_->setEnabled(true);
    month_->setEnabled(true);
    applyDepartmentFilter(QString());
}

bool Tfylgongzihuizongfrm::save()
{
    return store(false);
}

bool Tfylgongzihuizongfrm::saveBeforeDropping()
{
    submitPending();
    // A clean sheet, or No as the answer, lets the caller drop the sheet without storing it.
    if (!sheet_->isDirty() || !msg::ask(kUnsaved, QStringLiteral("询问"), this, false)) return true;
    // With a department chosen, the typing of the other departments is stored as well.
    return store(!chosenDepartment().isEmpty());
}

bool Tfylgongzihuizongfrm::store(bool unsavedOnly)
{
    submitPending();
    // With no month chosen, the index is -1, so yue is 0 and the check below refuses it.
    const int yue = month_->currentIndex() + 1;
    bool yearOk = false;
    const int nian = year_->text().trimmed().toInt(&yearOk);
    try {
        // Bad input is thrown as a Refused DbError so that it takes the same report path as errors
        // from the database.
        if (yue < 1 || yue > 12)
            throw db::DbError(QStringLiteral("没有选择汇总月份"), db::ErrorCode::Refused);
        if (!yearOk || nian < 1900 || nian > 2100)
            throw db::DbError(QStringLiteral("年份无效：%1").arg(year_->text()),
                              db::ErrorCode::Refused);
        // saveUnsavedDepartments ignores the chosen department. savePayInputs with an empty
        // department saves the whole sheet.
        if (unsavedOnly)
            saveUnsavedDepartments(db::Connection::main(), *sheet_, nian, yue);
        else
            savePayInputs(db::Connection::main(), *sheet_, nian, yue, chosenDepartment());
    } catch (const db::DbError& e) {
        // The clerk learns that nothing was stored; why stays behind 详细信息 and in the log.
        const QString why =
            e.details().isEmpty() ? e.message() : e.message() + QLatin1Char('\n') + e.details();
        // Logged and shown, then false is returned so that callers keep the sheet.
        errorlog::write(kSaveFailed, why);
        msg::errorDetails(kSaveFailed, why, QStringLiteral("错误提示"), this);
        return false;
    }
    msg::info(kSaved, QStringLiteral("恭喜"), this);
    return true;
}

void Tfylgongzihuizongfrm::postRow()
{
    // Submitting is all 修改 does; the sheet's setData applies the values and derives the rest.
    submitPending();
}

void Tfylgongzihuizongfrm::chooseDepartment(const QString& dept)
{
    // A name not in the list gives index -1, so chosenDepartment is empty and every row is shown.
    dept_->setCurrentIndex(dept_->findText(dept));
    applyDepartmentFilter(chosenDepartment());
}

void Tfylgongzihuizongfrm::chooseMonth(int month)
{
    // Pending typing goes into the sheet first, and the stored values of the month may then
    // overwrite it for the employees copied.
    submitPending();
    month_->setCurrentIndex(month - 1);
    bool yearOk = false;
    const int nian = year_->text().trimmed().toInt(&yearOk);
    // An unreadable year skips the read; only the month choice and the filter reset happen.
    if (yearOk && month >= 1 && month <= 12) {
        const QString dept = chosenDepartment();
        guarded(
            [&] {
                db::Connection& c = db::Connection::main();
                // The clerk is asked only when the stored month has rows; only the chosen
                // department's stored rows are copied, or all of them when none is chosen.
                if (PaySheet::hasStoredMonth(c, nian, month, dept) &&
                    msg::ask(QStringLiteral("是否读入%1月数据").arg(month), QStringLiteral("询问"),
                             this))
                    sheet_->readStoredMonth(c, nian, month, dept);
            },
            this);
    }
    // Whatever the answer, the whole sheet is shown.
    applyDepartmentFilter(QString());
}

void Tfylgongzihuizongfrm::locate(const QString& prefix)
{
    if (prefix.isEmpty()) return;
    // Searches only the visible rows, in their shown order. The first id starting with the prefix
    // wins, so "01" finds "0123".
    for (int r = 0; r < shown_->rowCount(); ++r) {
        if (shown_->index(r, PaySheet::PersonnelidCol).data().toString().startsWith(prefix)) {
            showRow(r);
            grid_->scrollTo(grid_->currentIndex());
            return;
        }
    }
}

void Tfylgongzihuizongfrm::showBatchPanel()
{
    batch_->show();
    batchItem_->setFocus();
}

void Tfylgongzihuizongfrm::checkBatchValue()
{
    const QString text = batchValue_->text().trimmed();
    bool ok = false;
    // An empty value is accepted here; anything that does not read as a number is cleared with a
    // warning.
    Money::fromString(text, &ok);
    if (text.isEmpty() || ok) return;
    batchValue_->clear();
    msg::warning(kNotANumber, QStringLiteral("提示"), this);
}

void Tfylgongzihuizongfrm::applyBatch()
{
    const int item = batchItem_->currentIndex();
    const QString text = batchValue_->text().trimmed();
    // Without a month, an item or a value, nothing happens and no message is shown.
    if (month_->currentIndex() < 0 || item < 0 || text.isEmpty()) return;
    bool ok = false;
    const Money value = Money::fromString(text, &ok);
    if (!ok) {
        checkBatchValue();
        return;
    }
    submitPending();
    // The index into batchItems() comes from the combo, whose entries were added in that list's
    // order. false here means the value is too large for the item's column.
    if (!sheet_->batchChange(batchItems()[item].amount, value, chosenDepartment())) {
        msg::warning(kTooLarge, QStringLiteral("提示"), this);
        return;
    }
    // Re-applies the current filter, which also puts the panel on the first visible row.
    applyDepartmentFilter(chosenDepartment());
}

void Tfylgongzihuizongfrm::khsEnter()
{
    // The panel is written to its current row before moving. On the last visible row the panel
    // stays put, and only the focus returns to 基本工资.
    mapper_->submit();
    const int next = mapper_->currentIndex() + 1;
    if (next < shown_->rowCount()) showRow(next);
    QLineEdit* first = fields_[size_t(Jbgz)];
    first->setFocus();
    // Selecting all lets the clerk type the next row's basic wage over the old text.
    first->selectAll();
}

void Tfylgongzihuizongfrm::closeEvent(QCloseEvent* event)
{
    // Uses the same ask-and-save path as 新建.
    if (!saveBeforeDropping()) {
        // Nothing was stored: the sheet stays open rather than being lost.
        event->ignore();
        return;
    }
    try {
        // The work table is dropped only after the sheet has been saved or its changes declined.
        procs::dropTempFyl(db::Connection::main());
    } catch (const db::DbError& e) {
        // The work table goes with the session anyway.
        errorlog::write(e.message(), e.details());
    }
    event->accept();
}

}  // namespace payroll
