/*
 * Tests the long-job runner once for each database engine that testdb adds. longjob::run takes a
 * title and a body that receives a progress callback. It returns Done, Cancelled or Failed, and
 * the tests expect a progress dialog only while the body runs. init gives every test a fresh
 * database with two lots: L1, which has processes and work rows, and NOPROC, which has none. The
 * bodies either write to jobrows directly or call procs::generateLot, and they press 取消 from
 * inside the progress callback as a user would. After each run the tests check the outcome, which
 * rows survived, the boxes FakeMessages captured, and that running() and the dialog are both gone.
 */
#include "common/db.h"
#include "common/longjob.h"
#include "server/cuttingprocs.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using db::Query;
using longjob::Outcome;

namespace {

// Returns the first top-level QProgressDialog, or null when none is showing; the tests use the
// null case to check that run has closed the dialog.
QProgressDialog* progressDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w)) return dialog;
    return nullptr;
}

// What the user does: 取消 on the job's dialog.
bool pressCancel()
{
    QProgressDialog* dialog = progressDialog();
    auto* button = dialog ? dialog->findChild<QPushButton*>() : nullptr;
    // findChild yields the first QPushButton under the dialog. When there is no dialog, or that
    // button is not labelled 取消, nothing is clicked and the false result lets the caller's
    // QVERIFY(pressed) fail.
    if (!button || button->text() != QStringLiteral("取消")) return false;
    button->click();
    return true;
}

int count(const QString& sql)
{
    // Reads the first column of the first row as an int, so it serves both count(*) and sum(n).
    return Query(sql).scalar().toInt();
}

QString call(int done, int total, const QString& step)
{
    // Formats a progress report as "done/total step"; for example call(2, 4, "x") gives "2/4 x",
    // so one string comparison checks all three values.
    return QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(step);
}

}  // namespace

// Long jobs on both engines: a job commits only when it finishes; 取消 and errors leave nothing
// written; progress arrives in order.
class TestLongJob : public QObject {
    Q_OBJECT
private slots:
    // Every test below runs once per engine row, and init skips the rows whose engine is not
    // available.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void finishedJobCommits();
    void cancelledJobLeavesNothingWritten_data();
    void cancelledJobLeavesNothingWritten();
    void cancelledLotGenerationLeavesNothing_data();
    void cancelledLotGenerationLeavesNothing();
    void failingJobRollsBackAndReports_data();
    void failingJobRollsBackAndReports();
    void progressIsReportedInOrder();
    void procedureStopsWhenToldTo();
    void oneJobAtATime();

private:
    // Created in init for each test after the engine check passes, and destroyed in cleanup after
    // the main connection is closed.
    std::unique_ptr<UnexpectedMessages> unexpected_;
};

void TestLongJob::init()
{
    QString why;
    // Skips before anything is opened, reporting the reason testdb gives.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<UnexpectedMessages>();
    testdb::openFresh();
    // Scratch table for the job bodies; counting its rows after run shows whether the job's writes
    // were kept.
    db::Connection::main().execute(QStringLiteral("CREATE TABLE jobrows (n INTEGER)"));
    Query(
        QStringLiteral("INSERT INTO zhdan(makeid, makeidtotal) VALUES('L1', 1000), ('NOPROC', 10)"))
        .exec();
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('L1', 1, 2), "
                         "('NOPROC', 1, 1)"))
        .exec();
    // Only L1 gets named processes, so NOPROC has none and generateLot refuses it in the "lot
    // generation refused" row.
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price) VALUES "
                         "('L1', 1, '合缝', 0.2), ('L1', 2, '锁边', 0.1)"))
        .exec();
    // L1 has two work rows on bed 1. The tests expect both rows to be gone after a finished
    // generation and both still present after a cancel.
    Query(QStringLiteral("INSERT INTO work(makeid, bed, color, s1, s2, amount) VALUES "
                         "('L1', 1, '红', 30, 20, 50), ('L1', 1, '白', 10, 0, 10), "
                         "('NOPROC', 1, '黑', 5, 0, 5)"))
        .exec();
}

void TestLongJob::cleanup()
{
    // Closes the connection openFresh opened, so the next test starts from a fresh database.
    db::Connection::main().close();
    unexpected_.reset();
}

void TestLongJob::finishedJobCommits()
{
    // A work table the screen filled before the job: the job sees it (same connection).
    db::Connection::main().createTempTable(QStringLiteral("jobsource"),
                                           QStringLiteral("n INTEGER"));
    Query(QStringLiteral("INSERT INTO jobsource(n) VALUES(1), (2), (3)")).exec();
    FakeMessages messages;
    const Outcome outcome = longjob::run(QStringLiteral("正在处理"), [](const auto& progress) {
        QVERIFY(longjob::running());
        for (int step = 0; step < 3; ++step) {
            longjob::checkpoint(progress, step, 3, QStringLiteral("第 %1 步").arg(step + 1));
            // Step s copies row s+1 from jobsource, so the three steps copy 1, 2 and 3 and the
            // committed sum is 6.
            Query(QStringLiteral("INSERT INTO jobrows(n) SELECT n FROM jobsource WHERE n = :s"))
                .bind(QStringLiteral(":s"), step + 1)
                .exec();
        }
        // The final 3/3 report has an empty label.
        longjob::checkpoint(progress, 3, 3, QString());
    });
    QCOMPARE(int(outcome), int(Outcome::Done));
    QCOMPARE(count(QStringLiteral("SELECT sum(n) FROM jobrows")), 6);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!longjob::running());
    // The dialog must be gone by the time run returns.
    QVERIFY(!progressDialog());
}

