/*
 * Tests, once per database engine row, the review of piece-rate records. This covers the list
 * screen Tgoziseefrm and its WageReviewModel, the correction dialog Tgozieditfrm, the server
 * procedures correctRecord and deleteRecord, and the log viewer Tchaxunxiugaifrm. init seeds
 * departments, four employees (one in a department that is not in the department table), orders A
 * and B with process totals (B/2 has none), and four records, then opens the screen on a period
 * covering them. Helpers read records and changmakeid log rows back as text, so each test can
 * check that a record and its log entry change together or not at all.
 */
#include "common/db.h"
#include "common/listactions.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "piecework/chaxunxiugai.h"
#include "piecework/goziedit.h"
#include "piecework/gozisee.h"
#include "piecework/pieceworkscreens.h"
#include "piecework/wagereviewmodel.h"
#include "server/wageprocs.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <tuple>

using db::Connection;
using db::Query;

namespace {

// A correction past a process's total shows these two messages, in this order.
const QString kTooLarge = QStringLiteral("你输入的数据过大，请重新输入");
const QString kOutOfRange = QStringLiteral("已超出计算范围了");

// One logged row of changmakeid, as text: "kind makeid/workid workname price amount date".
QString loggedRow(const Query& q)
{
    return QStringLiteral("%1 %2/%3 %4 %5 %6 %7")
        .arg(q.text(QStringLiteral("kind")), q.text(QStringLiteral("makeid")),
             q.text(QStringLiteral("workid")), q.text(QStringLiteral("workname")),
             q.money(QStringLiteral("price")).toString(2), q.text(QStringLiteral("amount")),
             q.date(QStringLiteral("makedate")).toString(Qt::ISODate));
}

}  // namespace

// Review and correction of piece-rate records: the checked correction and the deletion, each
// logged; the review list, read a page at a time; the log viewer.
class TestWageReview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void correction_data();
    void correction();
    void twoWorkstationsIntoOneProcess();
    void failureLeavesRecordAndLog_data();
    void failureLeavesRecordAndLog();
    void deletionFromTheList_data();
    void deletionFromTheList();
    void listFilters_data();
    void listFilters();
    void employeeLookupChoosesTheDepartment_data();
    void employeeLookupChoosesTheDepartment();
    void pagesFollowOneAnotherInOrder_data();
    void pagesFollowOneAnotherInOrder();
    void logOpensFromTheList();
    void logViewer_data();
    void logViewer();

private:
    // Adds a record and returns its number.
    int record(const QVariant& personnelid, const QString& dept, const QString& makeid, int workid,
               int amount, const QDate& date);
    // The record as text: "makeid/workid workname price amount date editbill".
    QString recordText(int bill);
    QStringList log();
    void showPeriod(const QDate& from, const QDate& to);

    // Created in init after seeding and destroyed in cleanup, before the main connection closes.
    std::unique_ptr<Tgoziseefrm> screen_;
    QString database_;
    // The records of init(): 张三's to correct, and what is already collected beside it.
    int mine_ = 0;
};

void TestWageReview::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    database_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(database_, QString()));
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('01', '缝纫车间'), ('02', '后整车间')"))
        .exec();
    Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname) VALUES "
                         "('E01', '张三', '缝纫车间'), ('E02', '李四', '缝纫车间'), "
                         "('F10', '王五', '后整车间'), ('G20', '赵六', '外协')"))
        .exec();
    Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal) VALUES "
                         "('A', '衬衫', 100), ('B', '裤', 50)"))
        .exec();
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price, maketotal) VALUES "
                         "('A', 1, '上领', 0.5, 100), ('A', 2, '上袖', 0.355, 100), "
                         "('A', 3, '锁边', 0.2, 30), ('B', 1, '合缝', 0.25, 50), "
                         "('B', 2, '打结', 0.1, NULL)"))
        .exec();
    // Before the corrections, A/1 (total 100) holds this 40 plus E02's 50, A/3 (total 30) is full
    // with E02's 30, and B/1 (total 50) holds F10's 10.
    mine_ = record(QStringLiteral("E01"), QStringLiteral("缝纫车间"), QStringLiteral("A"), 1, 40,
                   QDate(2024, 3, 10));
    record(QStringLiteral("E02"), QStringLiteral("缝纫车间"), QStringLiteral("A"), 1, 50,
           QDate(2024, 3, 11));
    record(QStringLiteral("E02"), QStringLiteral("缝纫车间"), QStringLiteral("A"), 3, 30,
           QDate(2024, 3, 11));
    record(QStringLiteral("F10"), QStringLiteral("后整车间"), QStringLiteral("B"), 1, 10,
           QDate(2024, 3, 25));
    // The screen is created after seeding and its period is set at once. Tests call query()
    // themselves when they need rows.
    screen_ = std::make_unique<Tgoziseefrm>();
    showPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
}

