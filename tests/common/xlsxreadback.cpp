/*
 * Builds a test's view of a written workbook by piping single XML members out of the zip with the
 * unzip command and walking them with QXmlStreamReader. The constructor reads them in a fixed
 * order: workbook, shared strings, styles, then the first worksheet. The order matters because
 * cell values index the shared-string list and cell styles index the style-to-format table, both
 * built earlier. Cells land in a hash keyed by references such as B3, which cell() and row() read.
 * The first error met is kept and later ones are dropped. RecordingDesktop stands in for the
 * export's desktop while it lives.
 */
#include "xlsxreadback.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Names for the format ids a styles part may use without declaring a numFmt for them. Any other
// undeclared id reads back as builtin plus its number, which no expected format in the tests
// matches.
QString builtinFormat(int id)
{
    switch (id) {
        case 0:
            return QStringLiteral("General");
        case 1:
            return QStringLiteral("0");
        case 2:
            return QStringLiteral("0.00");
        case 3:
            return QStringLiteral("#,##0");
        case 4:
            return QStringLiteral("#,##0.00");
        case 14:
            return QStringLiteral("m/d/yyyy");
        default:
            return QStringLiteral("builtin %1").arg(id);
    }
}

// "AB12" as column 27 (from 0) and row 12.
bool splitReference(const QString& reference, int* column, int* row)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(reference);
    if (!m.hasMatch()) return false;
    int index = 0;
    for (QChar c : m.captured(1)) index = index * 26 + (c.unicode() - 'A' + 1);
    *column = index - 1;
    *row = m.captured(2).toInt();
    return true;
}

QString columnName(int index)
{
    QString name;
    // A base-26 scheme with no zero digit: index 27 becomes 28, which yields B and leaves 1, then
    // A, giving AB.
    for (++index; index > 0; index = (index - 1) / 26) name.prepend(QChar('A' + (index - 1) % 26));
    return name;
}

}  // namespace

QByteArray XlsxReadback::part(const QString& path, const QString& member, bool optional)
{
    QProcess unzip;
    // unzip -p writes the member to standard output instead of unpacking it to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // A failure to start, a wait past 30 seconds, a crash and a non-zero exit all count as
    // failure.
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0) {
        // An optional member may be absent without making the book fail ok(). Otherwise only the
        // first failure's text is kept.
        if (error_.isEmpty() && !optional)
            error_ = QStringLiteral("unzip -p %1 %2: %3 %4")
                         .arg(path, member, unzip.errorString(),
                              QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

XlsxReadback::XlsxReadback(const QString& path)
{
    if (!QFile::exists(path)) {
        error_ = QStringLiteral("no file ") + path;
        return;
    }
    // The first sheet's name.
    QXmlStreamReader workbook(part(path, QStringLiteral("xl/workbook.xml")));
    // Stops at the first sheet element, which is the first sheet in workbook order.
    while (!workbook.atEnd() && sheetName_.isEmpty()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet"))
            sheetName_ = workbook.attributes().value(QLatin1String("name")).toString();
    }

    // Shared strings: each <si> is the text of its <t> runs.
    QStringList strings;
    // A sheet of numbers only has no shared strings.
    const QByteArray shared = part(path, QStringLiteral("xl/sharedStrings.xml"), true);
    if (!shared.isEmpty()) {
        QXmlStreamReader xml(shared);
        while (!xml.atEnd()) {
            xml.readNext();
            // Each si starts an empty entry, and every t inside it, rich-text runs included, is
            // appended to that entry. So index N of strings is the N-th si.
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << QString();
            if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                strings.last() += xml.readElementText();
        }
    }

    // Number formats of the cell styles.
    QHash<int, QString> formats;
    QList<int> styleFormat;
    {
        QXmlStreamReader xml(part(path, QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                               xml.attributes().value(QLatin1String("formatCode")).toString());
            // cellXfs turns the flag on at its start and off at its end, so xf elements of other
            // lists are skipped. A cell's s attribute can then index styleFormat directly.
            if (xml.name() == QLatin1String("cellXfs")) inCellXfs = xml.isStartElement();
            if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
                styleFormat << xml.attributes().value(QLatin1String("numFmtId")).toInt();
        }
    }

    QXmlStreamReader xml(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    XlsxCell current;
    QString reference;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("col")) {
            const auto a = xml.attributes();
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = a.value(QLatin1String("max")).toInt();
            // col numbers start at 1 and widths are keyed from 0. The second bound caps a huge
            // min..max span at 16384 entries.
            for (int c = first; c <= last && c - first < 16384; ++c)
                widths_.insert(c - 1, a.value(QLatin1String("width")).toDouble());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("mergeCell")) {
            merged_ << xml.attributes().value(QLatin1String("ref")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const auto a = xml.attributes();
            reference = a.value(QLatin1String("r")).toString();
            current = {};
            // A cell without a t attribute is a number, dates included.
            current.type = a.hasAttribute(QLatin1String("t"))
                               ? a.value(QLatin1String("t")).toString()
                               : QStringLiteral("n");
            // A missing s attribute gives style 0. An unknown style, or no cellXfs at all, gives
            // format id 0, which is General.
            const int style = a.value(QLatin1String("s")).toInt();
            const int id = styleFormat.value(style, 0);
            current.format = formats.contains(id) ? formats.value(id) : builtinFormat(id);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // For a shared-string cell the value is an index into strings. An index out of range
            // gives empty text.
            if (current.type == QLatin1String("s"))
                current.text = strings.value(v.toInt());
            else
                current.number = v.toDouble();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t")) {
            current.text += xml.readElementText();  // an inline string
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            // Inline and formula strings are reported as s, so the tests see one text type.
            if (current.type == QLatin1String("inlineStr") || current.type == QLatin1String("str"))
                current.type = QStringLiteral("s");
            cells_.insert(reference, current);
            int column = 0;
            int row = 0;
            // lastRow follows the cells actually written; rows with no c elements do not count.
            if (splitReference(reference, &column, &row)) lastRow_ = qMax(lastRow_, row);
        }
    }
    // An XML error in the worksheet is reported only if nothing failed before it.
    if (xml.hasError() && error_.isEmpty()) error_ = xml.errorString();
}

QStringList XlsxReadback::row(int row) const
{
    // Finds the rightmost column present in that row. A row with no cells gives an empty list.
    int last = -1;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        int c = 0;
        int r = 0;
        if (splitReference(it.key(), &c, &r) && r == row) last = qMax(last, c);
    }
    QStringList texts;
    for (int c = 0; c <= last; ++c) {
        const XlsxCell cell = cells_.value(columnName(c) + QString::number(row));
        // A gap reads as a default cell, whose empty type falls to the text branch and gives an
        // empty string. Fifteen significant digits print 2.565 as 2.565 rather than as its binary
        // approximation.
        texts << (cell.type == QLatin1String("n") ? QString::number(cell.number, 'g', 15)
                                                  : cell.text);
    }
    return texts;
}

// Installs itself as the desktop and keeps the one it replaced, which the destructor puts back.
// Nested instances must therefore end in reverse order.
RecordingDesktop::RecordingDesktop() : previous_(xlsx::setDesktop(this)) {}

RecordingDesktop::~RecordingDesktop()
{
    xlsx::setDesktop(previous_);
}

bool RecordingDesktop::open(const QString& path)
{
    opened << path;
    // The path is recorded whether or not opening is reported as a success.
    return opens;
}

QString RecordingDesktop::chooseSavePath(QWidget*, const QString& suggestedPath)
{
    suggested << suggestedPath;
    // An empty saveAs tells the caller the dialog was cancelled.
    return saveAs;
}
