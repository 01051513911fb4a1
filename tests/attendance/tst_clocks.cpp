/*
 * Tests how attendance punches get from time clocks and punch files into the kaoqinshuju table,
 * against a fresh test database for each test. Fixed lists of punches go straight into the procs
 * storing calls. Clock reading runs against a clock emulator started as a child process, which
 * prints the device path of its pseudo-terminal; the tests reach that device through
 * clocks::SerialClockDriver, a small local ClockDriver, or the per-port device settings. The
 * TkaoqinsezhiFrm screen is driven through its buttons while FakeMessages captures its message
 * boxes. Settings, the statement hook and the driver are global, so initTestCase redirects
 * settings and cleanup resets the hook and driver after each test.
 */
#include "app/application.h"
#include "attendance/clockreading.h"
#include "attendance/kaoqinsezhi.h"
#include "attendance/punchimport.h"
#include "clock/clock.h"
#include "clock/clockports.h"
#include "clock/serialclock.h"
#include "common/db.h"
#include "common/editscreen.h"
#include "common/longjob.h"
#include "common/screenregistry.h"
#include "server/punchprocs.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using db::Query;
using procs::PunchOutcome;

// Registers PunchOutcome with the meta-type system, which QTest::addColumn and QFETCH need for a
// column of that type.
Q_DECLARE_METATYPE(PunchOutcome)

