/*
 * Drives the three department screens, Tbumenfrm, Tonedeptfrm and Ttwodeptfrm, through their
 * buttons and boxes, then checks the rows they leave in dept, onedept and twodept. init seeds two
 * departments and three second-level rows: A组 and B组 under 01, C组 under 02. It also adds one
 * third-level row, 一线, under A组, linked through onedept's sysid. screen_ holds whichever screen a
 * test opens, and unexpected_ records message boxes no test asked for. A refused save leaves the
 * editor in Entry mode, and a successful one returns it to Browse.
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"
#include "personnel/bumen.h"
#include "personnel/onedept.h"
#include "personnel/twodept.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// Lists every item text in the box, in list order, so a test can compare the box's whole contents.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

// The grid's text in row, column by column.
QStringList gridRow(const RecordSet* rows, int row)
{
    QStringList list;
    // Reads the display role of each column through the model, so the list matches what the grid
    // shows.
    for (int c = 0; c < rows->columnCount(); ++c)
        list << rows->data(rows->index(row, c)).toString();
    return list;
}

void choose(QComboBox* box, const QString& text)
{
    // Finds the item by its text and records a failure naming the text when it is absent.
    // setCurrentIndex emits the box's index-change signals, so dependent boxes refresh as they
    // would for a user.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

}  // namespace

// The three department levels: 部门资料录入, 二级部门 and 三级部门.
class TestDepartments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void addsADepartment();
    void departmentRefusals_data();
    void departmentRefusals();
    void changingKeepsItsOwnNumber();
    void leavingTheNumberWarnsOnlyForNewDepartments();
    void deleteAsksFirst();

    void secondLevelStoresItsParent();
    void thirdLevelFirstLevelNarrowsTheSecond();
    void thirdLevelStoresItsParentAndShowsTheNames();
    void thirdLevelNeedsItsName();
    void deleteDoesNothingOnAnEmptyList();

private:
    // Returns the first column of the first row as an int. Besides counts, it is also used to read
    // a single sysid.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    // sysid is the onedept key that twodept rows store as their parent. The seed leaves its values
    // to the database, so it is looked up by name.
    int sysidOf(const QString& name)
    {
        return Query(QStringLiteral("SELECT sysid FROM onedept WHERE onedept=:a"))
            .bind(QStringLiteral(":a"), name)
            .scalar()
            .toInt();
    }
    // Receives message boxes raised outside any FakeMessages a test makes itself. cleanup requires
    // it to stay empty.
    std::unique_ptr<FakeMessages> unexpected_;
    std::unique_ptr<RecordScreen> screen_;
};

void TestDepartments::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<FakeMessages>();
    // Every test connects to a fresh database, so the rows seeded below are the whole data set.
    QVERIFY(db::TryConnect(testdb::freshDatabase(), QString()));
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('01', '裁床'), ('02', '车缝')"))
        .exec();
    // Two second-level rows go under 01 and one under 02. Their sysid values come from the
    // database.
    Query(QStringLiteral("INSERT INTO onedept(deptid, onedept) VALUES('01', 'A组'), ('02', 'C组'), "
                         "('01', 'B组')"))
        .exec();
    // 一线 takes A组's sysid through the select, so the third level starts with exactly one row.
    Query(QStringLiteral("INSERT INTO twodept(sysid, twodept) SELECT sysid, '一线' FROM onedept "
                         "WHERE onedept='A组'"))
        .exec();
}

void TestDepartments::cleanup()
{
    // The screen is destroyed while the connection it read from is still open. The check for stray
    // boxes comes after, so every text they held is listed in the failure.
    screen_.reset();
    Connection::main().close();
    if (unexpected_)
        QVERIFY2(unexpected_->shown.isEmpty(),
                 qPrintable(unexpected_->texts().join(QLatin1Char('|'))));
    unexpected_.reset();
}

void TestDepartments::addsADepartment()
{
    screen_ = std::make_unique<Tbumenfrm>();
    screen_->show();
    QCOMPARE(screen_->editor()->mode(), EditController::Mode::Browse);
    // Browsing keeps the number box disabled, and 新增 enables it for entry.
    QVERIFY(!screen_->box(QStringLiteral("deptid"))->isEnabled());
    screen_->button(QStringLiteral("新  增"))->click();
    QVERIFY(screen_->box(QStringLiteral("deptid"))->isEnabled());
    screen_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    screen_->box(QStringLiteral("deptid"))->setFocus();
    QTest::keyClicks(screen_->box(QStringLiteral("deptid")), QStringLiteral("03"));
    // Enter in 部门编号 moves to 部门名称.
    QTest::keyClick(screen_->box(QStringLiteral("deptid")), Qt::Key_Return);
    QVERIFY(screen_->box(QStringLiteral("deptname"))->hasFocus());
    // The quote is stored literally, and the check query doubles it to match.
    screen_->box(QStringLiteral("deptname"))->setText(QStringLiteral("包装 O'K"));
    screen_->button(QStringLiteral("保  存"))->click();
    QCOMPARE(screen_->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM dept WHERE deptid='03' AND deptname='包装 O''K'")),
             1);
    // The list grows to the two seeded departments plus 03.
    QCOMPARE(screen_->records()->size(), 3);
}

void TestDepartments::departmentRefusals_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: refused without a word
    // Each row starts on row 0, 01 裁床. A duplicate number warns, while a missing number or name is
    // refused silently, and a name of only spaces counts as missing.
    QTest::newRow("new with a taken number") << true << "01"
                                             << "后整"
                                             << "该部门 ID已经重复，请重新输入";
    // Renumbering 01 to 02 collides with the other row.
    QTest::newRow("renumbered to a taken number") << false << "02"
                                                  << "裁床"
                                                  << "该部门 ID已经重复，请重新输入";
    QTest::newRow("no number") << true << ""
                               << "后整"
                               << "";
    QTest::newRow("no name") << true << "05"
                             << ""
                             << "";
    QTest::newRow("name cleared") << false << "01"
                                  << "  "
                                  << "";
}

void TestDepartments::departmentRefusals()
{
    QFETCH(bool, isNew);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, message);
    screen_ = std::make_unique<Tbumenfrm>();
    screen_->show();
    FakeMessages boxes;
    screen_->editor()->setCurrentRow(0);  // 01 裁床
    screen_->button(isNew ? QStringLiteral("新  增") : QStringLiteral("修  改"))->click();
    screen_->box(QStringLiteral("deptid"))->setText(number);
    screen_->box(QStringLiteral("deptname"))->setText(name);
    screen_->button(QStringLiteral("保  存"))->click();
    // Whatever the refusal, the screen stays in Entry, and the table keeps its two rows with 01 裁床
    // untouched.
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(screen_->editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dept")), 2);
    QCOMPARE(
        count(QStringLiteral("SELECT count(*) FROM dept WHERE deptid='01' AND deptname='裁床'")),
        1);
}

void TestDepartments::changingKeepsItsOwnNumber()
{
    screen_ = std::make_unique<Tbumenfrm>();
    screen_->show();
    // Keeping 02 while editing the row that holds 02 must not count as a duplicate of itself.
    screen_->editor()->setCurrentRow(1);  // 02 车缝
    screen_->button(QStringLiteral("修  改"))->click();
    screen_->box(QStringLiteral("deptname"))->setText(QStringLiteral("车缝一部"));
    screen_->button(QStringLiteral("保  存"))->click();
    QCOMPARE(screen_->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM dept WHERE deptid='02' AND deptname='车缝一部'")),
             1);
}

void TestDepartments::leavingTheNumberWarnsOnlyForNewDepartments()
{
    // Kept as a Tbumenfrm pointer so its deptidExit can be called while screen_ owns the screen.
    auto* screen = new Tbumenfrm;
    screen_.reset(screen);
    screen->show();
    FakeMessages boxes;
    screen->button(QStringLiteral("修  改"))->click();
    // Editing the current row and leaving its own number raises no warning.
    screen->deptidExit();
    QVERIFY(boxes.shown.isEmpty());
    screen->button(QStringLiteral("取  消"))->click();
    screen->button(QStringLiteral("新  增"))->click();
    screen->box(QStringLiteral("deptid"))->setText(QStringLiteral("04"));
    // A new unused number, 04, passes, and the taken 02 warns once.
    screen->deptidExit();
    QVERIFY(boxes.shown.isEmpty());
    screen->box(QStringLiteral("deptid"))->setText(QStringLiteral("02"));
    screen->deptidExit();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("该部门 ID已经重复，请重新输入")});
    // Unlike a refused save, leaving the number only warns, and the record stays open for another
    // number.
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);  // a warning only
}

void TestDepartments::deleteAsksFirst()
{
    screen_ = std::make_unique<Tbumenfrm>();
    screen_->show();
    FakeMessages boxes;
    // The first question is answered no and the second yes. So the first click deletes nothing and
    // the next removes the current row, 01.
    boxes.answers = {false, true};
    screen_->button(QStringLiteral("删  除"))->click();
    QCOMPARE(boxes.last(), QStringLiteral("删除该部门，将会令到后面的数据的统计出现问题?"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dept")), 2);
    screen_->button(QStringLiteral("删  除"))->click();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dept WHERE deptid='01'")), 0);
    // Only 02 remains in the list after the delete.
    QCOMPARE(screen_->records()->size(), 1);
}

void TestDepartments::secondLevelStoresItsParent()
{
    auto* screen = new Tonedeptfrm;
    screen_.reset(screen);
    screen->show();
    // Every row listed: reading the first-level names must not cut the list short.
    QCOMPARE(screen->records()->rowCount(), 3);
    // Columns are the parent department's name, then the second-level name, with A组 first.
    QCOMPARE(gridRow(screen->records(), 0),
             (QStringList{QStringLiteral("裁床"), QStringLiteral("A组")}));
    screen->button(QStringLiteral("新  增"))->click();
    // The parent is chosen by name but stored as its deptid, 02 for 车缝.
    choose(screen->parentBox(), QStringLiteral("车缝"));
    screen->box(QStringLiteral("onedept"))->setText(QStringLiteral("D组"));
    screen->button(QStringLiteral("保  存"))->click();
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(
        count(QStringLiteral("SELECT count(*) FROM onedept WHERE deptid='02' AND onedept='D组'")),
        1);
    const int row = screen->records()->findRow(QStringLiteral("onedept"), QStringLiteral("D组"));
    QCOMPARE(gridRow(screen->records(), row),
             (QStringList{QStringLiteral("车缝"), QStringLiteral("D组")}));
}

void TestDepartments::thirdLevelFirstLevelNarrowsTheSecond()
{
    auto* screen = new Ttwodeptfrm;
    screen_.reset(screen);
    screen->show();
    // Browsing shows the current row's parents.
    QCOMPARE(screen->firstLevelBox()->currentText(), QStringLiteral("裁床"));
    QCOMPARE(screen->secondLevelBox()->currentText(), QStringLiteral("A组"));
    screen->button(QStringLiteral("新  增"))->click();
    choose(screen->firstLevelBox(), QStringLiteral("车缝"));
    // Choosing a first level refills the second-level box with only its own children: C组 under 车缝,
    // and A组 and B组 under 裁床.
    QCOMPARE(items(screen->secondLevelBox()), QStringList{QStringLiteral("C组")});
    choose(screen->firstLevelBox(), QStringLiteral("裁床"));
    QCOMPARE(items(screen->secondLevelBox()),
             (QStringList{QStringLiteral("A组"), QStringLiteral("B组")}));
}

void TestDepartments::thirdLevelStoresItsParentAndShowsTheNames()
{
    auto* screen = new Ttwodeptfrm;
    screen_.reset(screen);
    screen->show();
    screen->button(QStringLiteral("新  增"))->click();
    choose(screen->firstLevelBox(), QStringLiteral("车缝"));
    choose(screen->secondLevelBox(), QStringLiteral("C组"));
    screen->box(QStringLiteral("twodept"))->setText(QStringLiteral("二线"));
    screen->button(QStringLiteral("保  存"))->click();
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    // The row stores C组's sysid, while the grid shows all three names.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM twodept WHERE twodept='二线' AND sysid=%1")
                       .arg(sysidOf(QStringLiteral("C组")))),
             1);
    const int row = screen->records()->findRow(QStringLiteral("twodept"), QStringLiteral("二线"));
    QCOMPARE(gridRow(screen->records(), row),
             (QStringList{QStringLiteral("车缝"), QStringLiteral("C组"), QStringLiteral("二线")}));

    // Changing the existing row keeps its parent unless another is chosen.
    screen->editor()->setCurrentRow(
        screen->records()->findRow(QStringLiteral("twodept"), QStringLiteral("一线")));
    QCOMPARE(screen->secondLevelBox()->currentText(), QStringLiteral("A组"));
    screen->button(QStringLiteral("修  改"))->click();
    choose(screen->secondLevelBox(), QStringLiteral("B组"));
    screen->button(QStringLiteral("保  存"))->click();
    // count reads the stored sysid here, which must now be B组's.
    QCOMPARE(count(QStringLiteral("SELECT sysid FROM twodept WHERE twodept='一线'")),
             sysidOf(QStringLiteral("B组")));
}

void TestDepartments::thirdLevelNeedsItsName()
{
    auto* screen = new Ttwodeptfrm;
    screen_.reset(screen);
    screen->show();
    FakeMessages boxes;
    screen->button(QStringLiteral("新  增"))->click();
    choose(screen->firstLevelBox(), QStringLiteral("裁床"));
    choose(screen->secondLevelBox(), QStringLiteral("B组"));
    // With both parents chosen but no name, the save is refused without a message, and twodept
    // keeps its single row.
    screen->button(QStringLiteral("保  存"))->click();
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM twodept")), 1);
}

void TestDepartments::deleteDoesNothingOnAnEmptyList()
{
    // twodept rows are removed before the onedept rows they point to, leaving both lists empty.
    Query(QStringLiteral("DELETE FROM twodept")).exec();
    Query(QStringLiteral("DELETE FROM onedept")).exec();
    // Level 2 opens the second-level screen and level 3 the third. Replacing screen_ destroys the
    // previous screen.
    for (int level = 2; level <= 3; ++level) {
        if (level == 2)
            screen_ = std::make_unique<Tonedeptfrm>();
        else
            screen_ = std::make_unique<Ttwodeptfrm>();
        screen_->show();
        screen_->button(QStringLiteral("删  除"))
            ->click();  // no question: unexpected_ would hold it
        // With no current row, 修改 leaves the screen browsing.
        screen_->button(QStringLiteral("修  改"))->click();
        QCOMPARE(screen_->editor()->mode(), EditController::Mode::Browse);
    }
}

QTEST_MAIN(TestDepartments)
#include "tst_departments.moc"
