/*
 * Builds the hand-correction dialog for one pay-sheet row: read-only id, name and department
 * boxes, then one box per entry of kAmounts, each bound to a Money member of the row through a
 * pointer-to-member. Leaving an editable box parses and rounds its text into row_, and showTotals
 * then recomputes the two read-only totals through settleTotals. save() hands savePayRow the
 * edited row together with the row as it was last stored, and that stored copy moves forward with
 * each successful save. The print callback and the close button both act on row_ as it stands.
 */
#include "payroll/editwage.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/paysheetprocs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payroll {

namespace {

using procs::PayRow;

// One amount box: its caption as shown, the PayRow member it reads and writes, and whether the
// member is computed rather than typed.
struct AmountField {
    const char* caption;
    Money PayRow::*member;
    bool readOnly;
};

// The order here is the order of the boxes in the grid. The two read-only entries are written only
// by showTotals, because leaveAmount skips them.
const AmountField kAmounts[] = {
    {"底    薪", &PayRow::underwage, false}, {"计件工资", &PayRow::wage, false},
    {"时   薪", &PayRow::timewage, false},   {"加班补贴", &PayRow::outwage, false},
    {"夜餐补贴", &PayRow::yecan, false},     {"全 勤 奖", &PayRow::fullwage, false},
    {"提   成", &PayRow::cticheng, false},   {"年 终 奖", &PayRow::yearsave, false},
    {"旷   工", &PayRow::kuanggong, false},  {"共计工资", &PayRow::gjgongzi, true},
    {"餐   费", &PayRow::lunch, false},      {"住宿费", &PayRow::zhushu, false},
    {"管理费", &PayRow::manage, false},      {"奖   罚", &PayRow::fire, false},
    {"实发工资", &PayRow::TOTAL, true},
};

}  // namespace

// original_ keeps the row as passed in, so the first save has the stored state to pass along.
Teditwagefrm::Teditwagefrm(const PayRow& row, std::function<void(const PayRow&)> print,
                           QWidget* parent)
    : QDialog(parent), row_(row), original_(row), print_(std::move(print))
{
    setObjectName(QStringLiteral("editwagefrm"));
    setWindowTitle(QStringLiteral("工资单修改"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    // These captions must match the ones that button() is asked for below exactly, spaces
    // included.
    for (const char* caption : {"保  存", "打  印", "关  闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int position = 0;
    // Each field takes the next grid position and is recorded by caption in fields_, which is how
    // field() and leaveAmount find it later.
    const auto add = [&](const QString& caption, const QString& text, bool readOnly) {
        auto* box = new QLineEdit(text, this);
        box->setReadOnly(readOnly);
        addField(grid, position++, caption, box);
        fields_.append({caption, box});
        return box;
    };
    add(QStringLiteral("员工编号"), row_.personnelid, true);
    add(QStringLiteral("员工姓名"), row_.personnelname, true);
    // The department box starts empty and nothing in this dialog fills it.
    add(QStringLiteral("部门名称"), QString(), true);
    for (const AmountField& a : kAmounts) {
        QLineEdit* box =
            add(QString::fromUtf8(a.caption), (row_.*a.member).plainText(), a.readOnly);
        // Only typed amounts get a leave handler; the totals never pass through leaveAmount.
        if (!a.readOnly) onLeave(box, [this, box] { leaveAmount(box); });
    }
    installEnterMovesFocus(this);
    closeOnEscape(this);

    onClicked(button(QStringLiteral("保  存")), [this] { save(); });
    onClicked(button(QStringLiteral("打  印")), [this] {
        if (print_) print_(row_);
    });
    // The dialog is accepted if any save succeeded while it was open, even when later edits were
    // never saved.
    onClicked(button(QStringLiteral("关  闭")), [this] { saved_ ? accept() : reject(); });
    // Totals are computed once at the start, so the read-only boxes show settleTotals' result
    // rather than the values passed in.
    showTotals();
}

// Linear search by caption; the first match wins.
QLineEdit* Teditwagefrm::field(const QString& caption) const
{
    for (const auto& [name, box] : fields_)
        if (name == caption) return box;
    return nullptr;
}

QPushButton* Teditwagefrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// The box is matched to its amount by comparing it with the field of each kAmounts caption.
// Read-only entries are skipped, so a total box changes nothing here.
void Teditwagefrm::leaveAmount(QLineEdit* box)
{
    for (const AmountField& a : kAmounts) {
        if (field(QString::fromUtf8(a.caption)) != box || a.readOnly) continue;
        const QString text = box->text().trimmed();
        bool ok = true;
        // Empty text is not an error: it stores a default Money.
        const Money value = text.isEmpty() ? Money() : Money::fromString(text, &ok);
        if (!ok) {
            box->clear();
            row_.*a.member = Money();
            msg::info(QStringLiteral("输入的不是数字类型"), QStringLiteral("提示信息"), this);
        } else {
            // The box shows what is stored: a value with more places is rounded to the cent.
            row_.*a.member = value.roundedToCents();
            // An empty box stays empty rather than showing the default value now stored.
            if (!text.isEmpty()) box->setText((row_.*a.member).plainText());
        }
    }
    // Totals are recomputed on every leave, even when the box matched no entry.
    showTotals();
}

void Teditwagefrm::showTotals()
{
    // settleTotals writes into row_ itself, so row_ always holds the totals that the two boxes
    // show.
    procs::settleTotals(row_);
    field(QStringLiteral("共计工资"))->setText(row_.gjgongzi.plainText());
    field(QStringLiteral("实发工资"))->setText(row_.TOTAL.plainText());
}

bool Teditwagefrm::save()
{
    // The box being typed in counts as left.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && !box->isReadOnly())
        leaveAmount(box);
    // The row as stored: as it was read, or as this dialog last saved it.
    const procs::PayRow asRead = saved_ ? savedRow_ : original_;
    // When guarded reports failure, savedRow_ and saved_ stay as they were, so the next attempt
    // passes the same stored row again.
    const bool ok = guarded([&] { procs::savePayRow(db::Connection::main(), row_, asRead); }, this);
    if (ok) {
        // The edited flag is set only after a successful store and is carried into savedRow_.
        row_.edited = true;
        savedRow_ = row_;
        saved_ = true;
    }
    return ok;
}

}  // namespace payroll
