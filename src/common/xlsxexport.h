#pragma once
// Lists to spreadsheets. A sheet is written as an .xlsx file: the column captions in row 1 and
// one row per record from row 2, every cell typed by its column's kind. A sheet laid out as a
// finished report puts a title and lines of its own (an order number, say) above the captions.
// Counts, numbers and money become numbers (money exactly as stored, shown with its places through
// the cell's number format), dates become dates, and text stays text, so an employee or order
// number "0012" never turns into 12.
//
// exportAndOpen() then hands the file to the desktop's spreadsheet program, the way a new
// workbook used to appear on screen; where no program is registered for .xlsx the user saves it
// where he chooses. Tests replace the desktop (setDesktop) to see the file without a dialog.

#include "common/columnkind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace db {
class Connection;
class Query;
}  // namespace db
class QWidget;

namespace xlsx {

struct Column {
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    int places = 2;  // decimals shown for Number and Money
};

struct Sheet {
    QString name;  // the worksheet's tab; empty gives "Sheet1"
    QList<Column> columns;
    QList<QVariantList> rows;  // one value per column, as read; NULL leaves the cell empty
    // Above the captions: a title in row 1 (bold, larger, across the columns) when given, then
    // these lines, each a row of texts from column 1 on. The captions follow in the next row.
    QString title;
    QList<QStringList> headLines;
};

// The row (from 1) of a sheet's column captions: the records follow from the row below it.
int captionRow(const Sheet& sheet);

// The rows of any list model: captions from its horizontal header, values from its cells (the
// edit role where the model answers it, else the text shown). kinds[i] is column i's kind; a
// column without one is text.
Sheet fromModel(const QAbstractItemModel& model, const QList<ColumnKind>& kinds = {});

// The rows of a statement already run: captions are the result's column names. A column named
// in kinds (lower case) takes that kind; otherwise whole-number columns are counts, other numbers
// are numbers with 4 places, dates are dates and everything else is text.
Sheet fromQuery(db::Query& query, const QHash<QString, ColumnKind>& kinds = {});

// The kinds of a table's columns as the table declares them (lower-case names), for fromQuery:
// SQLite reports small and big integers and dates of a result as text. Empty on PostgreSQL,
// whose results carry their types.
QHash<QString, ColumnKind> declaredKinds(db::Connection& c, const QString& table);

// Writes the sheet to path, replacing a file there. Returns false with the reason in *error.
bool write(const Sheet& sheet, const QString& path, QString* error = nullptr);

// Where written files go to the user. The real one opens them with the desktop's default
// application and asks for a file name with a save dialog.
class Desktop {
public:
    virtual ~Desktop() = default;
    // False when no application opened the file.
    virtual bool open(const QString& path) = 0;
    // The path to save under, or an empty text when the user cancelled.
    virtual QString chooseSavePath(QWidget* parent, const QString& suggestedPath) = 0;
};

// nullptr restores the real desktop. Not owned. Returns the one it replaces (nullptr: the real).
Desktop* setDesktop(Desktop* desktop);

enum class Outcome { Opened, Saved, Cancelled, Failed };

// Writes the sheet to a new file named after title and opens it; where nothing opens it, the
// user chooses where to save it. A failure to write is shown in the standard error box.
Outcome exportAndOpen(const Sheet& sheet, const QString& title, QWidget* parent = nullptr);

// Asks where to save the sheet (the save dialog, suggesting fileName in the folder the user
// saved to last time on this workstation) and writes it there: Saved, or Cancelled; a failure
// to write is shown (Failed). *savedPath gets the file written.
Outcome saveAs(const Sheet& sheet, const QString& fileName, QWidget* parent = nullptr,
               QString* savedPath = nullptr);
// saveAs, then opens the file: Opened, or Saved when nothing opened it.
Outcome saveAndOpen(const Sheet& sheet, const QString& fileName, QWidget* parent = nullptr,
                    QString* savedPath = nullptr);

}  // namespace xlsx
