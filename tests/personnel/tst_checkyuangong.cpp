/*
 * Checks the employee query two ways: the statement rows call employeeQuery directly with an
 * EmployeeFilter and compare the sorted personnelid values it returns, while the dialog tests
 * drive Tcheckyuangongfrm through its accessors and buttons. init seeds seven employees around
 * January 2024. Their joining dates fall on, just before and just after that period, one has a
 * time of day on its last day, one name holds a quote, and two employees have left. FakeMessages
 * catches message boxes, and the tests read its shown list to tell a refused query from an
 * accepted one.
 */
#include "common/db.h"
#include "personnel/checkyuangong.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

// The employee query of the register: the statement it builds and the dialog around it.
class TestEmployeeQuery : public QObject {
    Q_OBJECT
private slots:
    // Each test function runs once for every global data row that addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void statement_data();
    void statement();
    void dialogOpensWithDefaults();
    void dialogFilterIsWhatWasTyped();
    void noMatchKeepsTheDialogOpen_data();
    void noMatchKeepsTheDialogOpen();
    void enterWalksToTheOkButton();

private:
    // Forwards to testseed::employee. worktime is a QVariant so a caller can give a plain date or
    // a date with a time of day, as E02 does.
    void employee(const QString& id, const QString& name, const QString& dept, const QString& type,
                  const QVariant& worktime, bool left);
    static QStringList ids(Query q);
};

void TestEmployeeQuery::init()
{
    QString why;
    // Without a reachable test database, every test is skipped with the reason testdb reports,
    // before anything is seeded.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Every test starts on a fresh database, so the seven rows below are the only personnel any
    // query can see.
    testdb::openFresh();
    // The period used below is January 2024.
    employee(QStringLiteral("E01"), QStringLiteral("张三"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2024, 1, 10), false);
    // Joined on the last day of the period, at a time of day.
    employee(QStringLiteral("E02"), QStringLiteral("李四"), QStringLiteral("裁床部"),
             QStringLiteral("计时"), QDateTime(QDate(2024, 1, 31), QTime(8, 30)), false);
    // E03 and E04 joined one day either side of January, so the period rows must leave them out.
    employee(QStringLiteral("E03"), QStringLiteral("王五"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2023, 12, 31), false);
    employee(QStringLiteral("E04"), QStringLiteral("赵六"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2024, 2, 1), false);
    // The quote in this name checks that filter text reaches the statement intact.
    employee(QStringLiteral("E05"), QStringLiteral("O'Brien"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2024, 1, 1), false);
    // E06 and E07 have left. E06 joined inside January and E07 long before it, which separates the
    // period rule from the service rule.
    employee(QStringLiteral("E06"), QStringLiteral("钱七"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2024, 1, 5), true);
    employee(QStringLiteral("E07"), QStringLiteral("孙八"), QStringLiteral("车缝部"),
             QStringLiteral("计件"), QDate(2023, 6, 1), true);
}

void TestEmployeeQuery::cleanup()
{
    // Each init opens a fresh database, so the main connection is closed after every test.
    Connection::main().close();
}

void TestEmployeeQuery::employee(const QString& id, const QString& name, const QString& dept,
                                 const QString& type, const QVariant& worktime, bool left)
{
    testseed::employee(
        {.number = id, .name = name, .dept = dept, .type = type, .joined = worktime, .left = left});
}

// Collects the personnelid of each row and sorts them, so expected lists compare equal whatever
// order the statement returns. An empty result gives an empty list.
QStringList TestEmployeeQuery::ids(Query q)
{
    QStringList result;
    while (q.next()) result << q.text(QStringLiteral("personnelid"));
    result.sort();
    return result;
}

