#pragma once
// Order analyses: shipments against progress, orders due, an order's work by employee, the
// orders of a customer, output per day and month, order follow-up and order cost. Read-only,
// each in one read transaction; counts are whole pieces, money exact to the cent.

#include "common/money.h"
#include "server/progressprocs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

// 走货量分析: orders shipped from begtime up to, not including, endtime.
struct OrderShipping {
    QString makeid;
    QString makeidname;
    qint64 total = 0;       // order quantity
    qint64 finsh = 0;       // pieces shipped in the period
    int workid = 0;         // processes in the order's list
    qint64 workids = 0;     // pieces required over all processes
    int chayiworkid = 0;    // processes collected short of their requirement
    qint64 chayitotal = 0;  // pieces short over those processes
    QDate makedate;         // order date
    QDate saledate;         // last shipment of the period
};
QList<OrderShipping> sp_zhdanfenxi(db::Connection& c, const QDate& begtime, const QDate& endtime);

// 定单提省: orders due to ship from begtime to endtime (both included) not yet shipped in full.
struct OrderDue {
    QString makeid;
    QString makeidname;
    qint64 total = 0;
    qint64 finsh = 0;  // pieces shipped so far
    QDate makedate;
    QDate saledate;  // planned shipping date
};
QList<OrderDue> SP_zhdantisheng(db::Connection& c, const QDate& begtime, const QDate& endtime);

// 定单分析: an order's pieces by employee and process: 姓名, 员工编号, 部门, one column per
// process with records ("workid workname"), 合计件数, 金额. flat 1 every record; flat 2 those
// of the department deptid (refused "没有该部门" when unknown).
ResultTable sp_zhidanfx(db::Connection& c, const QString& zhidan, int flat, const QString& deptid);

// 客户订单分析: the orders of one customer dated in the period (both days included).
struct CustomerOrder {
    QString makeid;
    QString makeidname;
    qint64 makeidtotal = 0;
    std::optional<Money> price;
    qint64 finsh = 0;  // finished pieces (the last process collected)
    qint64 lay = 0;    // still to finish
    qint64 sale = 0;   // pieces shipped
};
QList<CustomerOrder> sp_customer(db::Connection& c, const QString& customer, const QDate& begtime,
                                 const QDate& endtime);

// 日/月产量报表: orders with records on the day / in the period (both days included).
struct OrderOutput {
    QString makeid;
    QString makeidname;
    qint64 totalwork = 0;  // pieces required over the order's processes
    qint64 wancheng = 0;   // pieces collected up to the last day
    qint64 worktotal = 0;  // pieces collected on the day / in the period
};
QList<OrderOutput> sp_dayreport(db::Connection& c, const QDate& date);
QList<OrderOutput> sp_monthreport(db::Connection& c, const QDate& begtime, const QDate& endtime);

// 明细报表: pieces per process of an order, flat 1 on the day begtime, flat 2 from begtime to
// endtime (both included).
struct ProcessOutput {
    QString makeid;
    QString makeidname;
    int workid = 0;
    QString workname;
    qint64 amount = 0;
};
QList<ProcessOutput> sp_makeiddetail(db::Connection& c, int flat, const QString& makeid,
                                     const QDate& begtime, const QDate& endtime);

// Pieces collected per day from..to, every day listed (0 where nothing), of the given orders
// (empty: all orders): the output charts.
struct DayOutput {
    QDate day;
    qint64 pieces = 0;
};
QList<DayOutput> outputByDay(db::Connection& c, const QDate& from, const QDate& to,
                             const QStringList& makeids = {});

// 订单跟踪控制: every order, newest first, with what was stored and shipped.
struct OrderTrack {
    QString makeid;
    QString kuangname;  // the style (colour set name), else the order's name
    QString customer;
    QDate makeiddate;
    QDate enddate;
    qint64 makeidtotal = 0;
    Money makeidmoney;
    qint64 store = 0;      // pieces put into the warehouse
    qint64 xsstore = 0;    // pieces shipped
    qint64 qianstore = 0;  // still to ship (negative when shipped over)
    QString state;         // 已交货, 逾期, 已入库 or 生产中
};
QList<OrderTrack> SP_dingdancheck(db::Connection& c, const QDate& today = QDate::currentDate());

// 订单成本: every order, newest first: its value against the cost of cutting, outsourcing and
// the factory's own piece work.
struct OrderCost {
    QString makeid;
    QString kuangname;
    QString customer;
    QDate makeiddate;
    QDate enddate;
    qint64 makeidtotal = 0;
    std::optional<Money> price;
    Money makeidmoney;
    qint64 cdtotal = 0;  // pieces cut
    std::optional<Money> cdprice;
    Money cdmoney;       // piece pay of the cutting processes
    qint64 wftotal = 0;  // pieces sent out
    std::optional<Money> wfprice;
    Money wfmoney;       // outsourcing totals
    qint64 bctotal = 0;  // pieces sewn in the factory: cut − sent out, at least 0
    std::optional<Money> bcprice;
    Money bcmoney;     // piece pay of the other processes
    Money totalmoney;  // makeidmoney − cdmoney − wfmoney − bcmoney
};
QList<OrderCost> SP_dingdancb(db::Connection& c);

}  // namespace procs
