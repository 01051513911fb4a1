/*
 * Tests the ListScreen base through three small screens built on it, running each test once per
 * database engine. PieceList and HourList read countmakeid and workertime through a statement with
 * a {filter} slot, and TotalsList fills a work table in prepare() before its statement runs. Each
 * test starts from the rows inserted in init, sets the two period boxes, calls query(), and then
 * reads the result back through rowCount, text and footerText, the printed list, the exported
 * workbook or key presses. The checks cover conditions bound as values, periods that include their
 * whole end day, money sums rounded once, and Enter and Esc driving the query and closing the
 * screen.
 */
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/listscreen.h"
#include "support/fakemessages.h"
#include "support/testdb.h"
#include "xlsxreadback.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Query;

namespace {

// A list of piece-rate records, as a screen built on the base states it.
class PieceList : public ListScreen {
public:
    // The statement has no WHERE of its own beyond {filter}, so the period on makedate and every
    // condition narrow the rows only through that slot.
    PieceList() : ListScreen(QStringLiteral("piecelistfrm"), QStringLiteral("计件明细"))
    {
        setStatement(
            QStringLiteral("SELECT personnelid, personnelname, makeid, amount, price * amount AS "
                           "total, makedate FROM countmakeid WHERE {filter} ORDER BY makedate"));
        setPeriod(QStringLiteral("makedate"));
        // Each condition's SQL takes the typed text through :v. The tests show the text arrives as
        // a bound value, so a quote inside a name matches literally. Match::Contains lets part of
        // a name match.
        number = addCondition(QStringLiteral("员工编号"), QStringLiteral("personnelid = :v"));
        name = addCondition(QStringLiteral("姓名"), QStringLiteral("personnelname LIKE :v"),
                            Match::Contains);
        // The choice is filled from the dept query. Its last argument is an extra entry, and
        // selecting it applies no department filter.
        dept = addChoice(QStringLiteral("部门"), QStringLiteral("deptname = :v"),
                         QStringLiteral("SELECT deptname FROM dept ORDER BY deptname"),
                         QStringLiteral("全部部门"));
        // The trailing true on amount and total marks the columns summed in the footer; makedate
        // carries no flag and its footer stays empty.
        setColumns({{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                    {QStringLiteral("personnelname"), QStringLiteral("姓名")},
                    {QStringLiteral("makeid"), QStringLiteral("制单号")},
                    {QStringLiteral("amount"), QStringLiteral("数量"), ColumnKind::Count, true},
                    {QStringLiteral("total"), QStringLiteral("金额"), ColumnKind::Money, true},
                    {QStringLiteral("makedate"), QStringLiteral("日期"), ColumnKind::Date}});
    }
    using ListScreen::setMoneyPlaces;

    QLineEdit* number;
    QLineEdit* name;
    QComboBox* dept;
};

// Hours signed in, over a date-time column.
class HourList : public ListScreen {
public:
    HourList() : ListScreen(QStringLiteral("hourlistfrm"), QStringLiteral("计时明细"))
    {
        setStatement(QStringLiteral(
            "SELECT personnelid, sintime FROM workertime WHERE {filter} ORDER BY sintime"));
        // sintime holds a date-time, so a period ending on a given day must still take in records
        // timed up to 23:59:59 of that day.
        setPeriod(QStringLiteral("sintime"));
        setColumns({{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                    {QStringLiteral("sintime"), QStringLiteral("签到"), ColumnKind::DateTime}});
    }
};

// Pieces per employee, summed by a procedure into a work table of the connection first.
class TotalsList : public ListScreen {
public:
    TotalsList() : ListScreen(QStringLiteral("totalslistfrm"), QStringLiteral("计件汇总"))
    {
        setStatement(QStringLiteral(
            "SELECT personnelid, pieces FROM pieces_total WHERE {filter} ORDER BY personnelid"));
        // pieces_total has no date column, so no period field is given here; the dates reach the
        // data only through prepare().
        setPeriod(QString());
        // The CAST makes the bound text compare as a number on both engines, so "5" keeps totals
        // of 5 and above.
        addCondition(QStringLiteral("最少件数"), QStringLiteral("pieces >= CAST(:v AS INTEGER)"));
        setColumns({{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                    {QStringLiteral("pieces"), QStringLiteral("件数"), ColumnKind::Count, true}});
    }

protected:
    // Each query must see only its own sums. It sums amounts per employee between the current date
    // boxes, with the end day included, and the second query in listFilledByAProcedureFirst
    // depends on that.
    void prepare() override
    {
        db::Connection& c = db::Connection::main();
        c.createTempTable(QStringLiteral("pieces_total"),
                          QStringLiteral("personnelid VARCHAR(50), pieces INTEGER"));
        Query(QStringLiteral("INSERT INTO pieces_total(personnelid, pieces) SELECT personnelid, "
                             "SUM(amount) FROM countmakeid WHERE makedate >= :a AND makedate <= :b "
                             "GROUP BY personnelid"))
            .bind(QStringLiteral(":a"), fromBox()->date())
            .bind(QStringLiteral(":b"), toBox()->date())
            .exec();
    }
};

// Collects the shown text of one field for each row in grid order, which is the statement's ORDER
// BY order.
QStringList column(const ListScreen& screen, const QString& field)
{
    QStringList texts;
    for (int r = 0; r < screen.rowCount(); ++r) texts << screen.text(r, field);
    return texts;
}

// Sets the period through the boxes, as a user would, because query() reads the boxes.
void setPeriod(ListScreen& screen, const QDate& from, const QDate& to)
{
    screen.fromBox()->setDate(from);
    screen.toBox()->setDate(to);
}

}  // namespace

// The list screen base through a small screen built on it, on both engines.
class TestListScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void periodStartsAsTheAccountingPeriod();
    void conditionsBindTheirValues_data();
    void conditionsBindTheirValues();
    void periodIncludesItsEndDay_data();
    void periodIncludesItsEndDay();
    void periodOfDateTimesIncludesTheLastDay_data();
    void periodOfDateTimesIncludesTheLastDay();
    void gridShowsKindsAndFooterSums_data();
    void gridShowsKindsAndFooterSums();
    void listFilledByAProcedureFirst();
    void printedListHoldsTheRowsShown();
    void exportWritesTheRowsShown();
    void keyboard();

private:
    void piece(const QString& id, const QString& name, const QString& dept, int amount,
               const QString& price, const QDate& date);
    std::unique_ptr<UnexpectedMessages> unexpected_;
};

void TestListScreen::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Created only after the skip check, and before any rows are inserted, so it covers the whole
    // test; cleanup resets it.
    unexpected_ = std::make_unique<UnexpectedMessages>();
    testdb::openFresh();
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', '车缝部'), ('D2', "
                         "'裁床部'), ('D3', '包装部')"))
        .exec();
    // The period used below runs from 2023-12-25 to 2024-01-25.
    piece(QStringLiteral("0012"), QStringLiteral("张三"), QStringLiteral("车缝部"), 3,
          QStringLiteral("0.855"), QDate(2024, 1, 10));
    piece(QStringLiteral("12"), QStringLiteral("王五"), QStringLiteral("包装部"), 7,
          QStringLiteral("1.1"), QDate(2024, 1, 11));
    // Two records share this name: W02 lies inside the test period and W04 one day after its end,
    // so a name search must still honour the period.
    piece(QStringLiteral("W02"), QStringLiteral("O'Neil"), QStringLiteral("裁床部"), 10,
          QStringLiteral("1.2345"), QDate(2024, 1, 25));
    piece(QStringLiteral("W03"), QStringLiteral("李四"), QStringLiteral("车缝部"), 5,
          QStringLiteral("2.5"), QDate(2023, 12, 25));
    piece(QStringLiteral("W04"), QStringLiteral("O'Neil"), QStringLiteral("裁床部"), 2,
          QStringLiteral("0.5"), QDate(2024, 1, 26));
    // W03 falls on the period's first day and W05 on the day before it, so the lower bound is
    // tested from both sides.
    piece(QStringLiteral("W05"), QStringLiteral("赵六"), QStringLiteral("车缝部"), 1,
          QStringLiteral("0.1"), QDate(2023, 12, 24));
}

