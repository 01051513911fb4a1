// The monthly basic-wage sheet: the derived hours and subtotals, the batch change, saving a month
// through the procedure 基本数据 (scope, failures, reconnection, two workstations), reading a
// stored month back, the 工资汇总 screen's keys and filters, and what closing the screen asks.

#include "common/db.h"
#include "common/listactions.h"
#include "common/money.h"
#include "common/screenregistry.h"
#include "payroll/payinputs.h"
#include "payroll/payrollscreens.h"
#include "payroll/pmfyl.h"
#include "server/payinputprocs.h"
#include "server/paytables.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <optional>

using db::Connection;
using db::Query;
using payroll::Amount;
using payroll::PaySheet;
using payroll::Tfylgongzihuizongfrm;

namespace {

// The first character orders the departments alike on both engines.
const QString kSewing = QStringLiteral("A车缝部");
const QString kCutting = QStringLiteral("B裁床部");
// The messages the screen shows, compared through FakeMessages: the question before unsaved work
// is discarded or saved, the confirmation after a save, and the error after a failed or impossible
// save.
const QString kUnsaved = QStringLiteral("您录入的数据尚未保存是否现在保存？");
const QString kSaved = QStringLiteral("你录入的数据保存完毕");
const QString kSaveFailed = QStringLiteral("请填写完整数据然后在保存");
// The year every sheet is typed and saved for, unless a test passes another.
constexpr int kYear = 2026;

// Turns typed text into a sheet value. Empty text gives no value, which the grid shows as an empty
// cell; anything else is parsed as a decimal amount.
std::optional<Money> amount(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    return Money::fromString(text);
}

// An amount of a sheet row as the grid shows it ("" for none).
QString shown(const PaySheet& sheet, int row, Amount a)
{
    // Reads through the model's data() rather than the row, so the result is the text the grid
    // shows. It is formatted at the column's scale: two places for wages, four for commission.
    return sheet.data(sheet.index(row, PaySheet::columnOf(a))).toString();
}

QString shown(const PaySheet& sheet, const QString& personnelid, Amount a)
{
    // rowOf finds the row by employee number in the whole sheet, whatever department the grid is
    // filtered to.
    return shown(sheet, sheet.rowOf(personnelid), a);
}

bool type(PaySheet& sheet, int row, Amount a, const QString& text)
{
    // setData is the path a grid edit takes. It returns false when the text is refused, and the
    // cell then keeps its old value.
    return sheet.setData(sheet.index(row, PaySheet::columnOf(a)), text);
}

// "id dept value-of-column" of every stored row of the month, by employee.
QStringList stored(int yue, Amount a = payroll::Jbgz, int nian = kYear,
                   Connection& c = Connection::main())
{
    // The column name is put into the SQL from payroll::columnName; the year and month are bound.
    // Rows come ordered by employee number, so L01 follows 101 in every expected list.
    Query q(QStringLiteral("SELECT personnelid, deptname, %1 FROM fyl WHERE nianfen = :y AND "
                           "yuefen = :m ORDER BY personnelid")
                .arg(payroll::columnName(a)),
            c);
    q.bind(QStringLiteral(":y"), nian).bind(QStringLiteral(":m"), yue).exec();
    QStringList out;
    // A NULL column shows as "-", so a row stored with no value differs from one stored as zero.
    while (q.next())
        out << QStringLiteral("%1 %2 %3")
                   .arg(q.value(0).toString(), q.value(1).toString(),
                        q.value(2).isNull()
                            ? QStringLiteral("-")
                            : Money::fromVariant(q.value(2)).toString(payroll::scaleOf(a)));
    return out;
}

// A sheet of every employee with basic wages typed in (base + row number).
void fillWages(PaySheet& sheet, int base)
{
    // Wages go in as whole yuan via cents. With base 100 the sheet order 001, 002, L01, 101 gets
    // 100, 101, 102, 103, which is why L01 is stored with 102 and 101 with 103.
    for (int r = 0; r < sheet.size(); ++r)
        QVERIFY(sheet.setAmount(r, payroll::Jbgz, Money::fromCents(qint64(base + r) * 100)));
}

// Saves the whole sheet of every employee for the month, with wages base, base + 1, ...
void saveMonth(int yue, int base, Connection& c = Connection::main())
{
    // loadEmployees fills the sheet with every employee, including those who have left. The empty
    // department saves the whole sheet.
    PaySheet sheet;
    sheet.loadEmployees(c);
    fillWages(sheet, base);
    payroll::savePayInputs(c, sheet, kYear, yue, QString());
}

bool workTableExists()
{
    // tempfyl is the work table a save fills. Querying it throws a DbError once the table is gone,
    // which is how the tests check that closing drops it.
    try {
        Query(QStringLiteral("SELECT 1 FROM tempfyl")).exec();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

// Each test runs on a fresh database with two departments and four employees, one of whom has
// left. Tests that open the screen answer its questions through FakeMessages.
class TestPayInputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    // Formulas.
    void typingDerivesHoursAndSubtotals_data();
    void typingDerivesHoursAndSubtotals();
    void valuesMustFitTheirColumn_data();
    void valuesMustFitTheirColumn();
    void valuesAreStoredAtTheColumnScale_data();
    void valuesAreStoredAtTheColumnScale();
    void aProductTooLargeIsNeverStored();
    void textsAreStoredAsTheyAre_data();
    void textsAreStoredAsTheyAre();

    // Batch change.
    void batchChangeSetsOneColumn_data();
    void batchChangeSetsOneColumn();
    void batchChangeNeedsMonthItemAndNumber_data();
    void batchChangeNeedsMonthItemAndNumber();

    // Saving.
    void savingTwiceKeepsOneRowPerEmployee();
    void savingADepartmentLeavesTheOthers_data();
    void savingADepartmentLeavesTheOthers();
    void anEmployeeWhoMoved_data();
    void anEmployeeWhoMoved();
    void closingStoresEveryDepartmentTyped();
    void theProcedureRefuses_data();
    void theProcedureRefuses();
    void aFailedSaveKeepsTheStoredMonth();
    void typedValuesSurviveAReconnection();
    void twoWorkstationsSaveTheSameMonth();
    void aSaveHoldsOffOtherWriters();
    void choosingAMonthOffersTheStoredOne_data();
    void choosingAMonthOffersTheStoredOne();

    // The screen.
    void theScreenOpensEmpty();
    void newSheetListsEveryEmployee();
    void newSheetAsksBeforeDiscarding_data();
    void newSheetAsksBeforeDiscarding();
    void thePanelDerivesAsFieldsAreLeft();
    void enterKeysRowAfterRow();
    void enterInTheGridEditsTheNextColumn();
    void departmentFiltersAndLocateFinds();
    void theGridLeavesAsSpreadsheetAndList();

    // Closing.
    void closingAsksWhenUnsaved_data();
    void closingAsksWhenUnsaved();

private:
    // A screen with a new sheet of the year, shown and active so that focus moves as typed.
    std::unique_ptr<Tfylgongzihuizongfrm> openSheet();
    // The connection string of this test's fresh database, kept so that a second Connection can
    // open the same database.
    QString connection_;
};

void TestPayInputs::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Each test gets a fresh database, so rows saved by one test never show in another.
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // Two departments, D1 and D2, give the screen's department list and the employees' deptid
    // something to refer to.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .exec();
    // Seeds one piece-rate employee. The deptid follows from the department name: D1 for sewing,
    // D2 for anything else.
    const auto add = [](const char* number, const char* name, const QString& dept,
                        bool left = false) {
        testseed::employee({.number = QString::fromUtf8(number),
                            .name = QString::fromUtf8(name),
                            .dept = dept,
                            .deptId = dept == kSewing ? QStringLiteral("D1") : QStringLiteral("D2"),
                            .type = QStringLiteral("计件"),
                            .left = left});
    };
    // By department and number: 001, 002, L01 (has left), then 101.
    add("002", "李四", kSewing);
    // 002 is added before 001, so the sheet's order cannot come from the order of insertion.
    add("001", "张三", kSewing);
    add("L01", "离职一", kSewing, true);
    add("101", "王五", kCutting);
    // Creates the work table on the main connection; saving through the main connection fills it.
    procs::createTempFyl(Connection::main());
}

void TestPayInputs::cleanup()
{
    // Without this, a test that fails between setting and clearing a statement hook would leave
    // the hook throwing in the next test.
    db::setStatementHook({});
}

std::unique_ptr<Tfylgongzihuizongfrm> TestPayInputs::openSheet()
{
    auto screen = std::make_unique<Tfylgongzihuizongfrm>();
    // The screen must be shown and active, or focus does not move when keys are sent. On a timeout
    // the null result fails the caller's QVERIFY.
    screen->show();
    QApplication::setActiveWindow(screen.get());
    if (!QTest::qWaitForWindowActive(screen.get())) return nullptr;
    // newSheet loads every employee into the sheet; the year is typed in afterwards, as a user
    // would.
    screen->newSheet();
    screen->yearBox()->setText(QString::number(kYear));
    return screen;
}

// ---------------------------------------------------------------------------------------------
// Formulas

void TestPayInputs::typingDerivesHoursAndSubtotals_data()
{
    // Amounts are typed in the order of these columns, and an empty text means that amount is not
    // typed at all. Hours are days × 8 + overtime, e.g. 2.5 × 8 + 3 = 23.00, with an untyped part
    // counting as 0. The first subtotal is overtime × its rate and the second is late nights ×
    // their rate, both rounded half up to two places.
    QTest::addColumn<QString>("workdate");
    QTest::addColumn<QString>("jbss");
    QTest::addColumn<QString>("zilv1");
    QTest::addColumn<QString>("xyts");
    QTest::addColumn<QString>("zilv2");
    QTest::addColumn<QString>("allworktime");
    QTest::addColumn<QString>("xiaoji1");
    QTest::addColumn<QString>("xiaoji2");

    // Every row starts with 7.00 hours and the subtotals 9.99 and 8.88: what is not derived
    // keeps them.
    QTest::newRow("days and overtime") << "2.5"
                                       << "3"
                                       << ""
                                       << ""
                                       << ""
                                       << "23.00"
                                       << "9.99"
                                       << "8.88";
    QTest::newRow("days only") << "2.5"
                               << ""
                               << ""
                               << ""
                               << ""
                               << "20.00"
                               << "9.99"
                               << "8.88";
    QTest::newRow("overtime only") << ""
                                   << "3"
                                   << ""
                                   << ""
                                   << ""
                                   << "3.00"
                                   << "9.99"
                                   << "8.88";
    QTest::newRow("neither") << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << "7.00"
                             << "9.99"
                             << "8.88";
    // 3 × 12.35 = 37.05 exactly.
    QTest::newRow("overtime pay") << ""
                                  << "3"
                                  << "12.35"
                                  << ""
                                  << ""
                                  << "3.00"
                                  << "37.05"
                                  << "8.88";
    // 1.5 × 0.33 = 0.495, which rounds half up to 0.50.
    QTest::newRow("overtime pay half up") << ""
                                          << "1.5"
                                          << "0.33"
                                          << ""
                                          << ""
                                          << "1.50"
                                          << "0.50"
                                          << "8.88";
    // 3 × 1.255 = 3.765, which rounds half up to 3.77. The hours are untouched because neither
    // days nor overtime were typed.
    QTest::newRow("late nights half up") << ""
                                         << ""
                                         << ""
                                         << "3"
                                         << "1.255"
                                         << "7.00"
                                         << "9.99"
                                         << "3.77";
    // 0.5 × 0.001 = 0.0005 rounds to 0.00, so the subtotal is replaced by zero rather than left at
    // 8.88.
    QTest::newRow("late nights below a fen") << ""
                                             << ""
                                             << ""
                                             << "0.5"
                                             << "0.001"
                                             << "7.00"
                                             << "9.99"
                                             << "0.00";
    // A factor without its rate leaves the subtotal as it was, while the hours are still derived:
    // 0 × 8 + 2 = 2.00.
    QTest::newRow("factors without rates") << ""
                                           << "2"
                                           << ""
                                           << "2"
                                           << ""
                                           << "2.00"
                                           << "9.99"
                                           << "8.88";
}

void TestPayInputs::typingDerivesHoursAndSubtotals()
{
    QFETCH(QString, workdate);
    QFETCH(QString, jbss);
    QFETCH(QString, zilv1);
    QFETCH(QString, xyts);
    QFETCH(QString, zilv2);
    QFETCH(QString, allworktime);
    QFETCH(QString, xiaoji1);
    QFETCH(QString, xiaoji2);

    payroll::PayInputRow start;
    start.personnelid = QStringLiteral("001");
    start[payroll::Allworktime] = Money::fromString(QStringLiteral("7"));
    start[payroll::Xiaoji1] = Money::fromString(QStringLiteral("9.99"));
    start[payroll::Xiaoji2] = Money::fromString(QStringLiteral("8.88"));
    PaySheet sheet;
    sheet.setRows({start});
    // setRows loads the rows without marking the sheet as changed.
    QVERIFY(!sheet.isDirty());

    const std::pair<Amount, QString> typed[] = {{payroll::Workdate, workdate},
                                                {payroll::Jbss, jbss},
                                                {payroll::Zilv1, zilv1},
                                                {payroll::Xyts, xyts},
                                                {payroll::Zilv2, zilv2}};
    // Amounts are typed one by one in the order listed, and each must be accepted.
    for (const auto& [a, text] : typed)
        if (!text.isEmpty()) QVERIFY(type(sheet, 0, a, text));
    QCOMPARE(shown(sheet, 0, payroll::Allworktime), allworktime);
    QCOMPARE(shown(sheet, 0, payroll::Xiaoji1), xiaoji1);
    QCOMPARE(shown(sheet, 0, payroll::Xiaoji2), xiaoji2);
    // Typing anything marks the sheet as changed, even when it derives nothing new; typing nothing
    // leaves it clean.
    const bool typedAny = !(workdate + jbss + zilv1 + xyts + zilv2).isEmpty();
    QCOMPARE(sheet.isDirty(), typedAny);
}

void TestPayInputs::valuesMustFitTheirColumn_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownAfter");  // the cell held "1.00" (ticheng 1.0000) before

