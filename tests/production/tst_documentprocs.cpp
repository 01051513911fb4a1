// Document numbers handed out once and released on 取消, and the colour and size breakdown of
// the logistics documents saved whole or not at all.

#include "common/db.h"
#include "server/documentprocs.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QSet>
#include <QTest>

#include <mutex>
#include <thread>

using db::Connection;
using db::Query;
using procs::DocKind;

namespace {

using testseed::insert;

// Runs the document procedures of procs against a fresh database per test, once for each engine
// row that testdb adds. getNumbercode hands out numbers made of a two-letter prefix, an
// eight-digit day and a four-digit count; it steps over numbers already held by text-only rows and
// refuses once 9999 is taken. releaseNumber gives an unsaved number back together with its
// breakdown. saveBreakdown replaces a document's colour and size cells in one step.
// deleteBreakdown follows the caller's transaction, and setApproved sets one order's flag. Helpers
// read the Numbercode and wfdanmx tables back as sorted text lines, so whole-table snapshots
// before and after a call compare as lists.
const QDate kDay(2026, 12, 13);

QString text(const char* s)
{
    // Test literals containing Chinese text arrive as const char*, so they are decoded as UTF-8
    // rather than Latin-1.
    return QString::fromUtf8(s);
}

// "WF 2026-12-13" → the prefix and the day.
std::pair<QString, QDate> prefixAndDay(const QString& call)
{
    // The call text must be the prefix and an ISO day separated by exactly one space.
    const QStringList parts = call.split(QLatin1Char(' '));
    return {parts[0], QDate::fromString(parts[1], Qt::ISODate)};
}

// A number's text read back as prefix, day and count.
struct NumberParts {
    QString prefix;
    QDate day;
    int seq = 0;
};
NumberParts partsOf(const QString& number)
{
    // Reads by fixed positions: two characters of prefix, eight of day, and the count from
    // position 10 onward, so a text ending in 0042 gives seq 42.
    return {number.left(2), QDate::fromString(number.mid(2, 8), QStringLiteral("yyyyMMdd")),
            number.mid(10).toInt()};
}

// The first `count` numbers of a prefix and day whose texts are not in `taken`.
QStringList firstFree(const QString& head, int count, const QStringList& taken)
{
    // Counts upward from 1, padding each count to four digits. For example, with 0005 and 0006
    // taken and count 7, it yields 0001 to 0004, then 0007, 0008 and 0009.
    QStringList numbers;
    for (int seq = 1; numbers.size() < count; ++seq) {
        const QString number = head + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
        if (!taken.contains(number)) numbers << number;
    }
    return numbers;
}

void legacyNumber(const QString& number)
{
    // Only the Numbercode text column is filled, so getNumbercode can recognise such a row only by
    // its text, not by prefix, day or count.
    insert(QStringLiteral("Numbercode"), {QStringLiteral("Numbercode")}, {number});
}

// "红 S 10" → a cell.
QList<procs::BreakdownCell> cellsOf(const QStringList& lines)
{
    QList<procs::BreakdownCell> cells;
    for (const QString& line : lines) {
        // Lines are split on single spaces, so a colour or size cannot contain a space; toLongLong
        // turns a non-numeric count into 0.
        const QStringList p = line.split(QLatin1Char(' '));
        cells.append({p[0], p[1], p[2].toLongLong()});
    }
    return cells;
}

QStringList linesOf(const QList<procs::BreakdownCell>& cells)
{
    QStringList lines;
    // Produces the same "colour size pieces" form that cellsOf reads, so stored breakdowns compare
    // directly against the data rows' text.
    for (const auto& c : cells)
        lines << QStringLiteral("%1 %2 %3").arg(c.colour, c.size).arg(c.pieces);
    return lines;
}

// Every breakdown row of the database: number, kind, order, colour, size, pieces.
QStringList allCells()
{
    // Each line starts with the document number, and the tests rely on that to drop one document's
    // rows with startsWith. The ordering makes two reads of an unchanged table equal as lists.
    Query q(
        QStringLiteral("SELECT sysdan, wflx, makeid, color, ma, acount FROM wfdanmx ORDER BY "
                       "sysdan, wflx, color, ma"));
    q.exec();
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(q.value(0).toString())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toString(), q.value(3).toString(), q.value(4).toString())
                    .arg(q.value(5).toLongLong());
    return rows;
}

