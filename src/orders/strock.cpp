/*
 * Two screens over table strock. Tstrockdetailfrm edits one good in a panel built from kBoxes:
 * showRow copies a row into the boxes and remembers the text it showed, storeRow writes back only
 * the boxes that differ, and saveGoods applies the updates and closes. TStrockfrm lists every
 * good, steps through them, deletes through its EditController and opens the detail dialog for a
 * new good with id 0 or for the selected one, then reloads and reselects by id when that dialog
 * finishes.
 */
#include "orders/strock.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// number marks the price and stock columns, which get a numeric validator and are read and written
// through Money.
struct Field {
    const char* column;
    const char* caption;
    bool number;
};
const Field kBoxes[] = {{"strockid", "货品编号", false},  {"strockname", "货品名称", false},
                        {"color", "颜   色", false},      {"barcode", "条型码", false},
                        {"pinpai", "品   牌", false},     {"unit", "单    位", false},
                        {"saleprice", "零 售 价", true},  {"madempy", "厂    商", false},
                        {"outprice", "批 发 价", true},   {"inprice", "成 本 价", true},
                        {"lowstock", "最低库存", true},   {"highstock", "最高库存", true},
                        {"ordermade", "订 货 点", true},  {"stock", "当前库存", true},
                        {"guigeunit", "包装单位", false}, {"madecountry", "产  地", false},
                        {"guige", "包装规格", false},     {"beizhu", "备   注", false}};

// Prices and stocks are numeric columns kept to 4 decimals; shown without trailing zeros.
QString numberText(const QVariant& value)
{
    // A null or empty value shows as an empty box rather than as 0.
    if (value.isNull() || value.toString().isEmpty()) return {};
    return Money::fromVariant(value).plainText();
}

}  // namespace