void TestLongJob::cancelledJobLeavesNothingWritten_data()
{
    // cancelAt ranges from 0 to 3; the loop's steps 0 to 2 each write a row after their report,
    // and step 3 only reports.
    QTest::addColumn<int>("cancelAt");  // the step before which 取消 is pressed
    QTest::addColumn<bool>("stops");    // the procedure stops when told to

    QTest::newRow("before the first step") << 0 << true;
    QTest::newRow("mid-way") << 1 << true;
    QTest::newRow("before the last report") << 3 << true;
    // This body calls progress itself and ignores its result, so it writes all three rows; the
    // outcome must still be Cancelled and nothing committed.
    QTest::newRow("a procedure that goes on regardless") << 1 << false;
}

void TestLongJob::cancelledJobLeavesNothingWritten()
{
    QFETCH(int, cancelAt);
    QFETCH(bool, stops);

    FakeMessages messages;
    bool pressed = false;
    int written = 0;
    const Outcome outcome = longjob::run(QStringLiteral("正在处理"), [&](const auto& progress) {
        for (int step = 0; step <= 3; ++step) {
            // The press happens just before that step's report, so the report right after it is
            // the first one that sees the cancel.
            if (step == cancelAt) pressed = pressCancel();
            if (stops)
                longjob::checkpoint(progress, step, 3, QString());
            else
                progress(step, 3, QString());
            if (step == 3) break;
            Query(QStringLiteral("INSERT INTO jobrows(n) VALUES(:n)"))
                .bind(QStringLiteral(":n"), step)
                .exec();
            ++written;
        }
    });
    QVERIFY(pressed);
    QCOMPARE(int(outcome), int(Outcome::Cancelled));
    QCOMPARE(written, stops ? qMin(cancelAt, 3) : 3);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM jobrows")), 0);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!longjob::running());
    QVERIFY(!progressDialog());
}

void TestLongJob::cancelledLotGenerationLeavesNothing_data()
{
    // The value is the done count of the generateLot report at which 取消 is pressed; -1 matches no
    // report, so that row runs to the end.
    QTest::addColumn<int>("cancelAt");  // -1: not cancelled

    QTest::newRow("not cancelled") << -1;
    QTest::newRow("before the checks") << 0;
    QTest::newRow("before the bundles") << 1;
    QTest::newRow("before the coupons") << 2;
    QTest::newRow("before the lay records go") << 3;
    QTest::newRow("at the end") << 4;
}

void TestLongJob::cancelledLotGenerationLeavesNothing()
{
    QFETCH(int, cancelAt);

    FakeMessages messages;
    const Outcome outcome = longjob::run(QStringLiteral("正在生成工票"), [&](const auto& progress) {
        procs::generateLot(db::Connection::main(), QStringLiteral("L1"),
                           {QStringLiteral("S"), QStringLiteral("M")}, 1,
                           [&](int done, int total, const QString& step) {
                               // Pressing before forwarding means this same report's progress call
                               // sees the cancel; returning its result is what tells generateLot
                               // to stop.
                               if (done == cancelAt) pressCancel();
                               return progress(done, total, step);
                           });
    });
    QVERIFY(messages.shown.isEmpty());
    if (cancelAt < 0) {
        QCOMPARE(int(outcome), int(Outcome::Done));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 3);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout")), 6);
        // A finished generation removes L1's work rows and fills the print tables.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='L1'")), 0);
        return;
    }
    // Any cancel, even at the final report 4, must leave the print tables and cutlot empty, both
    // L1 work rows present, and barcode sequence row 1 still at 0.
    QCOMPARE(int(outcome), int(Outcome::Cancelled));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM cutlot")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='L1'")), 2);
    QCOMPARE(count(QStringLiteral("SELECT nextvalue FROM barcodeseq WHERE id=1")), 0);
}

void TestLongJob::failingJobRollsBackAndReports_data()
{
    QTest::addColumn<int>("failure");
    // An empty message means the failing statement's own text, which differs by engine, so only a
    // non-empty text is required.
    QTest::addColumn<QString>("message");  // empty: the database's own text

    QTest::newRow("a failing statement") << 0 << "";
    QTest::newRow("a procedure's own message") << 1 << "工资统计失败：没有工资项目";
    QTest::newRow("another error") << 2 << "磁盘已满";
    QTest::newRow("lot generation refused")
        << 3 << "该制单还没有工序，不能生成工票。请先在工序明细录入中建立工序表。";
}