QStringList allNumbers()
{
    // Text-only rows are included, so a snapshot also shows whether any of them was touched.
    Query q(QStringLiteral("SELECT Numbercode FROM Numbercode ORDER BY Numbercode"));
    q.exec();
    QStringList numbers;
    while (q.next()) numbers << q.value(0).toString();
    return numbers;
}

// The nonzero pieces sum to 10+20+5=35, and the zero cells are not stored, so saving this grid
// leaves three rows.
const QStringList kTwoByThree{"红 S 10", "红 M 20", "红 L 0", "白 S 5", "白 M 0", "白 L 0"};

}  // namespace

class TestDocumentprocs : public QObject {
    Q_OBJECT
private slots:
    // Because this is the global data function, every test function below runs once per engine
    // row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void numbering_data();
    void numbering();
    void twoWorkstationsAtOnce_data();
    void twoWorkstationsAtOnce();
    void release_data();
    void release();
    void releasedNumbers_data();
    void releasedNumbers();
    void saveBreakdown_data();
    void saveBreakdown();
    void failedSaveKeepsTheOldBreakdown_data();
    void failedSaveKeepsTheOldBreakdown();
    void refusedSave_data();
    void refusedSave();
    void deleteBreakdown_data();
    void deleteBreakdown();
    void approval_data();
    void approval();

private:
    // Goes through prefixOf, so each kind gets the same prefix the procedures use, and defaults to
    // the fixed day used throughout.
    QString reserve(DocKind kind, const QDate& day = kDay)
    {
        return procs::getNumbercode(Connection::main(), procs::prefixOf(kind), day);
    }
    // The fresh database's connection string, kept so the concurrency test can open further
    // connections of its own to the same database.
    QString connection_;
};

void TestDocumentprocs::init()
{
    QString why;
    // When no test database can be reached, the test is skipped with testdb's reason instead of
    // failing.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // Two orders are seeded: breakdowns are saved under A1, while A2 lets the approval test check
    // that an unrelated order stays untouched.
    for (const char* makeid : {"A1", "A2"})
        testseed::order({QString::fromLatin1(makeid), text("衬衫"), 100, {}, {}});
}

void TestDocumentprocs::cleanup()
{
    // Clears any statement hook a test left installed, including one left behind when a check
    // aborted before the test's own reset, so later tests run their statements unhindered.
    db::setStatementHook({});
    Connection::main().close();
}

