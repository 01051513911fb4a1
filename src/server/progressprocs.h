#pragma once
// Production progress: what each process of an order requires and what was collected for it
// (coupons scanned and records entered by hand alike), per department and per employee; the
// orders of a period by production stage; the cut pieces of an order by colour and size.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

// A result set as the statement returned it: the column names, then the rows in that order.
struct ResultTable {
    QStringList columns;
    QList<QVariantList> rows;
};

// 生产进程: one row per process of the order (its process list), in process order. An unknown
// order gives no rows; blanks around the number are ignored.
struct ProcessProgress {
    QString makeid;
    QString makeidname;
    int workid = 0;
    QString workname;
    qint64 maketotal = 0;  // pieces required
    qint64 finish = 0;     // pieces collected, scanned or entered by hand
    qint64 chayi = 0;      // maketotal − finish: negative when more was collected than required
};
QList<ProcessProgress> productionProgress(db::Connection& c, const QString& makeid);

// 工序统计: the collected records of one process of an order, by date; flat 0 all of them, flat 1
// only those of the department named dept.
struct ProcessRecord {
    QString personnelid;
    QString personnelname;
    int workid = 0;
    QString workname;
    qint64 amount = 0;
    QDate makedate;
};
QList<ProcessRecord> processRecords(db::Connection& c, const QString& makeid, int workid, int flat,
                                    const QString& dept);

// 生产进程监控: one row per process of the order with the columns 工序号 and 工序名称, then one
// column per department that collected for the order, titled with the department's name (in
// name order), holding the pieces its employees collected for that process.
ResultTable progressByDepartment(db::Connection& c, const QString& makeid);

// The production stages of 生产监控, and the stage a process belongs to by its name.
enum class Stage { Cutting, Sewing, Inspection, Packing };
Stage processStage(const QString& workname);

// One stage of one order in sp_type.
struct StageFigures {
    qint64 crew = 0;                // pieces through the stage
    qint64 balance = 0;             // order quantity − crew
    std::optional<double> percent;  // crew as a share of the order quantity, 1 decimal
    qint64 out = 0;                 // pieces passed on to the next stage
    qint64 outsourced = 0;          // sewing: pieces sent to outside workshops; inspection: pieces
                                    // received back from them; 0 for the other stages
};

// sp_type: the orders of a period (order date from begtime's day to endtime's day, both
// included) with their progress in each stage.
struct OrderStages {
    QString makeid;
    QString makeidname;
    QString customer;
    QDate orderdate;
    qint64 amount = 0;  // the order quantity
    StageFigures cutting, sewing, inspection, packing;
};
QList<OrderStages> sp_type(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime);

// Sp_sematj: the cut pieces of an order (its bundles) by colour and size: the columns 颜色, one
// per size (in the order of the size list), then 合计; one row per colour, then a row 合计 with
// the sums of the columns. flat 1 counts the lot bed, flat 2 all lots; no bundles, no rows.
ResultTable sp_sematj(db::Connection& c, const QString& danhao, const QString& bed, int flat);

// The pieces of the order's last process collected by coupon (of the lot bed, or of all lots)
// by the coupon's colour and size: what is finished against what was cut. Records entered by
// hand carry no size and are not counted here.
struct ColourSizePieces {
    QString colour;
    QString size;
    qint64 pieces = 0;
};
QList<ColourSizePieces> finishedByColourSize(db::Connection& c, const QString& makeid,
                                             std::optional<int> bed);

}  // namespace procs
