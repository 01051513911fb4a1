#pragma once
// The totals of a colour × size breakdown as typed into its matrix: one text per cell, rows of
// colours and columns of sizes. Only whole numbers of pieces count (0 to kMaxPieces, blanks
// around them allowed); an empty cell holds nothing; anything else is an invalid cell, left out
// of the totals and reported, so the matrix can mark it and refuse to save.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace production {

inline constexpr qint64 kMaxPieces = 999999;

// The pieces of a cell's text: 0 for an empty cell, nothing when it is not a whole number in
// range (" 7 " is 7; "12a", "-3" and "1.5" are not numbers of pieces).
std::optional<qint64> cellPieces(const QString& text);

struct BreakdownCellRef {
    int row = 0;
    int column = 0;
    friend bool operator==(const BreakdownCellRef&, const BreakdownCellRef&) = default;
};

struct BreakdownTotals {
    QList<qint64> rows;               // one per row
    QList<qint64> columns;            // one per column of the widest row
    qint64 total = 0;                 // the corner: the sum of the row totals
    QList<BreakdownCellRef> invalid;  // row by row, column by column
};

BreakdownTotals totals(const QList<QStringList>& cells);

}  // namespace production