void TestDocumentprocs::numbering_data()
{
    QTest::addColumn<QStringList>("counted");   // rows with a count: "WF 2026-12-13 9998"
    QTest::addColumn<QStringList>("legacy");    // rows holding only a number's text
    QTest::addColumn<QStringList>("calls");     // "WF 2026-12-13"
    QTest::addColumn<QStringList>("expected");  // the numbers, or "!" and the refusal

    QTest::newRow("first and second of a day")
        << QStringList{} << QStringList{} << QStringList{"WF 2026-12-13", "WF 2026-12-13"}
        << QStringList{"WF202612130001", "WF202612130002"};
    QTest::newRow("each prefix and day counts alone")
        << QStringList{} << QStringList{}
        << QStringList{"WF 2026-12-13", "FH 2026-12-13", "WF 2026-12-14",
                       "WF 2026-12-13", "XS 2026-12-13", "ST 2026-12-13"}
        << QStringList{"WF202612130001", "FH202612130001", "WF202612140001",
                       "WF202612130002", "XS202612130001", "ST202612130001"};
    // A text-only row already holding count 0001 is stepped over, and the first call gets 0002.
    QTest::newRow("a text-only row in the way")
        << QStringList{} << QStringList{"WF202612130001"} << QStringList{"WF 2026-12-13"}
        << QStringList{"WF202612130002"};
    // Held counts are skipped, not revisited. With 0001, 0002 and 0004 held, the calls get 0003,
    // then step over 0004 to 0005, then 0006.
    QTest::newRow("text-only rows in a row and further on")
        << QStringList{} << QStringList{"WF202612130001", "WF202612130002", "WF202612130004"}
        << QStringList{"WF 2026-12-13", "WF 2026-12-13", "WF 2026-12-13"}
        << QStringList{"WF202612130003", "WF202612130005", "WF202612130006"};
    // Text-only rows under another prefix, on another day, or of a different length leave this
    // prefix's count for the day starting at 0001.
    QTest::newRow("text-only rows of other prefixes and days")
        << QStringList{} << QStringList{"FH202612130001", "WF202612140001", "WF001"}
        << QStringList{"WF 2026-12-13"} << QStringList{"WF202612130001"};
    // With count 9998 stored, the next call gets 9999 and the one after is refused, while another
    // prefix and the next day still start at 0001.
    QTest::newRow("the last of the day")
        << QStringList{"WF 2026-12-13 9998"} << QStringList{}
        << QStringList{"WF 2026-12-13", "WF 2026-12-13", "FH 2026-12-13", "WF 2026-12-14"}
        << QStringList{"WF202612139999", "!今日单号已用完", "FH202612130001", "WF202612140001"};
    QTest::newRow("past the last")
        << QStringList{"WF 2026-12-13 9999"} << QStringList{} << QStringList{"WF 2026-12-13"}
        << QStringList{"!今日单号已用完"};
    // A text-only row holding 9999 leaves no free count, so the call is refused rather than
    // wrapping round to a low count.
    QTest::newRow("the last held by a text-only row")
        << QStringList{"WF 2026-12-13 9998"} << QStringList{"WF202612139999"}
        << QStringList{"WF 2026-12-13"} << QStringList{"!今日单号已用完"};
}

void TestDocumentprocs::numbering()
{
    QFETCH(QStringList, counted);
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, expected);
    for (const QString& row : counted) {
        const QStringList p = row.split(QLatin1Char(' '));
        const QString number = p[0] + QDate::fromString(p[1], Qt::ISODate).toString("yyyyMMdd") +
                               QStringLiteral("%1").arg(p[2].toInt(), 4, 10, QLatin1Char('0'));
        insert(QStringLiteral("Numbercode"),
               {QStringLiteral("Numbercode"), QStringLiteral("sttable"), QStringLiteral("stdate"),
                QStringLiteral("seq")},
               {number, p[0], QDate::fromString(p[1], Qt::ISODate), p[2].toInt()});
    }
    for (const QString& number : legacy) legacyNumber(number);
    // Snapshot taken before any call, used below to prove that only the handed-out numbers were
    // added.
    const QStringList before = allNumbers();

    QStringList got;
    QStringList handedOut;
    for (const QString& call : calls) {
        const auto [prefix, day] = prefixAndDay(call);
        try {
            const QString number = procs::getNumbercode(Connection::main(), prefix, day);
            got << number;
            handedOut << number;
        } catch (const db::DbError& e) {
            // Only a Refused error is expected; any other code fails here. The message after the
            // '!' is then compared with the data row.
            QCOMPARE(e.code(), db::ErrorCode::Refused);
            got << QLatin1Char('!') + e.message();
        }
    }
    QCOMPARE(got, expected);

    // Each number is kept with its prefix, day and count; a refusal writes nothing.
    QStringList after = allNumbers();
    // Each handed-out number must be removed exactly once from the new snapshot, and its stored
    // prefix, day and count must match its text; what remains must equal the snapshot, which shows
    // that refusals wrote nothing.
    for (const QString& number : handedOut) {
        QVERIFY(after.removeOne(number));
        Query q(
            QStringLiteral("SELECT sttable, stdate, seq FROM Numbercode WHERE Numbercode = :n"));
        q.bind(QStringLiteral(":n"), number).exec();
        QVERIFY(q.next());
        const NumberParts parts = partsOf(number);
        QCOMPARE(q.value(0).toString(), parts.prefix);
        QCOMPARE(db::toDate(q.value(1)), parts.day);
        QCOMPARE(q.value(2).toInt(), parts.seq);
    }
    QCOMPARE(after, before);
}