void TestWageReview::cleanup()
{
    db::setStatementHook({});
    screen_.reset();
    Connection::main().close();
}

// The process's name and price are copied from workname, so a record always carries its process's
// price. If the process does not exist, nothing is inserted, and the returned MAX(bill) is then
// the previous record's number. A null QVariant stores a record without an employee number.
int TestWageReview::record(const QVariant& personnelid, const QString& dept, const QString& makeid,
                           int workid, int amount, const QDate& date)
{
    Query(QStringLiteral(
              "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, workid, "
              "workname, price, amount, makedate) SELECT :p, '某', :d, makeid, workid, workname, "
              "price, :a, :t FROM workname WHERE makeid=:m AND workid=:w"))
        .bind(QStringLiteral(":p"), personnelid)
        .bind(QStringLiteral(":d"), dept)
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":t"), date)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":w"), workid)
        .exec();
    // Bills are read back as the largest one, so this relies on new records getting higher
    // numbers.
    return Query(QStringLiteral("SELECT MAX(bill) FROM countmakeid")).scalar().toInt();
}

QString TestWageReview::recordText(int bill)
{
    Query q(QStringLiteral("SELECT * FROM countmakeid WHERE bill=:b"));
    q.bind(QStringLiteral(":b"), bill).exec();
    // A deleted record reads as "(none)", which deletionFromTheList checks for.
    if (!q.next()) return QStringLiteral("(none)");
    // editbill comes last. It is empty on an untouched record, so such a text ends with a space,
    // and it is "yes" after a correction.
    return QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
        .arg(q.text(QStringLiteral("makeid")), q.text(QStringLiteral("workid")),
             q.text(QStringLiteral("workname")), q.money(QStringLiteral("price")).toString(3),
             q.text(QStringLiteral("amount")),
             q.date(QStringLiteral("makedate")).toString(Qt::ISODate),
             q.text(QStringLiteral("editbill")));
}

QStringList TestWageReview::log()
{
    // Ordered by id, so the list follows the order in which entries were written.
    Query q(QStringLiteral("SELECT * FROM changmakeid ORDER BY id"));
    q.exec();
    QStringList rows;
    while (q.next()) {
        // Every logged row names its record and when it was logged.
        if (q.toInt(QStringLiteral("bill")) == 0 || q.value(QStringLiteral("changed")).isNull())
            rows << QStringLiteral("(no record number or time)");
        rows << loggedRow(q);
    }
    return rows;
}

void TestWageReview::showPeriod(const QDate& from, const QDate& to)
{
    screen_->fromBox()->setDate(from);
    screen_->toBox()->setDate(to);
}

void TestWageReview::correction_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("workid");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("after");       // the record afterwards
    QTest::addColumn<QStringList>("shown");   // messages after the question
    QTest::addColumn<int>("selectedWorkid");  // the list's current record afterwards, 0: none

    const QDate day(2024, 3, 10);
    // The record as init leaves it, expected after every refused correction.
    const QString unchanged = QStringLiteral("A/1 上领 0.500 40 2024-03-10 ");
    const QStringList refused{kTooLarge, kOutOfRange};
    // The other records of A/1 hold 50 of its 100.
    QTest::newRow("up to the process's total")
        << "A" << 1 << 50 << day << "A/1 上领 0.500 50 2024-03-10 yes" << QStringList() << 1;
    QTest::newRow("past the total with the others")
        << "A" << 1 << 51 << day << unchanged << refused << 0;
    QTest::newRow("past the total on its own")
        << "A" << 1 << 101 << day << unchanged << refused << 0;
    QTest::newRow("down") << "A" << 1 << 5 << day << "A/1 上领 0.500 5 2024-03-10 yes"
                          << QStringList() << 1;
    // A/2 has no other records, so 40 fits. The price changes to that process's 0.355.
    QTest::newRow("to a process with room")
        << "A" << 2 << 40 << day << "A/2 上袖 0.355 40 2024-03-10 yes" << QStringList() << 2;
    // A/3 is already full with E02's 30, so even one piece is refused.
    QTest::newRow("to a full process") << "A" << 3 << 1 << day << unchanged << refused << 0;
    // B/2 has a NULL total, so no amount is refused.
    QTest::newRow("to a process without a total")
        << "B" << 2 << 5000 << day << "B/2 打结 0.100 5000 2024-03-10 yes" << QStringList() << 2;
    QTest::newRow("another day") << "A" << 1 << 40 << QDate(2024, 3, 12)
                                 << "A/1 上领 0.500 40 2024-03-12 yes" << QStringList() << 1;
    // B/1 holds 10 of its 50.
    QTest::newRow("to another order")
        << "B" << 1 << 40 << day << "B/1 合缝 0.250 40 2024-03-10 yes" << QStringList() << 1;
    QTest::newRow("to another order, too many")
        << "B" << 1 << 41 << day << unchanged << refused << 0;
    // A missing process has a message of its own and no range messages.
    QTest::newRow("to a process that does not exist")
        << "A" << 9 << 1 << day << unchanged
        << QStringList{QStringLiteral("此制单没有这个工序，请重新输入")} << 0;
}