    // Wages allow 8 digits before the point and 2 after; commission allows 6 and 4. A value that
    // rounds past the limit (99999999.995 → 100000000.00) is refused just like one typed too
    // large.
    QTest::newRow("largest wage") << int(payroll::Jbgz) << "99999999.99" << true << "99999999.99";
    QTest::newRow("wage too large") << int(payroll::Jbgz) << "100000000" << false << "1.00";
    QTest::newRow("wage rounding up to too large")
        << int(payroll::Jbgz) << "99999999.995" << false << "1.00";
    QTest::newRow("largest commission")
        << int(payroll::Ticheng) << "999999.9999" << true << "999999.9999";
    QTest::newRow("commission too large")
        << int(payroll::Ticheng) << "1000000" << false << "1.0000";
    // Deductions may be negative; -12.5 shows at the column's 2 places.
    QTest::newRow("negative deduction") << int(payroll::Kgj) << "-12.5" << true << "-12.50";
    QTest::newRow("not a number") << int(payroll::Jbgz) << "abc" << false << "1.00";
    // Emptying a cell is accepted and leaves no value.
    QTest::newRow("emptied") << int(payroll::Jbgz) << "" << true << "";
    // The hours column takes its value only from the formula, so typing into it is refused.
    QTest::newRow("hours are derived only") << int(payroll::Allworktime) << "5" << false << "1.00";
}