void TestDocumentprocs::twoWorkstationsAtOnce_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::newRow("one prefix and day") << QStringList{};
    QTest::newRow("text-only rows in the way")
        << QStringList{"WF202612130005", "WF202612130006", "WF202612130050"};
}

void TestDocumentprocs::twoWorkstationsAtOnce()
{
    QFETCH(QStringList, legacy);
    for (const QString& number : legacy) legacyNumber(number);
    // The main connection is closed so that only the two stations' connections touch the database
    // while the threads run; it is reopened after the join for the checks.
    Connection::main().close();
    const auto settings = *db::parseConnectionString(connection_, QString()).settings;
    constexpr int kEach = 50;
    QStringList numbers;
    QStringList errors;
    std::mutex guard;
    // Each station opens its own named Connection and reserves 50 numbers for the fixed day. Both
    // threads append to the same lists, so every append happens under the mutex.
    auto station = [&](const QString& name) {
        Connection c(name);
        QString error;
        if (!c.open(settings, &error)) {
            std::lock_guard lock(guard);
            errors << error;
            return;
        }
        for (int k = 0; k < kEach; ++k) {
            try {
                const QString number =
                    procs::getNumbercode(c, QStringLiteral("WF"), QDate(2026, 12, 13));
                std::lock_guard lock(guard);
                numbers << number;
            } catch (const db::DbError& e) {
                std::lock_guard lock(guard);
                errors << e.message();
            }
        }
    };
    std::thread a(station, QStringLiteral("station-a"));
    std::thread b(station, QStringLiteral("station-b"));
    a.join();
    b.join();
    // Any failure to open a connection or to reserve a number is reported joined, instead of being
    // hidden behind the later comparisons.
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    QVERIFY(db::TryConnect(connection_, QString()));

    // Every number once, the first free ones of the day: no gaps, no doubles.
    numbers.sort();
    // The sorted results must be exactly the first 100 free numbers. With 0005, 0006 and 0050
    // held, that is 0001 to 0004, 0007 to 0049 and 0051 to 0103.
    QCOMPARE(numbers, firstFree(QStringLiteral("WF20261213"), 2 * kEach, legacy));
    // The counts must be exactly 100, so the held text-only rows do not match this prefix-and-day
    // filter. A distinct count equal to the total means no count was given twice, and min 1 with
    // max equal to the last number's count means there are no gaps.
    Query q(
        QStringLiteral("SELECT count(*), count(DISTINCT seq), min(seq), max(seq) FROM "
                       "Numbercode WHERE sttable = 'WF' AND stdate = :d"));
    q.bind(QStringLiteral(":d"), kDay).exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2 * kEach);
    QCOMPARE(q.value(1).toInt(), 2 * kEach);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), partsOf(numbers.last()).seq);
}

void TestDocumentprocs::release_data()
{
    QTest::addColumn<int>("kind");       // the document's kind
    QTest::addColumn<int>("releaseAs");  // the kind 取消 names
    QTest::addColumn<bool>("headerSaved");
    QTest::addColumn<bool>("withBreakdown");
    QTest::addColumn<bool>("released");

    const int wf = int(DocKind::Outsource);
    QTest::newRow("new outsourcing with a breakdown") << wf << wf << false << true << true;
    QTest::newRow("new outsourcing without one") << wf << wf << false << false << true;
    QTest::newRow("new return") << int(DocKind::Return) << int(DocKind::Return) << false << true
                                << true;
    QTest::newRow("new shipment") << int(DocKind::Shipment) << int(DocKind::Shipment) << false
                                  << true << true;
    QTest::newRow("new warehouse receipt")
        << int(DocKind::Store) << int(DocKind::Store) << false << true << true;
    // Once a header row exists the number is in use, so release returns false and removes nothing.
    QTest::newRow("header saved meanwhile") << wf << wf << true << true << false;
    QTest::newRow("warehouse receipt saved")
        << int(DocKind::Store) << int(DocKind::Store) << true << true << false;
    // The kind named on release must match the number's own; naming an outsourcing number as a
    // return releases nothing.
    QTest::newRow("named as another kind") << wf << int(DocKind::Return) << false << true << false;
}

