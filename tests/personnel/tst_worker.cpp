/*
 * Drives the employee register screen Tworkerfrm through its public handlers and fields, then
 * checks what it stored with SQL against a freshly made database. init fills the dept, worktype,
 * zhiwei and minzhu lookups, seeds employee 0001 with card C-1, and then builds and shows the
 * screen. cleanup destroys the screen before closing the main connection. fillNew, choose and
 * setCell fill a new record the same way in several tests. FakeMessages, made inside a test,
 * captures message boxes and supplies their answers, so texts and confirmations can be checked
 * without dialogs.
 */
#include "common/connectionstring.h"
#include "common/db.h"
#include "personnel/checkyuangong.h"
#include "personnel/worker.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

// The employee register: one employee with details, education, history and transfers.
class TestEmployeeRegister : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every test once for each row testdb::addEngineRows adds to this global data
    // table, and init makes a fresh database for each run.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void registersAnEmployeeWithEverything();
    void requiredFields_data();
    void requiredFields();
    void duplicatesRefusedAtSave_data();
    void duplicatesRefusedAtSave();
    void ownValuesGiveNoWarning();
    void databaseHoldsACardOnce();
    void failedSaveStoresNothing();
    void changeMovesTheListsWithTheNumber();
    void deleteLeavesTheDetails();
    void printListsTheEmployees();
    void listFooterCountsTheEmployees();
    void queryShowsWhatMatches_data();
    void queryShowsWhatMatches();

private:
    // The statement must select a single value, such as count(*), which is read as an int.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    void fillNew(const QString& number, const QString& card);
    void choose(const QString& column, const QString& shown);
    void setCell(const QString& table, int row, int column, const QString& text);
    // Owned here and destroyed in cleanup before the main connection is closed.
    std::unique_ptr<Tworkerfrm> screen_;
    // Connection string of this run's database; databaseHoldsACardOnce parses it again to open a
    // second connection.
    QString connection_;
};

void TestEmployeeRegister::init()
{
    QString why;
    // Without a reachable test database the test is skipped, with the reason testdb gives.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // Two departments so fillNew can pick 后整部, whose id 02 registersAnEmployeeWithEverything
    // expects to find stored in deptid.
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('01', '车缝部'), ('02', '后整部')"))
        .exec();
    Query(QStringLiteral("INSERT INTO worktype(typename) VALUES('计件'), ('计时')")).exec();
    Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES('车工'), ('组长')")).exec();
    Query(QStringLiteral("INSERT INTO minzhu(minzhuname) VALUES('汉族')")).exec();
    // Employee 0001 with card C-1 is the one the duplicate checks collide with and the single list
    // row most tests start from; its joined date comes back in the printed list as 2025-03-01.
    testseed::employee({.number = "0001",
                        .name = "王芳",
                        .dept = "车缝部",
                        .deptId = "01",
                        .type = "计件",
                        .card = "C-1",
                        .joined = QDate(2025, 3, 1)});
    // Built after the rows exist; tests that insert rows later call loadList to see them.
    screen_ = std::make_unique<Tworkerfrm>();
    screen_->show();
}

void TestEmployeeRegister::cleanup()
{
    screen_.reset();
    Connection::main().close();
}

// Selects the entry with text shown in the combo bound to column. findText gives -1 for a missing
// text, which leaves no selection, so the second check fails with that text as its message.
void TestEmployeeRegister::choose(const QString& column, const QString& shown)
{
    QComboBox* combo = screen_->comboField(column);
    QVERIFY2(combo, qPrintable(column));
    combo->setCurrentIndex(combo->findText(shown));
    QVERIFY2(combo->currentIndex() >= 0, qPrintable(shown));
}

void TestEmployeeRegister::setCell(const QString& table, int row, int column, const QString& text)
{
    // The row must already exist, made by addSubRow; the table takes ownership of the new item.
    screen_->subList(table)->setItem(row, column, new QTableWidgetItem(text));
}

