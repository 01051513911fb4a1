// The lines behind a pay: an employee's piece-rate records of a period, each with its exact
// amount, paid from the day after the start day up to and including the end day; the itemised
// earnings window that shows and prints them.

#include "../common/xlsxreadback.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "common/screenregistry.h"
#include "payroll/datewage.h"
#include "payroll/jijiankq.h"
#include "payroll/payrollscreens.h"
#include "payroll/yuangonggz.h"
#include "server/paydetailprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using db::Connection;
using db::Query;
using procs::PieceLine;

namespace {

// Closing day 25: May 2026 runs from 04-25 to 05-25.
const QDate kStart(2026, 4, 25);
// kStart and kEnd bound the May period. Records count only after the start day and up to the end
// day, so May's lines run from 04-26 to 05-25; 04-25 is April's.
const QDate kEnd(2026, 5, 25);

// Adds one piece-rate record to countmakeid. By default the order is D001 and the process is 1,
// and the process name is built from the process number (workid 2 gives 工序2).
void piece(const char* who, const char* day, const char* price, int amount,
           const char* makeid = "D001", int workid = 1)
{
    // The price is bound as text, not as a floating value, so digits such as 1.2345 or 0.0050
    // reach the query exactly as written.
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, makeid, workid, workname, price, "
                         "amount, makedate) VALUES(:p, :m, :w, :n, :r, :a, :d)"))
        .bind(QStringLiteral(":p"), QString::fromUtf8(who))
        .bind(QStringLiteral(":m"), QString::fromUtf8(makeid))
        .bind(QStringLiteral(":w"), workid)
        .bind(QStringLiteral(":n"), QStringLiteral("工序%1").arg(workid))
        .bind(QStringLiteral(":r"), QString::fromLatin1(price))
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate))
        .exec();
}

// Adds one hourly record to workertime. Both the total and the time of day are given, so late
// entries such as 23:30 or 23:59 exercise the edge of a day.
void hours(const char* who, const char* at, const char* total)
{
    Query(QStringLiteral("INSERT INTO workertime(personnelid, total, sintime) VALUES(:p, :t, :s)"))
        .bind(QStringLiteral(":p"), QString::fromUtf8(who))
        .bind(QStringLiteral(":t"), QString::fromLatin1(total))
        .bind(QStringLiteral(":s"),
              QDateTime::fromString(QString::fromLatin1(at), QStringLiteral("yyyy-MM-dd HH:mm")))
        .exec();
}

// A normal attendance slot of the day with the minutes present (0: absent).
void present(const char* who, const char* day, int minutes)
{
    // Every call adds slot 1 of kind 1 with 480 expected minutes and no overtime; only the person,
    // the day and the minutes present vary.
    Query(QStringLiteral("INSERT INTO kqslot(personnelid, pdate, seq, kind, total, Ytotal, "
                         "jiaban) VALUES(:p, :d, 1, 1, :t, 480, 0)"))
        .bind(QStringLiteral(":p"), QString::fromUtf8(who))
        .bind(QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate))
        .bind(QStringLiteral(":t"), minutes)
        .exec();
}

// A record of a number that is not an employee's (NULL for none).
void stray(const QVariant& who, const char* dept, const char* day)
{
    // The department name is stored on the record itself, because no employee row supplies it.
    // Each stray record is 4 pieces at 0.5, which is 2.0000.
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, deptname, makeid, workid, price, "
                         "amount, makedate) VALUES(:p, :g, 'D001', 1, '0.5', 4, :d)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":g"), QString::fromUtf8(dept))
        .bind(QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate))
        .exec();
}