void TestPayInputs::valuesMustFitTheirColumn()
{
    QFETCH(int, amount);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, shownAfter);

    const auto a = Amount(amount);
    payroll::PayInputRow start;
    start.personnelid = QStringLiteral("001");
    start[a] = Money::fromString(QStringLiteral("1"));
    PaySheet sheet;
    sheet.setRows({start});
    // A refused text leaves the old value shown and the sheet clean; an accepted one marks the
    // sheet as changed.
    QCOMPARE(type(sheet, 0, a, text), accepted);
    QCOMPARE(shown(sheet, 0, a), shownAfter);
    QCOMPARE(sheet.isDirty(), accepted);
}

void TestPayInputs::valuesAreStoredAtTheColumnScale_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("storedText");

    // Each column rounds a typed value half away from zero to its own places before it is shown or
    // stored, e.g. 0.12345 → 0.1235 and -1.005 → -1.01.
    QTest::newRow("commission, 4 places") << int(payroll::Ticheng) << "0.12345"
                                          << "0.1235";
    QTest::newRow("late-night rate, 3 places") << int(payroll::Zilv2) << "1.2345"
                                               << "1.235";
    QTest::newRow("allowance, 2 places") << int(payroll::Hsbt) << "1.005"
                                         << "1.01";
    QTest::newRow("a tenth") << int(payroll::Jbgz) << "0.1"
                             << "0.10";
    QTest::newRow("negative, away from zero") << int(payroll::Khs) << "-1.005"
                                              << "-1.01";
}

void TestPayInputs::valuesAreStoredAtTheColumnScale()
{
    QFETCH(int, amount);
    QFETCH(QString, text);
    QFETCH(QString, storedText);

    const auto a = Amount(amount);
    PaySheet sheet;
    sheet.loadEmployees(Connection::main());
    const int row = sheet.rowOf(QStringLiteral("001"));
    QVERIFY(type(sheet, row, a, text));
    QCOMPARE(shown(sheet, row, a), storedText);
    // Saving month 3 stores the value exactly as the grid shows it.
    payroll::savePayInputs(Connection::main(), sheet, kYear, 3, QString());
    QVERIFY(stored(3, a).contains(QStringLiteral("001 %1 %2").arg(kSewing, storedText)));
    // Exact on both engines: two stored tenths add up to 0.20 in SQL.
    QVERIFY(type(sheet, sheet.rowOf(QStringLiteral("002")), payroll::Jbgz, QStringLiteral("0.1")));
    // Rows 001 and 002 now each hold 0.1 in wages. The other rows hold none, and SUM skips their
    // NULLs.
    QVERIFY(type(sheet, row, payroll::Jbgz, QStringLiteral("0.1")));
    payroll::savePayInputs(Connection::main(), sheet, kYear, 3, QString());
    // The sum is read back through Money at 4 places, so it must come to 0.2000 exactly.
    QCOMPARE(Money::fromVariant(
                 Query(QStringLiteral("SELECT SUM(jbgz) FROM fyl WHERE yuefen = 3")).scalar())
                 .toString(4),
             QStringLiteral("0.2000"));
}

void TestPayInputs::aProductTooLargeIsNeverStored()
{
    // Month 3 is stored first with wages 100 to 103, to show that a refused save leaves it as it
    // was.
    saveMonth(3, 100);
    const QStringList before = stored(3);
    PaySheet sheet;
    sheet.loadEmployees(Connection::main());
    const int row = sheet.rowOf(QStringLiteral("101"));
    // 99999999 × 99999999 gives a first subtotal near 10^16, far past its column. The sheet
    // accepts both factors and holds the oversized product.
    QVERIFY(type(sheet, row, payroll::Jbss, QStringLiteral("99999999")));
    QVERIFY(type(sheet, row, payroll::Zilv1, QStringLiteral("99999999")));
    QVERIFY(!payroll::fitsColumn(payroll::Xiaoji1, *sheet.row(row)[payroll::Xiaoji1]));
    try {
        // Saving the whole sheet must throw Refused, with a message that names employee 101.
        payroll::savePayInputs(Connection::main(), sheet, kYear, 3, QString());
        QFAIL("a subtotal beyond its column was saved");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QVERIFY2(e.message().contains(QStringLiteral("101")), qPrintable(e.message()));
    }
    QCOMPARE(stored(3), before);
    // The refused save keeps the sheet marked as changed, so the typing is not lost.
    QVERIFY(sheet.isDirty());
    // Saving another department only does not store it, so it is not in the way.
    payroll::savePayInputs(Connection::main(), sheet, kYear, 3, kSewing);
    // 101's row from saveMonth is left as stored, with no first subtotal, shown as "-".
    QCOMPARE(stored(3, payroll::Xiaoji1).filter(QStringLiteral("101")),
             QStringList{QStringLiteral("101 %1 -").arg(kCutting)});
}

void TestPayInputs::textsAreStoredAsTheyAre_data()
{
    QTest::addColumn<QString>("name");
    // Names holding quotes, backslashes, braces and commas, the word NULL, a lone blank, and no
    // name at all. Each must come back from the saved month unchanged.
    QTest::newRow("quotes") << QStringLiteral("O\"Neil '张'");
    QTest::newRow("backslashes") << QStringLiteral("a\\b\\\\");
    QTest::newRow("braces and commas") << QStringLiteral("{x,y}");
    QTest::newRow("the word NULL") << QStringLiteral("NULL");
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("none") << QString();
}

void TestPayInputs::textsAreStoredAsTheyAre()
{
    QFETCH(QString, name);
    // A null QString is bound as a typed null QVariant, so the name is written as SQL NULL rather
    // than as an empty string.
    Query(QStringLiteral("UPDATE personnel SET personnelname = :n WHERE personnelid = '001'"))
        .bind(QStringLiteral(":n"),
              name.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name))
        .exec();
    saveMonth(3, 100);
    const QVariant stored =
        Query(QStringLiteral("SELECT personnelname FROM fyl WHERE personnelid = '001'")).scalar();
    // NULL must stay NULL, and every other text must come back unchanged, the blank included.
    QCOMPARE(stored.isNull(), name.isNull());
    QCOMPARE(stored.toString(), name.isNull() ? QString() : name);
}

// ---------------------------------------------------------------------------------------------
// Batch change

void TestPayInputs::batchChangeSetsOneColumn_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("dept");
    // Two rows for each batch item: one for the whole sheet and one for the sewing department
    // only.
    for (int item = 0; item < payroll::batchItems().size(); ++item) {
        const QString caption = payroll::batchItems()[item].caption;
        QTest::addRow("%s, everyone", qPrintable(caption)) << item << QString();
        QTest::addRow("%s, sewing", qPrintable(caption)) << item << kSewing;
    }
}

