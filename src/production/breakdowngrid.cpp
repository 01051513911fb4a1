/*
 * Converts the text of each breakdown cell to a count of pieces and sums the valid cells per row,
 * per column and overall, listing the cells that fail.
 */
#include "production/breakdowngrid.h"

#include <QRegularExpression>

namespace production {

std::optional<qint64> cellPieces(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    // A blank cell is valid and counts 0.
    if (t.isEmpty()) return 0;
    if (!digits.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 pieces = t.toLongLong(&ok);
    // A long digit string fails toLongLong and is rejected, as is anything above kMaxPieces:
    // "1000000" is invalid.
    if (!ok || pieces > kMaxPieces) return std::nullopt;
    return pieces;
}

BreakdownTotals totals(const QList<QStringList>& cells)
{
    BreakdownTotals t;
    qsizetype width = 0;
    // The columns are as many as the widest row has, so a shorter row adds only to its own
    // columns.
    for (const QStringList& row : cells) width = qMax(width, row.size());
    t.rows.fill(0, cells.size());
    t.columns.fill(0, width);
    for (int i = 0; i < cells.size(); ++i)
        for (int j = 0; j < cells[i].size(); ++j) {
            const std::optional<qint64> pieces = cellPieces(cells[i][j]);
            if (!pieces) {
                t.invalid.append({i, j});
                continue;
            }
            t.rows[i] += *pieces;
            t.columns[j] += *pieces;
        }
    // Summing the row totals gives the same corner as summing every valid cell.
    for (const qint64 r : std::as_const(t.rows)) t.total += r;
    return t;
}

}  // namespace production