void TestListScreen::cleanup()
{
    db::Connection::main().close();
    unexpected_.reset();
}

void TestListScreen::piece(const QString& id, const QString& name, const QString& dept, int amount,
                           const QString& price, const QDate& date)
{
    // Every value is bound. The price is parsed from text with Money::fromString rather than
    // written as a double literal.
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, "
                         "workid, price, amount, makedate) VALUES(:i, :n, :d, 'A001', 1, :p, :a, "
                         ":m)"))
        .bind(QStringLiteral(":i"), id)
        .bind(QStringLiteral(":n"), name)
        .bind(QStringLiteral(":d"), dept)
        .bind(QStringLiteral(":p"), Money::fromString(price))
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":m"), date)
        .exec();
}

void TestListScreen::periodStartsAsTheAccountingPeriod()
{
    PieceList screen;
    const Period period = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), period.start);
    QCOMPARE(screen.toBox()->date(), period.end);
    // The default period must contain today, whichever day the test runs.
    QVERIFY(period.start <= QDate::currentDate() && QDate::currentDate() <= period.end);
}

void TestListScreen::conditionsBindTheirValues_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("found");

    // Expected ids follow makedate order: W03 on the first day comes first, while W04 and W05 fall
    // outside.
    QTest::newRow("no condition") << ""
                                  << ""
                                  << "全部部门" << QStringList{"W03", "0012", "12", "W02"};
    // "0012" and "12" are different rows, so the number must compare as text and not as an
    // integer.
    QTest::newRow("a number keeps its zeros") << "0012"
                                              << ""
                                              << "全部部门" << QStringList{"0012"};
    // The spaces around the number are trimmed before binding, so " 12 " finds only "12".
    QTest::newRow("a number is trimmed") << " 12 "
                                         << ""
                                         << "全部部门" << QStringList{"12"};
    QTest::newRow("a name with a quote") << ""
                                         << "O'Neil"
                                         << "全部部门" << QStringList{"W02"};
    // A lone quote is found inside the name, since the condition is Contains; only W02 matches,
    // because W04 lies outside the period.
    QTest::newRow("the quote alone") << ""
                                     << "'"
                                     << "全部部门" << QStringList{"W02"};
    // Pasted into the SQL, this text would make the condition true for every row. Bound as a
    // value, it matches no name.
    QTest::newRow("a quote that would end the text") << ""
                                                     << "' OR '1'='1"
                                                     << "全部部门" << QStringList{};
    QTest::newRow("a department") << ""
                                  << ""
                                  << "车缝部" << QStringList{"W03", "0012"};
    // All conditions must hold together: 0012 belongs to a different department than the one
    // chosen, so nothing is found.
    QTest::newRow("every condition applies") << "0012"
                                             << ""
                                             << "包装部" << QStringList{};
    QTest::newRow("number and department agree") << "12"
                                                 << "王"
                                                 << "包装部" << QStringList{"12"};
}

