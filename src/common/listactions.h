#pragma once
// Every list a screen shows can leave the screen: its grid's context menu offers 导出到Excel
// (through the export layer) and 打印预览 (a list report, which prints and saves a PDF). The
// screen registry adds both to the grids of every screen it opens.

#include "common/listreport.h"
#include "common/xlsxexport.h"

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

namespace listactions {

// The model's rows as a spreadsheet, each column typed by what it holds: numbers read from the
// database stay numbers, dates stay dates, text (employee and order numbers) stays text.
xlsx::Sheet sheetOf(const QAbstractItemModel& model, const QString& name = QString());
// The same rows as a printed list under title, with the company and date lines.
report::ListReport reportOf(const QAbstractItemModel& model, const QString& title);

// Reads every row a lazily filled model has not read yet (canFetchMore), so that what leaves
// the screen is the whole result, not the pages shown so far.
void fetchAll(QAbstractItemModel& model);

// Adds the two actions to the view's context menu (once).
void install(QAbstractItemView* view);
// install() for every grid of a screen.
void installAll(QWidget* screen);

}  // namespace listactions