void TestDocumentprocs::release()
{
    QFETCH(int, kind);
    QFETCH(int, releaseAs);
    QFETCH(bool, headerSaved);
    QFETCH(bool, withBreakdown);
    QFETCH(bool, released);
    Connection& c = Connection::main();
    // Other documents of the same order, of this and of other kinds, with their breakdowns.
    const QString other = reserve(DocKind(kind));
    // Another document of the same kind and order, with its own breakdown, must survive this
    // document's release.
    procs::saveBreakdown(c, DocKind(kind), QStringLiteral("A1"), other, cellsOf(kTwoByThree));
    const QString otherReturn = reserve(DocKind::Return);
    procs::saveBreakdown(c, DocKind::Return, QStringLiteral("A1"), otherReturn,
                         cellsOf({"红 S 4"}));
    // A text-only number must also be left in place by the release.
    legacyNumber(QStringLiteral("WF001"));

    const QString mine = reserve(DocKind(kind));
    if (withBreakdown)
        procs::saveBreakdown(c, DocKind(kind), QStringLiteral("A1"), mine, cellsOf({"白 M 6"}));
    if (headerSaved)
        insert(procs::headerTable(DocKind(kind)),
               {QStringLiteral("sysdan"), QStringLiteral("makeid")}, {mine, QStringLiteral("A1")});
    const QStringList numbers = allNumbers();
    const QStringList cells = allCells();

    // On release, exactly this number and the cells whose lines start with it disappear; every
    // other number and cell stays as it was.
    QCOMPARE(procs::releaseNumber(c, DocKind(releaseAs), mine), released);
    QStringList remainingNumbers = numbers;
    QStringList remainingCells = cells;
    if (released) {
        QVERIFY(remainingNumbers.removeOne(mine));
        remainingCells.removeIf([&](const QString& row) { return row.startsWith(mine); });
    }
    QCOMPARE(allNumbers(), remainingNumbers);
    QCOMPARE(allCells(), remainingCells);
}

void TestDocumentprocs::releasedNumbers_data()
{
    QTest::addColumn<QList<int>>("releasedSeqs");  // of the day's WF 1, 2, 3, released in order
    QTest::addColumn<QString>("next");

    // Releasing the highest count lets the next reservation reuse it, while releasing 0002 leaves
    // a gap and the next is 0004. Releasing all three brings the count back to 0001.
    QTest::newRow("the highest is given again") << QList<int>{3} << "WF202612130003";
    QTest::newRow("one below the highest is not") << QList<int>{2} << "WF202612130004";
    QTest::newRow("all of the day") << QList<int>{3, 2, 1} << "WF202612130001";
}

void TestDocumentprocs::releasedNumbers()
{
    QFETCH(QList<int>, releasedSeqs);
    QFETCH(QString, next);
    QStringList numbers;
    for (int k = 0; k < 3; ++k) numbers << reserve(DocKind::Outsource);
    // Releases run in the listed order, and each must succeed because no header was saved for
    // these numbers.
    for (int seq : releasedSeqs)
        QVERIFY(procs::releaseNumber(Connection::main(), DocKind::Outsource, numbers[seq - 1]));
    QCOMPARE(reserve(DocKind::Outsource), next);
}

