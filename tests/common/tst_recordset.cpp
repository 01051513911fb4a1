/*
 * Tests RecordSet, which keeps an editable copy of query rows and writes inserts, updates and
 * deletes back to one table when applyUpdates is called. Each test runs once per engine on a fresh
 * database, with customers 甲 and 乙 loaded in custid order so that rows 0 and 1 are 甲 and 乙. other_
 * is a second connection to the same database that acts as another workstation; its edits decide
 * whether a save must raise ConflictError or keep the other workstation's change. The final test
 * loads a single computed value into a RecordSet to check how each column kind and decimal count
 * displays it.
 */
#include "common/recordset.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;

class TestRecordSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void writesInsertsUpdatesAndDeletes();
    void duplicateWritesNothing();
    void sameFieldChangedElsewhereIsAConflict();
    void otherFieldChangedElsewhereIsKept();
    void rowDeletedElsewhereIsAConflict();
    void revertRestoresWhatWasRead();
    void numbersShownInTheirColumnsFormat_data();
    void numbersShownInTheirColumnsFormat();

private:
    // where is appended to the SQL text as it stands; the default 1=1 counts every customer.
    int count(const QString& where = QStringLiteral("1=1"));
    // Reads a customer name through the given connection, which defaults to the main one.
    QString name(int custid, Connection& c = Connection::main());
    RecordSet* records_ = nullptr;
    // A member, so it is opened in init and closed in cleanup for each test.
    Connection other_{QStringLiteral("other-workstation")};
};

void TestRecordSet::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    const QString text = testdb::freshDatabase();
    QVERIFY(db::TryConnect(text, QString()));
    QString error;
    // Opens with the settings parsed from the same connection text, so both connections reach the
    // same database.
    QVERIFY(other_.open(*db::parseConnectionString(text, QString()).settings, &error));
    Query(QStringLiteral("INSERT INTO customer(customer, telphone, man) VALUES('甲', '1', 'a'), "
                         "('乙', '2', 'b')"))
        .exec();
    records_ = new RecordSet;
    records_->setTable(QStringLiteral("customer"), {QStringLiteral("custid")},
                       QStringLiteral("custid"));
    records_->load(QStringLiteral("SELECT * FROM customer ORDER BY custid"));
}

void TestRecordSet::cleanup()
{
    // records_ is owned here; when init skipped it is still null, and deleting null does nothing.
    delete records_;
    records_ = nullptr;
    other_.close();
    Connection::main().close();
}

int TestRecordSet::count(const QString& where)
{
    return Query(QStringLiteral("SELECT count(*) FROM customer WHERE ") + where).scalar().toInt();
}

QString TestRecordSet::name(int custid, Connection& c)
{
    return Query(QStringLiteral("SELECT customer FROM customer WHERE custid=:i"), c)
        .bind(QStringLiteral(":i"), custid)
        .scalar()
        .toString();
}

void TestRecordSet::writesInsertsUpdatesAndDeletes()
{
    QCOMPARE(records_->size(), 2);
    const int row = records_->appendRow();
    // The apostrophe checks that values are bound rather than spliced into SQL text.
    records_->setValue(row, QStringLiteral("customer"), QStringLiteral("丙 O'Hara"));
    records_->setValue(0, QStringLiteral("man"), QStringLiteral("张三"));
    records_->removeRow(1);
    QVERIFY(records_->hasPendingChanges());
    records_->applyUpdates();
    QVERIFY(!records_->hasPendingChanges());
    QCOMPARE(count(), 2);
    // The new row got its key from the database.
    const int id = records_->value(1, QStringLiteral("custid")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(name(id), QStringLiteral("丙 O'Hara"));
    QCOMPARE(
        Query(QStringLiteral("SELECT man FROM customer WHERE customer='甲'")).scalar().toString(),
        QStringLiteral("张三"));
    QCOMPARE(count(QStringLiteral("customer='乙'")), 0);
    // Saved rows are ordinary rows now: a further edit updates.
    records_->setValue(1, QStringLiteral("telphone"), QStringLiteral("99"));
    records_->applyUpdates();
    QCOMPARE(Query(QStringLiteral("SELECT telphone FROM customer WHERE custid=:i"))
                 .bind(QStringLiteral(":i"), id)
                 .scalar()
                 .toString(),
             QStringLiteral("99"));
}

void TestRecordSet::duplicateWritesNothing()
{
    const int a = records_->appendRow();
    records_->setValue(a, QStringLiteral("customer"), QStringLiteral("丁"));
    // A valid insert and an update come before the duplicate, so the checks below show the whole
    // save was undone, not just the failing insert.
    records_->setValue(0, QStringLiteral("man"), QStringLiteral("changed"));
    const int b = records_->appendRow();
    records_->setValue(b, QStringLiteral("customer"), QStringLiteral("乙"));  // taken
    try {
        records_->applyUpdates();
        QFAIL("the duplicate must be refused");
    } catch (const db::DbError& e) {
        QVERIFY(e.isUniqueViolation());
    }
    QCOMPARE(count(), 2);
    QCOMPARE(count(QStringLiteral("man='changed'")), 0);
    QVERIFY(records_->hasPendingChanges());  // nothing lost on the client either
    // Row a is still marked new, so a retry after the user fixes the duplicate will insert it
    // again.
    QVERIFY(records_->isNew(a));
}

void TestRecordSet::sameFieldChangedElsewhereIsAConflict()
{
    const int id = records_->value(0, QStringLiteral("custid")).toInt();
    Query(QStringLiteral("UPDATE customer SET man='other' WHERE custid=:i"), other_)
        .bind(QStringLiteral(":i"), id)
        .exec();
    records_->setValue(0, QStringLiteral("man"), QStringLiteral("mine"));
    const int row = records_->appendRow();
    records_->setValue(row, QStringLiteral("customer"), QStringLiteral("戊"));
    // other_ changed man after the load and this save changes man too, so the save must be
    // refused.
    QVERIFY_THROWS_EXCEPTION(ConflictError, records_->applyUpdates());
    QCOMPARE(Query(QStringLiteral("SELECT man FROM customer WHERE custid=:i"))
                 .bind(QStringLiteral(":i"), id)
                 .scalar()
                 .toString(),
             QStringLiteral("other"));
    // The pending insert of 戊 is refused along with the conflicting update.
    QCOMPARE(count(QStringLiteral("customer='戊'")), 0);  // the whole save was refused
}

void TestRecordSet::otherFieldChangedElsewhereIsKept()
{
    const int id = records_->value(0, QStringLiteral("custid")).toInt();
    Query(QStringLiteral("UPDATE customer SET telphone='777' WHERE custid=:i"), other_)
        .bind(QStringLiteral(":i"), id)
        .exec();
    records_->setValue(0, QStringLiteral("man"), QStringLiteral("mine"));
    // Only telphone changed elsewhere, so the save succeeds; the row then holds the local man and
    // other_'s telphone, and the stale telphone read at load is not written back.
    records_->applyUpdates();
    Query q(QStringLiteral("SELECT man, telphone FROM customer WHERE custid=:i"));
    q.bind(QStringLiteral(":i"), id).exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("man")), QStringLiteral("mine"));
    QCOMPARE(q.text(QStringLiteral("telphone")), QStringLiteral("777"));
}

