#pragma once
// Prints made of several list reports one after another (a table too wide for one page split
// into bands of columns, or a list and its details), as one document numbered throughout.

#include "common/listreport.h"

#include <QList>

namespace production {

// The parts laid out in order, each starting on a new page, with the pages numbered across all
// of them. The paper is the first part's.
report::Document joinedReports(const QList<report::ListReport>& parts);

// Splits a table of more columns than one page takes into bands of at most maxColumns: every
// band after the first repeats the first keys columns (the row's name) before its own. Each
// band is the report with its share of the columns; header lines and chart stay on the first,
// summary and footer lines on the last.
QList<report::ListReport> columnBands(const report::ListReport& whole, int maxColumns,
                                      int keys = 1);

}  // namespace production