namespace {

// The clock emulator on a pseudo-terminal, stopped when the object goes.
class Emulator {
public:
    // Runs the emulator binary that sits one directory above the test executable. If it fails to
    // start, device_ stays empty, and tests check for that before using it.
    explicit Emulator(const QStringList& arguments)
    {
        process_.setProgram(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("../ventrel-clock-emulator")));
        process_.setArguments(arguments);
        process_.setReadChannel(QProcess::StandardOutput);
        process_.start();
        // Waits up to 10 seconds for each chunk of output until a whole first line is there; that
        // line is taken as the pseudo-terminal's device path.
        if (!process_.waitForStarted()) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        device_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~Emulator()
    {
        // Killing the emulator and waiting for it to end frees the pseudo-terminal before the next
        // emulator starts.
        process_.kill();
        process_.waitForFinished();
    }
    const QString& device() const { return device_; }

private:
    QProcess process_;
    QString device_;
};

// A punch file of count punches of clock "07": cards 1001…, one minute apart.
QString punchFile(int count, const QString& clock = QStringLiteral("07"))
{
    // The file name holds both the count and the clock, so punch files of different shapes do not
    // overwrite each other in the scratch directory.
    const QString path = QDir(testdb::scratchDir())
                             .filePath(QStringLiteral("punches-%1-%2.txt").arg(count).arg(clock));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    // Cards cycle through 1001 to 1007 and each punch is one minute later, so all punches differ.
    // For example, 40 punches run from 07:00 to 07:39, and punch 7 is card 1001 again at 07:07.
    for (int i = 0; i < count; ++i)
        f.write(QStringLiteral("%1,%2,%3\n")
                    .arg(1001 + i % 7)
                    .arg(QDateTime(QDate(2026, 12, 1), QTime(7, 0))
                             .addSecs(60 * i)
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                    .arg(clock)
                    .toUtf8());
    return path;
}

void addClock(int number, int port)
{
    // Adds a clock row with port number `port` and baud text 9600. The screen tests then look up
    // the device of that port through the clocks port settings.
    Query(QStringLiteral("INSERT INTO kaname (kanumber, kaname, com, sulv) VALUES (:n, :name, :p, "
                         "'9600')"))
        .bind(QStringLiteral(":n"), number)
        .bind(QStringLiteral(":name"), QStringLiteral("%1号机").arg(number))
        .bind(QStringLiteral(":p"), QString::number(port))
        .exec();
}

// Column 4 of the clock grid holds the online check state. The flags come back in model row order,
// one per configured clock.
QList<bool> onlineFlags(TkaoqinsezhiFrm& screen)
{
    auto* model = screen.clockGrid()->model();
    QList<bool> flags;
    for (int row = 0; row < model->rowCount(); ++row)
        flags << (model->index(row, 4).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return flags;
}

void press(TkaoqinsezhiFrm& screen, const QString& caption)
{
    // A missing button records a failure and returns from this helper before clicking; the calling
    // test keeps running.
    QPushButton* b = screen.button(caption);
    QVERIFY2(b, qPrintable(caption));
    b->click();
}

// With no clock, counts every stored punch. Otherwise it counts only rows whose kanumber equals
// the given text, such as "07".
int storedPunches(const QString& clock = QString())
{
    Query q(clock.isEmpty()
                ? QStringLiteral("SELECT count(*) FROM kaoqinshuju")
                : QStringLiteral("SELECT count(*) FROM kaoqinshuju WHERE kanumber = :n"));
    if (!clock.isEmpty()) q.bind(QStringLiteral(":n"), clock);
    return q.scalar().toInt();
}

// Gives `count` punches on clock "01" at the same moment, with cards firstCard, firstCard+1, and
// so on. They differ only by card, so punches(21) repeats all 18 of punches(18).
QList<procs::Punch> punches(int count, int firstCard = 1)
{
    QList<procs::Punch> list;
    for (int i = 0; i < count; ++i)
        list << procs::Punch{QString::number(firstCard + i), QStringLiteral("2026-12-01 08:00:00"),
                             QStringLiteral("01")};
    return list;
}

}  // namespace

// Punches from clocks and punch files: the one storing path (date forms, trimming, punches
// stored once, a batch in one transaction), the clock line protocol against the emulator on a
// pseudo-terminal (test, time, batches, a clock that falls silent), the port settings and the
// punch file import.
class TestClocks : public QObject {
    Q_OBJECT
private slots:
    // Redirects user-scope settings in both formats into settingsDir_, so port settings the tests
    // write stay in a temporary directory for this run.
    void initTestCase();
    // Global data rows: every test runs once for each row that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    // Skips a test when the test database cannot be reached; otherwise starts it on a fresh
    // database, so the punch counts begin at zero.
    void init();
    // Clears the statement hook and the installed driver, so a hook that throws or a driver from
    // one test does not reach the next.
    void cleanup();

    void clockNumberText_data();
    void clockNumberText();
    void punchForms_data();
    void punchForms();
    void punchesAreStoredOnce();
    void batchIsOneTransaction();

    void emulatorAnswersItsClock_data();
    void emulatorAnswersItsClock();
    void readingStoresEveryBatch();
    void silentClockKeepsStoredBatches();
    void portSettingsChooseTheDevice();

    void clockScreenReadsOnlineClocks();
    void clockScreenClockFallsSilent();
    void clockScreenImportsFiles_data();
    void clockScreenImportsFiles();
    void clockScreenKeepsClocksAndPorts();

    void punchFileLines_data();
    void punchFileLines();
    void importStoresOnceOrNothing();

private:
    // Lives as long as the test object, so the redirected settings directory exists for the whole
    // run and is removed at the end.
    QTemporaryDir settingsDir_;
};

void TestClocks::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    // Silence is the answer of the failure cases: no need to wait long for it.
    clocks::SerialClockDriver::setAnswerTimeoutMs(400);
    // Registers the screens so that clockScreenReadsOnlineClocks can find TkaoqinsezhiFrm in the
    // registry.
    app::registerAllScreens();
}

void TestClocks::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestClocks::cleanup()
{
    db::setStatementHook({});
    clocks::setDriver(nullptr);
}

void TestClocks::clockNumberText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // Numbers below 10 gain a leading zero, and longer numbers stay as they are. Both the clocks
    // and the procs version must agree, because punches read from a clock and punches from files
    // are stored under the same clock text.
    QTest::newRow("one digit") << 7 << "07";
    QTest::newRow("first") << 1 << "01";
    QTest::newRow("two digits") << 10 << "10";
    QTest::newRow("three digits") << 123 << "123";
}

void TestClocks::clockNumberText()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(clocks::clockNumberText(number), text);
    QCOMPARE(procs::clockNumberText(number), text);
}