// "day order(name) process price×amount=total" per line.
QStringList text(const QList<PieceLine>& lines)
{
    // Prices and totals are printed to four places, so 0.355 shows as 0.3550. An order with no row
    // of its own shows an empty name, as in X9().
    QStringList out;
    for (const PieceLine& l : lines)
        out << QStringLiteral("%1 %2(%3) %4 %5x%6=%7")
                   .arg(l.makedate.toString(Qt::ISODate), l.makeid, l.makeidname)
                   .arg(l.workid)
                   .arg(l.price.toString(4))
                   .arg(l.amount)
                   .arg(l.total.toString(4));
    return out;
}

// Adds the exact line totals without rounding. For 001 in May this is 3.5500 + 0.0050 + 1.7750 =
// 5.3300.
Money sum(const QList<PieceLine>& lines)
{
    Money s;
    for (const PieceLine& l : lines) s += l.total;
    return s;
}

}  // namespace

// initTestCase_data supplies global rows, so QtTest runs every test function once for each row
// that testdb::addEngineRows adds.
class TestPayDetail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();

    void pieceLinesOfThePeriod_data();
    void pieceLinesOfThePeriod();
    void yearAndMonthChooseThePeriod_data();
    void yearAndMonthChooseThePeriod();
    void itemisedWindow();
    void hourLinesOfThePeriod();
    void dailyWage_data();
    void dailyWage();
    void pieceAgainstAttendance_data();
    void pieceAgainstAttendance();
    void dailyWageScreen();
    void checkScreen_data();
    void checkScreen();
};

// Runs before every test function and every data row. It starts from a freshly opened database, so
// no test sees rows that another test inserted.
void TestPayDetail::init()
{
    QString why;
    // Without a reachable database the test is skipped, not failed, and the reason is reported.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // A closing day of 25 makes a month's period run from the 25th of the month before to the 25th
    // of the month itself, which is the rule the year/month lookups rely on.
    Query(QStringLiteral("UPDATE sysInfo SET setdate = 25")).exec();
    testseed::employee({.number = QStringLiteral("001"),
                        .name = QStringLiteral("张三"),
                        .dept = QStringLiteral("A车缝部"),
                        .type = QStringLiteral("计件")});
    testseed::employee({.number = QStringLiteral("002"),
                        .name = QStringLiteral("李四"),
                        .dept = QStringLiteral("A车缝部"),
                        .type = QStringLiteral("计件")});
    testseed::order({.makeid = QStringLiteral("D001"), .name = QStringLiteral("衬衫")});
    piece("001", "2026-04-25", "0.355", 10);  // the start day: paid in April
    piece("001", "2026-05-25", "0.355", 5);   // the end day
    // This is a second process on the first paid day. It becomes the first line returned, so it
    // supplies the first line's name checks (工序2).
    piece("001", "2026-04-26", "0.355", 10, "D001", 2);
    piece("001", "2026-05-26", "1.2345", 3);        // June
    piece("001", "2026-05-10", "0.0050", 1, "X9");  // an order without a row of its own
    // This gives 002 exactly one May line worth 2.00, which the window, the daily wage and the
    // check tests use.
    piece("002", "2026-05-10", "2", 1);
    // 003 and 004 sit in the B department, apart from 001 and 002. This lets the department
    // filters split the four employees two by two.
    for (const auto& [number, dept] : {std::pair{"003", "B裁床部"}, {"004", "B裁床部"}})
        testseed::employee({.number = QString::fromLatin1(number),
                            .name = QStringLiteral("员工") + QString::fromLatin1(number),
                            .dept = QString::fromUtf8(dept),
                            .type = QStringLiteral("计件")});
    // The doubled quote stores the department name A'车缝, which no employee or record uses. The
    // quote rows of the data-driven tests expect an empty result from it, not an error.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('A', 'A车缝部'), ('B', "
                         "'B裁床部'), ('Q', 'A''车缝')"))
        .exec();
    // 003 earns 100.00 on three days of May: piece work and hours on 05-01, hours late on 05-02,
    // piece work on 05-03; the start day's 50.00 belongs to April.
    piece("003", "2026-04-25", "50", 1);
    piece("003", "2026-05-01", "60", 1);
    hours("003", "2026-05-01 10:00", "10");
    hours("003", "2026-05-02 23:30", "20");
    piece("003", "2026-05-03", "10", 1);
    // 004 has only hours, one day at 8.00, and never any piece work.
    hours("004", "2026-05-05 08:00", "8");
}

