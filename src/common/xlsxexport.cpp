/*
 * Turns tabular data into .xlsx files with libxlsxwriter and hands them to the user. A Sheet is
 * built either from a Qt model (fromModel) or from a query (fromQuery), which types its columns
 * from declared kinds, then from the driver's field types, then from text shaped like dates. write
 * lays the Sheet out: an optional merged title, head lines, bold captions, frozen panes and typed
 * cells. exportAndOpen writes a new temporary file and opens it, and falls back to a save dialog.
 * saveAs and saveAndOpen write where the user chooses and remember that folder. All opening and
 * save dialogs go through a Desktop, which setDesktop can replace.
 */
#include "common/xlsxexport.h"

#include "common/db.h"
#include "common/messages.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>

#include <xlsxwriter.h>

namespace xlsx {

namespace {

// The limits of the .xlsx format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767;
// Column widths are judged from this many rows; the rest rarely change them.
constexpr int kWidthSampleRows = 1000;

// On desktops of the freedesktop kind, openUrl succeeds as soon as xdg-open starts, even where
// no program takes .xlsx files; their MIME database says whether one does.
bool spreadsheetProgramRegistered()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return true;  // openUrl finds out
    QProcess process;
    process.start(
        query,
        {QStringLiteral("query"), QStringLiteral("default"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    // A query still running after five seconds counts as a yes, so the export does not wait on it.
    if (!process.waitForFinished(5000)) return true;
    // An empty answer means no default application is set for the .xlsx MIME type.
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

class RealDesktop : public Desktop {
public:
    bool open(const QString& path) override
    {
        // The check comes first, so openUrl is not tried where it would report success with no
        // program to run.
        return spreadsheetProgramRegistered() &&
               QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    QString chooseSavePath(QWidget* parent, const QString& suggestedPath) override
    {
        // The dialog adds the suffix itself, so it can ask before replacing an existing file.
        QFileDialog dialog(parent, QStringLiteral("另存为"), suggestedPath,
                           QStringLiteral("Excel 工作簿 (*.xlsx)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        // An empty string tells callers that the user cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
};

Desktop* replacement = nullptr;

Desktop& desktop()
{
    static RealDesktop real;
    // A Desktop installed with setDesktop takes over. Otherwise the single real instance is used,
    // made on first use.
    return replacement ? *replacement : real;
}

QString placesFormat(int places)
{
    // Example: places 2 gives 0.00. More than 10 places is capped at ten zeros, and zero or less
    // gives 0, a whole number.
    return places <= 0 ? QStringLiteral("0")
                       : QStringLiteral("0.") + QString(qBound(1, places, 10), QLatin1Char('0'));
}

// The number formats of one workbook, made once each.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book)
    {
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        title_ = workbook_add_format(book_);
        format_set_bold(title_);
        format_set_font_size(title_, 16);
        format_set_align(title_, LXW_ALIGN_CENTER);
        format_set_align(title_, LXW_ALIGN_VERTICAL_CENTER);
    }
    lxw_format* header() const { return header_; }
    lxw_format* title() const { return title_; }
    lxw_format* numeric(const QString& numberFormat)
    {
        // The reference into the hash is null for a new text, so each distinct number format is
        // created once in the workbook and reused afterwards.
        lxw_format*& format = byText_[numberFormat];
        if (!format) {
            format = workbook_add_format(book_);
            format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        return format;
    }

private:
    lxw_workbook* book_;
    lxw_format* header_;
    lxw_format* title_;
    QHash<QString, lxw_format*> byText_;
};

QString cellNumberFormat(const Column& column)
{
    switch (column.kind) {
        case ColumnKind::Count:
            return QStringLiteral("0");
        case ColumnKind::Number:
        case ColumnKind::Money:
            return placesFormat(column.places);
        case ColumnKind::Date:
            // These are the spreadsheet's own format codes: mm after yyyy is the month, and after
            // hh it is the minutes.
            return QStringLiteral("yyyy-mm-dd");
        case ColumnKind::DateTime:
            return QStringLiteral("yyyy-mm-dd hh:mm");
        case ColumnKind::Text:
            break;
    }
    // Text columns get no number format. The empty result never reaches numeric, because writeCell
    // writes text columns as strings.
    return {};
}

lxw_error writeText(lxw_worksheet* sheet, int row, int column, const QString& text,
                    lxw_format* format = nullptr)
{
    // Cells are cut to the format's text limit. Text that trims to nothing writes no cell, and
    // that counts as success.
    const QString trimmed = text.trimmed().left(kMaxTextLength);
    if (trimmed.isEmpty()) return LXW_NO_ERROR;
    return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                  trimmed.toUtf8().constData(), format);
}

// One cell of a record, typed by its column; a value that is not of the column's kind is
// written as the text it is, so nothing is lost.
lxw_error writeCell(lxw_worksheet* sheet, Formats& formats, int row, int column, const Column& type,
                    const QVariant& value)
{
    // A null value leaves the cell empty.
    if (value.isNull()) return LXW_NO_ERROR;
    const lxw_row_t r = lxw_row_t(row);
    const lxw_col_t c = lxw_col_t(column);
    switch (type.kind) {
        case ColumnKind::Count:
        case ColumnKind::Number:
        case ColumnKind::Money: {
            Money number;
            // A value that numericValue cannot read falls through and is written as text.
            if (!numericValue(value, &number)) break;
            // units() is divided by 10000, so 123450 units are written as 12.345 and shown with
            // the column's format.
            return worksheet_write_number(sheet, r, c, double(number.units()) / 10000.0,
                                          formats.numeric(cellNumberFormat(type)));
        }
        case ColumnKind::Date:
        case ColumnKind::DateTime: {
            // A Date column takes the value's day at midnight. A DateTime column keeps the time,
            // down to whole seconds.
            const QDateTime time = type.kind == ColumnKind::Date ? db::toDate(value).startOfDay()
                                                                 : db::toDateTime(value);
            // Dates before 1900, outside the spreadsheet's default date range, are written as text
            // instead.
            if (!time.isValid() || time.date().year() < 1900) break;
            lxw_datetime cell{time.date().year(),   time.date().month(),
                              time.date().day(),    time.time().hour(),
                              time.time().minute(), double(time.time().second())};
            return worksheet_write_datetime(sheet, r, c, &cell,
                                            formats.numeric(cellNumberFormat(type)));
        }
        case ColumnKind::Text:
            break;
    }
    return writeText(sheet, row, column, value.toString());
}

QString errorText(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

QString safeFileName(const QString& title)
{
    QString name = title.trimmed();
    // Each run of whitespace or characters barred in file names becomes one underscore: "a/b c"
    // gives a_b_c.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\s]+")), QStringLiteral("_"));
    // A title that is left empty gets a fixed default name.
    return name.isEmpty() ? QStringLiteral("导出") : name;
}

QString newExportPath(const QString& title)
{
    QDir dir(QDir::tempPath());
    dir.mkpath(QStringLiteral("ventrel-export"));
    dir.cd(QStringLiteral("ventrel-export"));
    const QString stem = safeFileName(title) + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // If a name is taken, the first free one of _2, _3 and so on is used, so two exports in the
    // same second do not collide.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.xlsx").arg(stem).arg(n));
    return path;
}

// The folder the user last saved a sheet to on this workstation (the user's settings).
QSettings& exportSettings()
{
    static QSettings store(QStringLiteral("ventrel"), QStringLiteral("export"));
    return store;
}

QString lastFolder()
{
    const QString folder = exportSettings().value(QStringLiteral("folder")).toString();
    // A folder that no longer exists is replaced by the home folder.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

}  // namespace

int captionRow(const Sheet& sheet)
{
    // The caption row, counted from 1, comes after the title row (if there is a title) and after
    // every head line. Example: a title and two head lines put the captions on row 4.
    return (sheet.title.trimmed().isEmpty() ? 1 : 2) + int(sheet.headLines.size());
}

Sheet fromModel(const QAbstractItemModel& model, const QList<ColumnKind>& kinds)
{
    Sheet sheet;
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c)
        sheet.columns.append(
            {model.headerData(c, Qt::Horizontal).toString(), kinds.value(c, ColumnKind::Text)});
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model.index(r, c);
            const QVariant edit = model.data(index, Qt::EditRole);
            // EditRole is preferred so numbers and dates keep their types. Models that only give
            // DisplayRole are read as shown.
            row.append(edit.isValid() ? edit : model.data(index, Qt::DisplayRole));
        }
        sheet.rows.append(row);
    }
    return sheet;
}

QHash<QString, ColumnKind> declaredKinds(db::Connection& c, const QString& table)
{
    QHash<QString, ColumnKind> kinds;
    // Only SQLite is asked. For other databases the result is empty, and fromQuery relies on the
    // field types.
    if (!c.dialect().isSQLite()) return kinds;
    db::Query q(QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"), c);
    q.bind(QStringLiteral(":t"), table).exec();
    while (q.next()) {
        const QString type = q.value(1).toString().toUpper();
        // Names are lower-cased because fromQuery looks them up lower-cased.
        const QString name = q.value(0).toString().toLower();
        // The order of the tests matters: INT comes first, and TIME before DATE, so a DATETIME
        // type becomes DateTime rather than Date.
        if (type.contains(QLatin1String("INT")))
            kinds.insert(name, ColumnKind::Count);
        else if (type.contains(QLatin1String("TIME")))
            kinds.insert(name, ColumnKind::DateTime);
        else if (type.contains(QLatin1String("DATE")))
            kinds.insert(name, ColumnKind::Date);
        else if (type.contains(QLatin1String("NUMERIC")) || type.contains(QLatin1String("DEC")) ||
                 type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUB")))
            kinds.insert(name, ColumnKind::Number);
    }
    return kinds;
}

Sheet fromQuery(db::Query& query, const QHash<QString, ColumnKind>& kinds)
{
    Sheet sheet;
    const QSqlRecord record = query.raw().record();
    for (int c = 0; c < record.count(); ++c) {
        const QString name = record.fieldName(c);
        // Columns start as text with four places. The places matter only if the column turns out
        // to be Number.
        Column column{name, ColumnKind::Text, 4};
        const auto given = kinds.find(name.toLower());
        // A kind the caller gives wins over the driver's field type.
        if (given != kinds.end()) {
            column.kind = given.value();
        } else {
            switch (record.field(c).metaType().id()) {
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Bool:
                    column.kind = ColumnKind::Count;
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    column.kind = ColumnKind::Number;
                    break;
                case QMetaType::QDate:
                    column.kind = ColumnKind::Date;
                    break;
                case QMetaType::QDateTime:
                    column.kind = ColumnKind::DateTime;
                    break;
                default:
                    break;  // text: order, employee and barcode numbers keep their form
            }
        }
        // Money, which only the caller's kinds can give here, shows two places.
        if (column.kind == ColumnKind::Money) column.places = 2;
        sheet.columns.append(column);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        // All rows are read into memory before anything is written.
        for (int c = 0; c < record.count(); ++c) row.append(query.value(c));
        sheet.rows.append(row);
    }
    // SQLite keeps dates as text: a text column holding nothing but dates is a date column.
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    for (int c = 0; c < sheet.columns.size(); ++c) {
        Column& column = sheet.columns[c];
        // Only text columns whose kind the caller did not give are checked.
        if (column.kind != ColumnKind::Text || kinds.contains(column.caption.toLower())) continue;
        bool any = false, days = true, times = true;
        for (const QVariantList& row : std::as_const(sheet.rows)) {
            const QVariant& v = row.at(c);
            if (v.isNull()) continue;
            // A single value that is not a string rules out both date kinds for the column.
            if (v.typeId() != QMetaType::QString) {
                days = times = false;
                break;
            }
            any = true;
            const QString text = v.toString();
            if (!day.match(text).hasMatch()) days = false;
            // A date-time column may also hold bare days. Any other text rules it out.
            if (!time.match(text).hasMatch() && !day.match(text).hasMatch()) times = false;
            if (!days && !times) break;
        }
        // A column of nulls stays text. days is tested first because every bare day also passes
        // the time test. Example: one bare day and one value with a time of day make a DateTime
        // column.
        if (any && days)
            column.kind = ColumnKind::Date;
        else if (any && times)
            column.kind = ColumnKind::DateTime;
    }
    return sheet;
}

bool write(const Sheet& sheet, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // The caption row and the rows above it count against the row limit, so the message says how
    // many records fit.
    if (sheet.rows.size() + captionRow(sheet) > kMaxRows)
        return fail(
            QStringLiteral("记录太多：电子表格最多 %1 行。").arg(kMaxRows - captionRow(sheet)));
    if (sheet.columns.size() > kMaxColumns)
        return fail(QStringLiteral("列太多：电子表格最多 %1 列。").arg(kMaxColumns));

    // encodeName gives the path in the local file-system encoding that the C library expects.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) return fail(QStringLiteral("不能建立电子表格。"));
    QString name = sheet.name;
    // Characters that sheet names may not hold are removed, and the name is cut to 31 characters.
    // An empty result lets the library name the sheet.
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    const QByteArray tab = name.trimmed().left(31).toUtf8();
    lxw_worksheet* page = workbook_add_worksheet(book, tab.isEmpty() ? nullptr : tab.constData());
    if (!page) page = workbook_add_worksheet(book, nullptr);  // a tab name it refused
    Formats formats(book);

    lxw_error first = LXW_NO_ERROR;
    // Only the first error is kept. Writing goes on, and the file is removed at the end if any
    // step failed.
    auto keep = [&first](lxw_error e) {
        if (first == LXW_NO_ERROR) first = e;
    };
    const int captions = captionRow(sheet) - 1;  // from 0
    int line = 0;
    if (!sheet.title.trimmed().isEmpty()) {
        const int last = qMax(0, int(sheet.columns.size()) - 1);
        const QByteArray title = sheet.title.trimmed().left(kMaxTextLength).toUtf8();
        keep(worksheet_set_row(page, 0, 24, nullptr));
        // A merge needs at least two columns. With one column or none, the title goes in the first
        // cell alone.
        if (last > 0)
            keep(worksheet_merge_range(page, 0, 0, 0, lxw_col_t(last), title.constData(),
                                       formats.title()));
        else
            keep(worksheet_write_string(page, 0, 0, title.constData(), formats.title()));
        ++line;
    }
    QList<int> headWidths;  // what the head lines need of each column
    for (const QStringList& texts : sheet.headLines) {
        for (int c = 0; c < texts.size() && c < kMaxColumns; ++c) {
            keep(writeText(page, line, c, texts[c]));
            while (headWidths.size() <= c) headWidths << 0;
            headWidths[c] = qMax(headWidths[c], displayWidth(texts[c].trimmed()));
        }
        ++line;
    }
    for (int c = 0; c < sheet.columns.size(); ++c) {
        const Column& column = sheet.columns[c];
        keep(writeText(page, captions, c, column.caption, formats.header()));
        // Example: a caption 8 wide and values up to 20 wide in the sampled rows give 22, which is
        // kept between 6 and 60.
        int width = qMax(displayWidth(column.caption.trimmed()), headWidths.value(c));
        for (int r = 0; r < sheet.rows.size() && r < kWidthSampleRows; ++r)
            width =
                qMax(width,
                     displayWidth(columnText(column.kind, sheet.rows[r].value(c), column.places)));
        keep(worksheet_set_column(page, lxw_col_t(c), lxw_col_t(c), qBound(6, width + 2, 60),
                                  nullptr));
    }
    // Freezing below the caption row keeps the title, head lines and captions in view while the
    // rows scroll.
    worksheet_freeze_panes(page, lxw_row_t(captions + 1), 0);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows[r];
        for (int c = 0; c < sheet.columns.size(); ++c)
            keep(writeCell(page, formats, captions + 1 + r, c, sheet.columns[c], row.value(c)));
    }
    // workbook_close does the actual writing of the file, so its error is checked as well.
    const lxw_error closed = workbook_close(book);
    if (first == LXW_NO_ERROR && closed == LXW_NO_ERROR) return true;
    // A failed write leaves no partial file behind.
    QFile::remove(path);
    return fail(QStringLiteral("不能写入电子表格 %1：%2")
                    .arg(QDir::toNativeSeparators(path),
                         errorText(first != LXW_NO_ERROR ? first : closed)));
}

Desktop* setDesktop(Desktop* replacementDesktop)
{
    // Returns the previous replacement so a caller can restore it. Passing null goes back to the
    // real desktop.
    Desktop* previous = replacement;
    replacement = replacementDesktop;
    return previous;
}

Outcome exportAndOpen(const Sheet& sheet, const QString& title, QWidget* parent)
{
    const QString path = newExportPath(title);
    QString error;
    if (!write(sheet, path, &error)) {
        msg::error(QStringLiteral("导出失败。\n") + error, QStringLiteral("错误"), parent);
        return Outcome::Failed;
    }
    if (desktop().open(path)) return Outcome::Opened;

    // No spreadsheet program here: the user keeps the file where he wants it.
    const QString suggested = QDir::home().filePath(QFileInfo(path).fileName());
    const QString target = desktop().chooseSavePath(parent, suggested);
    if (target.isEmpty()) {
        // Cancelling deletes the temporary file, so nothing is kept.
        QFile::remove(path);
        return Outcome::Cancelled;
    }
    // If the user picks the temporary file itself, it stays where it is. Any other target gets a
    // copy, and the temporary file is then removed.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        // The save dialog has asked before replacing a file.
        if ((QFile::exists(target) && !QFile::remove(target)) || !QFile::copy(path, target)) {
            QFile::remove(path);
            msg::error(
                QStringLiteral("导出失败。\n不能保存到 %1。").arg(QDir::toNativeSeparators(target)),
                QStringLiteral("错误"), parent);
            return Outcome::Failed;
        }
        QFile::remove(path);
    }
    return Outcome::Saved;
}

Outcome saveAs(const Sheet& sheet, const QString& fileName, QWidget* parent, QString* savedPath)
{
    QString name = fileName;
    // A .xlsx ending is dropped before cleaning the name, so it is not added twice.
    if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) name.chop(5);
    name = safeFileName(name);
    QString path = desktop().chooseSavePath(
        parent, QDir(lastFolder()).filePath(name + QStringLiteral(".xlsx")));
    if (path.isEmpty()) return Outcome::Cancelled;
    // Whatever ending the chosen path has, it ends in .xlsx afterwards: report.txt becomes
    // report.txt.xlsx.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    QString error;
    if (!write(sheet, path, &error)) {
        msg::error(QStringLiteral("导出失败。\n") + error, QStringLiteral("错误"), parent);
        return Outcome::Failed;
    }
    // The folder is remembered only after a successful write.
    exportSettings().setValue(QStringLiteral("folder"), QFileInfo(path).absolutePath());
    if (savedPath) *savedPath = path;
    return Outcome::Saved;
}

Outcome saveAndOpen(const Sheet& sheet, const QString& fileName, QWidget* parent,
                    QString* savedPath)
{
    QString path;
    const Outcome saved = saveAs(sheet, fileName, parent, &path);
    // A cancel or a failure from saveAs is passed on unchanged.
    if (saved != Outcome::Saved) return saved;
    if (savedPath) *savedPath = path;
    // A saved file that no program opens still counts as Saved, and its path is reported either
    // way.
    return desktop().open(path) ? Outcome::Opened : Outcome::Saved;
}

}  // namespace xlsx