void TestPayInputs::batchChangeSetsOneColumn()
{
    QFETCH(int, item);
    QFETCH(QString, dept);

    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    PaySheet& sheet = *screen->sheet();
    // 001 works days and overtime at a rate; 101 has late nights at a rate; the others nothing.
    const int worker = sheet.rowOf(QStringLiteral("001"));
    const int nightWorker = sheet.rowOf(QStringLiteral("101"));
    QVERIFY(sheet.setAmount(worker, payroll::Workdate, amount(QStringLiteral("2"))));
    QVERIFY(sheet.setAmount(worker, payroll::Jbss, amount(QStringLiteral("1.5"))));
    QVERIFY(sheet.setAmount(worker, payroll::Zilv1, amount(QStringLiteral("10"))));
    QVERIFY(sheet.setAmount(nightWorker, payroll::Xyts, amount(QStringLiteral("2"))));
    QVERIFY(sheet.setAmount(nightWorker, payroll::Zilv2, amount(QStringLiteral("1.5"))));
    std::vector<payroll::PayInputRow> before;
    for (int r = 0; r < sheet.size(); ++r) before.push_back(sheet.row(r));

    screen->chooseMonth(3);  // nothing stored: no question
    if (!dept.isEmpty()) screen->chooseDepartment(dept);
    // The batch panel stays hidden until shown.
    screen->showBatchPanel();
    QVERIFY(screen->batchPanel()->isVisible());
    screen->batchItemBox()->setCurrentIndex(item);
    // 4.5 fits every batch column: wages show it as 4.50 and commission as 4.5000.
    screen->batchValueBox()->setText(QStringLiteral("4.5"));
    screen->applyBatch();
    QCOMPARE(fake.texts(), QStringList{});

    const Amount target = payroll::batchItems()[item].amount;
    const auto value = [&](int r, Amount a) {
        // Money holds units of 1/10000, so units()/10000.0 gives the value as a double; an empty
        // amount counts as 0.
        return sheet.row(r)[a].value_or(Money()).units() / 10000.0;
    };
    for (int r = 0; r < sheet.size(); ++r) {
        const payroll::PayInputRow& row = sheet.row(r);
        const bool inScope = dept.isEmpty() || row.deptname == dept;
        // The hours column is checked only through the formula below. In scope the target shows
        // 4.5 at its scale; out of scope it shows what it held before, or nothing.
        if (target != payroll::Allworktime)
            QCOMPARE(
                shown(sheet, r, target),
                inScope
                    ? Money::fromString(QStringLiteral("4.5")).toString(payroll::scaleOf(target))
                    : (before[size_t(r)][target]
                           ? before[size_t(r)][target]->toString(payroll::scaleOf(target))
                           : QString()));
        // Every row's derived values, in scope or not, with empty values as 0; a value given
        // for the hours is replaced by the formula.
        QCOMPARE(shown(sheet, r, payroll::Xiaoji1),
                 QString::number(value(r, payroll::Zilv1) * value(r, payroll::Jbss), 'f', 2));
        // The second subtotal is late nights × their rate, e.g. 2 × 1.5 = 3.00 for 101 unless the
        // batch changed one of them.
        QCOMPARE(shown(sheet, r, payroll::Xiaoji2),
                 QString::number(value(r, payroll::Zilv2) * value(r, payroll::Xyts), 'f', 2));
        // For 001 the hours come to 2 × 8 + 1.5 = 17.50 unless the batch set days or overtime.
        QCOMPARE(
            shown(sheet, r, payroll::Allworktime),
            QString::number(value(r, payroll::Workdate) * 8 + value(r, payroll::Jbss), 'f', 2));
    }
    QVERIFY(sheet.isDirty());
    // The grid shows the chosen department again.
    QCOMPARE(screen->grid()->model()->rowCount(), dept.isEmpty() ? 4 : 3);
}

void TestPayInputs::batchChangeNeedsMonthItemAndNumber_data()
{
    QTest::addColumn<int>("month");  // 0: none chosen
    QTest::addColumn<int>("item");   // -1: none chosen
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("boxAfter");

    // The first three cases silently change nothing. A non-number is reported and cleared from the
    // box. A value too large for item 1, commission (at most 999999.9999), is reported and left in
    // the box.
    QTest::newRow("no month") << 0 << 0 << "5" << QStringList{} << "5";
    QTest::newRow("no item") << 3 << -1 << "5" << QStringList{} << "5";
    QTest::newRow("no value") << 3 << 0 << "" << QStringList{} << "";
    QTest::newRow("not a number") << 3 << 0 << "abc" << QStringList{"输入的不是数字类型"} << "";
    QTest::newRow("too large for the column")
        << 3 << 1 << "1000000" << QStringList{"修改内容超出该项目的范围"} << "1000000";
}

void TestPayInputs::batchChangeNeedsMonthItemAndNumber()
{
    QFETCH(int, month);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(QString, boxAfter);

    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    if (month) screen->chooseMonth(month);
    screen->showBatchPanel();
    screen->batchItemBox()->setCurrentIndex(item);
    screen->batchValueBox()->setText(text);
    screen->applyBatch();
    QCOMPARE(fake.texts(), messages);
    QCOMPARE(screen->batchValueBox()->text(), boxAfter);
    // After any refusal no row is touched, so the sheet stays clean and row 0 shows no wage and no
    // subtotal.
    QVERIFY(!screen->sheet()->isDirty());
    QCOMPARE(shown(*screen->sheet(), 0, payroll::Jbgz), QString());
    QCOMPARE(shown(*screen->sheet(), 0, payroll::Xiaoji1), QString());
}

// ---------------------------------------------------------------------------------------------
// Saving

void TestPayInputs::savingTwiceKeepsOneRowPerEmployee()
{
    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    fillWages(*screen->sheet(), 100);
    screen->chooseMonth(3);
    QVERIFY(screen->save());
    QVERIFY(!screen->sheet()->isDirty());
    QVERIFY(screen->sheet()->setAmount(0, payroll::Jbgz, amount(QStringLiteral("555"))));
    // The second save replaces the month: 001's wage becomes 555, and no employee is stored twice.
    QVERIFY(screen->save());
    // Each save confirms with kSaved, under the caption 恭喜.
    QCOMPARE(fake.texts(), (QStringList{kSaved, kSaved}));
    QCOMPARE(fake.shown.last().caption, QStringLiteral("恭喜"));
    // Those who have left are on the sheet too.
    QCOMPARE(stored(3), (QStringList{"001 A车缝部 555.00", "002 A车缝部 101.00",
                                     "101 B裁床部 103.00", "L01 A车缝部 102.00"}));
    // The month and year stamped on every row.
    QCOMPARE(Query(QStringLiteral("SELECT COUNT(*) FROM fyl WHERE nianfen = 2026 AND yuefen = 3"))
                 .scalar()
                 .toInt(),
             Query(QStringLiteral("SELECT COUNT(*) FROM fyl")).scalar().toInt());
}

void TestPayInputs::savingADepartmentLeavesTheOthers_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("expected");
    // Saving sewing replaces only 001, 002 and L01, with 500 to 502; 101 keeps 103 from before.
    QTest::newRow("sewing") << kSewing
                            << QStringList{"001 A车缝部 500.00", "002 A车缝部 501.00",
                                           "101 B裁床部 103.00", "L01 A车缝部 502.00"};
    // Saving cutting replaces only 101, with 503; the sewing rows keep 100 to 102.
    QTest::newRow("cutting") << kCutting
                             << QStringList{"001 A车缝部 100.00", "002 A车缝部 101.00",
                                            "101 B裁床部 503.00", "L01 A车缝部 102.00"};
}

void TestPayInputs::savingADepartmentLeavesTheOthers()
{
    QFETCH(QString, dept);
    QFETCH(QStringList, expected);

    saveMonth(3, 100);
    saveMonth(4, 900);  // another month is never touched
    const QStringList april = stored(4);
    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    fillWages(*screen->sheet(), 500);
    screen->chooseMonth(3);  // not read: the typed wages stay
    // The only question is whether to read month 3's stored data.
    QCOMPARE(fake.texts(), QStringList{"是否读入3月数据"});
    screen->chooseDepartment(dept);
    QVERIFY(screen->save());
    QCOMPARE(stored(3), expected);
    QCOMPARE(stored(4), april);
    // The other department's typed rows are not stored: the sheet still has them to save.
    QVERIFY(screen->sheet()->isDirty());
}

void TestPayInputs::anEmployeeWhoMoved_data()
{
    // 002 moved from the sewing to the cutting room after March was stored.
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("expected");
    // The new department replaces the row stored under the old one: stored once.
    QTest::newRow("new department saved")
        << kCutting
        << QStringList{"001 A车缝部 100.00", "002 B裁床部 702.00", "101 B裁床部 703.00",
                       "L01 A车缝部 102.00"};
    // The old department keeps it until the new one is saved.
    QTest::newRow("old department saved")
        << kSewing
        << QStringList{"001 A车缝部 700.00", "002 A车缝部 101.00", "101 B裁床部 103.00",
                       "L01 A车缝部 701.00"};
}