Tstrockdetailfrm::Tstrockdetailfrm(int id, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("strockdetailfrm"));
    setWindowTitle(QStringLiteral("货品明细"));

    auto* panel = new QGridLayout;
    int position = 0;
    // Optional minus sign, up to 14 whole digits and up to 4 decimals: -12.5 and 3. pass, 1.23456
    // does not.
    const QRegularExpression number(QStringLiteral("-?\\d{0,14}(\\.\\d{0,4})?"));
    for (const Field& f : kBoxes) {
        auto* edit = new QLineEdit(this);
        if (f.number) edit->setValidator(new QRegularExpressionValidator(number, edit));
        boxes_.insert(QString::fromLatin1(f.column), edit);
        addField(panel, position++, QString::fromUtf8(f.caption), edit);
    }

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    for (const char* caption : {"增加", "保存"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addLayout(tools);

    records_ = new RecordSet(this);
    records_->setTable(QStringLiteral("strock"), {QStringLiteral("id")}, QStringLiteral("id"));
    connect(buttons_[0], &QPushButton::clicked, this, &Tstrockdetailfrm::addGood);
    connect(buttons_[1], &QPushButton::clicked, this, &Tstrockdetailfrm::saveGoods);
    installEnterMovesFocus(this);

    // Exactly this good; id 0 matches none, so the dialog starts on a new row.
    guarded(
        [&] {
            db::Query q(QStringLiteral("SELECT * FROM strock WHERE id=:id"));
            q.bind(QStringLiteral(":id"), id).exec();
            records_->load(q);
        },
        this);
    // Either branch yields a row index, so the dialog opens on the loaded good or on a blank
    // appended row.
    showRow(records_->size() > 0 ? 0 : records_->appendRow());
}

QPushButton* Tstrockdetailfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

int Tstrockdetailfrm::currentId() const
{
    // The id of the row on screen; a row with no id reads as 0, which the list screen takes to
    // mean no good was saved.
    return records_->value(row_, QStringLiteral("id")).toInt();
}

void Tstrockdetailfrm::showRow(int row)
{
    // shown_ keeps the exact text put in each box, formatted numbers included, for storeRow to
    // compare against.
    row_ = row;
    shown_.clear();
    for (const Field& f : kBoxes) {
        const QString field = QString::fromLatin1(f.column);
        const QVariant v = records_->value(row, field);
        const QString text = f.number ? numberText(v) : v.toString();
        boxes_.value(field)->setText(text);
        shown_.insert(field, text);
    }
    boxes_.value(QStringLiteral("strockid"))->setFocus();
}

void Tstrockdetailfrm::storeRow(int row)
{
    // Only what was typed over: an untouched box leaves its value exactly as read.
    for (const Field& f : kBoxes) {
        const QString field = QString::fromLatin1(f.column);
        const QString text = boxes_.value(field)->text().trimmed();
        // Example: a 零 售 价 shown as 12.5 and left alone is skipped, so the stored value is not
        // rewritten; changed to 13 it is stored as Money's storage text; cleared, the column
        // becomes null.
        if (text == shown_.value(field)) continue;
        QVariant value;
        if (f.number) {
            bool ok = false;
            const Money m = Money::fromString(text, &ok);
            if (ok)  // a bare "-" or "." the validator lets through while typing stores nothing
                value = m.storageText();
        } else if (!text.isEmpty()) {
            value = text;
        }
        records_->setValue(row, field, value);
    }
}

void Tstrockdetailfrm::addGood()
{
    // An unsaved new row is not left for another one; otherwise the current row's edits are stored
    // into the set before a blank row is appended for the next good.
    if (records_->isNew(row_)) return;
    storeRow(row_);
    showRow(records_->appendRow());
}

bool Tstrockdetailfrm::saveGoods()
{
    storeRow(row_);
    // On failure the dialog stays open with what was typed; on success showRow reloads the boxes
    // and shown_ from the saved row before the dialog is accepted.
    if (!guarded([this] { records_->applyUpdates(); }, this)) return false;
    showRow(row_);
    accept();
    return true;
}

// ---------------------------------------------------------------------------------------------

TStrockfrm::TStrockfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Strockfrm"));
    setWindowTitle(QStringLiteral("货品资料"));

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"上一条", "下一条", "新 增", "修 改", " 删 除 ", "打 印", "关 闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    records_ = new RecordSet(this);
    records_->setTable(QStringLiteral("strock"), {QStringLiteral("id")}, QStringLiteral("id"));
    using C = RecordSet::Column;
    records_->setColumns(
        {{QStringLiteral("strockid"), QStringLiteral("编号")},
         {QStringLiteral("strockname"), QStringLiteral("品名")},
         {QStringLiteral("color"), QStringLiteral("颜色")},
         {QStringLiteral("unit"), QStringLiteral("单位")},
         {QStringLiteral("strocklei"), QStringLiteral("货品分类")},
         {QStringLiteral("saleprice"), QStringLiteral("零售价"), C::Money},
         {QStringLiteral("inprice"), QStringLiteral("成本价"), C::Money},
         {QStringLiteral("outprice"), QStringLiteral("批发价"), C::Money},
         {QStringLiteral("highstock"), QStringLiteral("最高库存"), C::Decimal, 2, numberText},
         {QStringLiteral("lowstock"), QStringLiteral("最低库存"), C::Decimal, 2, numberText},
         {QStringLiteral("stock"), QStringLiteral("当前库存"), C::Decimal, 2, numberText}});
    grid_ = new QTableView(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    resize(800, 460);

    edit_ = new EditController(this, records_, grid_);
    // Only 删 除 goes to the controller; adding and editing happen in the detail dialog, so this
    // screen has no bound editors.
    edit_->setButtons(nullptr, nullptr, buttons_[4], nullptr, nullptr);
    edit_->setDelete(QStringLiteral("是否要删除该记录"));

    connect(buttons_[0], &QPushButton::clicked, this, &TStrockfrm::previous);
    connect(buttons_[1], &QPushButton::clicked, this, &TStrockfrm::next);
    // id 0 opens the detail on a blank new row.
    connect(buttons_[2], &QPushButton::clicked, this, [this] { openDetail(0); });
    connect(buttons_[3], &QPushButton::clicked, this, [this] {
        const int row = edit_->currentRow();
        // Nothing opens when no row is selected.
        if (row >= 0) openDetail(records_->value(row, QStringLiteral("id")).toInt());
    });
    // 打 印 has nothing to print.
    connect(buttons_[6], &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

QPushButton* TStrockfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void TStrockfrm::FormShow()
{
    guarded([this] { records_->load(QStringLiteral("SELECT * FROM strock ORDER BY id")); }, this);
}

void TStrockfrm::previous()
{
    const int row = edit_->currentRow();
    // Stops at the first row; with no current row, -1, nothing moves.
    if (row > 0) edit_->setCurrentRow(row - 1);
}

void TStrockfrm::next()
{
    const int row = edit_->currentRow();
    // Stops at the last row: with 5 rows, row 3 moves to 4 and row 4 stays.
    if (row >= 0 && row < records_->size() - 1) edit_->setCurrentRow(row + 1);
}

Tstrockdetailfrm* TStrockfrm::openDetail(int id)
{
    const int row = edit_->currentRow();
    // The selected good's id, kept so it can be selected again when the dialog ends without a
    // saved good.
    const int before = row >= 0 ? records_->value(row, QStringLiteral("id")).toInt() : 0;
    auto* detail = new Tstrockdetailfrm(id, this);
    detail->setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal yet opened with show(), so openDetail returns at once and the reload runs
    // in the finished handler.
    detail->setWindowModality(Qt::ApplicationModal);
    // When an existing good is edited, the dialog does not offer adding another.
    if (id != 0) detail->button(QStringLiteral("增加"))->hide();
    connect(detail, &QDialog::finished, this, [this, detail, before] {
        // Prefers the good the dialog ended on; 0 there means nothing was saved, so the earlier
        // selection is restored. After the reload the row is looked up by id again, because its
        // position may have moved.
        const int shown = detail->currentId() != 0 ? detail->currentId() : before;
        FormShow();
        const int found = records_->findRow(QStringLiteral("id"), shown);
        if (found >= 0) edit_->setCurrentRow(found);
    });
    opened_ = detail;
    detail->show();
    return detail;
}