void TestListScreen::conditionsBindTheirValues()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, dept);
    QFETCH(QStringList, found);

    PieceList screen;
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    screen.number->setText(number);
    screen.name->setText(name);
    screen.dept->setCurrentIndex(screen.dept->findText(dept));
    // findText returns -1 for an entry that isn't there, so this checks that the chosen text
    // exists in the combo.
    QVERIFY(screen.dept->currentIndex() >= 0);
    QVERIFY(screen.query());
    QCOMPARE(column(screen, QStringLiteral("personnelid")), found);
}

void TestListScreen::periodIncludesItsEndDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("the period") << QDate(2023, 12, 25) << QDate(2024, 1, 25)
                                << QStringList{"W03", "0012", "12", "W02"};
    // A period whose start and end are the same day still finds that day's record.
    QTest::newRow("its last day alone")
        << QDate(2024, 1, 25) << QDate(2024, 1, 25) << QStringList{"W02"};
    QTest::newRow("its first day alone")
        << QDate(2023, 12, 25) << QDate(2023, 12, 25) << QStringList{"W03"};
    QTest::newRow("ending a day earlier")
        << QDate(2023, 12, 25) << QDate(2024, 1, 24) << QStringList{"W03", "0012", "12"};
    // A day without records gives an empty list, and query() still succeeds.
    QTest::newRow("a day without records")
        << QDate(2024, 1, 12) << QDate(2024, 1, 12) << QStringList{};
}

void TestListScreen::periodIncludesItsEndDay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, found);

    PieceList screen;
    setPeriod(screen, from, to);
    QVERIFY(screen.query());
    QCOMPARE(column(screen, QStringLiteral("personnelid")), found);
}

void TestListScreen::periodOfDateTimesIncludesTheLastDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("the period") << QDate(2023, 12, 25) << QDate(2024, 1, 25)
                                << QStringList{"first", "last"};
    QTest::newRow("the last day alone")
        << QDate(2024, 1, 25) << QDate(2024, 1, 25) << QStringList{"last"};
    // A record at midnight belongs to the day it starts, so a one-day period finds "after";
    // "before", one second short of the period's first day, never appears.
    QTest::newRow("the day after")
        << QDate(2024, 1, 26) << QDate(2024, 1, 26) << QStringList{"after"};
}