void TestPayInputs::anEmployeeWhoMoved()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, expected);
    // March is stored while 002 is still in sewing, with a wage of 101.00.
    saveMonth(3, 100);
    // Moves 002 to cutting in the personnel table only; the stored March row keeps the old
    // department.
    Query(QStringLiteral("UPDATE personnel SET deptname = :d, deptid = 'D2' WHERE personnelid = "
                         "'002'"))
        .bind(QStringLiteral(":d"), kCutting)
        .exec();
    PaySheet sheet;
    sheet.loadEmployees(Connection::main());
    fillWages(sheet, 700);  // sheet order now: 001, L01, then 002, 101
    // Only the rows of employees now in the saved department are replaced, matched by employee
    // rather than by the department they were stored under.
    payroll::savePayInputs(Connection::main(), sheet, kYear, 3, saved);
    QCOMPARE(stored(3), expected);
}

// With a department chosen, closing stores what was typed in every department, and nothing of
// departments left as they were.
void TestPayInputs::closingStoresEveryDepartmentTyped()
{
    // March is stored first for the four seeded employees; then a third department is added, with
    // employee 201.
    saveMonth(3, 100);
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D3', 'C后整部')")).exec();
    testseed::employee({.number = QStringLiteral("201"),
                        .name = QStringLiteral("赵六"),
                        .dept = QStringLiteral("C后整部"),
                        .deptId = QStringLiteral("D3"),
                        .type = QStringLiteral("计件")});
    // 201's March row is written straight into fyl with 300, so it is stored without being on any
    // saved sheet.
    Query(QStringLiteral("INSERT INTO fyl(personnelid, deptname, jbgz, yuefen, nianfen) "
                         "VALUES('201', 'C后整部', 300, 3, :y)"))
        .bind(QStringLiteral(":y"), kYear)
        .exec();
    FakeMessages fake;
    fake.answers = {false, true};  // do not read the stored month; save on closing
    const auto screen = openSheet();
    QVERIFY(screen);
    screen->chooseDepartment(kSewing);
    screen->chooseMonth(3);
    // The whole sheet is shown: typing in both the chosen and another department.
    PaySheet& sheet = *screen->sheet();
    for (int r = 0; r < sheet.size(); ++r) {
        const QString id = sheet.row(r).personnelid;
        if (id == QLatin1String("001") || id == QLatin1String("101"))
            QVERIFY(sheet.setAmount(r, payroll::Jbgz, amount(QStringLiteral("555"))));
    }
    // Closing with unsaved typing asks kUnsaved. The second answer says yes, the save succeeds,
    // and close() returns true.
    QVERIFY(screen->close());
    QCOMPARE(fake.texts(), (QStringList{"是否读入3月数据", kUnsaved, kSaved}));
    // 002 and L01 are stored with the sewing room as typed (nothing); 201 was not touched.
    QCOMPARE(stored(3), (QStringList{"001 A车缝部 555.00", "002 A车缝部 -", "101 B裁床部 555.00",
                                     "201 C后整部 300.00", "L01 A车缝部 -"}));
}

void TestPayInputs::theProcedureRefuses_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<int>("yue");
    QTest::addColumn<int>("nian");
    QTest::addColumn<int>("flat");
    QTest::addColumn<bool>("emptySheet");

    // Arguments the procedure must refuse: month 0 or 13, year 1899 or 2101, scope 2, scope 1
    // without a department, an empty work table, and a department with nobody in the work table.
    QTest::newRow("month 0") << QString() << 0 << kYear << 0 << false;
    QTest::newRow("month 13") << QString() << 13 << kYear << 0 << false;
    QTest::newRow("year 1899") << QString() << 3 << 1899 << 0 << false;
    QTest::newRow("year 2101") << QString() << 3 << 2101 << 0 << false;
    QTest::newRow("scope 2") << kSewing << 3 << kYear << 2 << false;
    QTest::newRow("department scope without a department") << QString() << 3 << kYear << 1 << false;
    QTest::newRow("empty sheet") << QString() << 3 << kYear << 0 << true;
    QTest::newRow("nobody of the department")
        << QStringLiteral("C后整部") << 3 << kYear << 1 << false;
}

void TestPayInputs::theProcedureRefuses()
{
    QFETCH(QString, dept);
    QFETCH(int, yue);
    QFETCH(int, nian);
    QFETCH(int, flat);
    QFETCH(bool, emptySheet);

    saveMonth(3, 100);
    const QStringList before = stored(3);
    Connection& c = Connection::main();
    // The work table is emptied and then, unless the case needs it empty, filled straight from
    // personnel with a wage of 1 each, so the procedure runs without the sheet.
    Query(QStringLiteral("DELETE FROM tempfyl"), c).exec();
    if (!emptySheet)
        Query(QStringLiteral("INSERT INTO tempfyl(personnelid, deptname, jbgz) SELECT "
                             "personnelid, deptname, 1 FROM personnel"),
              c)
            .exec();
    try {
        // Called directly with the department, month, year and scope flat; every case must throw
        // Refused.
        procs::jibenshuju(c, dept, yue, nian, 1, flat);
        QFAIL("the procedure stored the sheet");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
    }
    // A refusal leaves the stored month exactly as it was.
    QCOMPARE(stored(3), before);
}

void TestPayInputs::aFailedSaveKeepsTheStoredMonth()
{
    saveMonth(3, 100);
    const QStringList before = stored(3);
    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    fillWages(*screen->sheet(), 500);
    screen->chooseMonth(3);
    // The question whether to read month 3 is cleared, so only the save's messages are compared.
    fake.clear();
    // From here on every insert into fyl throws, as a full disk would.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO fyl")))
            throw db::DbError(QStringLiteral("磁盘已满"), db::ErrorCode::Other,
                              QStringLiteral("disk full"));
    });
    // save() reports the failure by returning false. The stored month and the sheet's changes both
    // survive it.
    QVERIFY(!screen->save());
    db::setStatementHook({});
    QCOMPARE(fake.texts(), QStringList{kSaveFailed});
    QCOMPARE(fake.shown.last().caption, QStringLiteral("错误提示"));
    QCOMPARE(stored(3), before);
    QVERIFY(screen->sheet()->isDirty());
    // Without a month nothing is tried at all.
    fake.clear();
    // With no month chosen, save() refuses with the same message and stores nothing.
    screen->monthBox()->setCurrentIndex(-1);
    QVERIFY(!screen->save());
    QCOMPARE(fake.texts(), QStringList{kSaveFailed});
    QCOMPARE(stored(3), before);
}

void TestPayInputs::typedValuesSurviveAReconnection()
{
    FakeMessages fake;
    const auto screen = openSheet();
    QVERIFY(screen);
    fillWages(*screen->sheet(), 300);
    screen->chooseMonth(5);
    // The server dropped the session: the work table comes back empty.
    QString why;
    QVERIFY2(Connection::main().reconnect(&why), qPrintable(why));
    // After the session is renewed, saving still stores exactly what the sheet holds.
    QVERIFY(screen->save());
    QCOMPARE(stored(5), (QStringList{"001 A车缝部 300.00", "002 A车缝部 301.00",
                                     "101 B裁床部 303.00", "L01 A车缝部 302.00"}));
}

