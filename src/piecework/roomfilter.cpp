/*
 * Builds the filter dialog of a room screen and turns its inputs into a bound list statement. The
 * constructor lays out the two date boxes, then one line edit per condition in the order of
 * conditions_, so boxes_ and conditions_ share indexes. statement() reads the boxes by that index
 * and hands them to periodStatement. 确定 passes the result to the owning screen's showList and then
 * accepts the dialog.
 */
#include "piecework/roomfilter.h"

#include "common/accountingperiod.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/screenkit.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOk = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");

}  // namespace

ListStatement periodStatement(const QString& base, const QDate& from, const QDate& to,
                              const QList<TextCondition>& conditions, const QStringList& values)
{
    ListStatement s{base, {}};
    s.values.insert(QStringLiteral(":a"), QDateTime(from.startOfDay()));
    s.values.insert(QStringLiteral(":b"), QDateTime(to.startOfDay()));
    // Only as many conditions as there are values are used, and a blank or whitespace-only value
    // adds neither SQL nor a binding; with one condition and the value "  ", the statement is base
    // followed only by the order.
    for (int i = 0; i < conditions.size() && i < values.size(); ++i) {
        const QString value = values[i].trimmed();
        if (value.isEmpty()) continue;
        s.sql += conditions[i].sql;
        s.values.insert(conditions[i].placeholder, value);
    }
    // id breaks ties between rows that share a sign-in time, so the order is the same on every
    // read.
    s.sql += QStringLiteral(" ORDER BY sintime, id");
    return s;
}

RoomFilterDialog::RoomFilterDialog(const QString& formName, const QString& caption,
                                   const QString& base, const QList<TextCondition>& conditions,
                                   RoomScreen* screen)
    : QDialog(screen), screen_(screen), base_(base), conditions_(conditions)
{
    setObjectName(formName);
    setWindowTitle(caption);

    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("从"), from_, 1);
    addField(fields, 1, QStringLiteral("到"), to_, 1);
    for (const TextCondition& c : conditions_) {
        auto* box = new QLineEdit(this);
        box->setMaxLength(50);
        boxes_ << box;
        // Grid rows 0 and 1 hold the dates; after the append boxes_.size() is i + 1, so condition
        // i goes on row i + 2.
        addField(fields, int(boxes_.size()) + 1, c.caption, box, 1);
    }

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    buttons_ << addButton(tools, kOk, this) << addButton(tools, kCancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);

    installEnterMovesFocus(this);
    onClicked(button(kOk), [this] { btnokClick(); });
    connect(button(kCancel), &QPushButton::clicked, this, &QDialog::reject);

    // The current accounting period, from the start of its first day up to the start of its
    // closing day.
    guarded(
        [this] {
            const Period period = AccountingPeriod();
            from_->setDate(period.start);
            to_->setDate(period.end);
        },
        this);
}

QLineEdit* RoomFilterDialog::conditionBox(const QString& caption) const
{
    // The indexes match because each condition gets exactly one box, appended in the same order;
    // with a duplicate caption the first one's box is returned.
    for (int i = 0; i < conditions_.size(); ++i)
        if (conditions_[i].caption == caption) return boxes_[i];
    return nullptr;
}

QPushButton* RoomFilterDialog::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

ListStatement RoomFilterDialog::statement() const
{
    QStringList values;
    for (const QLineEdit* box : boxes_) values << box->text();
    return periodStatement(base_, from_->date(), to_->date(), conditions_, values);
}

void RoomFilterDialog::btnokClick()
{
    // statement() reads the boxes, so it runs before accept() closes the dialog.
    screen_->showList(statement());
    accept();
}