void TestDocumentprocs::saveBreakdown_data()
{
    QTest::addColumn<QStringList>("earlier");  // saved under the number first
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<qint64>("total");

    QTest::newRow("two colours by three sizes")
        << QStringList{} << kTwoByThree << QStringList{"红 S 10", "红 M 20", "白 S 5"}
        << qint64(35);
    QTest::newRow("replaced by one cell")
        << kTwoByThree << QStringList{"红 S 7"} << QStringList{"红 S 7"} << qint64(7);
    // Cells that are all zero replace the earlier six cells with no rows at all and a total of 0.
    QTest::newRow("replaced by nothing")
        << kTwoByThree << QStringList{"红 S 0", "白 L 0"} << QStringList{} << qint64(0);
    // A colour and size given twice are added together, 3+4=7, so two rows are stored and the
    // total is 3+1+4=8.
    QTest::newRow("a cell given twice")
        << QStringList{} << QStringList{"红 S 3", "白 S 1", "红 S 4"}
        << QStringList{"红 S 7", "白 S 1"} << qint64(8);
    // A quote in the colour is stored and read back exactly as typed.
    QTest::newRow("a colour with a quote") << QStringList{} << QStringList{"O'Neil 均码 2"}
                                           << QStringList{"O'Neil 均码 2"} << qint64(2);
}

void TestDocumentprocs::saveBreakdown()
{
    QFETCH(QStringList, earlier);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, stored);
    QFETCH(qint64, total);
    Connection& c = Connection::main();
    const QString number = reserve(DocKind::Outsource);
    // The same order's return keeps its own breakdown.
    const QString back = reserve(DocKind::Return);
    // A return of the same order, under its own number, whose breakdown the outsourcing save must
    // leave alone.
    procs::saveBreakdown(c, DocKind::Return, QStringLiteral("A1"), back, cellsOf({"红 S 9"}));
    if (!earlier.isEmpty())
        procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), number, cellsOf(earlier));
    const QStringList numbers = allNumbers();

    QCOMPARE(
        procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), number, cellsOf(cells)),
        total);
    QCOMPARE(linesOf(procs::breakdown(c, DocKind::Outsource, number)), stored);
    QCOMPARE(linesOf(procs::breakdown(c, DocKind::Return, back)), QStringList{"红 S 9"});
    // Reading the outsourcing number as a return finds nothing, because breakdown rows are looked
    // up by both number and kind.
    QCOMPARE(linesOf(procs::breakdown(c, DocKind::Return, number)), QStringList{});
    QCOMPARE(
        Query(QStringLiteral("SELECT count(*) FROM wfdanmx WHERE makeid <> 'A1'")).scalar().toInt(),
        0);
    // Saving a breakdown neither adds nor removes numbers.
    QCOMPARE(allNumbers(), numbers);
}

void TestDocumentprocs::failedSaveKeepsTheOldBreakdown_data()
{
    QTest::addColumn<QString>("failingStatement");
    QTest::newRow("while inserting") << "INSERT INTO wfdanmx";
    QTest::newRow("while deleting") << "DELETE FROM wfdanmx";
}

void TestDocumentprocs::failedSaveKeepsTheOldBreakdown()
{
    QFETCH(QString, failingStatement);
    Connection& c = Connection::main();
    const QString number = reserve(DocKind::Outsource);
    QCOMPARE(procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), number,
                                  cellsOf(kTwoByThree)),
             qint64(35));
    const QStringList before = allCells();
    // The hook sees each statement's SQL before it runs. Throwing for the matching statement makes
    // the save fail partway through, either while removing the old rows or while inserting the new
    // ones.
    db::setStatementHook([&](const QString& sql) {
        if (sql.startsWith(failingStatement)) throw db::DbError(QStringLiteral("磁盘已满"));
    });
    try {
        procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), number,
                             cellsOf({"红 S 7"}));
        QFAIL("the failure was not reported");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("磁盘已满"));
    }
    db::setStatementHook({});
    // After the failure the earlier three cells are all still present, so the deletion and the
    // inserts are undone together.
    QCOMPARE(allCells(), before);
}