void TestWageReview::correction()
{
    QFETCH(QString, makeid);
    QFETCH(int, workid);
    QFETCH(int, amount);
    QFETCH(QDate, date);
    QFETCH(QString, after);
    QFETCH(QStringList, shown);
    QFETCH(int, selectedWorkid);

    QVERIFY(screen_->query());
    WageReviewModel* model = screen_->model();
    QCOMPARE(model->record(0).bill, mine_);

    Tgozieditfrm editor(model->record(0));
    QCOMPARE(editor.totalBox()->text(), QStringLiteral("20.00"));
    editor.makeidBox()->setText(makeid);
    editor.workidBox()->setText(QString::number(workid));
    // Called after the order and process are set, so the editor reads the chosen process before
    // the amount is entered.
    editor.loadProcess();
    editor.amountBox()->setText(QString::number(amount));
    editor.dateBox()->setDate(date);

    FakeMessages boxes;
    // Answers yes to the confirmation that correct() asks first.
    boxes.answers << true;
    const bool corrected = editor.correct();
    QCOMPARE(boxes.shown.value(0).text, QStringLiteral("你确定要修改吗？"));
    QCOMPARE(boxes.shown.value(0).caption, QStringLiteral("提示"));
    // Every message after the confirmation must match the expected ones, and none at all is
    // allowed on success.
    QCOMPARE(boxes.texts().mid(1), shown);
    QCOMPARE(recordText(mine_), after);
    QCOMPARE(corrected, shown.isEmpty());
    QCOMPARE(editor.result(), corrected ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The values before are logged only when the record changed.
    const QStringList expectedLog =
        corrected ? QStringList{QStringLiteral("修改 A/1 上领 0.50 40 2024-03-10")} : QStringList();
    QCOMPARE(log(), expectedLog);

    if (corrected) {
        // Re-reading the list with the corrected process number must leave a record of that
        // process selected, not an empty row.
        screen_->requery(QString::number(editor.correctedWorkid()));
        const QModelIndex current = screen_->grid()->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(model->record(current.row()).workid, selectedWorkid);
        QVERIFY(!model->record(current.row()).personnelid.isNull());
    }
}

// Two workstations raise two records of the same process at the same moment, each within the
// process's total on its own but not together: the second is checked after the first is written,
// and refused. The second workstation starts its correction while the first is between its check
// and its update.
void TestWageReview::twoWorkstationsIntoOneProcess()
{
    // A/1: 100 in all; this record 40, the other 50.
    const int theirs = Query(QStringLiteral("SELECT bill FROM countmakeid WHERE personnelid='E02' "
                                            "AND workid=1"))
                           .scalar()
                           .toInt();
    const auto settings = db::parseConnectionString(database_, QString()).settings;
    QVERIFY(settings);
    const bool postgres = Connection::main().engine() == db::Engine::PostgreSQL;

    procs::CorrectionResult second;
    QString secondError;
    // Created but not started: the hook below starts it at the moment the main desk issues its
    // UPDATE, that is, after its check.
    std::unique_ptr<QThread> other(QThread::create([&] {
        // The thread opens its own connection, since a database connection is not used across
        // threads.
        Connection desk(QStringLiteral("second-desk"));
        QString error;
        if (!desk.open(*settings, &error)) {
            secondError = error;
            return;
        }
        try {
            second = procs::correctRecord(desk,
                                          {theirs, QStringLiteral("A"), 1, 60, QDate(2024, 3, 11)});
        } catch (const db::DbError& e) {
            secondError = e.message();
        }
    }));
    // A third connection polls the server's activity view without touching the main desk's open
    // transaction.
    Connection watcher(QStringLiteral("watcher"));
    QString error;
    QVERIFY2(watcher.open(*settings, &error), qPrintable(error));

    const QThread* mainThread = QThread::currentThread();
    bool started = false;
    // Acts once, only for the main thread's first UPDATE of countmakeid, so the thread's own
    // statements never start anything.
    db::setStatementHook([&](const QString& sql) {
        if (started || QThread::currentThread() != mainThread ||
            !sql.trimmed().startsWith(QLatin1String("UPDATE countmakeid")))
            return;
        started = true;
        other->start();
        if (!postgres) return;  // SQLite: its writer lock holds the second desk until we commit
        // Until the second desk waits for this one's lock (or, without a lock, has finished).
        while (!other->isFinished()) {
            Query waiting(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                         "datname=current_database() AND wait_event_type='Lock'"),
                          watcher);
            if (waiting.scalar().toInt() > 0) break;
            QThread::msleep(2);
        }
    });
    const procs::CorrectionResult first = procs::correctRecord(
        Connection::main(), {mine_, QStringLiteral("A"), 1, 50, QDate(2024, 3, 10)});
    // Cleared as soon as the first correction returns, before waiting for the second desk.
    db::setStatementHook({});
    QVERIFY(started);
    other->wait();
    QCOMPARE(secondError, QString());
    QCOMPARE(first.outcome, procs::CorrectionResult::Corrected);
    QCOMPARE(second.outcome, procs::CorrectionResult::TooLarge);
    // The second desk counted mine_'s new 50 as the others, so its 60 was refused.
    QCOMPARE(second.others, qint64(50));
    // 50 + 50: the refused 60 never reached the table.
    QCOMPARE(Query(QStringLiteral("SELECT SUM(amount) FROM countmakeid WHERE makeid='A' AND "
                                  "workid=1"))
                 .scalar()
                 .toInt(),
             100);
    QCOMPARE(recordText(theirs), QStringLiteral("A/1 上领 0.500 50 2024-03-11 "));
}