void TestPayInputs::twoWorkstationsSaveTheSameMonth()
{
    // Another workstation saves the month just as this one begins to: each replaces the month
    // in turn, nobody is stored twice and neither gets an error.
    Connection other(QStringLiteral("other"));
    QString error;
    // parseConnectionString gives the settings of this test's database, so the second connection
    // opens the same database.
    QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
    // The second connection needs a work table of its own.
    procs::createTempFyl(other);
    PaySheet theirs;
    theirs.loadEmployees(other);
    fillWages(theirs, 800);
    PaySheet ours;
    ours.loadEmployees(Connection::main());
    fillWages(ours, 100);

    bool raced = false;
    // At the first BEGIN of our save, the other connection's whole save runs before ours goes on.
    // raced is set first, so a BEGIN sent by the nested save cannot start it again.
    db::setStatementHook([&](const QString& sql) {
        if (raced || !sql.startsWith(QLatin1String("BEGIN"))) return;
        raced = true;
        payroll::savePayInputs(other, theirs, kYear, 3, QString());
    });
    payroll::savePayInputs(Connection::main(), ours, kYear, 3, QString());
    db::setStatementHook({});
    // Ours finishes last, so its wages of 100 to 103 are what remain.
    QVERIFY(raced);
    QCOMPARE(stored(3), (QStringList{"001 A车缝部 100.00", "002 A车缝部 101.00",
                                     "101 B裁床部 103.00", "L01 A车缝部 102.00"}));
    // And the other way round, one after the other.
    payroll::savePayInputs(other, theirs, kYear, 3, kSewing);
    // The other connection, saving sewing only, replaces 001, 002 and L01 with 800 to 802, while
    // 101 keeps 103.
    QCOMPARE(stored(3, payroll::Jbgz, kYear, other),
             (QStringList{"001 A车缝部 800.00", "002 A车缝部 801.00", "101 B裁床部 103.00",
                          "L01 A车缝部 802.00"}));
    other.close();
}

// While a save replaces the month, another workstation cannot start replacing it too: it waits
// (here: gives up after a tenth of a second) until the save is over.
void TestPayInputs::aSaveHoldsOffOtherWriters()
{
    Connection other(QStringLiteral("other"));
    QString error;
    QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
    // The other connection gives up after 100 ms, using each engine's own setting.
    const bool sqlite = other.dialect().isSQLite();
    other.execute(sqlite ? QStringLiteral("PRAGMA busy_timeout = 100")
                         : QStringLiteral("SET lock_timeout = '100ms'"));
    PaySheet ours;
    ours.loadEmployees(Connection::main());
    fillWages(ours, 100);

    std::optional<db::ErrorCode> refused;
    bool tried = false;
    // At the first insert of our save, the other connection tries to write a month-4 row in its
    // own transaction. tried is set first, so that insert does not re-enter the hook.
    db::setStatementHook([&](const QString& sql) {
        if (tried || !sql.startsWith(QLatin1String("INSERT INTO fyl"))) return;
        tried = true;
        // Even a row of another month waits: the whole table is held until the save is over.
        try {
            db::Transaction tx(other);
            Query(QStringLiteral("INSERT INTO fyl(personnelid, yuefen, nianfen) VALUES('001', 4, "
                                 ":y)"),
                  other)
                .bind(QStringLiteral(":y"), kYear)
                .exec();
            tx.commit();
        } catch (const db::DbError& e) {
            refused = e.code();
        }
    });
    payroll::savePayInputs(Connection::main(), ours, kYear, 3, QString());
    db::setStatementHook({});
    QVERIFY(tried);
    // The other writer must fail with Busy, neither waiting for ever nor succeeding.
    QCOMPARE(refused, std::optional<db::ErrorCode>(db::ErrorCode::Busy));
    // Our save completes with its four rows, and the other's month-4 row never arrives.
    QCOMPARE(stored(3).size(), 4);
    QVERIFY(stored(4).isEmpty());
    other.close();
}

void TestPayInputs::choosingAMonthOffersTheStoredOne_data()
{
    QTest::addColumn<int>("storedMonth");  // 0: nothing stored
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("wages");  // 001, 002, L01, 101 after the choice

    // The wages of 001, 002, L01 and 101 after May is chosen; an empty string means no value.
    const QStringList empty{"", "", "", ""};
    QTest::newRow("stored, read") << 5 << QString() << true << QStringList{"是否读入5月数据"}
                                  << QStringList{"100.00", "101.00", "102.00", "103.00"};
    QTest::newRow("stored, not read")
        << 5 << QString() << false << QStringList{"是否读入5月数据"} << empty;
    // With cutting chosen, reading loads only that department's stored rows: 101 gets 103.00 and
    // the others stay empty.
    QTest::newRow("stored, one department read")
        << 5 << kCutting << true << QStringList{"是否读入5月数据"}
        << QStringList{"", "", "", "103.00"};
    QTest::newRow("nothing stored") << 0 << QString() << true << QStringList{} << empty;
    // A stored April is not offered: only the chosen month counts.
    QTest::newRow("another month stored") << 4 << QString() << true << QStringList{} << empty;
}

void TestPayInputs::choosingAMonthOffersTheStoredOne()
{
    QFETCH(int, storedMonth);
    QFETCH(QString, dept);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, wages);

    if (storedMonth) saveMonth(storedMonth, 100);
    FakeMessages fake;
    fake.answers = {answer};
    const auto screen = openSheet();
    QVERIFY(screen);
    if (!dept.isEmpty()) screen->chooseDepartment(dept);
    screen->chooseMonth(5);
    QCOMPARE(fake.texts(), questions);
    QStringList shownWages;
    for (const char* id : {"001", "002", "L01", "101"})
        shownWages << shown(*screen->sheet(), QString::fromLatin1(id), payroll::Jbgz);
    QCOMPARE(shownWages, wages);
    // Reading stored values marks the sheet as changed; declining, or having nothing to read,
    // leaves it clean.
    QCOMPARE(screen->sheet()->isDirty(), wages != (QStringList{"", "", "", ""}));
    // Whatever the answer, the whole sheet is shown.
    QCOMPARE(screen->grid()->model()->rowCount(), 4);
}

// ---------------------------------------------------------------------------------------------
// The screen

