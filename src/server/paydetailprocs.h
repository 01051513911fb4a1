#pragma once
// The lines behind a pay: each piece-rate record of an employee in a period with its amount,
// and what the detail screens and the check of piece work against attendance read.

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

struct PieceLine {
    int bill = 0;  // countmakeid.bill, printed as the slip's 编号
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString makeid;
    QString makeidname;
    int workid = 0;
    QString workname;
    Money price;
    qint64 amount = 0;
    Money total;  // price × amount, exact
    QDate makedate;
};

// 个人工资明细: the employee's piece-rate records paid in the period from beg to end (or in the
// accounting period of year and month, when both are given), by day and bill.
QList<PieceLine> gerengongzimingxi(db::Connection& c, const QDate& beg, const QDate& end,
                                   const QString& personid, std::optional<int> year = {},
                                   std::optional<int> month = {});
// The same lines, for the daily-wage screen's detail.
QList<PieceLine> personwage(db::Connection& c, const QDate& beg, const QDate& end,
                            const QString& personid, std::optional<int> year = {},
                            std::optional<int> month = {});
// The lines of the pay sheet's slip: the records paid in the period begtime … endtime.
QList<PieceLine> sp_fpdetail(db::Connection& c, const QDate& begtime, const QDate& endtime,
                             const QString& personnelid);

}  // namespace procs