void TestDocumentprocs::refusedSave_data()
{
    QTest::addColumn<bool>("reserved");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");

    // A number that was never reserved is refused before anything is written.
    QTest::newRow("a number never handed out")
        << false << QStringList{"红 S 7"} << "单号无效，请重新新增";
    // A single negative cell refuses the whole save, including the valid cell listed before it.
    QTest::newRow("negative pieces")
        << true << QStringList{"红 S 7", "白 M -1"} << "件数必须是非负整数";
}

void TestDocumentprocs::refusedSave()
{
    QFETCH(bool, reserved);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    Connection& c = Connection::main();
    const QString saved = reserve(DocKind::Outsource);
    procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), saved, cellsOf(kTwoByThree));
    // The unreserved case uses a count that was never handed out on the fixed day.
    const QString number = reserved ? saved : QStringLiteral("WF202612130099");
    const QStringList before = allCells();
    try {
        procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), number, cellsOf(cells));
        QFAIL("the save was not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), message);
    }
    // Neither refusal touches the breakdown saved earlier under the reserved number.
    QCOMPARE(allCells(), before);
}

void TestDocumentprocs::deleteBreakdown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("removed");

    QTest::newRow("its own rows") << int(DocKind::Outsource) << true << true;
    // Deleting the outsourcing number's rows under the return kind removes nothing, because
    // deletion matches both number and kind.
    QTest::newRow("another kind under that number") << int(DocKind::Return) << true << false;
    QTest::newRow("rolled back with the caller") << int(DocKind::Outsource) << false << false;
}

void TestDocumentprocs::deleteBreakdown()
{
    QFETCH(int, kind);
    QFETCH(bool, committed);
    QFETCH(bool, removed);
    Connection& c = Connection::main();
    const QString first = reserve(DocKind::Outsource);
    const QString second = reserve(DocKind::Outsource);
    const QString back = reserve(DocKind::Return);
    procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), first, cellsOf(kTwoByThree));
    procs::saveBreakdown(c, DocKind::Outsource, QStringLiteral("A1"), second, cellsOf({"红 L 3"}));
    procs::saveBreakdown(c, DocKind::Return, QStringLiteral("A1"), back, cellsOf({"红 S 9"}));
    const QStringList numbers = allNumbers();
    QStringList expected = allCells();
    if (removed) expected.removeIf([&](const QString& row) { return row.startsWith(first); });
    {
        // The caller owns the transaction. Leaving the scope without commit undoes the delete, so
        // deleteBreakdown does not commit on its own.
        db::Transaction tx(c);
        procs::deleteBreakdown(c, DocKind(kind), first);
        if (committed) tx.commit();
    }
    QCOMPARE(allCells(), expected);
    // The number stays taken: it may be on paper already.
    QCOMPARE(allNumbers(), numbers);
}

void TestDocumentprocs::approval_data()
{
    QTest::addColumn<QList<bool>>("steps");
    QTest::addColumn<QList<int>>("flags");  // zhdan.shenhe of A1 after each step

    // Approving twice keeps the flag at 1, and withdrawing sets it back to 0.
    QTest::newRow("approved twice, then withdrawn")
        << QList<bool>{true, true, false} << QList<int>{1, 1, 0};
    QTest::newRow("withdrawn without approval") << QList<bool>{false} << QList<int>{0};
}

void TestDocumentprocs::approval()
{
    QFETCH(QList<bool>, steps);
    QFETCH(QList<int>, flags);
    const auto flag = [](const char* makeid) {
        // Reads the shenhe flag of one order from zhdan by its makeid.
        Query q(QStringLiteral("SELECT shenhe FROM zhdan WHERE makeid = :m"));
        return q.bind(QStringLiteral(":m"), makeid).scalar().toInt();
    };
    QList<int> seen;
    for (bool step : steps) {
        procs::setApproved(Connection::main(), QStringLiteral("A1"), step);
        seen << flag("A1");
        // A2 must stay at 0 after every step, so setApproved changes only the order it names.
        QCOMPARE(flag("A2"), 0);
    }
    QCOMPARE(seen, flags);
}

QTEST_MAIN(TestDocumentprocs)
#include "tst_documentprocs.moc"