void TestRecordSet::rowDeletedElsewhereIsAConflict()
{
    const int id = records_->value(1, QStringLiteral("custid")).toInt();
    Query(QStringLiteral("DELETE FROM customer WHERE custid=:i"), other_)
        .bind(QStringLiteral(":i"), id)
        .exec();
    records_->setValue(1, QStringLiteral("man"), QStringLiteral("mine"));
    // Editing a row that another connection has deleted is a conflict.
    QVERIFY_THROWS_EXCEPTION(ConflictError, records_->applyUpdates());
    // Only 甲 remains, so the save did not put the deleted row back.
    QCOMPARE(count(), 1);
}

void TestRecordSet::revertRestoresWhatWasRead()
{
    records_->setValue(0, QStringLiteral("man"), QStringLiteral("x"));
    records_->removeRow(1);
    records_->appendRow();
    // revertAll drops the appended row, brings back the removed one and restores the edit, leaving
    // two rows and nothing pending.
    records_->revertAll();
    QCOMPARE(records_->size(), 2);
    QVERIFY(!records_->hasPendingChanges());
    QCOMPARE(records_->text(0, QStringLiteral("man")), QStringLiteral("a"));
    // A row deleted and brought back returns to its place.
    records_->removeRow(0);
    records_->revertAll();
    QCOMPARE(records_->text(0, QStringLiteral("customer")), QStringLiteral("甲"));
}

void TestRecordSet::numbersShownInTheirColumnsFormat_data()
{
    QTest::addColumn<QString>("expression");  // what the statement selects
    QTest::addColumn<QVariant>("bound");      // bound to :v, when the expression uses it
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    const int count = RecordSet::Column::Integer;
    const int money = RecordSet::Column::Money;
    // Integer columns show a whole number whatever the SQL type, whether integer, decimal literal,
    // NUMERIC or the text "120.0000", and the decimals value of 2 has no effect on them.
    QTest::newRow("count, integer") << "120" << QVariant() << count << 2 << "120";
    QTest::newRow("count, decimal literal") << "120.0" << QVariant() << count << 2 << "120";
    QTest::newRow("count, numeric")
        << "CAST(120 AS NUMERIC(19,4))" << QVariant() << count << 2 << "120";
    QTest::newRow("count, text") << "CAST(:v AS VARCHAR(20))"
                                 << QVariant(QStringLiteral("120.0000")) << count << 2 << "120";
    QTest::newRow("count, numeric sum")
        << "CAST(44.5 AS NUMERIC(19,4)) + CAST(0.5 AS NUMERIC(19,4))" << QVariant() << count << 2
        << "45";
    // NULL shows as an empty cell.
    QTest::newRow("count, null") << "NULL" << QVariant() << count << 2 << "";
    QTest::newRow("money, 2 places")
        << "CAST(12.3456 AS NUMERIC(19,4))" << QVariant() << money << 2 << "12.35";
    QTest::newRow("money, 3 places")
        << "CAST(1008.5 AS NUMERIC(19,4))" << QVariant() << money << 3 << "1008.500";
}

void TestRecordSet::numbersShownInTheirColumnsFormat()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, bound);
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    // The expression is put into the SQL text, and :v is bound only for the rows that supply a
    // value.
    Query q(QStringLiteral("SELECT %1 AS n").arg(expression));
    if (bound.isValid()) q.bind(QStringLiteral(":v"), bound);
    q.exec();
    RecordSet r;
    // Columns are set before load, giving field n the heading 数 with the kind and decimals chosen
    // by the row.
    r.setColumns({{QStringLiteral("n"), QStringLiteral("数"),
                   static_cast<RecordSet::Column::Kind>(kind), decimals}});
    r.load(q);
    QCOMPARE(r.size(), 1);
    // The cell's data for row 0, column 0 is compared as text with what should be shown.
    QCOMPARE(r.data(r.index(0, 0)).toString(), shown);
}

QTEST_MAIN(TestRecordSet)
#include "tst_recordset.moc"