// Starts a new record, then fills number, name, card, type, department and position. worktime is
// left as the screen sets it, which registersAnEmployeeWithEverything expects to be today.
void TestEmployeeRegister::fillNew(const QString& number, const QString& card)
{
    screen_->btnaddClick();
    screen_->textField(QStringLiteral("personnel.personnelid"))->setText(number);
    screen_->textField(QStringLiteral("personnel.personnelname"))->setText(QStringLiteral("李娟"));
    screen_->textField(QStringLiteral("personnel.kardNO"))->setText(card);
    choose(QStringLiteral("personnel.type"), QStringLiteral("计件"));
    choose(QStringLiteral("personnel.deptid"), QStringLiteral("后整部"));
    choose(QStringLiteral("personnel.zhiweiid"), QStringLiteral("组长"));
}

void TestEmployeeRegister::registersAnEmployeeWithEverything()
{
    fillNew(QStringLiteral("0002"), QStringLiteral("C-2"));
    screen_->textField(QStringLiteral("personlabel.mobile"))
        ->setText(QStringLiteral("13800000000"));
    choose(QStringLiteral("personlabel.mingzhuid"), QStringLiteral("汉族"));
    // A sub-list row has to be added before its cells can be set at row 0.
    screen_->addSubRow(QStringLiteral("xueli"));
    setCell(QStringLiteral("xueli"), 0, 0, QStringLiteral("2010"));
    setCell(QStringLiteral("xueli"), 0, 1, QStringLiteral("高中"));
    screen_->addSubRow(QStringLiteral("job"));
    setCell(QStringLiteral("job"), 0, 1, QStringLiteral("某制衣厂车工"));
    screen_->addSubRow(QStringLiteral("diaodong"));
    // In diaodong, column 0 holds the date and column 2 the text that is stored in hwork.
    setCell(QStringLiteral("diaodong"), 0, 0, QStringLiteral("2026-06-01"));
    setCell(QStringLiteral("diaodong"), 0, 2, QStringLiteral("组长"));
    // A successful save returns true and leaves editing mode.
    QVERIFY(screen_->btnsaveClick());
    QVERIFY(!screen_->editing());
    Query p(
        QStringLiteral("SELECT id, deptid, deptname, type, zhiweiid, worktime, zaizhi FROM "
                       "personnel WHERE personnelid='0002'"));
    p.exec();
    QVERIFY(p.next());
    // The generated id is the key the personlabel row is looked up by.
    const int id = p.value(0).toInt();
    QCOMPARE(p.value(1).toString(), QStringLiteral("02"));
    QCOMPARE(p.value(2).toString(), QStringLiteral("后整部"));  // the department's name, copied
    QCOMPARE(p.value(3).toString(), QStringLiteral("计件"));
    // fillNew never set worktime, so the stored date is the day the test runs.
    QCOMPARE(db::toDate(p.value(5)), QDate::currentDate());
    // A new employee is stored with zaizhi 0.
    QCOMPARE(p.value(6).toInt(), 0);
    // The details under the new employee's id, the lists under the number.
    QCOMPARE(Query(QStringLiteral("SELECT mobile FROM personlabel WHERE personid=%1").arg(id))
                 .scalar()
                 .toString(),
             QStringLiteral("13800000000"));
    QCOMPARE(
        count(QStringLiteral(
                  "SELECT count(*) FROM personlabel WHERE personid=%1 AND mingzhuid IS NOT NULL")
                  .arg(id)),
        1);
    QCOMPARE(Query(QStringLiteral("SELECT type FROM xueli WHERE personnelid='0002'"))
                 .scalar()
                 .toString(),
             QStringLiteral("高中"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM job WHERE personnelid='0002'")), 1);
    QCOMPARE(Query(QStringLiteral("SELECT hwork FROM diaodong WHERE personid='0002'"))
                 .scalar()
                 .toString(),
             QStringLiteral("组长"));
    // Shown again as stored.
    QCOMPARE(screen_->list()->rowCount(), 2);
    QCOMPARE(screen_->textField(QStringLiteral("personlabel.mobile"))->text(),
             QStringLiteral("13800000000"));
    QCOMPARE(screen_->subList(QStringLiteral("diaodong"))->item(0, 0)->text(),
             QStringLiteral("2026-06-01"));
}

void TestEmployeeRegister::requiredFields_data()
{
    // Seven rows, one per required field, each named after the field it clears.
    QTest::addColumn<QString>("cleared");
    for (const char* column :
         {"personnel.personnelid", "personnel.personnelname", "personnel.kardNO"})
        QTest::newRow(column) << QString::fromLatin1(column);
    QTest::newRow("personnel.type") << "personnel.type";
    QTest::newRow("personnel.deptid") << "personnel.deptid";
    QTest::newRow("personnel.zhiweiid") << "personnel.zhiweiid";
    QTest::newRow("personnel.worktime") << "personnel.worktime";
}

void TestEmployeeRegister::requiredFields()
{
    QFETCH(QString, cleared);
    fillNew(QStringLiteral("0003"), QStringLiteral("C-3"));
    QWidget* editor = screen_->field(cleared);
    // The field is emptied in whatever way its editor allows: a line edit is cleared, a combo set
    // to no selection, a date set to its minimum, which the save must treat as not given.
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(-1);
    else if (auto* date = qobject_cast<QDateEdit*>(editor))
        date->setDate(date->minimumDate());
    // Made before the save, so the warning box is captured instead of shown.
    FakeMessages boxes;
    QVERIFY(!screen_->btnsaveClick());
    QCOMPARE(boxes.last(), QStringLiteral("请输入完整资料"));
    // A refused save stays in editing mode, and the table still holds only the seeded employee.
    QVERIFY(screen_->editing());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), 1);
}