void TestClocks::punchForms_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<PunchOutcome>("outcome");
    QTest::addColumn<QString>("storedCard");
    QTest::addColumn<QDateTime>("storedTime");
    // t is the stored time for forms with seconds, and m is the stored time for the form without
    // seconds (seconds zero).
    const QDateTime t(QDate(2026, 12, 13), QTime(8, 1, 30));
    const QDateTime m(QDate(2026, 12, 13), QTime(8, 1));
    QTest::newRow("dashes") << "123"
                            << "2026-12-13 08:01:30"
                            << "07" << PunchOutcome::Stored << "123" << t;
    QTest::newRow("no seconds") << "123"
                                << "2026-12-13 08:01"
                                << "07" << PunchOutcome::Stored << "123" << m;
    QTest::newRow("slashes") << "123"
                             << "2026/12/13 08:01:30"
                             << "07" << PunchOutcome::Stored << "123" << t;
    QTest::newRow("digits") << "123"
                            << "20261213080130"
                            << "07" << PunchOutcome::Stored << "123" << t;
    // Card, time and clock are trimmed, but leading zeros of the card stay: "  0042 " is stored as
    // "0042".
    QTest::newRow("blanks around") << "  0042 "
                                   << " 2026-12-13 08:01:30 "
                                   << " 07 " << PunchOutcome::Stored << "0042" << t;
    // Only two-digit month, day and hour fields are accepted, so a date with a one-digit day and
    // hour is Bad and nothing is stored.
    QTest::newRow("one-digit fields") << "1"
                                      << "2026-12-3 8:01:30"
                                      << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("day first") << "1"
                               << "13-12-2026 08:01:30"
                               << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("no such day") << "1"
                                 << "2026-02-30 08:01:30"
                                 << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("hour 24") << "1"
                             << "2026-12-13 24:00:00"
                             << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("date only") << "1"
                               << "2026-12-13"
                               << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("empty time") << "1"
                                << ""
                                << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("empty card") << "  "
                                << "2026-12-13 08:01:30"
                                << "07" << PunchOutcome::Bad << "" << QDateTime();
    // 21 characters is one more than the longest card accepted; the next row shows 20 is stored
    // whole.
    QTest::newRow("card too long") << QString(21, QLatin1Char('9')) << "2026-12-13 08:01:30"
                                   << "07" << PunchOutcome::Bad << "" << QDateTime();
    QTest::newRow("card of 20") << QString(20, QLatin1Char('9')) << "2026-12-13 08:01:30"
                                << "07" << PunchOutcome::Stored << QString(20, QLatin1Char('9'))
                                << t;
    QTest::newRow("no clock") << "1"
                              << "2026-12-13 08:01:30"
                              << "" << PunchOutcome::Bad << "" << QDateTime();
}

void TestClocks::punchForms()
{
    QFETCH(QString, card);
    QFETCH(QString, when);
    QFETCH(QString, clock);
    QFETCH(PunchOutcome, outcome);
    QFETCH(QString, storedCard);
    QFETCH(QDateTime, storedTime);
    db::Connection& c = db::Connection::main();
    // A Bad outcome must leave the table empty; a Stored one must leave exactly the one row read
    // below.
    QCOMPARE(procs::SP_insertkaoqin(c, card, when, clock), outcome);
    Query q(QStringLiteral("SELECT kaNO, kadateTime, kanumber FROM kaoqinshuju"));
    q.exec();
    if (outcome == PunchOutcome::Bad) {
        QVERIFY(!q.next());
        return;
    }
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), storedCard);
    QCOMPARE(q.dateTime(QStringLiteral("kadateTime")), storedTime);
    // The stored clock is the trimmed text, so " 07 " is found as "07".
    QCOMPARE(q.value(2).toString(), clock.trimmed());
    // The same punch, in another of the forms, is the same punch.
    QCOMPARE(procs::SP_insertkaoqin(c, storedCard,
                                    storedTime.toString(QStringLiteral("yyyyMMddHHmmss")), clock),
             PunchOutcome::AlreadyPresent);
}

void TestClocks::punchesAreStoredOnce()
{
    db::Connection& c = db::Connection::main();
    // 20 punches, two of them twice in the same list, and one bad in between.
    QList<procs::Punch> list = punches(18);
    // The list is now 19 items: a copy of card 3 goes in at index 5.
    list.insert(5, list[2]);
    // An unparseable punch at index 9 makes 20 items. The bad list holds indices into the list, so
    // it is reported as 9.
    list.insert(9, procs::Punch{QStringLiteral("x"), QStringLiteral("soon"), QStringLiteral("01")});
    // After both inserts, index 17 holds card 16, and that punch is appended a second time (21
    // items). That gives 18 stored, 2 already present and 1 bad.
    list << list[17];
    procs::PunchCounts counts = procs::insertPunches(c, list);
    QCOMPARE(counts.stored, 18);
    QCOMPARE(counts.alreadyPresent, 2);
    QCOMPARE(counts.bad, QList<int>{9});
    QCOMPARE(storedPunches(), 18);

    // Again, with 3 new ones: only those are new; another clock's same punch is a punch of its own.
    list = punches(21);
    list << procs::Punch{QStringLiteral("1"), QStringLiteral("2026-12-01 08:00:00"),
                         QStringLiteral("02")};
    counts = procs::insertPunches(c, list);
    QCOMPARE(counts.stored, 4);
    QCOMPARE(counts.alreadyPresent, 18);
    QVERIFY(counts.bad.isEmpty());
    QCOMPARE(storedPunches(), 22);
    QCOMPARE(storedPunches(QStringLiteral("02")), 1);
}

