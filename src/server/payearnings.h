#pragma once
// What each employee earned in a pay period from piece-rate records and hourly work, summed
// exactly. The pay procedures all start from it, so they all pay the same records: those dated
// after the period's start day up to and including its end day (server/payperiod.h).

#include "common/accountingperiod.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

struct Earning {
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString type;       // personnel.type, the worker type
    int zhiweiid = 0;   // the position, 0 for none
    bool left = false;  // personnel.zaizhi: has left the factory
    QDate lizhidate;    // the leaving day, when recorded
    // Exact sums of the period (price × amount of the piece-rate records; the totals of the
    // hourly work); nothing when the employee has no record of that kind in the period.
    std::optional<Money> piece;
    std::optional<Money> hourly;
    Money total() const { return piece.value_or(Money()) + hourly.value_or(Money()); }
    bool earned() const { return piece || hourly; }
};

enum class EarningScope {
    ChosenDepartments,  // the departments listed in the connection's temptmd
    Department,         // one department, by name
    Everyone,
};

// One row per employee of the scope, in department and number order, whether or not they
// earned anything (see Earning::earned). Records of an employee number that is not registered
// are paid to nobody. Reads everything with one statement.
QList<Earning> periodEarnings(db::Connection& c, const Period& period, EarningScope scope,
                              const QString& deptname = QString());

}  // namespace procs
