// The demo factory's pay inputs: a few wage items of its own, the commission of the group
// leaders and sewers, some rewards, penalties and allowances, the dormitory's utilities and the
// basic-wage sheet of the month the previous accounting period ends in, the canteen's prices and
// a canteen clock with the meals bought since the previous period began.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "server/demodata.h"
#include "server/payprocs.h"
#include "server/paysheetprocs.h"
#include "server/progressprocs.h"
#include "server/punchprocs.h"
#include "server/rowwriter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>

namespace demo {

namespace {

Money amount(const char* text)
{
    return Money::fromString(QString::fromLatin1(text));
}

void wageItems(db::Connection& c)
{
    const std::pair<const char*, const char*> own[] = {
        {"工龄奖", "1"}, {"技术津贴", "3"}, {"工具费", "2"}};
    for (const auto& [name, type] : own)
        db::Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid) VALUES(:n, :t)"), c)
            .bind(QStringLiteral(":n"), QString::fromUtf8(name))
            .bind(QStringLiteral(":t"), QString::fromUtf8(type))
            .exec();
    // Group leaders earn 3% on top; sewers with 26 days or more get the full-attendance bonus;
    // everybody has a basic wage, sewers a guaranteed minimum under their pieces.
    const struct {
        const char* position;
        const char* item;
        const char* rate;
        const char* from;
        const char* to;
        const char* note;
    } rules[] = {
        {"组长", "提成", "0.03", "0", "", "按小组计件工资"},
        {"车工", "全勤奖", "100", "26", "31", "出勤天数"},
        {"裁剪工", "全勤奖", "80", "26", "31", "出勤天数"},
        {"裁剪工", "底薪", "2600", "1", "31", "出勤天数"},
        {"后整工", "底薪", "2400", "1", "31", "出勤天数"},
        {"组长", "底薪", "3000", "1", "31", "出勤天数"},
        {"车工", "底薪", "1800", "1", "31", "出勤天数"},
    };
    for (const auto& r : rules)
        db::Query(QStringLiteral("INSERT INTO zhiweitc(zhiweiid, sysid, ticheng, beizhu, condone, "
                                 "condtwo) SELECT z.zhiweiid, g.sysid, :r, :b, :f, :t FROM zhiwei "
                                 "z, gzlabel g WHERE z.zhiwei = :p AND g.labelname = :i"),
                  c)
            .bind(QStringLiteral(":r"), amount(r.rate).storageText())
            .bind(QStringLiteral(":b"), QString::fromUtf8(r.note))
            .bind(QStringLiteral(":f"), QString::fromLatin1(r.from))
            .bind(QStringLiteral(":t"), QString::fromLatin1(r.to))
            .bind(QStringLiteral(":p"), QString::fromUtf8(r.position))
            .bind(QStringLiteral(":i"), QString::fromUtf8(r.item))
            .exec();
}

// Types of the 'jiangfa' list: 1 reward, 2 penalty, 3 allowance.
void rewardsAndPenalties(db::Connection& c, const Period& previous)
{
    const struct {
        const char* personnelid;
        int type;
        const char* money;
        int day;
        const char* note;
        bool everyMonth;
    } entries[] = {
        {"1001", 1, "200", 5, "质量免检", false}, {"1012", 2, "50", 8, "旷工半天", false},
        {"1020", 3, "30", 2, "交通补贴", true},   {"1033", 1, "88.5", 12, "合理化建议", false},
        {"1041", 2, "20", 15, "工具丢失", false},
    };
    for (const auto& e : entries)
        db::Query(QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, beizhu, "
                                 "leiji) VALUES(:p, :t, :m, :d, :b, :l)"),
                  c)
            .bind(QStringLiteral(":p"), QString::fromLatin1(e.personnelid))
            .bind(QStringLiteral(":t"), e.type)
            .bind(QStringLiteral(":m"), amount(e.money).storageText())
            .bind(QStringLiteral(":d"), QDateTime(previous.start.addDays(e.day), QTime(0, 0)))
            .bind(QStringLiteral(":b"), QString::fromUtf8(e.note))
            .bind(QStringLiteral(":l"), e.everyMonth ? 1 : 0)
            .exec();
}