// The three procedures are expected to return identical lines for the same period and employee, so
// one test body serves all three.
void TestPayDetail::pieceLinesOfThePeriod_data()
{
    QTest::addColumn<QString>("procedure");
    for (const char* p : {"gerengongzimingxi", "personwage", "sp_fpdetail"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

// Of 001's five records, the start day (04-25) and June's (05-26) are left out. The remaining
// three come back ordered by day.
void TestPayDetail::pieceLinesOfThePeriod()
{
    QFETCH(QString, procedure);
    Connection& c = Connection::main();
    const auto run = [&](const QString& who) {
        if (procedure == QLatin1String("gerengongzimingxi"))
            return procs::gerengongzimingxi(c, kStart, kEnd, who);
        if (procedure == QLatin1String("personwage"))
            return procs::personwage(c, kStart, kEnd, who);
        return procs::sp_fpdetail(c, kStart, kEnd, who);
    };
    const QList<PieceLine> lines = run(QStringLiteral("001"));
    QCOMPARE(text(lines), (QStringList{"2026-04-26 D001(衬衫) 2 0.3550x10=3.5500",
                                       "2026-05-10 X9() 1 0.0050x1=0.0050",
                                       "2026-05-25 D001(衬衫) 1 0.3550x5=1.7750"}));
    // The lines add up exactly; rounded once they give the period's piece wage.
    QCOMPARE(sum(lines).toString(4), QStringLiteral("5.3300"));
    QCOMPARE(sum(lines).roundedToCents().toString(2), QStringLiteral("5.33"));
    QCOMPARE(lines.first().personnelname, QStringLiteral("张三"));
    QCOMPARE(lines.first().deptname, QStringLiteral("A车缝部"));
    QCOMPARE(lines.first().workname, QStringLiteral("工序2"));
    // Only a positive bill is required; its value is not compared.
    QVERIFY(lines.first().bill > 0);
    // An unknown employee number gives an empty list, not an error.
    QVERIFY(run(QStringLiteral("999")).isEmpty());
    QCOMPARE(run(QStringLiteral("002")).size(), 1);
}

// The dates passed are kEnd to 06-25, which is June's period, so 001's only record there is 05-26.
// Year and month given together replace those dates: May gives the three May lines, and April
// (03-25 to 04-25) gives just 04-25. Giving only one of the two is refused.
void TestPayDetail::yearAndMonthChooseThePeriod_data()
{
    QTest::addColumn<QVariant>("year");
    QTest::addColumn<QVariant>("month");
    QTest::addColumn<QStringList>("days");  // of the lines; "refused" for the refusal
    // The dates given are June's; year and month, when both given, choose the period instead.
    QTest::newRow("neither: the dates") << QVariant() << QVariant() << QStringList{"2026-05-26"};
    QTest::newRow("May 2026") << QVariant(2026) << QVariant(5)
                              << QStringList{"2026-04-26", "2026-05-10", "2026-05-25"};
    QTest::newRow("April 2026") << QVariant(2026) << QVariant(4) << QStringList{"2026-04-25"};
    QTest::newRow("only the year") << QVariant(2026) << QVariant() << QStringList{"refused"};
    QTest::newRow("only the month") << QVariant() << QVariant(5) << QStringList{"refused"};
}

// Both procedures are run for every row. opt turns an empty QVariant into std::nullopt, so "not
// given" differs from a value.
void TestPayDetail::yearAndMonthChooseThePeriod()
{
    QFETCH(QVariant, year);
    QFETCH(QVariant, month);
    QFETCH(QStringList, days);
    const auto opt = [](const QVariant& v) {
        return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
    };
    for (bool detail : {true, false}) {
        QStringList got;
        try {
            const QList<PieceLine> lines =
                detail ? procs::gerengongzimingxi(Connection::main(), kEnd, QDate(2026, 6, 25),
                                                  QStringLiteral("001"), opt(year), opt(month))
                       : procs::personwage(Connection::main(), kEnd, QDate(2026, 6, 25),
                                           QStringLiteral("001"), opt(year), opt(month));
            for (const PieceLine& l : lines) got << l.makedate.toString(Qt::ISODate);
        } catch (const db::DbError& e) {
            QCOMPARE(e.code(), db::ErrorCode::Refused);
            QCOMPARE(e.message(), QStringLiteral("请同时输入年份和月份"));
            got << QStringLiteral("refused");
        }
        QCOMPARE(got, days);
    }
}

// The screens are registered first so that findForm can locate the yuangonggz window that
// showPieceLines opens.
void TestPayDetail::itemisedWindow()
{
    payroll::registerPayDetailScreens();
    const Period may{kStart, kEnd};
    const QList<PieceLine> lines =
        procs::gerengongzimingxi(Connection::main(), kStart, kEnd, QStringLiteral("001"));
    payroll::showPieceLines(QStringLiteral("001"), QStringLiteral("张三"), may, lines);
    auto* form =
        qobject_cast<payroll::Tyuangonggz*>(screens::findForm(QStringLiteral("yuangonggz")));
    QVERIFY(form);
    // A second call fills the same window.
    payroll::showPieceLines(
        QStringLiteral("002"), QStringLiteral("李四"), may,
        procs::gerengongzimingxi(Connection::main(), kStart, kEnd, QStringLiteral("002")));
    QCOMPARE(screens::findForm(QStringLiteral("yuangonggz")), form);
    // The second call replaces the rows instead of appending them. 002's single line leaves 1 row,
    // and showing 001 again gives 3, not 4.
    QCOMPARE(form->model()->rowCount(), 1);
    payroll::showPieceLines(QStringLiteral("001"), QStringLiteral("张三"), may, lines);
    QCOMPARE(form->model()->rowCount(), 3);
    // Number, name and department are hidden; prices and amounts keep the places they need.
    QVERIFY(form->grid()->isColumnHidden(0));
    QVERIFY(form->grid()->isColumnHidden(2));
    QVERIFY(!form->grid()->isColumnHidden(3));
    // Prices keep four places. Totals drop trailing zeros down to two places, so 3.5500 shows as
    // 3.55, while 0.0050 still needs all four.
    QCOMPARE(form->model()->index(0, 6).data().toString(), QStringLiteral("0.3550"));
    QCOMPARE(form->model()->index(0, 8).data().toString(), QStringLiteral("3.55"));
    QCOMPARE(form->model()->index(1, 8).data().toString(), QStringLiteral("0.0050"));

    // The printed list carries seven columns; row field 5 is the total column (总额).
    const report::ListReport r = form->listReport();
    QCOMPARE(r.title, QStringLiteral("员工工资明细"));
    QVERIFY(r.headerLines.first().contains(QStringLiteral("张三")));
    QVERIFY(r.headerLines.first().contains(QStringLiteral("001")));
    QStringList caps;
    for (const report::ListColumn& col : r.columns) caps << col.caption;
    QCOMPARE(caps, (QStringList{"制单号", "工序", "工序名称", "单价", "数量", "总额", "时间"}));
    // The printed total is the sum of the printed amounts.
    Money printed;
    // Printed amounts are parsed back and summed, 3.55 + 0.0050 + 1.775 = 5.33. The summary must
    // equal that sum written with only the places it needs.
    for (const QStringList& row : r.rows) printed += Money::fromString(row.at(5));
    QCOMPARE(r.summary, QStringLiteral("合计：") + payroll::neededPlaces(printed));
    QCOMPARE(r.summary, QStringLiteral("合计：5.33"));
    form->close();
}

void TestPayDetail::hourLinesOfThePeriod()
{
    // 04-25 at 23:30 belongs to April's period, while 05-25 at 23:59 is still inside May's. The
    // end day therefore counts up to its last minute.
    hours("003", "2026-04-25 23:30", "7");  // the start day: April's
    hours("003", "2026-05-25 23:59", "3.3333");
    QStringList got;
    for (const procs::HourLine& h :
         procs::hourLines(Connection::main(), Period{kStart, kEnd}, QStringLiteral("003")))
        got << h.sintime.toString(QStringLiteral("MM-dd HH:mm ")) + h.total.toString(4) + u' ' +
                   h.personnelname;
    // Lines come back ordered by time, totals print at four places, and each line carries the
    // employee's name.
    QCOMPARE(got, (QStringList{"05-01 10:00 10.0000 员工003", "05-02 23:30 20.0000 员工003",
                               "05-25 23:59 3.3333 员工003"}));
}

// The rows follow from init's data. 003 earns 60 + 10 + 20 + 10 = 100.00 on 05-01, 05-02 and
// 05-03, and the 50 on 04-25 is left out. The wage is earned divided by days, rounded to cents:
// 5.33/3 = 1.7766 becomes 1.78, and 100/3 gives 33.33. With flat 1 everyone is listed even when a
// department is given; with flat 2 only the department is listed. An alarm keeps only wages
// strictly below it, so 33.33 drops out at 33.33 itself.
void TestPayDetail::dailyWage_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("deptid");  // "-" for none
    QTest::addColumn<QString>("day");     // 底薪警报, empty for none
    QTest::addColumn<QStringList>("rows");
    // 001: 5.33 over 3 days; 002: 2.00 on 1 day; 003: 100.00 over 3 days; 004: 8.00 on 1 day.
    const QStringList everyone{"001 A车缝部 5.33/3=1.78", "002 A车缝部 2.00/1=2.00",
                               "003 B裁床部 100.00/3=33.33", "004 B裁床部 8.00/1=8.00"};
    QTest::newRow("everyone") << 1 << "-"
                              << "" << everyone;
    QTest::newRow("everyone, a department given") << 1 << "B"
                                                  << "" << everyone;
    QTest::newRow("one department")
        << 2 << "B"
        << "" << QStringList{"003 B裁床部 100.00/3=33.33", "004 B裁床部 8.00/1=8.00"};
    QTest::newRow("below 40") << 2 << "B"
                              << "40"
                              << QStringList{"003 B裁床部 100.00/3=33.33",
                                             "004 B裁床部 8.00/1=8.00"};
    QTest::newRow("below 30") << 2 << "B"
                              << "30" << QStringList{"004 B裁床部 8.00/1=8.00"};
    QTest::newRow("below 33.33 itself")
        << 1 << "-"
        << "33.33"
        << QStringList{"001 A车缝部 5.33/3=1.78", "002 A车缝部 2.00/1=2.00",
                       "004 B裁床部 8.00/1=8.00"};
    QTest::newRow("a department with a quote") << 2 << "Q"
                                               << "" << QStringList{};
    // Flat 2 with no department is refused with a message, and an unknown department id is refused
    // with another message.
    QTest::newRow("no department") << 2 << "-"
                                   << "" << QStringList{"请输入部门"};
    QTest::newRow("unknown department") << 2 << "Z"
                                        << "" << QStringList{"没有该部门"};
}

// "-" and an empty alarm map to std::nullopt. A refusal's message becomes the single row compared.
void TestPayDetail::dailyWage()
{
    QFETCH(int, flat);
    QFETCH(QString, deptid);
    QFETCH(QString, day);
    QFETCH(QStringList, rows);
    QStringList got;
    try {
        for (const procs::DayWage& w : procs::datewage(
                 Connection::main(), kStart, kEnd, flat,
                 deptid == QLatin1String("-") ? std::nullopt : std::optional<QString>(deptid),
                 day.isEmpty() ? std::nullopt : std::optional<Money>(Money::fromString(day))))
            got << QStringLiteral("%1 %2 %3/%4=%5")
                       .arg(w.personnelid, w.deptname, w.earned.toString(2))
                       .arg(w.days)
                       .arg(w.wage.toString(2));
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        got << e.message();
    }
    QCOMPARE(got, rows);
}

// Rows are ordered by kind, then by department, so the whole list interleaves A and B within each
// kind. The A row of kind 3 merges both number-less strays, the NULL one and the empty one, into a
// blank number with 2 records, 8 pieces and 4.0000.
void TestPayDetail::pieceAgainstAttendance_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("rows");
    const QString k1 = QStringLiteral("有计件无出勤"), k2 = QStringLiteral("有出勤无计件"),
                  k3 = QStringLiteral("员工编号无效");
    // kind dept number day records pieces money minutes
    const QStringList a{k1 + " A车缝部 001 05-10 1 1 0.0050 0",
                        k2 + " A车缝部 002 05-11 0 0 0.0000 300",
                        k3 + " A车缝部  05-12 2 8 4.0000 0"};
    const QStringList b{k1 + " B裁床部 003 05-03 1 1 10.0000 0",
                        k2 + " B裁床部 003 05-04 0 0 0.0000 480",
                        k3 + " B裁床部 X99 05-12 1 4 2.0000 0"};
    QTest::newRow("everybody") << QString() << QStringList{a[0], b[0], a[1], b[1], a[2], b[2]};
    QTest::newRow("one department") << "A车缝部" << a;
    QTest::newRow("a department with a quote") << "A'车缝" << QStringList{};
}

// 003 shows both kinds. On 05-03 it has piece work worth 10 and no slot; on 05-04 it has a slot
// and no work at all.
void TestPayDetail::pieceAgainstAttendance()
{
    QFETCH(QString, dept);
    QFETCH(QStringList, rows);
    // 001 present on 04-25 (the start day), 04-26; absent on 05-10 (a slot without minutes),
    // with piece work that day; 05-25 is after the last processed day and not checked.
    present("001", "2026-04-25", 480);
    present("001", "2026-04-26", 480);
    present("001", "2026-05-10", 0);
    present("002", "2026-05-10", 480);
    present("002", "2026-05-11", 300);  // present, no piece work
    present("003", "2026-05-01", 480);
    present("003", "2026-05-02", 480);  // only hourly work: not listed
    present("003", "2026-05-04", 480);  // nothing: listed
    present("004", "2026-05-05", 480);  // hourly only, never by the piece: not listed
    present("004", "2026-05-20", 480);
    // One stray has a NULL number and one has an empty string; both are expected in the same
    // blank-number row.
    stray(QString(), "A车缝部", "2026-05-12");
    stray(QVariant(QMetaType::fromType<QString>()), "A车缝部", "2026-05-12");
    stray(QStringLiteral("X99"), "B裁床部", "2026-05-12");
    stray(QStringLiteral("X99"), "B裁床部", "2026-04-25");  // the start day: April's

    // The same formatter serves the returned rows and the stored rows, so the two can be compared
    // as text.
    const auto rowText = [](const QString& kind, const QString& d, const QString& id,
                            const QDate& day, int records, qint64 pieces, Money money,
                            int minutes) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(kind, d, id, day.toString(QStringLiteral("MM-dd")))
            .arg(records)
            .arg(pieces)
            .arg(money.toString(4))
            .arg(minutes);
    };
    Connection& c = Connection::main();
    // The period counts 30 days: 04-26 to 04-30 is 5, plus 25 in May. Nine distinct slot days
    // minus the start day 04-25 leave 8 attendance days. The latest slot, 05-20, is the day
    // attendance is processed up to.
    for (int run = 0; run < 2; ++run) {  // a second run replaces the first one's rows
        const procs::CheckResult result = procs::pieceAttendanceCheck(c, {kStart, kEnd}, dept);
        QCOMPARE(result.periodDays, 30);
        QCOMPARE(result.attendanceDays, 8);
        QCOMPARE(result.attendanceUntil, QDate(2026, 5, 20));
        QStringList got;
        for (const procs::CheckRow& r : result.rows)
            got << rowText(procs::checkKindText(r.kind), r.deptname, r.personnelid, r.day,
                           r.records, r.pieces, r.money, r.minutes);
        QCOMPARE(got, rows);
        // The rows are also written to tempjjkq. This query orders them differently, so each
        // expected row is looked up rather than compared in place. The size check catches rows
        // left behind by the first run.
        Query q(
            QStringLiteral("SELECT kindname, deptname, personnelid, pdate, records, pieces, "
                           "money, minutes FROM tempjjkq ORDER BY kind, personnelid, pdate, "
                           "deptname"));
        q.exec();
        QStringList stored;
        while (q.next())
            stored << rowText(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              db::toDate(q.value(3)), q.value(4).toInt(), q.value(5).toLongLong(),
                              Money::fromVariant(q.value(6)), q.value(7).toInt());
        QCOMPARE(stored.size(), rows.size());
        for (const QString& row : rows) QVERIFY2(stored.contains(row), qPrintable(row));
    }
}