void TestWageReview::failureLeavesRecordAndLog_data()
{
    // Each row makes one statement of a correction or deletion throw, including the log insert
    // that comes after a successful update or delete.
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<QString>("failing");  // the statement that fails begins so

    QTest::newRow("correction: the update") << false << "UPDATE countmakeid";
    QTest::newRow("correction: the log") << false << "INSERT INTO changmakeid";
    QTest::newRow("deletion: the delete") << true << "DELETE FROM countmakeid";
    QTest::newRow("deletion: the log") << true << "INSERT INTO changmakeid";
}

void TestWageReview::failureLeavesRecordAndLog()
{
    QFETCH(bool, deletion);
    QFETCH(QString, failing);
    const QString before = recordText(mine_);
    // Any statement whose trimmed text begins with the chosen prefix throws, so the procedure
    // fails partway through.
    db::setStatementHook([&](const QString& sql) {
        if (sql.trimmed().startsWith(failing))
            throw db::DbError(QStringLiteral("injected"), db::ErrorCode::Other, sql);
    });
    try {
        if (deletion)
            procs::deleteRecord(Connection::main(), mine_);
        else
            procs::correctRecord(Connection::main(),
                                 {mine_, QStringLiteral("A"), 2, 30, QDate(2024, 3, 12)});
        // Reached only if the procedure swallowed the injected error.
        QFAIL("the injected failure did not come through");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("injected"));
    }
    db::setStatementHook({});
    // Even when only the log insert fails, the record must still read as before, so the earlier
    // write is undone along with it.
    QCOMPARE(recordText(mine_), before);
    QCOMPARE(log(), QStringList());
}