void TestListScreen::periodOfDateTimesIncludesTheLastDay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, found);

    const QList<QPair<QString, QDateTime>> signedIn{
        {QStringLiteral("before"), QDateTime(QDate(2023, 12, 24), QTime(23, 59, 59))},
        {QStringLiteral("first"), QDateTime(QDate(2023, 12, 25), QTime(0, 0))},
        {QStringLiteral("last"), QDateTime(QDate(2024, 1, 25), QTime(23, 59, 59))},
        {QStringLiteral("after"), QDateTime(QDate(2024, 1, 26), QTime(0, 0))}};
    for (const auto& [id, time] : signedIn)
        Query(QStringLiteral("INSERT INTO workertime(personnelid, sintime) VALUES(:i, :t)"))
            .bind(QStringLiteral(":i"), id)
            .bind(QStringLiteral(":t"), time)
            .exec();
    HourList screen;
    setPeriod(screen, from, to);
    QVERIFY(screen.query());
    QCOMPARE(column(screen, QStringLiteral("personnelid")), found);
    // Date-time cells show hours and minutes only, so 23:59:59 reads as 23:59.
    if (found.contains(QStringLiteral("last")))
        QCOMPARE(screen.text(found.indexOf(QStringLiteral("last")), QStringLiteral("sintime")),
                 QStringLiteral("2024-01-25 23:59"));
}

void TestListScreen::gridShowsKindsAndFooterSums_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("sum");

    // 3 × 0.855, 7 × 1.1, 10 × 1.2345 and 5 × 2.5: the footer is the exact sum rounded once,
    // not the sum of the rounded amounts (35.12).
    QTest::newRow("two places") << 2 << QStringList{"12.50", "2.57", "7.70", "12.35"} << "35.11";
    QTest::newRow("four places") << 4 << QStringList{"12.5000", "2.5650", "7.7000", "12.3450"}
                                 << "35.1100";
}

void TestListScreen::gridShowsKindsAndFooterSums()
{
    QFETCH(int, places);
    QFETCH(QStringList, totals);
    QFETCH(QString, sum);

    PieceList screen;
    screen.setMoneyPlaces(places);
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    QVERIFY(screen.query());
    QCOMPARE(column(screen, QStringLiteral("total")), totals);
    QCOMPARE(column(screen, QStringLiteral("amount")), (QStringList{"5", "3", "7", "10"}));
    QCOMPARE(column(screen, QStringLiteral("makedate")),
             (QStringList{"2023-12-25", "2024-01-10", "2024-01-11", "2024-01-25"}));
    // Column 4 is total, a money column; it must be right-aligned and vertically centred.
    QCOMPARE(screen.grid()
                 ->model()
                 ->data(screen.grid()->model()->index(0, 4), Qt::TextAlignmentRole)
                 .toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(screen.footerText(QStringLiteral("total")), sum);
    QCOMPARE(screen.footerText(QStringLiteral("amount")), QStringLiteral("25"));
    // The first column's footer shows the label instead of a sum, and columns without the sum flag
    // show an empty string.
    QCOMPARE(screen.footerText(QStringLiteral("personnelid")), QStringLiteral("合计"));
    QCOMPARE(screen.footerText(QStringLiteral("makedate")), QString());
    // The footer sits under the grid's columns.
    QCOMPARE(screen.footer()->model()->columnCount(), screen.grid()->model()->columnCount());

    // A query that finds nothing sums to zero.
    screen.number->setText(QStringLiteral("nobody"));
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 0);
    // An empty result sums to "0" rather than leaving the footer blank.
    QCOMPARE(screen.footerText(QStringLiteral("amount")), QStringLiteral("0"));
}

void TestListScreen::listFilledByAProcedureFirst()
{
    TotalsList screen;
    setPeriod(screen, QDate(2024, 1, 10), QDate(2024, 1, 25));
    QVERIFY(screen.query());
    // W03 and W05 fall before this period, so only three employees remain, and 3+7+10 gives the
    // footer of 20.
    QCOMPARE(column(screen, QStringLiteral("personnelid")), (QStringList{"0012", "12", "W02"}));
    QCOMPARE(screen.footerText(QStringLiteral("pieces")), QStringLiteral("20"));
    // Each query fills the table anew, with the dates and conditions of that query.
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    screen.findChild<QLineEdit*>()->setText(QStringLiteral("5"));
    QVERIFY(screen.query());
    // The wider period adds W03's 5 pieces, while 0012's 3 fall below the minimum; the rows are
    // ordered by id.
    QCOMPARE(column(screen, QStringLiteral("personnelid")), (QStringList{"12", "W02", "W03"}));
}