// The month's sheet for every employee: the amounts a pay clerk types, the subtotals and the
// hours derived from them exactly as the sheet computes them.
void basicWageSheet(db::Connection& c, int year, int month)
{
    db::Query staff(QStringLiteral("SELECT p.personnelid, p.personnelname, p.deptname, p.type, "
                                   "z.zhiwei FROM personnel p LEFT JOIN zhiwei z ON z.zhiweiid = "
                                   "p.zhiweiid ORDER BY p.personnelid"),
                    c);
    staff.exec();
    struct Row {
        QString id, name, dept, type;
        bool leader;
    };
    QList<Row> rows;
    while (staff.next())
        rows.append({staff.value(0).toString(), staff.value(1).toString(),
                     staff.value(2).toString(), staff.value(3).toString(),
                     staff.value(4).toString() == QStringLiteral("组长")});
    db::Query insert(
        QStringLiteral("INSERT INTO fyl(personnelid, personnelname, deptname, type, jbgz, "
                       "ticheng, workdate, allworktime, hsbt, kgj, jbss, zilv1, xiaoji1, xyts, "
                       "zilv2, xiaoji2, kzf, khs, yuefen, nianfen) VALUES(:p, :n, :d, :t, :jbgz, "
                       ":tc, :wd, :awt, :hsbt, :kgj, :jbss, :z1, :x1, :xyts, :z2, :x2, :kzf, :khs, "
                       ":m, :y)"),
        c);
    const auto text = [](const Money& m) { return m.storageText(); };
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const Money days = amount(i % 4 == 3 ? "24.5" : "26");
        const Money overtime = Money::fromCents(250 * (i % 6));
        const Money rate1 = amount("12.5");
        const Money nights = Money::fromCents(100 * (i % 5));
        const Money rate2 = amount("3.5");
        insert.bind(QStringLiteral(":p"), r.id)
            .bind(QStringLiteral(":n"), r.name)
            .bind(QStringLiteral(":d"), r.dept)
            .bind(QStringLiteral(":t"), r.type)
            .bind(QStringLiteral(":jbgz"), text(amount(r.leader ? "2200" : "1800")))
            .bind(QStringLiteral(":tc"), r.leader ? QVariant(text(amount("150.5"))) : QVariant())
            .bind(QStringLiteral(":wd"), text(days))
            .bind(QStringLiteral(":awt"), text(days.times(amount("8"), 2) + overtime))
            .bind(QStringLiteral(":hsbt"), text(amount("150")))
            .bind(QStringLiteral(":kgj"), text(amount(i % 9 == 0 ? "15" : "0")))
            .bind(QStringLiteral(":jbss"), text(overtime))
            .bind(QStringLiteral(":z1"), text(rate1))
            .bind(QStringLiteral(":x1"), text(overtime.times(rate1, 2)))
            .bind(QStringLiteral(":xyts"), text(nights))
            .bind(QStringLiteral(":z2"), text(rate2))
            .bind(QStringLiteral(":x2"), text(nights.times(rate2, 2)))
            .bind(QStringLiteral(":kzf"), text(amount(i % 2 == 0 ? "80" : "0")))
            .bind(QStringLiteral(":khs"), text(amount("120")))
            .bind(QStringLiteral(":m"), month)
            .bind(QStringLiteral(":y"), year)
            .exec();
    }
}