void TestClocks::batchIsOneTransaction()
{
    db::Connection& c = db::Connection::main();
    int inserts = 0;
    // The hook sees each statement's text before it runs and fails the second insert into the
    // punch table. Per the comment below, a batch of 40 goes out as several multi-row inserts of
    // 16.
    db::setStatementHook([&](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO kaoqinshuju")) && ++inserts == 2)
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    // 40 punches: the second statement fails, and the first one's 16 must not stay.
    QVERIFY_THROWS_EXCEPTION(db::DbError, procs::insertPunches(c, punches(40)));
    // The hook must go before the retry below, or the retry would fail in the same way.
    db::setStatementHook({});
    QCOMPARE(inserts, 2);
    // Zero rows after the failure shows the 16 rows of the first insert were rolled back with the
    // rest. The retry storing all 40 shows nothing stayed half-written.
    QCOMPARE(storedPunches(), 0);
    QCOMPARE(procs::insertPunches(c, punches(40)).stored, 40);
}

void TestClocks::emulatorAnswersItsClock_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("answers");
    QTest::newRow("its number") << "07" << true;
    QTest::newRow("another clock") << "08" << false;
    QTest::newRow("without the zero") << "7" << false;
}

void TestClocks::emulatorAnswersItsClock()
{
    QFETCH(QString, asked);
    QFETCH(bool, answers);
    // The emulator is clock 7. It answers "07" only, so the number must be sent in the padded form
    // that clockNumberText gives.
    Emulator emulator({QStringLiteral("--clock"), QStringLiteral("7")});
    QVERIFY(!emulator.device().isEmpty());
    clocks::SerialClockDriver serial;
    // The connection is opened on the emulator's device directly, without the port settings.
    auto clock = serial.openDevice(emulator.device(), asked);
    // Each call must match `answers`: a clock that is not asked for stays silent, which is why the
    // answer timeout is short.
    QCOMPARE(clock->test(), answers);
    const QDateTime set(QDate(2026, 12, 13), QTime(8, 0));
    QCOMPARE(clock->setTime(set), answers);
    const auto read = clock->readTime();
    QCOMPARE(read.has_value(), answers);
    // The clock runs on from the time it was given (a few seconds at most have passed).
    if (answers)
        QVERIFY2(set.secsTo(*read) >= 0 && set.secsTo(*read) < 60, qPrintable(read->toString()));
    const auto batch = clock->readBatch();
    QCOMPARE(batch.has_value(), answers);
    // The emulator was given no punch file, so an answering clock hands over an empty batch.
    if (answers) QVERIFY(batch->isEmpty());
}

void TestClocks::readingStoresEveryBatch()
{
    db::Connection& c = db::Connection::main();
    const QString file = punchFile(40);
    clocks::SerialClockDriver serial;
    // Ignores the port number and opens the current emulator's device. This lets readClock run
    // against each new emulator without touching the port settings.
    struct Direct : clocks::ClockDriver {
        QString device;
        std::unique_ptr<clocks::ClockConnection> open(int, const QString& n) override
        {
            return clocks::SerialClockDriver().openDevice(device, n);
        }
    } direct;
    {
        Emulator emulator({QStringLiteral("--punches"), file});
        direct.device = emulator.device();
        const attendance::ClockReading first =
            attendance::readClock(c, direct, 1, QStringLiteral("07"));
        // 40 punches arrive in 3 batches (16, 16 and 8, by the sizes seen in
        // silentClockKeepsStoredBatches).
        QCOMPARE(first.batches, 3);
        QCOMPARE(first.counts.stored, 40);
        QCOMPARE(first.counts.alreadyPresent, 0);
        QVERIFY(!first.stoppedAnswering);
        QCOMPARE(storedPunches(QStringLiteral("07")), 40);
        // The clock forgot what it handed over.
        const attendance::ClockReading again =
            attendance::readClock(c, direct, 1, QStringLiteral("07"));
        // A second read of the same emulator gets no batch, because the emulator drops punches
        // once it has handed them over.
        QCOMPARE(again.batches, 0);
        QCOMPARE(again.counts.stored, 0);
    }
    {
        // A clock that still holds them (another workstation read them too): nothing doubled.
        Emulator emulator({QStringLiteral("--punches"), file});
        direct.device = emulator.device();
        const attendance::ClockReading second =
            attendance::readClock(c, direct, 1, QStringLiteral("07"));
        QCOMPARE(second.batches, 3);
        QCOMPARE(second.counts.stored, 0);
        QCOMPARE(second.counts.alreadyPresent, 40);
        QCOMPARE(storedPunches(), 40);
        QVERIFY(attendance::readingSummary(QStringLiteral("07"), second)
                    .contains(QStringLiteral("已存在 40 条")));
    }
}

void TestClocks::silentClockKeepsStoredBatches()
{
    db::Connection& c = db::Connection::main();
    // With --answer-reads 2 the emulator answers two batch reads and then falls silent.
    Emulator emulator({QStringLiteral("--punches"), punchFile(40), QStringLiteral("--answer-reads"),
                       QStringLiteral("2")});
    struct Direct : clocks::ClockDriver {
        QString device;
        std::unique_ptr<clocks::ClockConnection> open(int, const QString& n) override
        {
            return clocks::SerialClockDriver().openDevice(device, n);
        }
    } direct;
    direct.device = emulator.device();
    {
        // While a connection is open the line is taken, which is what shows it closed below.
        const auto held = direct.open(1, QStringLiteral("07"));
        QSerialPort port(emulator.device());
        QVERIFY(!port.open(QIODevice::ReadWrite));
    }
    const attendance::ClockReading reading =
        attendance::readClock(c, direct, 1, QStringLiteral("07"));
    // The read stops after two batches, and the 32 punches of those two batches of 16 stay stored.
    // The summary reports both the count and that the clock stopped answering.
    QVERIFY(reading.stoppedAnswering);
    QCOMPARE(reading.batches, 2);
    QCOMPARE(reading.counts.stored, 32);
    QCOMPARE(storedPunches(), 32);
    const QString summary = attendance::readingSummary(QStringLiteral("07"), reading);
    QVERIFY2(summary.contains(QStringLiteral("新存入 32 条")) &&
                 summary.contains(QStringLiteral("停止应答")),
             qPrintable(summary));
    // The connection was closed: the line can be opened again.
    QSerialPort port(emulator.device());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
}

void TestClocks::portSettingsChooseTheDevice()
{
    // With nothing configured, port N maps to /dev/ttyS(N-1): port 1 is ttyS0 and port 4 is ttyS3.
    QCOMPARE(clocks::defaultDevicePath(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(clocks::devicePath(4), QStringLiteral("/dev/ttyS3"));
    Emulator emulator({QStringLiteral("--clock"), QStringLiteral("07")});
    // Overrides port 3 with the emulator's device. Only overridden ports appear in
    // configuredPorts.
    clocks::setDevicePath(3, emulator.device());
    QCOMPARE(clocks::devicePath(3), emulator.device());
    QCOMPARE(clocks::configuredPorts().value(3), emulator.device());
    // The global driver opens through the port settings: port 3 reaches the emulator, while port 4
    // keeps its default device and gets no answer.
    QVERIFY(clocks::driver().open(3, QStringLiteral("07"))->test());
    QVERIFY(!clocks::driver().open(4, QStringLiteral("07"))->test());
    // An empty path removes the override, and port 3 falls back to /dev/ttyS2.
    clocks::setDevicePath(3, QString());
    QCOMPARE(clocks::devicePath(3), QStringLiteral("/dev/ttyS2"));
    QVERIFY(!clocks::configuredPorts().contains(3));
}

void TestClocks::punchFileLines_data()
{
    QTest::addColumn<QString>("text");
    // Each expected punch is written as card|time|clock. The clock comes out zero-padded, but the
    // time text is kept as written.
    QTest::addColumn<QStringList>("stored");  // card|time|clock of each punch
    QTest::addColumn<QList<int>>("badLines");
    QTest::newRow("commas") << "1001,2026-12-01 07:58:00,7\n1002,2026-12-01 07:59:00,07\n"
                            << QStringList{"1001|2026-12-01 07:58:00|07",
                                           "1002|2026-12-01 07:59:00|07"}
                            << QList<int>{};
    // The first line is a header and is skipped. Tabs separate the fields, quotes around the card
    // are removed, and CRLF endings are accepted.
    QTest::newRow("header, tabs, quotes, CRLF")
        << "卡号,刷卡时间,机号\r\n\"1001\"\t2026/12/01 07:58:00\t12\r\n"
        << QStringList{"1001|2026/12/01 07:58:00|12"} << QList<int>{};
    // Blank lines and lines starting with # are skipped, and a semicolon also separates fields.
    QTest::newRow("blank and comment lines")
        << "\n# clock 7\n1001;20261201075800;7\n\n"
        << QStringList{"1001|20261201075800|07"} << QList<int>{};
    QTest::newRow("bad lines numbered")
        << "1001,2026-12-01 07:58:00,7\n1002,2026-12-01,7\n1003 2026-12-01 07:58:00 7\n"
           ",2026-12-01 07:58:00,7\n1004,2026-12-01 07:58:00,7,extra\n"
        << QStringList{"1001|2026-12-01 07:58:00|07"} << QList<int>{2, 3, 4, 5};
    QTest::newRow("a header only as the first line")
        << "1001,2026-12-01 07:58:00,7\ncard,time,clock\n"
        << QStringList{"1001|2026-12-01 07:58:00|07"} << QList<int>{2};
}

void TestClocks::punchFileLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, badLines);
    // Parses text only, with no database. Good lines and bad lines are both returned, each in file
    // order.
    const attendance::PunchFile file = attendance::parsePunchText(text);
    QStringList got;
    for (const procs::Punch& p : file.punches) got << p.card + u'|' + p.when + u'|' + p.clock;
    QCOMPARE(got, stored);
    QList<int> bad;
    for (const attendance::BadPunchLine& b : file.bad) bad << b.lineNumber;
    QCOMPARE(bad, badLines);
}

void TestClocks::importStoresOnceOrNothing()
{
    db::Connection& c = db::Connection::main();
    // Clock "3" in the file is stored as "03". 2500 punches one minute apart are all distinct, so
    // each one is new.
    const QString path = punchFile(2500, QStringLiteral("3"));
    // previewLines gives the first N lines of the file as written, before any parsing.
    QCOMPARE(attendance::previewLines(path, 2),
             (QStringList{"1001,2026-12-01 07:00:00,3", "1002,2026-12-01 07:01:00,3"}));
    attendance::PunchFile file;
    QString error;
    QVERIFY(attendance::readPunchFile(path, &file, &error));
    QCOMPARE(file.punches.size(), 2500);
    QVERIFY(file.bad.isEmpty());

    // Stopped half-way (after the first step): nothing stays.
    int reports = 0;
    // The progress callback returns false on its second report. That cancels the store part-way,
    // and the first step's rows must be rolled back with the rest.
    const longjob::Progress stopSecond = [&](int, int, const QString&) { return ++reports < 2; };
    QVERIFY_THROWS_EXCEPTION(longjob::Cancelled, attendance::storePunchFile(c, file, stopSecond));
    QCOMPARE(reports, 2);
    QCOMPARE(storedPunches(), 0);

    // Storing 10 of the file's punches first makes those 10 count as already present, so 2490 are
    // new and the total for "03" is 2500.
    procs::insertPunches(c, file.punches.mid(100, 10));
    const procs::PunchCounts counts = attendance::storePunchFile(c, file);
    QCOMPARE(counts.stored, 2490);
    QCOMPARE(counts.alreadyPresent, 10);
    QCOMPARE(storedPunches(QStringLiteral("03")), 2500);
}

void TestClocks::clockScreenReadsOnlineClocks()
{
    QVERIFY(screens::isRegistered(QStringLiteral("TkaoqinsezhiFrm")));
    // Held through a unique_ptr so it can be reset mid-test to take the clocks off the line.
    auto emulator =
        std::make_unique<Emulator>(QStringList{QStringLiteral("--punches"), punchFile(40),
                                               QStringLiteral("--clock"), QStringLiteral("09")});
    // Ports 3 and 4 both lead to the one emulator. Clocks 07 and 08 share port 3 and clock 09 uses
    // port 4; the grid rows come out in the order 07, 08, 09.
    clocks::setDevicePath(3, emulator->device());
    clocks::setDevicePath(4, emulator->device());
    addClock(8, 3);  // not on the line
    addClock(7, 3);
    addClock(9, 4);
    FakeMessages messages;
    TkaoqinsezhiFrm screen;
    QCOMPARE(screen.objectName(), QStringLiteral("kaoqinsezhiFrm"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("考勤机设置"));
    // Showing the screen runs the online test, which fills the check column.
    screen.show();
    QCOMPARE(onlineFlags(screen), (QList<bool>{true, false, true}));  // 07, 08, 09

    // Whichever row is current, every online clock is read, to its end.
    screen.clockGrid()->setCurrentIndex(screen.clockGrid()->model()->index(1, 0));
    press(screen, QStringLiteral("读取数据"));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.last(), QStringLiteral("07号考勤机：新存入 40 条，已存在 0 条\n"
                                             "09号考勤机：新存入 0 条，已存在 0 条"));
    QCOMPARE(storedPunches(QStringLiteral("07")), 40);

    // Time: an offline clock is left alone; an online one is set and read back.
    messages.clear();
    // With the offline row current, both time buttons show nothing, neither a box nor the screen
    // message.
    press(screen, QStringLiteral("设置时间"));
    press(screen, QStringLiteral("取回时间"));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(screen.message().isEmpty());
    screen.clockGrid()->setCurrentIndex(screen.clockGrid()->model()->index(0, 0));
    press(screen, QStringLiteral("设置时间"));
    QVERIFY2(screen.message().startsWith(QStringLiteral("当前时间  ")),
             qPrintable(screen.message()));
    press(screen, QStringLiteral("取回时间"));
    QVERIFY2(screen.message().startsWith(QStringLiteral("考勤机时间  ")),
             qPrintable(screen.message()));
    // mid(7) skips the seven-character prefix before the time. The time read back must be within a
    // minute of now, which shows it was set to the current time.
    const QDateTime clockTime =
        QDateTime::fromString(screen.message().mid(7), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(qAbs(clockTime.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(messages.shown.isEmpty());

    // The clocks gone: 考勤机在线 tests them all again, and the time buttons do nothing.
    emulator.reset();
    press(screen, QStringLiteral("考勤机在线"));
    QCOMPARE(onlineFlags(screen), (QList<bool>{false, false, false}));
    press(screen, QStringLiteral("读取数据"));
    QCOMPARE(messages.last(), QStringLiteral("没有在线的考勤机"));
}

void TestClocks::clockScreenClockFallsSilent()
{
    // --answer-reads 1 lets one batch of 16 through. The clock then stops at the second batch, and
    // the screen marks it offline.
    Emulator emulator({QStringLiteral("--punches"), punchFile(40), QStringLiteral("--answer-reads"),
                       QStringLiteral("1")});
    clocks::setDevicePath(3, emulator.device());
    addClock(7, 3);
    FakeMessages messages;
    TkaoqinsezhiFrm screen;
    screen.show();
    QCOMPARE(onlineFlags(screen), QList<bool>{true});
    press(screen, QStringLiteral("读取数据"));
    QVERIFY2(messages.last().contains(QStringLiteral("新存入 16 条")) &&
                 messages.last().contains(QStringLiteral("读取第 2 批时考勤机停止应答")),
             qPrintable(messages.last()));
    QCOMPARE(storedPunches(), 16);
    QCOMPARE(onlineFlags(screen), QList<bool>{false});
    // The port opens again, so the screen released the line after the failed read.
    QSerialPort port(emulator.device());
    QVERIFY(port.open(QIODevice::ReadWrite));
}

void TestClocks::clockScreenImportsFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("shown");  // part of the last message
    QTest::addColumn<int>("stored");     // punches in the table afterwards (one was there)
    // One punch (1009 at 08:00 on clock 07) is stored before the import. The good file therefore
    // yields 2 new punches, 1002 and the first 1001, and 2 already present: the repeated 1001 and
    // 1009.
    const QString good = QStringLiteral(
        "卡号,刷卡时间,机号\n1001,2026-12-01 07:58:00,7\n"
        "1002,2026-12-01 07:59:00,7\n1001,2026-12-01 07:58:00,7\n"
        "1009,2026-12-01 08:00:00,7\n");
    QTest::newRow("stored, duplicates counted") << good << true << "新存入 2 条，已存在 2 条" << 3;
    // When the question is answered no, nothing is stored; the message text shows the file's 4
    // punches.
    QTest::newRow("not confirmed") << good << false << "共 4 条刷卡记录" << 1;
    // Any bad line stops the import: even the good first line is not stored, and each bad line is
    // listed with its number.
    QTest::newRow("bad lines: nothing stored")
        << "1001,2026-12-01 07:58:00,7\n1002,2026-12-01 7:59,7\n1003,2026-12-01 08:00:00\n"
        << true << "第 2 行：1002,2026-12-01 7:59,7（刷卡时间无法识别）\n第 3 行" << 1;
    QTest::newRow("nothing in it") << "# empty\n\n" << true << "文件中没有刷卡记录" << 1;
}

void TestClocks::clockScreenImportsFiles()
{
    QFETCH(QString, text);
    QFETCH(bool, answer);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    procs::SP_insertkaoqin(db::Connection::main(), QStringLiteral("1009"),
                           QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("07"));
    const QString path = QDir(testdb::scratchDir()).filePath(QStringLiteral("import.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    FakeMessages messages;
    // Queues the answer FakeMessages gives to the confirmation question.
    messages.answers << answer;
    TkaoqinsezhiFrm screen;
    screen.importFile(path);
    QVERIFY2(messages.texts().join(u'|').contains(shown), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(storedPunches(), stored);
    // Only a confirmed import that stored something is checked for the preview of the file's first
    // lines in the question.
    if (answer && stored > 1) {
        // The question showed the file's first lines.
        QVERIFY(messages.shown.first().text.contains(QStringLiteral("1001,2026-12-01 07:58:00,7")));
    }
}

void TestClocks::clockScreenKeepsClocksAndPorts()
{
    addClock(7, 1);
    FakeMessages messages;
    TkaoqinsezhiFrm screen;
    screen.show();
    // Page 1 holds the clock list and port settings; page 0 holds the clock grid.
    screen.pages()->setCurrentIndex(1);
    EditScreen* list = screen.clockList();
    list->button(QStringLiteral("新增"))->click();
    list->box(QStringLiteral("kanumber"))->setText(QStringLiteral("7"));
    list->box(QStringLiteral("kaname"))->setText(QStringLiteral("二号门"));
    auto* port = qobject_cast<QComboBox*>(list->field(QStringLiteral("com")));
    QVERIFY(port);
    port->setCurrentIndex(port->findText(QStringLiteral("COM2")));
    // The clock grid is disabled while a new clock is being edited, and enabled again once the
    // save succeeds.
    QVERIFY(!screen.clockGrid()->isEnabled());
    list->button(QStringLiteral("保存"))->click();
    // A clock number already in kaname is refused with a message, and the edit stays open so the
    // number can be changed.
    QCOMPARE(messages.last(), QStringLiteral("该卡钟编号已经存在"));
    list->box(QStringLiteral("kanumber"))->setText(QStringLiteral("8"));
    list->button(QStringLiteral("保存"))->click();
    QVERIFY(screen.clockGrid()->isEnabled());
    // The port chosen as COM2 is stored as its number, "2".
    QCOMPARE(Query(QStringLiteral("SELECT com FROM kaname WHERE kanumber = 8")).scalar().toString(),
             QStringLiteral("2"));

    // The device of COM2 on this workstation.
    QTableWidget* ports = screen.portGrid();
    // Row 1 of the port grid is COM2, and its device shows the default /dev/ttyS1 until it is
    // changed.
    QCOMPARE(ports->item(1, 0)->text(), QStringLiteral("COM2"));
    QCOMPARE(ports->item(1, 1)->text(), QStringLiteral("/dev/ttyS1"));
    ports->item(1, 1)->setText(QStringLiteral("/dev/ttyUSB0"));
    press(screen, QStringLiteral("保存端口设置"));
    QCOMPARE(clocks::devicePath(2), QStringLiteral("/dev/ttyUSB0"));
    // Removes the override again so the COM2 device does not carry over in the redirected
    // settings.
    clocks::setDevicePath(2, QString());

    // Back on the basic page the new clock is listed (and, on no line, offline).
    screen.pages()->setCurrentIndex(0);
    // Clocks 7 and 8 are both listed, and neither is online because no emulator is running.
    QCOMPARE(onlineFlags(screen), (QList<bool>{false, false}));
}

QTEST_MAIN(TestClocks)
#include "tst_clocks.moc"