// The screen is built directly, after its screens are registered so that showDetail can find the
// detail window.
void TestPayDetail::dailyWageScreen()
{
    payroll::registerPayDetailScreens();
    payroll::Tdatewagefrm screen;
    screen.fromBox()->setDate(kStart);
    screen.toBox()->setDate(kEnd);
    // The screen says which days it counts: the first day chosen is not one of them.
    const QList<QLabel*> labels = screen.findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
        // The label names the day after the first date, in yyyy-M-d form: 计入 2026-4-26 至 2026-5-25
        // 的记录.
        return l->text() == QStringLiteral("计入 %1 至 %2 的记录")
                                .arg(kStart.addDays(1).toString(QStringLiteral("yyyy-M-d")),
                                     kEnd.toString(QStringLiteral("yyyy-M-d")));
    }));
    {
        // FakeMessages captures the message box text. With no department chosen, the query fails
        // and shows the refusal.
        FakeMessages fake;
        QVERIFY(!screen.query());
        QCOMPARE(fake.texts(), QStringList{"请输入部门"});
    }
    screen.deptBox()->setCurrentIndex(screen.deptBox()->findText(QStringLiteral("B裁床部")));
    screen.alarmBox()->setText(QStringLiteral("40"));
    // Department B with an alarm of 40 lists 003 (33.33) first and 004 after it.
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 2);
    QCOMPARE(screen.text(0, QStringLiteral("personnelid")), QStringLiteral("003"));
    QCOMPARE(screen.text(0, QStringLiteral("wage")), QStringLiteral("33.33"));
    screen.alarmBox()->setText(QStringLiteral("30"));
    // With the all box checked, the department is ignored. An alarm of 30 then keeps 001 (1.78),
    // 002 (2.00) and 004 (8.00).
    screen.allBox()->setChecked(true);
    QVERIFY(screen.query());
    QStringList ids;
    for (int r = 0; r < screen.rowCount(); ++r)
        ids << screen.text(r, QStringLiteral("personnelid"));
    QCOMPARE(ids, (QStringList{"001", "002", "004"}));

    // 明细查询 shows the current employee's lines of the two dates.
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, 0));
    // The current row is 001, so the detail window shows 001's three May lines. Column 0 holds the
    // number even though the column is hidden.
    screen.showDetail();
    auto* detail =
        qobject_cast<payroll::Tyuangonggz*>(screens::findForm(QStringLiteral("yuangonggz")));
    QVERIFY(detail);
    QCOMPARE(detail->model()->rowCount(), 3);
    QCOMPARE(detail->model()->index(0, 0).data().toString(), QStringLiteral("001"));
    detail->close();
}

