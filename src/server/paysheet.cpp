/*
 * Money arithmetic for pay rows: summing a row's parts, per-hour pay from minutes, splitting an
 * amount into cent parts, writing yuan, and matching pay rules against a basis. applyRules walks
 * the rules by item name and tests each rule's optional from/to bounds against the basis that item
 * uses. A rule that holds adds into that item's RuleAmounts field.
 */
#include "server/paysheet.h"

#include "common/db.h"

#include <QLocale>

namespace procs {

namespace {

// The basis as an amount, so bounds with decimals compare exactly.
Money count(qint64 n)
{
    // Scales a plain count to 10000 units per whole, so 3 days compares exactly with a bound text
    // such as "2.5".
    return Money::fromUnits(n * 10000);
}

// An empty bound returns false, meaning no limit on that side; text that is not a number is
// refused.
bool bound(const QString& text, Money* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    *value = Money::fromString(t, &ok);
    if (!ok)
        throw db::DbError(QStringLiteral("职务提成设置的条件不是数字：%1").arg(t),
                          db::ErrorCode::Refused);
    return true;
}

bool holds(const PayRule& rule, Money basis)
{
    Money low, high;
    const bool hasLow = bound(rule.from, &low);
    const bool hasHigh = bound(rule.to, &high);
    // Both bounds are inclusive. With from 20 and to 26, a basis of 26 holds and 26.01 does not.
    return (!hasLow || !(basis < low)) && (!hasHigh || !(high < basis));
}

}  // namespace

void settleTotals(PayRow& r)
{
    r.gjgongzi = r.underwage + r.wage + r.timewage + r.outwage + r.fullwage + r.cticheng +
                 r.yearsave + r.kuanggong + r.yecan;
    r.TOTAL = r.gjgongzi - r.lunch - r.zhushu - r.manage + r.fire;
}

// Rounds half away from zero. A rate of 10.00 for 7 minutes gives 700000 / 6000 rounded, 117
// cents, that is 1.17.
Money perHour(Money rate, qint64 minutes)
{
    // units × minutes / 60 gives units; to cents is a further / 100, done in the same division.
    const qint64 product = rate.units() * minutes;
    const qint64 divisor = 60 * 100;
    const qint64 magnitude = product < 0 ? -product : product;
    const qint64 cents = (magnitude + divisor / 2) / divisor;
    return Money::fromCents(product < 0 ? -cents : cents);
}

QList<Money> splitEvenly(Money total, int n)
{
    QList<Money> parts;
    if (n < 1) return parts;
    const qint64 cents = total.cents();
    const qint64 each = cents / n;
    // Leftover cents go one each to the first parts. For example, 100.00 over 3 gives 33.34, 33.33
    // and 33.33, and −100.00 gives −33.34 first.
    const qint64 rest = cents - each * n;  // same sign as cents
    const qint64 step = rest < 0 ? -1 : 1;
    const qint64 extra = rest < 0 ? -rest : rest;
    for (int i = 0; i < n; ++i) parts.append(Money::fromCents(each + (i < extra ? step : 0)));
    return parts;
}

QString yuan(Money amount)
{
    const qint64 cents = amount.cents();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString whole = QString::number(magnitude / 100);
    // Commas are inserted every three digits from the right, so 1234567.5 is written
    // ￥1,234,567.50, with any minus sign before the ￥.
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    return QStringLiteral("%1￥%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

void checkRule(const PayRule& rule)
{
    Money ignored;
    bound(rule.from, &ignored);
    bound(rule.to, &ignored);
}

RuleAmounts applyRules(const QList<PayRule>& rules, const PayBasis& b)
{
    RuleAmounts a;
    const Money days = count(b.daysWorked);
    // Items are matched by exact name, and each rule that holds adds to its item's field, so two
    // rules for one item both count. Any unlisted name is tested against days worked and goes to
    // manage when typeId is "2", otherwise to cticheng.
    for (const PayRule& r : rules) {
        const QString& item = r.item;
        if (item == QStringLiteral("底薪")) {
            if (holds(r, days)) a.underwage += r.rate;
        } else if (item == QStringLiteral("全勤奖")) {
            if (holds(r, days)) a.fullwage += r.rate;
        } else if (item == QStringLiteral("管理费")) {
            if (holds(r, days)) a.manage += r.rate;
        } else if (item == QStringLiteral("加班补贴")) {
            // Only overtime flagged as paid is counted, and the same minutes serve both as the
            // basis for the bounds and as the time paid.
            const qint64 minutes = (b.dayOvertimePaid ? b.dayOvertime : 0) +
                                   (b.nightOvertimePaid ? b.nightOvertime : 0);
            if (holds(r, count(minutes))) a.outwage += perHour(r.rate, minutes);
        } else if (item == QStringLiteral("旷工")) {
            // Absence becomes a deduction: its per-hour amount is subtracted from kuanggong.
            if (holds(r, count(b.absentMinutes))) a.kuanggong -= perHour(r.rate, b.absentMinutes);
        } else if (item == QStringLiteral("提成")) {
            if (holds(r, b.departmentPiece)) a.cticheng += b.departmentPiece.times(r.rate, 2);
        } else if (item == QStringLiteral("夜餐补贴")) {
            if (holds(r, count(b.nightShifts))) a.yecan += r.rate * b.nightShifts;
        } else if (item == QStringLiteral("年终奖")) {
            if (holds(r, count(b.month))) a.yearsave += r.rate;
        } else if (item == QStringLiteral("高温补贴")) {
            if (holds(r, count(b.month))) a.gaowen += r.rate;
        } else if (item == QStringLiteral("计件工资") || item == QStringLiteral("时薪") ||
                   item == QStringLiteral("餐费") || item == QStringLiteral("住宿费") ||
                   item == QStringLiteral("奖罚")) {
            checkRule(r);  // these amounts have sources of their own
        } else if (holds(r, days)) {
            (r.typeId.trimmed() == QLatin1String("2") ? a.manage : a.cticheng) += r.rate;
        }
    }
    return a;
}

}  // namespace procs
