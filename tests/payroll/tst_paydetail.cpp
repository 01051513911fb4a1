// The lines behind a pay: an employee's piece-rate records of a period, each with its exact
// amount, paid from the day after the start day up to and including the end day; the itemised
// earnings window that shows and prints them.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "common/screenregistry.h"
#include "payroll/payrollscreens.h"
#include "payroll/yuangonggz.h"
#include "server/paydetailprocs.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using db::Connection;
using db::Query;
using procs::PieceLine;

namespace {

// Closing day 25: May 2026 runs from 04-25 to 05-25.
const QDate kStart(2026, 4, 25);
const QDate kEnd(2026, 5, 25);

void piece(const char* who, const char* day, const char* price, int amount,
           const char* makeid = "D001", int workid = 1)
{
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

// "day order(name) process price×amount=total" per line.
QStringList text(const QList<PieceLine>& lines)
{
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

Money sum(const QList<PieceLine>& lines)
{
    Money s;
    for (const PieceLine& l : lines) s += l.total;
    return s;
}

}  // namespace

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
};

void TestPayDetail::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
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
    piece("001", "2026-04-26", "0.355", 10, "D001", 2);
    piece("001", "2026-05-26", "1.2345", 3);        // June
    piece("001", "2026-05-10", "0.0050", 1, "X9");  // an order without a row of its own
    piece("002", "2026-05-10", "2", 1);
}

void TestPayDetail::pieceLinesOfThePeriod_data()
{
    QTest::addColumn<QString>("procedure");
    for (const char* p : {"gerengongzimingxi", "personwage", "sp_fpdetail"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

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
    QVERIFY(lines.first().bill > 0);
    QVERIFY(run(QStringLiteral("999")).isEmpty());
    QCOMPARE(run(QStringLiteral("002")).size(), 1);
}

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
    QCOMPARE(form->model()->rowCount(), 1);
    payroll::showPieceLines(QStringLiteral("001"), QStringLiteral("张三"), may, lines);
    QCOMPARE(form->model()->rowCount(), 3);
    // Number, name and department are hidden; prices and amounts keep the places they need.
    QVERIFY(form->grid()->isColumnHidden(0));
    QVERIFY(form->grid()->isColumnHidden(2));
    QVERIFY(!form->grid()->isColumnHidden(3));
    QCOMPARE(form->model()->index(0, 6).data().toString(), QStringLiteral("0.3550"));
    QCOMPARE(form->model()->index(0, 8).data().toString(), QStringLiteral("3.55"));
    QCOMPARE(form->model()->index(1, 8).data().toString(), QStringLiteral("0.0050"));

    const report::ListReport r = form->listReport();
    QCOMPARE(r.title, QStringLiteral("员工工资明细"));
    QVERIFY(r.headerLines.first().contains(QStringLiteral("张三")));
    QVERIFY(r.headerLines.first().contains(QStringLiteral("001")));
    QStringList caps;
    for (const report::ListColumn& col : r.columns) caps << col.caption;
    QCOMPARE(caps, (QStringList{"制单号", "工序", "工序名称", "单价", "数量", "总额", "时间"}));
    // The printed total is the sum of the printed amounts.
    Money printed;
    for (const QStringList& row : r.rows) printed += Money::fromString(row.at(5));
    QCOMPARE(r.summary, QStringLiteral("合计：") + payroll::neededPlaces(printed));
    QCOMPARE(r.summary, QStringLiteral("合计：5.33"));
    form->close();
}

QTEST_MAIN(TestPayDetail)
#include "tst_paydetail.moc"