// The kind index picks the 类型 entry: 0 is all kinds, and 1 to 3 each select one kind in the order
// of the check's kinds.
void TestPayDetail::checkScreen_data()
{
    QTest::addColumn<int>("kind");  // the 类型 box's entry
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("全部") << 0 << QStringList{"001", "001", "002", ""};
    QTest::newRow("有计件无出勤") << 1 << QStringList{"001", "001"};
    QTest::newRow("有出勤无计件") << 2 << QStringList{"002"};
    QTest::newRow("员工编号无效") << 3 << QStringList{""};
}

// Only department A is chosen. 001 gets kind-1 rows on 04-26 (no slot) and on 05-10 (a slot with 0
// minutes). 002 gets a kind-2 row on 05-11, and the NULL stray gives a kind-3 row with a blank
// number. 05-25 is not checked, because the last slot is 05-11.
void TestPayDetail::checkScreen()
{
    QFETCH(int, kind);
    QFETCH(QStringList, numbers);
    // 001 has piece work on 04-26 and 05-10 without attendance.
    present("001", "2026-05-10", 0);
    present("002", "2026-05-10", 480);
    present("002", "2026-05-11", 300);
    stray(QString(), "A车缝部", "2026-05-12");

    payroll::Tjijiankqfrm screen;
    screen.fromBox()->setDate(kStart);
    screen.toBox()->setDate(kEnd);
    screen.deptBox()->setCurrentIndex(screen.deptBox()->findText(QStringLiteral("A车缝部")));
    screen.kindBox()->setCurrentIndex(kind);
    QVERIFY(screen.query());
    QStringList got;
    for (int r = 0; r < screen.rowCount(); ++r)
        got << screen.text(r, QStringLiteral("personnelid"));
    QCOMPARE(got, numbers);
    // Attendance is processed up to 05-11 of a period that pays up to 05-25.
    QCOMPARE(screen.statusLabel()->text(), QStringLiteral("考勤只处理到 2026-05-11"));

    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("计件考勤核对表"));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"类型", "部门", "员工编号", "姓名", "日期", "记录数", "件数",
                                    "计件金额", "出勤分钟"}));
    QCOMPARE(r.rows.size(), numbers.size());
    QVERIFY(r.headerLines.contains(QStringLiteral("考勤只处理到 2026-05-11")));
    if (kind == 0) {
        QCOMPARE(r.rows.at(0).at(0), QStringLiteral("有计件无出勤"));
        QCOMPARE(r.rows.at(1).at(7), QStringLiteral("0.0050"));
        // Piece money adds up over the listed rows: 3.55 + 0.0050 + 0 + 2.0000 = 5.5550.
        QVERIFY(r.summary.contains(QStringLiteral("计件金额：5.5550")));

        // RecordingDesktop records the file the export opens, and XlsxReadback reads that workbook
        // back. Row 1 holds the captions, and the data starts at row 2.
        RecordingDesktop desktop;
        screen.button(ListScreen::Role::Export)->click();
        QCOMPARE(desktop.opened.size(), 1);
        XlsxReadback book(desktop.opened.first());
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.row(1), (QStringList{"类型", "部门", "员工编号", "姓名", "日期", "记录数",
                                           "件数", "计件金额", "出勤分钟"}));
        QCOMPARE(book.cell("A2").text, QStringLiteral("有计件无出勤"));
        QCOMPARE(book.cell("C2").text, QStringLiteral("001"));
        // H holds the piece money as numbers: 0.355 × 10 = 3.55 on 04-26, and 0.005 on 05-10. I4
        // is 002's 300 minutes on 05-11.
        QCOMPARE(book.cell("H2").number, 3.55);
        QCOMPARE(book.cell("H3").number, 0.005);
        QCOMPARE(book.cell("I4").number, 300.0);
    }
}

QTEST_MAIN(TestPayDetail)
#include "tst_paydetail.moc"