void TestListScreen::printedListHoldsTheRowsShown()
{
    PieceList screen;
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    screen.dept->setCurrentIndex(screen.dept->findText(QStringLiteral("车缝部")));
    QVERIFY(screen.query());
    // The printed list holds only the rows the department filter left, W03 and 0012. Its summary
    // sums 5+3=8 and 12.5+2.565=15.065, which rounds to 15.07.
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("计件明细"));
    QVERIFY(r.headerLines.contains(QStringLiteral("统计时间：2023-12-25 至 2024-01-25")));
    QVERIFY(r.headerLines.first().startsWith(QStringLiteral("制表单位：")));
    QCOMPARE(r.columns.size(), 6);
    QCOMPARE(r.columns[4].caption, QStringLiteral("金额"));
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[1], (QStringList{"0012", "张三", "A001", "3", "2.57", "2024-01-10"}));
    QCOMPARE(r.summary, QStringLiteral("合计    数量：8    金额：15.07"));
}

void TestListScreen::exportWritesTheRowsShown()
{
    PieceList screen;
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    screen.name->setText(QStringLiteral("三"));
    RecordingDesktop desktop;
    // Export stays disabled until a query has run.
    QVERIFY(!screen.button(ListScreen::Role::Export)->isEnabled());
    QVERIFY(screen.query());
    QVERIFY(screen.button(ListScreen::Role::Export)->isEnabled());
    screen.button(ListScreen::Role::Export)->click();
    QCOMPARE(desktop.opened.size(), 1);
    const XlsxReadback book(desktop.opened.first());
    // The file is removed straight after the readback is built, and ok() is checked afterwards, so
    // the readback must have read everything at construction.
    QFile::remove(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.sheetName(), QStringLiteral("计件明细"));
    QCOMPARE(book.row(1), (QStringList{"员工编号", "姓名", "制单号", "数量", "金额", "日期"}));
    QCOMPARE(book.lastRow(), 2);
    QCOMPARE(book.cell(QStringLiteral("A2")).type, QStringLiteral("s"));
    QCOMPARE(book.cell(QStringLiteral("A2")).text, QStringLiteral("0012"));
    QCOMPARE(book.cell(QStringLiteral("D2")).number, 3.0);
    // The amount as stored; the cell shows it with the screen's places.
    QCOMPARE(book.cell(QStringLiteral("E2")).number, 2.565);
    QCOMPARE(book.cell(QStringLiteral("E2")).format, QStringLiteral("0.00"));
    // The date is written as a serial day count from the epoch used in the expectation, not as
    // text.
    QCOMPARE(book.cell(QStringLiteral("F2")).number,
             double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 10))));
}

void TestListScreen::keyboard()
{
    PieceList screen;
    screen.show();
    setPeriod(screen, QDate(2023, 12, 25), QDate(2024, 1, 25));
    // Print, like Export, is disabled before any query.
    QVERIFY(!screen.button(ListScreen::Role::Print)->isEnabled());

    // Enter in a condition box runs the query with what is there.
    screen.number->setText(QStringLiteral("W02"));
    // Enter in a condition box runs the query at once, with the text already in the box.
    QTest::keyClick(screen.number, Qt::Key_Return);
    QCOMPARE(column(screen, QStringLiteral("personnelid")), QStringList{"W02"});
    QVERIFY(screen.button(ListScreen::Role::Print)->isEnabled());
    screen.number->clear();
    screen.dept->setCurrentIndex(screen.dept->findText(QStringLiteral("包装部")));
    QTest::keyClick(screen.dept, Qt::Key_Enter);
    QCOMPARE(column(screen, QStringLiteral("personnelid")), QStringList{"12"});
    screen.toBox()->setDate(QDate(2024, 1, 10));
    // Enter in a date box also queries; ending the period at 0012's day leaves no match for the
    // chosen department.
    QTest::keyClick(screen.toBox(), Qt::Key_Return);
    QCOMPARE(screen.rowCount(), 0);
    // None of the Enter presses closed the screen.
    QVERIFY(screen.isVisible());

    // Esc closes the screen, from a box or from the grid.
    QTest::keyClick(screen.name, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    screen.show();
    QTest::keyClick(screen.grid(), Qt::Key_Escape);
    // Esc pressed inside the grid closes the screen too.
    QVERIFY(!screen.isVisible());
}

QTEST_MAIN(TestListScreen)
#include "tst_listscreen.moc"