void TestWageReview::deletionFromTheList_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestWageReview::deletionFromTheList()
{
    QFETCH(bool, yes);
    QVERIFY(screen_->query());
    const int rows = screen_->model()->size();
    // Row 0 is mine_, which sorts first in the list.
    screen_->grid()->selectRow(0);
    FakeMessages boxes;
    boxes.answers << yes;
    screen_->button(QStringLiteral("删除"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否要删除?")});
    QCOMPARE(recordText(mine_) == QStringLiteral("(none)"), yes);
    QCOMPARE(log(),
             yes ? QStringList{QStringLiteral("删除 A/1 上领 0.50 40 2024-03-10")} : QStringList());
    // The model drops the deleted row itself, and a "no" leaves the list as it was.
    QCOMPARE(screen_->model()->size(), yes ? rows - 1 : rows);
    QCOMPARE(screen_->model()->record(0).bill == mine_, !yes);
}

void TestWageReview::listFilters_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("personnelid");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("rows");  // "personnelid day" in list order

    const QString all = QStringLiteral("全部");
    // Both ends of the period are included: ending on F10's day keeps F10, and ending a day
    // earlier drops it.
    QTest::newRow("period ends on the last record's day")
        << QDate(2024, 3, 10) << QDate(2024, 3, 25) << QString() << all
        << QStringList{"E01 10", "E02 11", "E02 11", "F10 25"};
    QTest::newRow("period ends the day before")
        << QDate(2024, 3, 10) << QDate(2024, 3, 24) << QString() << all
        << QStringList{"E01 10", "E02 11", "E02 11"};
    QTest::newRow("period starts on a record's day")
        << QDate(2024, 3, 11) << QDate(2024, 3, 31) << QString() << all
        << QStringList{"E02 11", "E02 11", "F10 25"};
    // With 全部 selected, the number typed in is ignored, not combined with all departments.
    QTest::newRow("全部 ignores the employee number")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "E02" << all
        << QStringList{"E01 10", "E02 11", "E02 11", "F10 25"};
    QTest::newRow("one employee of a department")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "E02"
        << "缝纫车间" << QStringList{"E02 11", "E02 11"};
    QTest::newRow("a department") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QString()
                                  << "后整车间" << QStringList{"F10 25"};
    // The employee and department conditions must both hold, and F10 is not in 缝纫车间.
    QTest::newRow("an employee of another department")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "F10"
        << "缝纫车间" << QStringList();
}

void TestWageReview::listFilters()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, personnelid);
    QFETCH(QString, dept);
    QFETCH(QStringList, rows);
    showPeriod(from, to);
    screen_->personnelidBox()->setText(personnelid);
    // Selects the entry whose text matches the department.
    screen_->deptBox()->setCurrentIndex(screen_->deptBox()->findText(dept));
    QVERIFY(screen_->query());
    QStringList shown;
    const WageReviewModel* m = screen_->model();
    for (int row = 0; row < m->rowCount(); ++row)
        shown << m->data(m->index(row, WageReviewModel::PersonnelidCol)).toString() + ' ' +
                     m->record(row).makedate.toString(QStringLiteral("dd"));
    QCOMPARE(shown, rows);
    if (!rows.isEmpty()) {
        // Money to two places, computed from the price and the quantity.
        QCOMPARE(m->data(m->index(0, WageReviewModel::TotalCol)).toString(),
                 (m->record(0).price * m->record(0).amount).toString(2));
    }
}

void TestWageReview::employeeLookupChoosesTheDepartment_data()
{
    QTest::addColumn<QString>("personnelid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dept");  // the department chosen afterwards

    QTest::newRow("listed department") << "F10"
                                       << "王五"
                                       << "后整车间";
    // G20's department is not among the box's items, so the box ends up with empty text rather
    // than keeping 全部.
    QTest::newRow("department not listed") << "G20"
                                           << "赵六" << QString();
    // An unknown number leaves the name empty and the department at 全部.
    QTest::newRow("unknown employee") << "X99" << QString() << "全部";
}

void TestWageReview::employeeLookupChoosesTheDepartment()
{
    QFETCH(QString, personnelid);
    QFETCH(QString, name);
    QFETCH(QString, dept);
    QCOMPARE(screen_->deptBox()->currentText(), QStringLiteral("全部"));
    screen_->show();
    screen_->personnelidBox()->setFocus();
    screen_->personnelidBox()->setText(personnelid);
    QTest::keyClick(screen_->personnelidBox(), Qt::Key_Return);
    QCOMPARE(screen_->nameBox()->text(), name);
    QCOMPARE(screen_->deptBox()->currentText(), dept);
}