void TestEmployeeRegister::duplicatesRefusedAtSave_data()
{
    QTest::addColumn<bool>("change");  // changing the existing employee instead of adding one
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message");
    // The first two rows collide with the seeded number 0001 or card C-1. In the third, a second
    // employee 0005 is edited to take card C-1, and the number column is not read.
    QTest::newRow("new, number in use") << false << "0001"
                                        << "C-9"
                                        << "该员工号已经存在，请重新输入";
    QTest::newRow("new, card in use") << false << "0004"
                                      << "C-1"
                                      << "该卡号已经录入,请重新录入";
    QTest::newRow("changed, card of another") << true << "0005"
                                              << "C-1"
                                              << "该卡号已经录入,请重新录入";
}

void TestEmployeeRegister::duplicatesRefusedAtSave()
{
    QFETCH(bool, change);
    QFETCH(QString, number);
    QFETCH(QString, card);
    QFETCH(QString, message);
    if (change) {
        // The employee to edit in the change case, with its own card C-5.
        Query(QStringLiteral(
                  "INSERT INTO personnel(personnelid, personnelname, kardNO, type, deptid, "
                  "deptname, worktime, zhiweiid) "
                  "VALUES('0005', '赵敏', 'C-5', '计件', '01', '车缝部', '2025-05-01', 1)"))
            .exec();
        screen_->loadList();
        // Row 1 is taken to be 0005, with the list showing 0001 first.
        screen_->list()->setCurrentCell(1, 0);
        screen_->btneditClick();
        screen_->textField(QStringLiteral("personnel.kardNO"))->setText(card);
    } else {
        fillNew(number, card);
    }
    FakeMessages boxes;
    // The refusal keeps the form in editing mode, and card C-1 and number 0001 are each still held
    // once, by the seeded employee.
    QVERIFY(!screen_->btnsaveClick());
    QCOMPARE(boxes.last(), message);
    QVERIFY(screen_->editing());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel WHERE kardNO='C-1'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel WHERE personnelid='0001'")), 1);
}