void TestEmployeeQuery::statement_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("inService");
    QTest::addColumn<QStringList>("expected");
    // In service over Jan 1 to Jan 31 gives E01, E02 and E05. E03 (Dec 31) and E04 (Feb 1) fall
    // outside, and E06 and E07 have left. Both ends are inclusive, and E02's 08:30 on Jan 31 still
    // counts in a period ending that day.
    const QDate jan1(2024, 1, 1), jan31(2024, 1, 31);
    QTest::newRow("the period, in service") << jan1 << jan31 << ""
                                            << ""
                                            << ""
                                            << "" << true << QStringList{"E01", "E02", "E05"};
    QTest::newRow("the last day counts") << jan31 << jan31 << ""
                                         << ""
                                         << ""
                                         << "" << true << QStringList{"E02"};
    QTest::newRow("the first day counts") << jan1 << jan1 << ""
                                          << ""
                                          << ""
                                          << "" << true << QStringList{"E05"};
    QTest::newRow("by number") << jan1 << jan31 << "E01"
                               << ""
                               << ""
                               << "" << true << QStringList{"E01"};
    // These rows bypass the dialog, so the statement must trim the number itself.
    QTest::newRow("number trimmed") << jan1 << jan31 << " E01 "
                                    << ""
                                    << ""
                                    << "" << true << QStringList{"E01"};
    // A matching number still needs its joining date inside the period.
    QTest::newRow("number joined before the period") << jan1 << jan31 << "E03"
                                                     << ""
                                                     << ""
                                                     << "" << true << QStringList{};
    QTest::newRow("number joined after the period") << jan1 << jan31 << "E04"
                                                    << ""
                                                    << ""
                                                    << "" << true << QStringList{};
    QTest::newRow("by name") << jan1 << jan31 << ""
                             << "李四"
                             << ""
                             << "" << true << QStringList{"E02"};
    QTest::newRow("name with a quote") << jan1 << jan31 << ""
                                       << "O'Brien"
                                       << ""
                                       << "" << true << QStringList{"E05"};
    QTest::newRow("by department") << jan1 << jan31 << ""
                                   << ""
                                   << "车缝部"
                                   << "" << true << QStringList{"E01", "E05"};
    QTest::newRow("by type") << jan1 << jan31 << ""
                             << ""
                             << ""
                             << "计时" << true << QStringList{"E02"};
    // No 车缝部 employee is 计时, so combined conditions must all hold at once.
    QTest::newRow("department and type") << jan1 << jan31 << ""
                                         << ""
                                         << "车缝部"
                                         << "计时" << true << QStringList{};
    QTest::newRow("left, in the period only") << jan1 << jan31 << ""
                                              << ""
                                              << ""
                                              << "" << false << QStringList{"E06"};
    // From 2001-01-24, the dialog's default start, both left employees fall in range, E07
    // included.
    QTest::newRow("left, a wide period") << QDate(2001, 1, 24) << jan31 << ""
                                         << ""
                                         << ""
                                         << "" << false << QStringList{"E06", "E07"};
    // inService false selects only employees who have left, so an in-service number finds nothing.
    QTest::newRow("in service number among the left") << jan1 << jan31 << "E01"
                                                      << ""
                                                      << ""
                                                      << "" << false << QStringList{};
}

void TestEmployeeQuery::statement()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, dept);
    QFETCH(QString, type);
    QFETCH(bool, inService);
    QFETCH(QStringList, expected);
    // The filter is filled field by field, so these rows exercise employeeQuery alone, without any
    // trimming done by the dialog.
    EmployeeFilter f;
    f.from = from;
    f.to = to;
    f.personnelid = number;
    f.name = name;
    f.dept = dept;
    f.type = type;
    f.inService = inService;
    QCOMPARE(ids(employeeQuery(f)), expected);
}

void TestEmployeeQuery::dialogOpensWithDefaults()
{
    Tcheckyuangongfrm dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("员工查询"));
    // The period starts on a fixed date and ends today.
    QCOMPARE(dlg.fromBox()->date(), QDate(2001, 1, 24));
    QCOMPARE(dlg.toBox()->date(), QDate::currentDate());
    QVERIFY(dlg.inServiceBox()->isChecked());
    // The department and type lists hold what personnel holds, after an entry for "any".
    QCOMPARE(dlg.deptBox()->count(), 3);
    QCOMPARE(dlg.deptBox()->itemText(0), QString());
    // Index 0 is the empty entry, so a found department must sit at a later index. Several 车缝部
    // employees still give one entry, which keeps the count at 3.
    QVERIFY(dlg.deptBox()->findText(QStringLiteral("裁床部")) > 0);
    QVERIFY(dlg.deptBox()->findText(QStringLiteral("车缝部")) > 0);
    // The two types, 计件 and 计时, follow the empty entry in the same way.
    QCOMPARE(dlg.typeBox()->count(), 3);
    QVERIFY(dlg.typeBox()->findText(QStringLiteral("计时")) > 0);
    QVERIFY(dlg.button(QStringLiteral("确定")));
    QVERIFY(dlg.button(QStringLiteral("退出")));
}

