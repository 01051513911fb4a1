#pragma once
// The pay sheet's arithmetic, apart from the database: a row's totals, hourly amounts, an even
// split of a bill in cents, the currency text, and the per-position rules (zhiweitc) that give
// base pay, allowances, commission and charges.

#include "common/money.h"

#include <QList>
#include <QString>

namespace procs {

// One employee's pay of one month (a row of gongzibiao). A deduction for absence is a negative
// kuanggong; a net penalty is a negative fire.
struct PayRow {
    QString personnelid;
    QString personnelname;
    QString deptname;
    int zhiweiid = 0;
    int pyear = 0;
    int pmonth = 0;
    Money underwage, wage, timewage, outwage, fullwage, cticheng, yearsave, kuanggong, gaowen,
        yecan, gjgongzi, lunch, zhushu, manage, fire, TOTAL;
    bool edited = false;  // corrected by hand since it was computed
};

// gjgongzi = underwage + wage + timewage + outwage + fullwage + cticheng + yearsave + kuanggong
// + yecan; TOTAL = gjgongzi − lunch − zhushu − manage + fire. gaowen is in neither.
void settleTotals(PayRow& row);

// rate per hour for the given minutes, in one division, rounded half away from zero to cents.
Money perHour(Money rate, qint64 minutes);

// total split into n parts in cents that add up to it; the first parts take the remainder
// cent by cent. Empty for n < 1.
QList<Money> splitEvenly(Money total, int n);

// "￥1,860.50", "-￥20.00".
QString yuan(Money amount);

// A rule of a position: an amount (rate) of a wage item that applies when the item's basis lies
// between the two bounds, both included; an empty bound is open.
struct PayRule {
    QString item;    // gzlabel.labelname
    QString typeId;  // gzlabel.typeid: "2" for a deduction
    Money rate;
    QString from, to;
};

// What the rules of one employee are measured against.
struct PayBasis {
    int daysWorked = 0;              // distinct days with a normal period worked
    qint64 dayOvertime = 0;          // overtime minutes of day shifts
    qint64 nightOvertime = 0;        // overtime minutes of night shifts
    qint64 absentMinutes = 0;        // absence of normal periods
    int nightShifts = 0;             // days with a night shift worked
    Money departmentPiece;           // the department's piece wage of the period
    int month = 0;                   // the pay month
    bool dayOvertimePaid = false;    // zhiwei.jiawage
    bool nightOvertimePaid = false;  // zhiwei.rebanwage
};

// The amounts the rules give; each is summed over the rules that apply.
struct RuleAmounts {
    Money underwage, fullwage, manage, outwage, kuanggong, cticheng, yecan, yearsave, gaowen;
};

// Applies every rule whose bounds hold. Throws db::DbError (Refused)
// "职务提成设置的条件不是数字：…" for a bound that is not a number.
RuleAmounts applyRules(const QList<PayRule>& rules, const PayBasis& basis);

// Throws as applyRules does when a bound of the rule is not a number.
void checkRule(const PayRule& rule);

}  // namespace procs
