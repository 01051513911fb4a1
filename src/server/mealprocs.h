#pragma once
// Canteen meals: SP_shoufantangji counts the meals each employee took in a period and prices
// them with the four meal windows of shoufan (1 breakfast, 2 lunch, 3 dinner, 4 late-night
// snack).
//
// The rules:
//   - A meal is a punch on a canteen clock (kaname.shoufan = 1), owned by whoever held the card
//     at the moment of the punch (kardhistory). Punches entered by hand are not meals.
//   - A punch belongs to meal s when its clock time, in whole minutes, lies in the window
//     begtime..endtime of s, both ends included: 13:00:59 is inside a window ending at 13:00,
//     13:01:00 is not.
//   - A window whose end is before its begin runs over midnight; a punch after midnight belongs
//     to the day the window began.
//   - A punch inside two windows counts for the lower meal number only.
//   - Each employee has at most one meal of a kind a day, however often the card was passed.
//   - The period runs from the first day to the last day, both included, by the day of the meal.
//   - Amounts are count × price of the meal, exact.

#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace db {
class Connection;
}

namespace procs {

inline constexpr int kMealKinds = 4;

// Who the meals are counted for (the procedure's flat).
enum MealScope { MealsOfEmployee = 1, MealsOfDepartment = 2, MealsOfEveryone = 3 };

struct MealRow {
    QString personnelid;
    QString personnelname;
    QString deptname;
    std::array<int, kMealKinds> count{};    // meals of each kind, breakfast first
    std::array<Money, kMealKinds> price{};  // count × the meal's price
    Money total;                            // the sum of the prices
};

// The meals of one employee (flat 1, pername the number), of one department (flat 2, pername
// its name) or of everyone (flat 3, pername ignored) from begtime to endtime, both days
// included: one row per employee with at least one meal, by department and employee number.
// The rows are also left in the connection's work table tempshoufan (personnelid,
// personnelname, deptname, breaf, breafprice, lunch, lunchprice, supper, supperprice, night,
// nightprice, total). Throws db::DbError: Refused for a flat other than 1..3, missing dates or
// an unreadable meal window.
QList<MealRow> SP_shoufantangji(db::Connection& c, int flat, const QString& pername, QDate begtime,
                                QDate endtime);

// The name of the work table the procedure fills.
QString mealTable();

}  // namespace procs