void TestPayInputs::theScreenOpensEmpty()
{
    // Registration makes the screen known under its class name.
    payroll::registerPayInputScreens();
    QVERIFY(screens::isRegistered(QStringLiteral("Tfylgongzihuizongfrm")));
    Tfylgongzihuizongfrm screen;
    // The object name is the class name without its leading T.
    QCOMPARE(screen.objectName(), QStringLiteral("fylgongzihuizongfrm"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("工资汇总"));
    QStringList enabled;
    for (const char* caption : {"新建", "保存", "修改", "批量修改", "关闭"})
        if (screen.button(QString::fromUtf8(caption))->isEnabled())
            enabled << QString::fromUtf8(caption);
    // Before a new sheet exists, only 新建 and 关闭 are enabled.
    QCOMPARE(enabled, (QStringList{"新建", "关闭"}));
    QVERIFY(!screen.deptBox()->isEnabled());
    QVERIFY(!screen.monthBox()->isEnabled());
    QVERIFY(screen.batchPanel()->isHidden());
    QStringList depts;
    for (int i = 0; i < screen.deptBox()->count(); ++i) depts << screen.deptBox()->itemText(i);
    // The department list comes from the dept table, with the two departments set up by init.
    QCOMPARE(depts, (QStringList{kSewing, kCutting}));
    QCOMPARE(screen.monthBox()->count(), 12);
    QStringList headers;
    for (int col = 0; col < screen.grid()->model()->columnCount(); ++col)
        headers << screen.grid()->model()->headerData(col, Qt::Horizontal).toString();
    // 18 columns. 资率 and 小计 each appear twice, once for overtime and once for late nights.
    QCOMPARE(headers,
             (QStringList{"员工编号", "员工姓名", "所属部门", "工种", "基本工资", "提成",
                          "工作总天数", "工作总时数", "伙食补贴", "扣工具", "加班时数", "资率",
                          "小计", "宵夜天数", "资率", "小计", "扣住房", "扣伙食"}));
    // Constructing the screen is enough to create the work table.
    QVERIFY(workTableExists());
    QStringList items;
    for (int i = 0; i < screen.batchItemBox()->count(); ++i)
        items << screen.batchItemBox()->itemText(i);
    // The twelve batch items carry their own captions, which in places differ from the grid
    // headers (伙食补帖, 夜宵天数, 资率1, 资率2).
    QCOMPARE(items,
             (QStringList{"基本工资", "提成", "工作总天数", "工作总时数", "伙食补帖", "扣工具",
                          "加班时数", "夜宵天数", "扣伙食", "扣住房", "资率1", "资率2"}));
}

void TestPayInputs::newSheetListsEveryEmployee()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    const QAbstractItemModel* grid = screen->grid()->model();
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << QStringLiteral("%1 %2 %3 %4 [%5]")
                    .arg(grid->index(r, 0).data().toString(), grid->index(r, 1).data().toString(),
                         grid->index(r, 2).data().toString(), grid->index(r, 3).data().toString(),
                         grid->index(r, PaySheet::columnOf(payroll::Jbgz)).data().toString());
    // Employees who have left are listed too, and no amount is filled in yet.
    QCOMPARE(rows, (QStringList{"001 张三 A车缝部 计件 []", "002 李四 A车缝部 计件 []",
                                "L01 离职一 A车缝部 计件 []", "101 王五 B裁床部 计件 []"}));
    QCOMPARE(screen->yearBox()->text(), QString::number(kYear));
    for (const char* caption : {"新建", "保存", "修改", "批量修改", "关闭"})
        QVERIFY(screen->button(QString::fromUtf8(caption))->isEnabled());
    QVERIFY(screen->deptBox()->isEnabled());
    // Neither a department nor a month is chosen, so the grid shows every row.
    QCOMPARE(screen->deptBox()->currentIndex(), -1);
    QCOMPARE(screen->monthBox()->currentIndex(), -1);
    QVERIFY(!screen->sheet()->isDirty());
    // The panel shows the first row.
    QCOMPARE(screen->nameField()->text(), QStringLiteral("张三"));
    QCOMPARE(screen->idField()->text(), QStringLiteral("001"));
    // The derived hours column cannot be edited in the grid; the wage column can.
    QVERIFY(!(grid->flags(grid->index(0, PaySheet::columnOf(payroll::Allworktime))) &
              Qt::ItemIsEditable));
    QVERIFY(grid->flags(grid->index(0, PaySheet::columnOf(payroll::Jbgz))) & Qt::ItemIsEditable);
}

void TestPayInputs::newSheetAsksBeforeDiscarding_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("storedAfter");
    // Answering no drops the typed wages without storing them. Answering yes saves the sheet for
    // month 3 first. Either way the new sheet is clean and empty.
    QTest::newRow("no: discarded") << false << QStringList{kUnsaved} << QStringList{};
    QTest::newRow("yes: saved first") << true << QStringList{kUnsaved, kSaved}
                                      << QStringList{"001 A车缝部 100.00", "002 A车缝部 101.00",
                                                     "101 B裁床部 103.00", "L01 A车缝部 102.00"};
}

void TestPayInputs::newSheetAsksBeforeDiscarding()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, storedAfter);

    FakeMessages fake;
    fake.answers = {answer};
    const auto screen = openSheet();
    QVERIFY(screen);
    screen->chooseMonth(3);
    fillWages(*screen->sheet(), 100);
    screen->newSheet();
    QCOMPARE(fake.texts(), messages);
    // The question's caption is 询问, and its default button is No.
    QCOMPARE(fake.shown.first().caption, QStringLiteral("询问"));
    QVERIFY(!fake.shown.first().defaultYes);
    QCOMPARE(stored(3), storedAfter);
    QVERIFY(!screen->sheet()->isDirty());
    QCOMPARE(shown(*screen->sheet(), 0, payroll::Jbgz), QString());
}

void TestPayInputs::thePanelDerivesAsFieldsAreLeft()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    // Keyed with Enter from field to field; each field left gives its value to the sheet.
    screen->field(payroll::Workdate)->setFocus();
    QTest::keyClicks(screen->field(payroll::Workdate), QStringLiteral("2.5"));
    QTest::keyClick(screen->field(payroll::Workdate), Qt::Key_Return);
    // Enter in the days field moves focus to the allowance field, not to overtime.
    QCOMPARE(QApplication::focusWidget(), screen->field(payroll::Hsbt));
    screen->field(payroll::Jbss)->setFocus();
    QTest::keyClicks(screen->field(payroll::Jbss), QStringLiteral("3"));
    QTest::keyClick(screen->field(payroll::Jbss), Qt::Key_Return);
    // From overtime, Enter moves on to its rate.
    QCOMPARE(QApplication::focusWidget(), screen->field(payroll::Zilv1));
    QTest::keyClicks(screen->field(payroll::Zilv1), QStringLiteral("12.35"));
    QTest::keyClick(screen->field(payroll::Zilv1), Qt::Key_Return);
    // Leaving the rate field has put all three values into the sheet: 2.5 × 8 + 3 = 23.00 and 3 ×
    // 12.35 = 37.05.
    QCOMPARE(screen->field(payroll::Allworktime)->text(), QStringLiteral("23.00"));
    // The panel's hours field is read-only, like the grid column.
    QVERIFY(screen->field(payroll::Allworktime)->isReadOnly());
    const PaySheet& sheet = *screen->sheet();
    QCOMPARE(shown(sheet, 0, payroll::Allworktime), QStringLiteral("23.00"));
    QCOMPARE(shown(sheet, 0, payroll::Xiaoji1), QStringLiteral("37.05"));
    QCOMPARE(shown(sheet, 0, payroll::Workdate), QStringLiteral("2.50"));
    QVERIFY(sheet.isDirty());
}

void TestPayInputs::enterKeysRowAfterRow()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    QLineEdit* khs = screen->field(payroll::Khs);
    for (const char* value : {"3", "4"}) {
        khs->setFocus();
        QTest::keyClicks(khs, QString::fromLatin1(value));
        // Enter in this field stores the value, moves to the next row and sends focus back to the
        // wage field.
        QTest::keyClick(khs, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->field(payroll::Jbgz));
    }
    // Two Enters from row 0 end on row 2, L01, and the grid's current row follows.
    QCOMPARE(screen->currentRow(), 2);
    QCOMPARE(screen->idField()->text(), QStringLiteral("L01"));
    QCOMPARE(shown(*screen->sheet(), 0, payroll::Khs), QStringLiteral("3.00"));
    QCOMPARE(shown(*screen->sheet(), 1, payroll::Khs), QStringLiteral("4.00"));
    QCOMPARE(screen->grid()->currentIndex().row(), 2);
}

void TestPayInputs::enterInTheGridEditsTheNextColumn()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    QTableView* grid = screen->grid();
    const QAbstractItemModel* model = grid->model();
    grid->setFocus();
    grid->setCurrentIndex(model->index(1, PaySheet::columnOf(payroll::Jbgz)));
    // Enter in the grid moves to the next column and opens its editor.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), PaySheet::columnOf(payroll::Ticheng));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    // The editor never takes the fifth digit, so 0.12345 becomes 0.1234, whereas setData would
    // round it to 0.1235.
    QTest::keyClicks(editor, QStringLiteral("0.12345"));  // the box takes 4 places
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), PaySheet::columnOf(payroll::Workdate));
    QCOMPARE(shown(*screen->sheet(), 1, payroll::Ticheng), QStringLiteral("0.1234"));
    QVERIFY(screen->sheet()->isDirty());
    // Enter committed the value and opened the next cell's editor.
    QVERIFY(grid->indexWidget(grid->currentIndex()));
    // From the last column back to the first, which is not edited.
    grid->setCurrentIndex(model->index(1, PaySheet::columnOf(payroll::Khs)));
    QTest::keyClick(grid, Qt::Key_Return);
    // From the last column, Khs, Enter wraps to the employee number of the same row. That cell
    // gets no editor because it is not editable.
    QCOMPARE(grid->currentIndex().column(), int(PaySheet::PersonnelidCol));
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(!grid->indexWidget(grid->currentIndex()));
}

