/*
 * Works out accounting periods that run from one closing day to the next, with both ends on the
 * closing day. The lower-case functions take the closing day as an argument. The capitalised ones
 * first read it from sysInfo through closingDay, which throws a DbError when the table has no row
 * or the value is not a whole day from 1 to 31.
 */
#include "common/accountingperiod.h"

#include "common/db.h"

namespace {

// Carries whole years until the month lies in 1..12, then pins the day to that month's last day:
// (2024, 0, 31) gives 2023-12-31, and (2024, 2, 30) gives 2024-02-29.
QDate clampedDate(int year, int month, int day)
{
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const int last = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, qBound(1, day, last));
}

Period periodFor(int closingDay, int year, int month, int day)
{
    // A day after the closing day belongs to the period that ends next month, and a day on or
    // before it to the period that ends this month. With closing day 25, 3 March gives 25 Feb to
    // 25 Mar, and 26 March gives 25 Mar to 25 Apr.
    if (day > closingDay)
        return {clampedDate(year, month, closingDay), clampedDate(year, month + 1, closingDay)};
    return {clampedDate(year, month - 1, closingDay), clampedDate(year, month, closingDay)};
}

}  // namespace

Period accountingPeriodFor(int closingDay, const QDate& today)
{
    return periodFor(closingDay, today.year(), today.month(), today.day());
}

Period accountingPeriodForDay(int closingDay, int year, int month, int dayOfMonth)
{
    return periodFor(closingDay, year, month, dayOfMonth);
}

Period accountingPeriodOfMonthFor(int closingDay, int year, int month)
{
    return {clampedDate(year, month - 1, closingDay), clampedDate(year, month, closingDay)};
}

Period previousAccountingPeriodFor(int closingDay, const QDate& today)
{
    int year = today.year();
    int month = today.month() - 1;
    if (month == 0) {
        month = 12;
        --year;
    }
    // With closing day 25 and today 10 January 2024, the month steps back to December 2023, and
    // periodFor gives 25 Nov 2023 to 25 Dec 2023.
    return periodFor(closingDay, year, month, today.day());
}

int closingDay()
{
    return closingDay(db::Connection::main());
}

int closingDay(db::Connection& c)
{
    const QVariant value =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar();
    bool ok = false;
    const int day = value.toString().trimmed().toInt(&ok);
    // An invalid value means scalar found no row, so an empty table gets its own message before
    // the range check runs.
    if (!value.isValid())
        throw db::DbError(QStringLiteral("尚未填写公司数据（系统信息），无法确定结帐日。"));
    if (!ok || day < 1 || day > 31)
        throw db::DbError(
            QStringLiteral("系统信息中的结帐日“%1”无效，请在系统信息中填写 1 到 30 之间的日子。")
                .arg(value.toString()));
    return day;
}

Period AccountingPeriod(const QDate& today)
{
    return accountingPeriodFor(closingDay(), today);
}

Period AccountingPeriodOfMonth(int year, int month)
{
    return accountingPeriodOfMonthFor(closingDay(), year, month);
}

Period AccountingPeriodOfMonth(db::Connection& c, int year, int month)
{
    return accountingPeriodOfMonthFor(closingDay(c), year, month);
}

Period PreviousAccountingPeriod(const QDate& today)
{
    return previousAccountingPeriodFor(closingDay(), today);
}