void TestEmployeeRegister::ownValuesGiveNoWarning()
{
    // Editing 0001 without changes: leaving the number and card fields checks them for duplicates,
    // but the record's own values are not counted as taken.
    screen_->list()->setCurrentCell(0, 0);
    screen_->btneditClick();
    FakeMessages boxes;
    screen_->personnelidLeft();
    screen_->kardNoLeft();
    QVERIFY(boxes.shown.isEmpty());
    // A new employee typing a card in use is warned on leaving the field.
    screen_->btncancelClick();
    // The cancel above ends the edit. fillNew then starts a new record with the seeded card, and
    // the same FakeMessages keeps capturing.
    fillNew(QStringLiteral("0006"), QStringLiteral("C-1"));
    screen_->kardNoLeft();
    QCOMPARE(boxes.last(), QStringLiteral("该卡号已经录入,请重新录入"));
}

void TestEmployeeRegister::databaseHoldsACardOnce()
{
    // Two workstations that both passed the screen's check: the second insert fails.
    Connection other(QStringLiteral("other"));
    QString error;
    // Opened under its own name from the same connection string, so its inserts go past the
    // screen's checks straight to the database.
    QVERIFY2(other.open(*db::parseConnectionString(connection_, QString()).settings, &error),
             qPrintable(error));
    bool refused = false;
    // The insert must throw a DbError that is a unique violation. No throw, or any other error,
    // leaves refused false and fails the test.
    try {
        db::Query(
            QStringLiteral("INSERT INTO personnel(personnelid, kardNO) VALUES('0099', 'C-1')"),
            other)
            .exec();
    } catch (const db::DbError& e) {
        refused = e.isUniqueViolation();
    }
    QVERIFY(refused);
    // Employees without a card are many.
    db::Query(QStringLiteral(
                  "INSERT INTO personnel(personnelid, kardNO) VALUES('0097', ''), ('0098', '')"),
              other)
        .exec();
    other.close();
}

void TestEmployeeRegister::failedSaveStoresNothing()
{
    fillNew(QStringLiteral("0007"), QStringLiteral("C-7"));
    screen_->addSubRow(QStringLiteral("xueli"));
    setCell(QStringLiteral("xueli"), 0, 1, QStringLiteral("大专"));
    screen_->addSubRow(QStringLiteral("diaodong"));
    setCell(QStringLiteral("diaodong"), 0, 0, QStringLiteral("上个月"));  // not a date
    FakeMessages boxes;
    QVERIFY(!screen_->btnsaveClick());
    // The message names the text that could not be read as a date.
    QVERIFY(boxes.last().contains(QStringLiteral("上个月")));
    QVERIFY(screen_->editing());  // what was typed stays
    // Nothing of the new employee reaches any table, not even the valid xueli row, so the save is
    // written all or nothing.
    for (const char* table :
         {"personnel WHERE personnelid='0007'", "xueli", "diaodong", "personlabel"})
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);
}

void TestEmployeeRegister::changeMovesTheListsWithTheNumber()
{
    // A job row already stored under 0001, which must follow the number change.
    Query(QStringLiteral(
              "INSERT INTO job(personnelid, yeardate, type) VALUES('0001', '2019', '旧厂')"))
        .exec();
    screen_->loadList();
    screen_->list()->setCurrentCell(0, 0);
    screen_->btneditClick();
    // init gives the seeded employee no position, and requiredFields shows position is required,
    // so one is chosen before saving.
    choose(QStringLiteral("personnel.zhiweiid"), QStringLiteral("车工"));
    screen_->textField(QStringLiteral("personnel.personnelid"))->setText(QStringLiteral("A001"));
    screen_->addSubRow(QStringLiteral("job"));
    // The existing job row is row 0, so the added one is row 1.
    setCell(QStringLiteral("job"), 1, 1, QStringLiteral("新经历"));
    QVERIFY(screen_->btnsaveClick());
    // A single personnel row means the number change updated 0001 rather than adding an employee;
    // both job rows now sit under A001.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM job WHERE personnelid='A001'")), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM job WHERE personnelid='0001'")), 0);
}