void TestWageReview::pagesFollowOneAnotherInOrder_data()
{
    QTest::addColumn<int>("pageSize");
    // Sizes range from one row per page to more than the 11 records, so both paged and single-read
    // runs are covered.
    for (int size : {1, 2, 3, 5, 200}) QTest::addRow("page of %d", size) << size;
}

void TestWageReview::pagesFollowOneAnotherInOrder()
{
    QFETCH(int, pageSize);
    // More records: the same employee and day several times, numbers of different lengths,
    // records without an employee number, a record outside the period.
    struct Key {
        QVariant personnelid;
        QDate day;
        int bill;
    };
    // A null string variant, which record() stores as a missing employee number.
    const QVariant none(QMetaType(QMetaType::QString));
    const auto add = [&](const QVariant& id, const QDate& date) {
        // All extra records use B/2, which has no total, so none of the inserts is limited.
        record(id, QStringLiteral("缝纫车间"), QStringLiteral("B"), 2, 1, date);
    };
    add(QStringLiteral("E02"), QDate(2024, 3, 11));
    add(QStringLiteral("E1"), QDate(2024, 3, 5));
    add(none, QDate(2024, 3, 7));
    add(QStringLiteral("E01"), QDate(2024, 3, 2));
    add(QStringLiteral("E02"), QDate(2024, 3, 11));
    add(none, QDate(2024, 3, 3));
    add(QStringLiteral("E01"), QDate(2024, 3, 31));
    // One record lies just after the period and one just before it, and neither may appear.
    add(QStringLiteral("E01"), QDate(2024, 4, 1));
    add(none, QDate(2024, 2, 29));
    std::vector<Key> expected;
    // The expected rows are read back from the table, so bills come from the database. Only
    // records inside the period are kept.
    Query q(QStringLiteral("SELECT personnelid, makedate, bill FROM countmakeid"));
    q.exec();
    while (q.next()) {
        const QDate day = q.date(QStringLiteral("makedate"));
        if (day >= QDate(2024, 3, 1) && day <= QDate(2024, 3, 31))
            expected.push_back({q.value(0), day, q.toInt(QStringLiteral("bill"))});
    }
    // Without an employee number first, then by number (as text), day and record number.
    std::sort(expected.begin(), expected.end(), [](const Key& a, const Key& b) {
        const bool aNull = a.personnelid.isNull();
        const bool bNull = b.personnelid.isNull();
        // Records without a number come first. The others compare as text, so "E01" < "E02" <
        // "E1".
        if (aNull != bNull) return aNull;
        return std::make_tuple(a.personnelid.toString(), a.day, a.bill) <
               std::make_tuple(b.personnelid.toString(), b.day, b.bill);
    });

    WageReviewModel model;
    model.setPageSize(pageSize);
    model.setFilter({QDate(2024, 3, 1), QDate(2024, 3, 31), QString(), QString()});
    const int total = int(expected.size());
    // 4 records from init plus 7 added in the period gives 11. The first read holds min(pageSize,
    // 11) rows, and more can be fetched only while pages remain.
    QCOMPARE(model.size(), qMin(pageSize, total));
    QCOMPARE(model.canFetchMore(QModelIndex()), pageSize < total);
    // What leaves the screen (export, preview) is every row, not the pages read so far.
    listactions::fetchAll(model);
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QStringList got;
    QStringList want;
    for (int row = 0; row < model.size(); ++row)
        got << QStringLiteral("%1 %2 %3")
                   .arg(model.record(row).personnelid.isNull()
                            ? QStringLiteral("-")
                            : model.record(row).personnelid.toString())
                   .arg(model.record(row).makedate.day())
                   .arg(model.record(row).bill);
    for (const Key& k : expected)
        want << QStringLiteral("%1 %2 %3")
                    .arg(k.personnelid.isNull() ? QStringLiteral("-") : k.personnelid.toString())
                    .arg(k.day.day())
                    .arg(k.bill);
    QCOMPARE(got, want);
    // The sheet built for export has every row, not just the pages read so far.
    QCOMPARE(listactions::sheetOf(model).rows.size(), qsizetype(total));

    // One employee: only that employee's records, in order, page after page.
    model.setFilter({QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("E02"), QString()});
    model.fetchAll();
    QStringList e02;
    for (int row = 0; row < model.size(); ++row) e02 << QString::number(model.record(row).bill);
    QStringList wantE02;
    for (const Key& k : expected)
        if (k.personnelid.toString() == QLatin1String("E02")) wantE02 << QString::number(k.bill);
    QCOMPARE(e02, wantE02);
}