void TestLongJob::failingJobRollsBackAndReports()
{
    QFETCH(int, failure);
    QFETCH(QString, message);

    FakeMessages messages;
    const Outcome outcome = longjob::run(QStringLiteral("正在处理"), [&](const auto& progress) {
        Query(QStringLiteral("INSERT INTO jobrows(n) VALUES(1)")).exec();
        longjob::checkpoint(progress, 1, 2, QString());
        switch (failure) {
            case 0:
                Query(QStringLiteral("INSERT INTO no_such_table(n) VALUES(1)")).exec();
                break;
            case 1:
                throw db::DbError(QStringLiteral("工资统计失败：没有工资项目"));
            case 2:
                throw std::runtime_error("磁盘已满");
            case 3:
                // progress is passed straight through as the generateLot callback.
                procs::generateLot(db::Connection::main(), QStringLiteral("NOPROC"),
                                   {QStringLiteral("S")}, 1, progress);
                break;
        }
    });
    QCOMPARE(int(outcome), int(Outcome::Failed));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM jobrows")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM cutlot")), 0);
    // Exactly one box is expected, titled 错误 with the critical icon, whatever kind of exception
    // the body threw.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().caption, QStringLiteral("错误"));
    QCOMPARE(int(messages.shown.first().icon), int(msg::Icon::Critical));
    if (message.isEmpty())
        QVERIFY(!messages.last().isEmpty());
    else
        QCOMPARE(messages.last(), message);
    // running() must be cleared even when the body ends by throwing.
    QVERIFY(!longjob::running());
}

void TestLongJob::progressIsReportedInOrder()
{
    // These are the five reports generateLot is expected to make for a lot, from 0/4 to 4/4.
    const QStringList steps{
        call(0, 4, QStringLiteral("检查制单和床次")), call(1, 4, QStringLiteral("生成扎号")),
        call(2, 4, QStringLiteral("生成工票和条形码")), call(3, 4, QStringLiteral("删除拉布记录")),
        call(4, 4, QStringLiteral("完成"))};
    // Through the dialog: what it shows after each report.
    QStringList shown;
    // After forwarding each report, the callback reads back what the dialog shows. Its label
    // carries the job title and a newline before the step, which replace strips, so "正在生成工票\n完成"
    // at 4 of 4 is recorded as "4/4 完成".
    const Outcome outcome = longjob::run(QStringLiteral("正在生成工票"), [&](const auto& progress) {
        procs::generateLot(db::Connection::main(), QStringLiteral("L1"),
                           {QStringLiteral("S"), QStringLiteral("M")}, 1,
                           [&](int done, int total, const QString& step) {
                               const bool goOn = progress(done, total, step);
                               const QProgressDialog* dialog = progressDialog();
                               if (dialog)
                                   shown << call(dialog->value(), dialog->maximum(),
                                                 dialog->labelText().replace(
                                                     QStringLiteral("正在生成工票\n"), QString()));
                               return goOn;
                           });
    });
    QCOMPARE(int(outcome), int(Outcome::Done));
    QCOMPARE(shown, steps);

    // Without a dialog: the procedure calls back in the same order.
    Query(QStringLiteral("INSERT INTO work(makeid, bed, color, s1, amount) VALUES('L1', 2, '蓝', "
                         "4, 4)"))
        .exec();
    QStringList heard;
    // Runs with no longjob and no dialog, using a callback that always returns true; the reports
    // must come in the same five steps and yield one bed-2 printmakeid row.
    procs::generateLot(db::Connection::main(), QStringLiteral("L1"), {QStringLiteral("S")}, 2,
                       [&](int done, int total, const QString& step) {
                           heard << call(done, total, step);
                           return true;
                       });
    QCOMPARE(heard, steps);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid WHERE bed=2")), 1);
}

void TestLongJob::procedureStopsWhenToldTo()
{
    // The callback returns false from done=2 on, so generateLot itself must throw
    // longjob::Cancelled and leave no printmakeid or cutlot rows, with L1's two work rows still
    // present.
    QVERIFY_THROWS_EXCEPTION(
        longjob::Cancelled,
        procs::generateLot(db::Connection::main(), QStringLiteral("L1"),
                           {QStringLiteral("S"), QStringLiteral("M")}, 1,
                           [](int done, int, const QString&) { return done < 2; }));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM cutlot")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='L1'")), 2);
}

void TestLongJob::oneJobAtATime()
{
    FakeMessages messages;
    bool innerRan = false;
    Outcome inner = Outcome::Done;
    const Outcome outer = longjob::run(QStringLiteral("正在处理"), [&](const auto& progress) {
        longjob::checkpoint(progress, 0, 1, QString());
        inner = longjob::run(QStringLiteral("另一项"), [&](const auto&) { innerRan = true; });
        Query(QStringLiteral("INSERT INTO jobrows(n) VALUES(1)")).exec();
        longjob::checkpoint(progress, 1, 1, QString());
    });
    QCOMPARE(int(outer), int(Outcome::Done));
    QCOMPARE(int(inner), int(Outcome::Failed));
    QVERIFY(!innerRan);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("另一项处理还没有完成，请稍候再试。")});
    // The outer job's insert, made after the refused inner run, is still committed.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM jobrows")), 1);
}

QTEST_MAIN(TestLongJob)
#include "tst_longjob.moc"