void TestPayInputs::departmentFiltersAndLocateFinds()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    const QAbstractItemModel* grid = screen->grid()->model();
    screen->chooseDepartment(kCutting);
    // Choosing a department filters only the grid: cutting shows 101 alone, and the panel follows
    // it.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("101"));
    QCOMPARE(screen->idField()->text(), QStringLiteral("101"));
    QCOMPARE(screen->sheet()->size(), 4);  // the sheet keeps every row
    screen->chooseDepartment(kSewing);
    QCOMPARE(grid->rowCount(), 3);
    // Locating moves the current row to the first shown row matching the typed text: "L" finds L01
    // on row 2, and "00" finds 001 on row 0.
    screen->locateBox()->setText(QStringLiteral("L"));
    QCOMPARE(screen->grid()->currentIndex().row(), 2);
    QCOMPARE(screen->idField()->text(), QStringLiteral("L01"));
    screen->locateBox()->setText(QStringLiteral("00"));
    QCOMPARE(screen->grid()->currentIndex().row(), 0);
    screen->locateBox()->setText(QStringLiteral("9"));  // nobody: the row stays
    QCOMPARE(screen->grid()->currentIndex().row(), 0);
    // Filtering and locating never change the sheet.
    QVERIFY(!screen->sheet()->isDirty());
}

void TestPayInputs::theGridLeavesAsSpreadsheetAndList()
{
    const auto screen = openSheet();
    QVERIFY(screen);
    fillWages(*screen->sheet(), 100);
    // 001 gets a commission of 0.1235, to show that it leaves at its full 4 places.
    QVERIFY(screen->sheet()->setAmount(0, payroll::Ticheng, amount(QStringLiteral("0.1235"))));
    screen->chooseDepartment(kCutting);
    const QAbstractItemModel& shownRows = *screen->grid()->model();
    // What the grid shows leaves: the chosen department's rows, amounts as numbers, employee
    // numbers as text.
    const xlsx::Sheet sheet = listactions::sheetOf(shownRows);
    // The spreadsheet has one column per grid column; employee numbers leave as text and amounts
    // as numbers.
    QCOMPARE(sheet.columns.size(), int(PaySheet::ColumnCount));
    QCOMPARE(sheet.columns[PaySheet::PersonnelidCol].kind, ColumnKind::Text);
    QCOMPARE(sheet.columns[PaySheet::columnOf(payroll::Jbgz)].kind, ColumnKind::Number);
    // Only the chosen cutting row leaves: 101, with 103.00.
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.rows[0][PaySheet::columnOf(payroll::Jbgz)].toString(), QStringLiteral("103.00"));
    const report::ListReport list = listactions::reportOf(shownRows, QStringLiteral("工资汇总"));
    QCOMPARE(list.columns.size(), int(PaySheet::ColumnCount));
    QCOMPARE(list.columns[PaySheet::columnOf(payroll::Ticheng)].caption, QStringLiteral("提成"));
    // The list report takes the grid's texts, with empty cells as empty strings.
    QCOMPARE(list.rows, (QList<QStringList>{{"101", "王五", "B裁床部", "计件", "103.00", "", "", "",
                                             "", "", "", "", "", "", "", "", "", ""}}));
    screen->chooseDepartment(kSewing);
    // With sewing chosen, row 0 is 001, and column 5 holds its commission, 0.1235.
    QCOMPARE(listactions::reportOf(shownRows, QString()).rows[0][5], QStringLiteral("0.1235"));
}

// ---------------------------------------------------------------------------------------------
// Closing

void TestPayInputs::closingAsksWhenUnsaved_data()
{
    QTest::addColumn<QString>("state");  // clean, posted, panel, cell
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("failSave");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("storedAfter");

    // Month 3 as saveMonth stores it, and the same month with 001's wage changed to 777.
    const QStringList before{"001 A车缝部 100.00", "002 A车缝部 101.00", "101 B裁床部 103.00",
                             "L01 A车缝部 102.00"};
    QStringList typed = before;
    typed[0] = QStringLiteral("001 A车缝部 777.00");
    // A clean sheet closes without a question. With a posted value, no closes without storing and
    // yes stores 777. In the panel and cell cases 777 is still in an editor at closing, yet
    // closing still asks and stores it. A failed save keeps the screen open.
    QTest::newRow("clean") << "clean" << false << false << QStringList{} << true << before;
    QTest::newRow("posted, no") << "posted" << false << false << QStringList{kUnsaved} << true
                                << before;
    QTest::newRow("posted, yes") << "posted" << true << false << QStringList{kUnsaved, kSaved}
                                 << true << typed;
    QTest::newRow("panel box still open, yes")
        << "panel" << true << false << QStringList{kUnsaved, kSaved} << true << typed;
    QTest::newRow("grid cell still open, yes")
        << "cell" << true << false << QStringList{kUnsaved, kSaved} << true << typed;
    QTest::newRow("yes, the save fails")
        << "posted" << true << true << QStringList{kUnsaved, kSaveFailed} << false << before;
}

void TestPayInputs::closingAsksWhenUnsaved()
{
    QFETCH(QString, state);
    QFETCH(bool, answer);
    QFETCH(bool, failSave);
    QFETCH(QStringList, messages);
    QFETCH(bool, closed);
    QFETCH(QStringList, storedAfter);

    saveMonth(3, 100);
    FakeMessages fake;
    // The answers are used in order: the first for reading month 3, the second for the question on
    // closing.
    fake.answers = {true, answer};  // read the stored month; then save on closing?
    const auto screen = openSheet();
    QVERIFY(screen);
    screen->chooseMonth(3);
    QCOMPARE(fake.texts(), QStringList{"是否读入3月数据"});
    QVERIFY(screen->save());  // what was read is stored again: the sheet is clean
    fake.clear();

    if (state == QLatin1String("posted")) {
        QVERIFY(screen->sheet()->setAmount(0, payroll::Jbgz, amount(QStringLiteral("777"))));
    } else if (state == QLatin1String("panel")) {
        QLineEdit* box = screen->field(payroll::Jbgz);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("777"));
        QVERIFY(!screen->sheet()->isDirty());  // still in the box
    } else if (state == QLatin1String("cell")) {
        QTableView* grid = screen->grid();
        const QModelIndex cell = grid->model()->index(0, PaySheet::columnOf(payroll::Jbgz));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(QStringLiteral("777"));
        QVERIFY(!screen->sheet()->isDirty());
    }
    // Every insert into fyl fails, so the save on closing fails.
    if (failSave)
        db::setStatementHook([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO fyl")))
                throw db::DbError(QStringLiteral("失败"), db::ErrorCode::Other);
        });
    // close() returns whether the screen closed; after a failed save it stays open.
    QCOMPARE(screen->close(), closed);
    db::setStatementHook({});
    QCOMPARE(fake.texts(), messages);
    if (!messages.isEmpty()) {
        QCOMPARE(fake.shown.first().caption, QStringLiteral("询问"));
        QVERIFY(!fake.shown.first().defaultYes);
    }
    QCOMPARE(stored(3), storedAfter);
    // Closing drops the work table, while a screen that stays open keeps it.
    QCOMPARE(workTableExists(), !closed);
    // Closing leaves the sheet clean only if it was clean or was saved. Answering no closes with
    // the sheet still marked as changed, and a failed save leaves it changed.
    QCOMPARE(screen->sheet()->isDirty(), !closed || (state != QLatin1String("clean") && !answer));
}

// QTEST_MAIN creates a full QApplication, which the screens need.
QTEST_MAIN(TestPayInputs)
#include "tst_payinputs.moc"
