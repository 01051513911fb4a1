// The totals of a colour × size breakdown as typed into the matrix: whole pieces only.

#include "production/breakdowngrid.h"

#include <QTest>

using production::BreakdownCellRef;
using production::BreakdownTotals;

using Cells = QList<QStringList>;
using Counts = QList<qint64>;
using Refs = QList<BreakdownCellRef>;

// Checks production::cellPieces and production::totals against tables of typed cell texts and
// their expected results. cellPieces turns one cell's text into a whole piece count, or into no
// value when the text is refused. totals sums a grid of such texts into per-row counts, per-column
// counts and a grand total, and lists the refused cells by row and column. Q_DECLARE_METATYPE lets
// the Refs column, a list of BreakdownCellRef, be registered as a data-table column.
Q_DECLARE_METATYPE(BreakdownCellRef)

class TestBreakdowngrid : public QObject {
    Q_OBJECT
private slots:
    void cellPieces_data();
    void cellPieces();
    void totals_data();
    void totals();
};

void TestBreakdowngrid::cellPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("pieces");

    // Empty and blank-only texts are valid and count as zero, so an untouched cell is not an
    // error; only rows with valid false expect no value at all.
    QTest::newRow("empty") << QString() << true << qint64(0);
    QTest::newRow("blanks only") << QStringLiteral("   ") << true << qint64(0);
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true << qint64(7);
    // The accepted range ends at six digits: 999999 passes and 1000000 is refused, although a
    // qint64 could hold far more.
    QTest::newRow("largest") << QStringLiteral("999999") << true << qint64(999999);
    QTest::newRow("too large") << QStringLiteral("1000000") << false << qint64(0);
    QTest::newRow("letters after") << QStringLiteral("12a") << false << qint64(0);
    QTest::newRow("negative") << QStringLiteral("-3") << false << qint64(0);
    QTest::newRow("plus sign") << QStringLiteral("+3") << false << qint64(0);
    QTest::newRow("decimal") << QStringLiteral("1.5") << false << qint64(0);
    // Blanks are trimmed only at the ends; a blank between digits makes the whole text invalid
    // rather than being ignored.
    QTest::newRow("inner blank") << QStringLiteral("1 5") << false << qint64(0);
    // Only ASCII digits are accepted; a full-width digit is refused even though Unicode classes it
    // as a digit.
    QTest::newRow("full-width digit") << QStringLiteral("７") << false << qint64(0);
}

void TestBreakdowngrid::cellPieces()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, pieces);
    const std::optional<qint64> got = production::cellPieces(text);
    QCOMPARE(got.has_value(), valid);
    // pieces is compared only when a value is expected, because a refused text yields an empty
    // optional with nothing to dereference.
    if (valid) QCOMPARE(*got, pieces);
}

void TestBreakdowngrid::totals_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<Counts>("rows");
    QTest::addColumn<Counts>("columns");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<Refs>("invalid");

    const QString e;
    // Row sums are 10+20+0=30 and 5+0+0=5, column sums 15, 20 and 0, total 35; empty cells add
    // nothing and are not listed as invalid.
    QTest::newRow("two colours by three sizes")
        << Cells{{"10", "20", e}, {"5", e, e}} << Counts{30, 5} << Counts{15, 20, 0} << qint64(35)
        << Refs{};
    // Refused texts add nothing to any sum and are reported in row-major order: 12a at row 0
    // column 1, then 1.5 at row 1 column 2.
    QTest::newRow("an invalid cell is left out")
        << Cells{{"10", "12a", e}, {"5", e, "1.5"}} << Counts{10, 5} << Counts{15, 0, 0}
        << qint64(15) << Refs{{0, 1}, {1, 2}};
    // -3 is refused, so row 0 sums only the trimmed 7 and column 1 only the 2 below it.
    QTest::newRow("blanks around and negatives") << Cells{{" 7 ", "-3"}, {"0", "2"}} << Counts{7, 2}
                                                 << Counts{7, 2} << qint64(9) << Refs{{0, 1}};
    QTest::newRow("all empty") << Cells{{e, e}, {e, e}} << Counts{0, 0} << Counts{0, 0} << qint64(0)
                               << Refs{};
    QTest::newRow("no cells") << Cells{} << Counts{} << Counts{} << qint64(0) << Refs{};
    // Columns are as wide as the longest row, and a short row adds nothing to the columns it
    // lacks: column 0 is 1+2, column 1 is 3, column 2 is 4.
    QTest::newRow("ragged rows") << Cells{{"1"}, {"2", "3", "4"}} << Counts{1, 9} << Counts{3, 3, 4}
                                 << qint64(10) << Refs{};
}

void TestBreakdowngrid::totals()
{
    QFETCH(Cells, cells);
    QFETCH(Counts, rows);
    QFETCH(Counts, columns);
    QFETCH(qint64, total);
    QFETCH(Refs, invalid);
    const BreakdownTotals t = production::totals(cells);
    QCOMPARE(t.rows, rows);
    QCOMPARE(t.columns, columns);
    QCOMPARE(t.total, total);
    // The sizes are compared first so the indexed loop below never reads past the end of either
    // list.
    QCOMPARE(t.invalid.size(), invalid.size());
    for (int i = 0; i < invalid.size(); ++i) {
        QCOMPARE(t.invalid[i].row, invalid[i].row);
        QCOMPARE(t.invalid[i].column, invalid[i].column);
    }
}

QTEST_MAIN(TestBreakdowngrid)
#include "tst_breakdowngrid.moc"
