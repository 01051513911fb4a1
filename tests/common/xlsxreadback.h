#pragma once
// Reads back a written .xlsx (a zip of XML parts, unpacked with unzip): the cells of its first
// worksheet with their types, values and number formats. Also a desktop that records the files
// it is given instead of opening them.

#include "common/xlsxexport.h"

#include <QHash>
#include <QString>
#include <QStringList>

struct XlsxCell {
    QString type;  // "s" text, "n" number (dates too), empty: no cell
    QString text;  // a text cell's text
    double number = 0;
    QString format;  // the number format code: "General", "0", "0.00", "yyyy-mm-dd", ...
};

class XlsxReadback {
public:
    explicit XlsxReadback(const QString& path);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    QString sheetName() const { return sheetName_; }
    XlsxCell cell(const QString& reference) const { return cells_.value(reference); }
    int lastRow() const { return lastRow_; }
    // The width a column (from 0) was given, in characters; 0 when it has the default width.
    double columnWidth(int column) const { return widths_.value(column); }
    // The merged ranges of the sheet, as "A1:D1".
    QStringList mergedRanges() const { return merged_; }
    // The shown form of every cell of a row, A onwards up to the last cell of that row: a text
    // as it is, a number in its shortest form.
    QStringList row(int row) const;

private:
    QByteArray part(const QString& path, const QString& member, bool optional = false);
    QString error_;
    QString sheetName_;
    QHash<QString, XlsxCell> cells_;
    QHash<int, double> widths_;
    QStringList merged_;
    int lastRow_ = 0;
};

// Replaces the desktop while it lives. open() records the path and answers opens; the save
// dialog answers saveAs (empty: cancelled).
class RecordingDesktop : public xlsx::Desktop {
public:
    RecordingDesktop();
    ~RecordingDesktop() override;
    bool open(const QString& path) override;
    QString chooseSavePath(QWidget* parent, const QString& suggestedPath) override;

    bool opens = true;
    QString saveAs;
    QStringList opened;     // every path offered to open
    QStringList suggested;  // every path the save dialog suggested

private:
    xlsx::Desktop* previous_;
};