// 修改记录 opens the log viewer, which has no menu entry of its own; once.
void TestWageReview::logOpensFromTheList()
{
    // The screens are registered first, and the log form is checked to be absent before the button
    // is pressed.
    piecework::registerScreens();
    QVERIFY(!FormExists(QStringLiteral("chaxunxiugaifrm")));
    screen_->button(QStringLiteral("修改记录"))->click();
    QWidget* log = screens::findForm(QStringLiteral("chaxunxiugaifrm"));
    QVERIFY(log);
    QCOMPARE(log->windowTitle(), QStringLiteral("查看原始记录"));
    // A second press brings back the same form rather than a new one.
    screen_->button(QStringLiteral("修改记录"))->click();
    QCOMPARE(screens::findForm(QStringLiteral("chaxunxiugaifrm")), log);
    log->close();
    // Runs deferred deletions, so the form is destroyed by its close and no longer found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FormExists(QStringLiteral("chaxunxiugaifrm")));
}

void TestWageReview::logViewer_data()
{
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QString>("personnelid");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("rows");  // "personnelid kind"

    // The personal option shows the number box. With the department option the box is hidden and
    // its text no longer filters.
    QTest::newRow("everyone") << true << QString() << QString()
                              << QStringList{"E01 修改", "F10 删除"};
    QTest::newRow("one employee") << true << "F10" << QString() << QStringList{"F10 删除"};
    QTest::newRow("employee and department") << true << "F10"
                                             << "缝纫车间" << QStringList();
    QTest::newRow("a department") << false << QString() << "缝纫车间" << QStringList{"E01 修改"};
    QTest::newRow("department ignores the hidden number") << false << "F10"
                                                          << "缝纫车间" << QStringList{"E01 修改"};
}

void TestWageReview::logViewer()
{
    QFETCH(bool, personal);
    QFETCH(QString, personnelid);
    QFETCH(QString, dept);
    QFETCH(QStringList, rows);
    // Makes one 修改 entry for E01 (40 changed to 45) and one 删除 entry for F10.
    QCOMPARE(procs::correctRecord(Connection::main(),
                                  {mine_, QStringLiteral("A"), 1, 45, QDate(2024, 3, 10)})
                 .outcome,
             procs::CorrectionResult::Corrected);
    const int other = Query(QStringLiteral("SELECT bill FROM countmakeid WHERE personnelid='F10'"))
                          .scalar()
                          .toInt();
    QVERIFY(procs::deleteRecord(Connection::main(), other));

    Tchaxunxiugaifrm viewer;
    // Opens on the 28 days up to today.
    QCOMPARE(viewer.fromBox()->date(), QDate::currentDate().addDays(-28));
    QCOMPARE(viewer.toBox()->date(), QDate::currentDate());
    viewer.fromBox()->setDate(QDate(2024, 3, 10));
    viewer.toBox()->setDate(QDate(2024, 3, 25));
    (personal ? viewer.personalOption() : viewer.deptOption())->setChecked(true);
    QCOMPARE(viewer.personnelidBox()->isHidden(), !personal);
    viewer.personnelidBox()->setText(personnelid);
    viewer.deptBox()->setCurrentIndex(viewer.deptBox()->findText(dept));
    viewer.query();
    QStringList shown;
    for (int row = 0; row < viewer.rows()->size(); ++row)
        shown << viewer.rows()->text(row, QStringLiteral("personnelid")) + ' ' +
                     viewer.rows()->text(row, QStringLiteral("kind"));
    QCOMPARE(shown, rows);

    // The employee lookup and 清空.
    viewer.personalOption()->setChecked(true);
    FakeMessages boxes;
    viewer.personnelidBox()->setText(QStringLiteral("X99"));
    // An unknown number brings a message, while a known one fills in the name.
    viewer.lookUpEmployee();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("此员工号不存在请重新输入")});
    viewer.personnelidBox()->setText(QStringLiteral("E02"));
    viewer.lookUpEmployee();
    QCOMPARE(viewer.nameBox()->text(), QStringLiteral("李四"));
    // 清空 empties both the number and the name.
    viewer.button(QStringLiteral("清空"))->click();
    QVERIFY(viewer.personnelidBox()->text().isEmpty());
    QVERIFY(viewer.nameBox()->text().isEmpty());
}

QTEST_MAIN(TestWageReview)
#include "tst_wagereview.moc"