void TestEmployeeRegister::deleteLeavesTheDetails()
{
    // One personlabel row for each employee, here only 0001, to show that details outlive the
    // delete.
    Query(QStringLiteral("INSERT INTO personlabel(personid, mobile) SELECT id, '1' FROM personnel"))
        .exec();
    Query(QStringLiteral("INSERT INTO xueli(personnelid, type) VALUES('0001', '初中')")).exec();
    screen_->loadList();
    FakeMessages boxes;
    // The first confirmation is answered no and the second yes.
    boxes.answers = {false, true};
    screen_->btndeleteClick();
    QCOMPARE(boxes.last(), QStringLiteral("是否要删除该记录"));
    // After the no, the employee is still there.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), 1);
    screen_->btndeleteClick();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), 0);
    // Only the personnel row goes; the personlabel and xueli rows stay.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personlabel")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM xueli")), 1);
    QCOMPARE(screen_->list()->rowCount(), 0);
}

void TestEmployeeRegister::printListsTheEmployees()
{
    // Builds the printable list without printing. The first page must hold the title, the column
    // headings and the seeded row as 0001, 王芳, 车缝部, 2025-03-01 and False.
    const report::Document doc = screen_->listDocument();
    QVERIFY(!doc.pages.isEmpty());
    const QStringList texts = doc.pages.first().texts();
    for (const char* expected : {"员工资料表", "员工ID", "入厂时间", "是否离职", "0001", "王芳",
                                 "车缝部", "2025-03-01", "False"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
}

void TestEmployeeRegister::listFooterCountsTheEmployees()
{
    // The footer counts list rows: 1 from the seed, 2 after the save, and 1 again after a delete
    // answered yes.
    QCOMPARE(screen_->footerText(), QStringLiteral("合计: 1 人"));
    fillNew(QStringLiteral("0002"), QStringLiteral("C-2"));
    QVERIFY(screen_->btnsaveClick());
    QCOMPARE(screen_->footerText(), QStringLiteral("合计: 2 人"));
    FakeMessages boxes;
    boxes.answers = {true};
    screen_->btndeleteClick();
    QCOMPARE(screen_->list()->rowCount(), 1);
    QCOMPARE(screen_->footerText(), QStringLiteral("合计: 1 人"));
}

void TestEmployeeRegister::queryShowsWhatMatches_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("one matches") << "0002" << QStringList{QStringLiteral("0002")};
    QTest::newRow("none matches") << "9999" << QStringList();
}

void TestEmployeeRegister::queryShowsWhatMatches()
{
    QFETCH(QString, number);
    QFETCH(QStringList, listed);
    // A second employee inserted directly, so loadList is needed to list both.
    Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname, worktime) "
                         "VALUES('0002', '李娟', '后整部', '2025-04-01')"))
        .exec();
    screen_->loadList();
    QCOMPARE(screen_->list()->rowCount(), 2);
    FakeMessages boxes;
    // A QPointer becomes null if the dialog is deleted, which the checks below allow for.
    QPointer<Tcheckyuangongfrm> query = screen_->queryDialog();
    query->show();
    query->numberBox()->setText(number);
    query->btnokClick();
    QStringList shown;
    // Column 0 of each list row holds the employee number.
    for (int r = 0; r < screen_->list()->rowCount(); ++r)
        shown << screen_->list()->item(r, 0)->text();
    QCOMPARE(shown, listed);
    QCOMPARE(screen_->footerText(), QStringLiteral("合计: %1 人").arg(listed.size()));
    if (!listed.isEmpty()) {
        QVERIFY(boxes.shown.isEmpty());
        // After a match the dialog is either deleted or hidden.
        QVERIFY(!query || !query->isVisible());
        return;
    }
    // Nothing matched: the register shows the empty result and the dialog says so, staying open.
    QCOMPARE(boxes.texts(), QStringList{Tcheckyuangongfrm::noMatchMessage()});
    QVERIFY(query && query->isVisible());
    // Leaving the dialog keeps the empty result with no record current, so the number field stays
    // empty.
    query->button(QStringLiteral("退出"))->click();
    QCOMPARE(screen_->list()->rowCount(), 0);
    QVERIFY(screen_->textField(QStringLiteral("personnel.personnelid"))->text().isEmpty());
}

QTEST_MAIN(TestEmployeeRegister)
#include "tst_worker.moc"