void TestEmployeeQuery::dialogFilterIsWhatWasTyped()
{
    Tcheckyuangongfrm dlg;
    // filter() drops the spaces around the number, while the name keeps its quote as typed.
    dlg.numberBox()->setText(QStringLiteral(" E05 "));
    dlg.nameBox()->setText(QStringLiteral("O'Brien"));
    dlg.deptBox()->setCurrentText(QStringLiteral("车缝部"));
    dlg.fromBox()->setDate(QDate(2024, 1, 1));
    dlg.toBox()->setDate(QDate(2024, 1, 31));
    dlg.inServiceBox()->setChecked(false);
    const EmployeeFilter f = dlg.filter();
    QCOMPARE(f.personnelid, QStringLiteral("E05"));
    QCOMPARE(f.name, QStringLiteral("O'Brien"));
    QCOMPARE(f.dept, QStringLiteral("车缝部"));
    // The type box was left on its empty first entry, which reads as an empty type.
    QCOMPARE(f.type, QString());
    QCOMPARE(f.from, QDate(2024, 1, 1));
    QCOMPARE(f.to, QDate(2024, 1, 31));
    // Unchecking the box asks for employees who have left.
    QVERIFY(!f.inService);
}

void TestEmployeeQuery::noMatchKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("inService");
    QTest::addColumn<bool>("accepted");
    // The dialog's period is January 2024, and a row is accepted only when the query finds
    // someone. For example, E06 matches among the left but not in service, and E04 misses because
    // it joined on Feb 1.
    QTest::newRow("in service") << "E01" << true << true;
    QTest::newRow("unknown number") << "X99" << true << false;
    QTest::newRow("left, asked in service") << "E06" << true << false;
    QTest::newRow("left, asked among the left") << "E06" << false << true;
    QTest::newRow("in service, asked among the left") << "E01" << false << false;
    QTest::newRow("joined outside the period") << "E04" << true << false;
}

void TestEmployeeQuery::noMatchKeepsTheDialogOpen()
{
    QFETCH(QString, number);
    QFETCH(bool, inService);
    QFETCH(bool, accepted);
    Tcheckyuangongfrm dlg;
    dlg.fromBox()->setDate(QDate(2024, 1, 1));
    dlg.toBox()->setDate(QDate(2024, 1, 31));
    dlg.numberBox()->setText(number);
    dlg.inServiceBox()->setChecked(inService);
    dlg.show();
    // boxes collects, in shown, each message box raised from here on.
    FakeMessages boxes;
    QTest::mouseClick(dlg.button(QStringLiteral("确定")), Qt::LeftButton);
    if (accepted) {
        QVERIFY(boxes.shown.isEmpty());
        // Accepting closes the dialog and shows no message.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
    } else {
        // A miss shows exactly one plain message, not a question. It leaves the dialog open and
        // unaccepted so the conditions can be changed.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("没有您要查询的记录请重新选择条件查询"));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("提示信息"));
        QVERIFY(!boxes.shown[0].question);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // New conditions in the open dialog find the employee.
        dlg.numberBox()->setText(QStringLiteral("E05"));
        dlg.inServiceBox()->setChecked(true);
        // Calling btnokClick runs the query again on the new conditions. E05 joined on Jan 1 and
        // is in service, so this query succeeds without a second box.
        dlg.btnokClick();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
}

void TestEmployeeQuery::enterWalksToTheOkButton()
{
    Tcheckyuangongfrm dlg;
    dlg.fromBox()->setDate(QDate(2024, 1, 1));
    dlg.toBox()->setDate(QDate(2024, 1, 31));
    dlg.show();
    // The walk reads QApplication::focusWidget, so the window must be active before focus is set.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.numberBox()->setFocus();
    const QList<QWidget*> walk = {dlg.nameBox(), dlg.deptBox(), dlg.typeBox(),
                                  dlg.fromBox(), dlg.toBox(),   dlg.button(QStringLiteral("确定"))};
    // Each Return must move focus to the next widget in this order instead of accepting the
    // dialog. The visibility check after the loop confirms no field closed it.
    for (QWidget* next : walk) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(dlg.isVisible());
    // Enter on 确定 runs the query: everyone in service who joined in January.
    FakeMessages boxes;
    // The default in-service box and the January period find E01, E02 and E05, so no message
    // appears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestEmployeeQuery)
#include "tst_checkyuangong.moc"
