// Two workstations edit the same employee: a save writes only the fields changed here, and only
// while the database still holds what this workstation read; otherwise it is refused and
// nothing of it is written, so neither clerk's change is lost silently.

#include "common/db.h"
#include "common/recordset.h"
#include "personnel/worker.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

class TestEmployeeConflict : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();
    void anotherWorkstationEditedMeanwhile_data();
    void anotherWorkstationEditedMeanwhile();

private:
    // Read through the main connection, so it sees the row as left after the other workstation's
    // statement and this screen's save.
    QString nameInDatabase()
    {
        return Query(QStringLiteral("SELECT personnelname FROM personnel WHERE personnelid='0001'"))
            .scalar()
            .toString();
    }
    std::unique_ptr<Tworkerfrm> screen_;
    QString connection_;
};

void TestEmployeeConflict::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('01', '车缝部')")).exec();
    Query(QStringLiteral("INSERT INTO worktype(typename) VALUES('计件')")).exec();
    Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES('车工')")).exec();
    // The seeded telphone 111 is what the other workstation changes in the first data row;
    // zhiweiid takes the id of the only position row.
    Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, kardNO, type, deptid, "
                         "deptname, zhiweiid, worktime, telphone) "
                         "VALUES('0001', '王芳', 'C-1', '计件', '01', '车缝部', "
                         "(SELECT min(zhiweiid) FROM zhiwei), '2025-03-01', '111')"))
        .exec();
    screen_ = std::make_unique<Tworkerfrm>();
    screen_->show();
}

void TestEmployeeConflict::cleanup()
{
    screen_.reset();
    Connection::main().close();
}

void TestEmployeeConflict::anotherWorkstationEditedMeanwhile_data()
{
    QTest::addColumn<QString>("theirChange");
    QTest::addColumn<bool>("refused");
    // Each row runs one statement on the other connection between this screen's read and its save.
    // None has a WHERE, so each hits the only employee. Of the three, only the change to a field
    // this screen did not edit lets the save through.
    QTest::newRow("another field") << "UPDATE personnel SET telphone='222'" << false;
    QTest::newRow("the same field") << "UPDATE personnel SET personnelname='王芳芳'" << true;
    QTest::newRow("deleted") << "DELETE FROM personnel" << true;
}

void TestEmployeeConflict::anotherWorkstationEditedMeanwhile()
{
    QFETCH(QString, theirChange);
    QFETCH(bool, refused);
    // The employee is read into the form before the other workstation changes it.
    screen_->loadList();
    screen_->list()->setCurrentCell(0, 0);
    screen_->btneditClick();
    // The name is changed, and the position is set to the one position row, which the seed already
    // stored, so only the name differs from what was read.
    screen_->textField(QStringLiteral("personnel.personnelname"))
        ->setText(QStringLiteral("王小芳"));
    QComboBox* position = screen_->comboField(QStringLiteral("personnel.zhiweiid"));
    position->setCurrentIndex(position->findText(QStringLiteral("车工")));

    {
        // The other workstation's Connection lives only in this block, opened from the same
        // connection string, and is gone before this screen saves.
        Connection other(QStringLiteral("other-workstation"));
        QString error;
        QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
        Query(theirChange, other).exec();
    }

    FakeMessages boxes;
    // The save must return the opposite of refused.
    QCOMPARE(screen_->btnsaveClick(), !refused);
    if (refused) {
        // A refusal shows exactly one box, holding the conflict message, and the stored name is
        // not the one typed here.
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.last().contains(RecordSet::conflictMessage()), qPrintable(boxes.last()));
        QVERIFY(nameInDatabase() != QStringLiteral("王小芳"));
    } else {
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(nameInDatabase(), QStringLiteral("王小芳"));
        // Their change stays: this save did not write the field it had not changed.
        QCOMPARE(Query(QStringLiteral("SELECT telphone FROM personnel")).scalar().toString(),
                 QStringLiteral("222"));
    }
}

QTEST_MAIN(TestEmployeeConflict)
#include "tst_workerconflict.moc"
