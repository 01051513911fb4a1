/*
 * Edits the canteen's four meal windows and prices, kept in shoufan rows 1 to 4. The constructor
 * appends one time-from box, time-to box and price box per meal, so the same index addresses one
 * meal in from_, to_ and price_. load fills them from the table. save upserts all four rows in one
 * transaction, converts each typed price through price(), and reloads the boxes after a successful
 * commit.
 */
#include "payroll/shoufan.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/screenkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace payroll {

namespace {

// Used both to display the times and to write them, so saved values match the "H:mm" pattern that
// load tries first.
const QString kTimeFormat = QStringLiteral("HH:mm");
// cmoney is NUMERIC(10,2): below 10^8.
const Money kPriceLimit = Money::fromCents(Q_INT64_C(10000000000));

QTimeEdit* timeBox(QWidget* parent)
{
    auto* box = new QTimeEdit(parent);
    box->setDisplayFormat(kTimeFormat);
    return box;
}

// The price typed: an empty box is a free meal. Throws a DbError for anything but an amount.
Money price(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    bool ok = false;
    // Rounding to cents happens before the range check, so "3.456" is checked and stored as a
    // two-place amount.
    const Money value = Money::fromString(text, &ok).rounded(2);
    // Unparsable, negative, or equal-or-above-the-limit values throw. save catches the error
    // before commit is reached.
    if (!ok || value < Money() || !(value < kPriceLimit))
        throw db::DbError(QStringLiteral("餐费必须是金额：%1").arg(text), db::ErrorCode::Refused,
                          QStringLiteral("餐费：%1").arg(text));
    return value;
}

}  // namespace

Tshoufanfrm::Tshoufanfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shoufanfrm"));
    setWindowTitle(QStringLiteral("售饭设置"));

    auto* meals = new QGridLayout;
    const QStringList names = {QStringLiteral("早餐"), QStringLiteral("中餐"),
                               QStringLiteral("晚餐"), QStringLiteral("夜宵")};
    for (int meal = 0; meal < kMeals; ++meal) {
        from_ << timeBox(this);
        to_ << timeBox(this);
        price_ << new QLineEdit(this);
        numericBox(price_.last(), 2);
        price_.last()->setMaxLength(12);
        int column = 0;
        meals->addWidget(new QLabel(names[meal], this), meal, column++);
        meals->addWidget(new QLabel(QStringLiteral("从"), this), meal, column++);
        meals->addWidget(from_.last(), meal, column++);
        meals->addWidget(new QLabel(QStringLiteral("到"), this), meal, column++);
        meals->addWidget(to_.last(), meal, column++);
        meals->addWidget(new QLabel(QStringLiteral("餐费"), this), meal, column++);
        meals->addWidget(price_.last(), meal, column++);
    }

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    auto* saveButton = addButton(tools, QStringLiteral("保 存"), this);
    auto* cancelButton = addButton(tools, QStringLiteral("取 消"), this);
    buttons_ << saveButton << cancelButton;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(meals);
    layout->addStretch();
    layout->addLayout(tools);

    connect(saveButton, &QPushButton::clicked, this, &Tshoufanfrm::save);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
    guarded([this] { load(); }, this);
}

QPushButton* Tshoufanfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tshoufanfrm::load()
{
    db::Query q(QStringLiteral("SELECT id, begtime, endtime, cmoney FROM shoufan ORDER BY id"));
    q.exec();
    while (q.next()) {
        // Row ids 1 to 4 become meals 0 to 3 and any other id is skipped. A meal with no row keeps
        // whatever its boxes held.
        const int meal = q.value(0).toInt() - 1;
        if (meal < 0 || meal >= kMeals) continue;
        const auto at = [](const QVariant& v) {
            const QString text = v.toString().trimmed();
            // Accepts stored times with one- or two-digit hours, with or without seconds. Anything
            // unreadable shows as 00:00.
            QTime t = QTime::fromString(text, QStringLiteral("H:mm"));
            if (!t.isValid()) t = QTime::fromString(text, QStringLiteral("H:mm:ss"));
            return t.isValid() ? t : QTime(0, 0);
        };
        from_[meal]->setTime(at(q.value(1)));
        to_[meal]->setTime(at(q.value(2)));
        price_[meal]->setText(Money::fromVariant(q.value(3)).toString(2));
    }
}

bool Tshoufanfrm::save()
{
    try {
        // commit is reached only after all four writes have run without throwing. A bad price in
        // any meal leaves commit unreached.
        db::Transaction tx;
        for (int meal = 0; meal < kMeals; ++meal) {
            // A missing row is written as well, never skipped.
            db::Query(
                QStringLiteral(
                    "INSERT INTO shoufan(id, begtime, endtime, cmoney) VALUES(:i, :b, :e, :m) "
                    "ON CONFLICT(id) DO UPDATE SET begtime = excluded.begtime, endtime = "
                    "excluded.endtime, cmoney = excluded.cmoney"))
                .bind(QStringLiteral(":i"), meal + 1)
                .bind(QStringLiteral(":b"), from_[meal]->time().toString(kTimeFormat))
                .bind(QStringLiteral(":e"), to_[meal]->time().toString(kTimeFormat))
                .bind(QStringLiteral(":m"), price(price_[meal]->text()))
                .exec();
        }
        tx.commit();
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("保存失败"), this);
        return false;
    }
    // After the message, the boxes are reloaded, so they show what the table now holds.
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    guarded([this] { load(); }, this);
    return true;
}

}  // namespace payroll