// Meals bought on Monday to Saturday after from up to last: everyone lunches, every third
// employee breakfasts, the cutting room dines before its overtime; every 17th lunch is swiped
// twice.
void meals(db::Connection& c, const QDate& from, const QDate& last)
{
    db::Query(QStringLiteral("UPDATE shoufan SET cmoney = CASE id WHEN 1 THEN 3 WHEN 2 THEN 5 "
                             "WHEN 3 THEN 5 ELSE 4 END"),
              c)
        .exec();
    db::Query(QStringLiteral("INSERT INTO kaname(kanumber, kaname, com, sulv, shoufan) VALUES "
                             "(3, '食堂卡钟', '3', '9600', 1)"),
              c)
        .exec();
    db::Query staff(QStringLiteral("SELECT kardNO, deptname FROM personnel WHERE kardNO <> '' "
                                   "ORDER BY personnelid"),
                    c);
    staff.exec();
    QList<std::pair<QString, bool>> cards;
    while (staff.next())
        cards.append(
            {staff.value(0).toString(), staff.value(1).toString() == QStringLiteral("裁床部")});
    const QString clock = procs::clockNumberText(3);
    const auto at = [](const QDate& day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QList<procs::Punch> list;
    int n = 0;
    for (QDate day = from.addDays(1); day <= last; day = day.addDays(1)) {
        if (day.dayOfWeek() == 7) continue;
        for (int i = 0; i < cards.size(); ++i, ++n) {
            const QString& card = cards[i].first;
            if (i % 3 == 0) list.append({card, at(day, 7, 10 + n % 30), clock});
            list.append({card, at(day, 12, 5 + n % 40), clock});
            if (n % 17 == 0) list.append({card, at(day, 12, 50), clock});
            if (cards[i].second) list.append({card, at(day, 17, 40 + n % 15), clock});
        }
    }
    procs::insertPunches(c, list);
}

// The previous period's work: the orders shipped before the current period were cut, sewn,
// checked and packed in it, every process of each collected in full, in parts of up to 60
// pieces handed in by hand by the workers of the process's department on their scheduled days;
// the cutting room works two hours of hourly work on Saturdays. Then the month is computed and
// closed, so the pay sheet and the closed-month query open with content.
void finishedOrders(db::Connection& c, const Period& previous)
{
    struct Shift {
        QString personnelid;
        QString personnelname;
        QDate day;
    };
    QHash<QString, QList<Shift>> shifts;  // by department, day by day
    db::Query s(QStringLiteral("SELECT p.deptname, p.personnelid, p.personnelname, s.pdate FROM "
                               "paiban s JOIN personnel p ON p.personnelid = s.personnelid WHERE "
                               "s.pdate > :a AND s.pdate <= :b ORDER BY s.pdate, p.personnelid"),
                c);
    s.bind(QStringLiteral(":a"), previous.start).bind(QStringLiteral(":b"), previous.end).exec();
    while (s.next())
        shifts[s.value(0).toString()].append(
            {s.value(1).toString(), s.value(2).toString(), s.date(QStringLiteral("pdate"))});

    db::Query w(QStringLiteral("SELECT w.makeid, w.workid, w.workname, w.price, z.makeidtotal "
                               "FROM workname w JOIN zhdan z ON z.makeid = w.makeid WHERE "
                               "z.saledate < :a ORDER BY w.makeid, w.workid"),
                c);
    w.bind(QStringLiteral(":a"), previous.end.addDays(7)).exec();
    struct Process {
        QString makeid;
        int workid;
        QString workname;
        QVariant price;
        int pieces;
    };
    QList<Process> processes;
    while (w.next())
        processes.append({w.value(0).toString(), w.value(1).toInt(), w.value(2).toString(),
                          w.value(3), w.value(4).toInt()});

    procs::RowWriter records(c, QStringLiteral("countmakeid"),
                             {QStringLiteral("personnelid:text"),
                              QStringLiteral("personnelname:text"), QStringLiteral("deptname:text"),
                              QStringLiteral("makeid:text"), QStringLiteral("workid:integer"),
                              QStringLiteral("workname:text"), QStringLiteral("price:numeric"),
                              QStringLiteral("amount:integer"), QStringLiteral("makedate:date")});
    QHash<QString, int> next;  // the next shift of each department to take a part
    for (const Process& p : processes) {
        const procs::Stage stage = procs::processStage(p.workname);
        const QString dept = stage == procs::Stage::Cutting  ? QStringLiteral("裁床部")
                             : stage == procs::Stage::Sewing ? QStringLiteral("车缝部")
                                                             : QStringLiteral("后整部");
        const QList<Shift>& crew = shifts.value(dept);
        if (crew.isEmpty()) continue;
        for (int done = 0; done < p.pieces; done += 60) {
            // The parts of a process follow the days, so an order moves through the month.
            const Shift& who = crew[(next[dept]++ * 7) % crew.size()];
            records.add({who.personnelid, who.personnelname, dept, p.makeid, p.workid, p.workname,
                         p.price, std::min(60, p.pieces - done), who.day});
        }
    }
    records.flush();
}

void closedMonth(db::Connection& c, const Period& previous)
{
    finishedOrders(c, previous);
    db::Query hours(QStringLiteral("INSERT INTO workertime(personnelid, personnelname, deptname, "
                                   "worktime, price, total, sintime, servertime, beizhu) SELECT "
                                   "personnelid, personnelname, deptname, 2, 15, 30, :t, :t2, "
                                   "'周六加班' FROM personnel WHERE deptname = '裁床部'"),
                    c);
    for (QDate day = previous.start.addDays(1); day <= previous.end; day = day.addDays(1)) {
        if (day.dayOfWeek() != 6) continue;
        hours.bind(QStringLiteral(":t"), QDateTime(day, QTime(18, 0)))
            .bind(QStringLiteral(":t2"), QDateTime(day, QTime(20, 5)))
            .exec();
    }
    procs::sp_gongzitongji(c, 0, previous, std::nullopt);
    procs::SP_insertjicun(c, previous.end.year(), previous.end.month());
}

}  // namespace

void payroll(db::Connection& c)
{
    const int closing =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar().toInt();
    const int closingDay = closing >= 1 && closing <= 31 ? closing : 25;
    const QDate today = QDate::currentDate();
    const Period previous = previousAccountingPeriodFor(closingDay, today);
    wageItems(c);
    rewardsAndPenalties(c, previous);
    db::Query(QStringLiteral("INSERT INTO shuidian(Pyear, Pmonth, shuifei, dianfei, zafei) "
                             "VALUES(:y, :m, :s, :d, :z)"),
              c)
        .bind(QStringLiteral(":y"), previous.end.year())
        .bind(QStringLiteral(":m"), previous.end.month())
        .bind(QStringLiteral(":s"), amount("1260.5").storageText())
        .bind(QStringLiteral(":d"), amount("3380.75").storageText())
        .bind(QStringLiteral(":z"), amount("200").storageText())
        .exec();
    basicWageSheet(c, previous.end.year(), previous.end.month());
    meals(c, previous.start, std::max(previous.end, today.addDays(-1)));
    closedMonth(c, previous);
}

}  // namespace demo
