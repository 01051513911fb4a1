#pragma once
// Work paid without coupons: hourly work entered for a whole department.

#include "common/money.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace procs {

// The places hours, rates and totals of hourly work are kept to.
inline constexpr int kHourlyPlaces = 2;

// Hours × rate as hourly work stores it: both factors and the product rounded half up to
// kHourlyPlaces, computed exactly.
Money hourlyTotal(Money hours, Money price);

// insertgongsi: one workertime row for every employee of the department deptid (employees
// belong to a department by its name, personnel.deptname), with the hours, the rate, their
// product as the total, the sign-in time and the note. Returns the rows added. One statement
// in one transaction: all employees get their row or none does.
int insertgongsi(db::Connection& c, const QString& deptid, Money hours, Money price,
                 const QDateTime& date, const QString& beizhu);

}  // namespace procs
