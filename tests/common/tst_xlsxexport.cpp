/*
 * Writes small sheets with xlsx::write, fromModel, exportAndOpen and saveAndOpen into a temporary
 * folder, then reads them back with XlsxReadback. The checks cover cell types, values, number
 * formats, captions, title rows, merges and column widths. The hand-off tests put in a
 * RecordingDesktop, whose open and save-dialog answers come from its fields, and a FakeMessages
 * whose shown list the checks read, so each outcome of an export can be forced without a real
 * desktop. The folder a save remembers lives in settings that initTestCase redirects into the same
 * temporary folder; QtTest runs initTestCase before any test.
 */
#include "common/columnkind.h"
#include "common/xlsxexport.h"
#include "support/fakemessages.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

// Lists written as spreadsheets, read back from the file: cell types, values and formats, the
// sheet's layout, and how the file reaches the user.
class TestXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cellsKeepTheirKinds_data();
    void cellsKeepTheirKinds();
    void captionsInRowOneAndRecordsBelow();
    void modelsExportTheirHeaderAndValues();
    void fileReachesTheUser_data();
    void fileReachesTheUser();
    void unwritablePlaceIsReported();
    void titleAndLinesAboveTheCaptions_data();
    void titleAndLinesAboveTheCaptions();
    void savedWhereTheUserChooses_data();
    void savedWhereTheUserChooses();

private:
    // One temporary folder for the whole run. Tests reuse fixed file names in it, so each write
    // replaces the previous test's file before it is read back.
    QTemporaryDir dir_;
};

// Lets ColumnKind travel in a QTest data column.
Q_DECLARE_METATYPE(ColumnKind)

void TestXlsxExport::initTestCase()
{
    // The folder remembered between saves lives in the user's settings: keep the tests' apart.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("settings"));
    // Both formats point at the temporary folder, so the remembered folder lands there whichever
    // of the two formats the export's QSettings uses.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

void TestXlsxExport::cellsKeepTheirKinds_data()
{
    QTest::addColumn<ColumnKind>("kind");
    QTest::addColumn<int>("places");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type");  // empty: no cell
    QTest::addColumn<QString>("text");
    // Compared on text cells too, where the reader leaves the number at 0.
    QTest::addColumn<double>("number");
    // The expected number format code. A cell with no format of its own reads back as General.
    QTest::addColumn<QString>("format");

    const QString general = QStringLiteral("General");
    const QString s = QStringLiteral("s");
    const QString n = QStringLiteral("n");
    // Excel counts days from 1899-12-30.
    const double jan25 = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 25));
    // A text column writes the value as a string cell, so leading zeros survive and an int 12
    // becomes the text 12.
    QTest::newRow("employee number keeps its zeros")
        << ColumnKind::Text << 2 << QVariant(QStringLiteral("0012")) << s << "0012" << 0.0
        << general;
    QTest::newRow("order number read as a number stays text")
        << ColumnKind::Text << 2 << QVariant(12) << s << "12" << 0.0 << general;
    QTest::newRow("text is trimmed") << ColumnKind::Text << 2 << QVariant(QStringLiteral("  红色 "))
                                     << s << "红色" << 0.0 << general;
    // A count column uses the whole-number format 0, whatever places says.
    QTest::newRow("count") << ColumnKind::Count << 2 << QVariant(qlonglong(45)) << n << "" << 45.0
                           << "0";
    QTest::newRow("count read as text")
        << ColumnKind::Count << 2 << QVariant(QStringLiteral("45")) << n << "" << 45.0 << "0";
    // The stored number keeps all four decimals. Only the format, with two zeros for places 2,
    // rounds what is shown.
    QTest::newRow("money exact, shown with two places")
        << ColumnKind::Money << 2 << QVariant(QStringLiteral("1234.5678")) << n << "" << 1234.5678
        << "0.00";
    QTest::newRow("money from a double")
        << ColumnKind::Money << 2 << QVariant(2.565) << n << "" << 2.565 << "0.00";
    // Places 4 gives four zeros after the point. 0.3210 reads back as 0.321 because the value is a
    // double.
    QTest::newRow("money with four places")
        << ColumnKind::Money << 4 << QVariant(QStringLiteral("0.3210")) << n << "" << 0.321
        << "0.0000";
    QTest::newRow("negative money") << ColumnKind::Money << 2 << QVariant(QStringLiteral("-12.5"))
                                    << n << "" << -12.5 << "0.00";
    QTest::newRow("number with one place")
        << ColumnKind::Number << 1 << QVariant(7.5) << n << "" << 7.5 << "0.0";
    QTest::newRow("date") << ColumnKind::Date << 2 << QVariant(QDate(2024, 1, 25)) << n << ""
                          << jan25 << "yyyy-mm-dd";
    QTest::newRow("date as the database gives it")
        << ColumnKind::Date << 2 << QVariant(QStringLiteral("2024-01-25")) << n << "" << jan25
        << "yyyy-mm-dd";
    // 18:00 is 18/24 = 0.75 of a day, added to the day's serial number.
    QTest::newRow("date-time") << ColumnKind::DateTime << 2
                               << QVariant(QDateTime(QDate(2024, 1, 25), QTime(18, 0))) << n << ""
                               << jan25 + 0.75 << "yyyy-mm-dd hh:mm";
    // Null and empty text write no cell at all. The reader then returns an empty type, and the
    // test stops before the other columns.
    QTest::newRow("null leaves the cell empty") << ColumnKind::Money << 2 << QVariant() << ""
                                                << "" << 0.0 << "";
    QTest::newRow("empty text leaves the cell empty")
        << ColumnKind::Text << 2 << QVariant(QString()) << ""
        << "" << 0.0 << "";
    // A money or date value that does not parse falls back to a text cell with the General format
    // instead of failing the write.
    QTest::newRow("money that is no number stays text")
        << ColumnKind::Money << 2 << QVariant(QStringLiteral("见备注")) << s << "见备注" << 0.0
        << general;
    QTest::newRow("date that is no date stays text")
        << ColumnKind::Date << 2 << QVariant(QStringLiteral("未定")) << s << "未定" << 0.0
        << general;
}

void TestXlsxExport::cellsKeepTheirKinds()
{
    QFETCH(ColumnKind, kind);
    QFETCH(int, places);
    QFETCH(QVariant, value);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(QString, format);

    // A one-column sheet: the caption lands in A1 and the single value in A2.
    xlsx::Sheet sheet;
    sheet.columns = {{QStringLiteral("值"), kind, places}};
    sheet.rows = {{value}};
    const QString path = dir_.filePath(QStringLiteral("cell.xlsx"));
    QString error;
    QVERIFY2(xlsx::write(sheet, path, &error), qPrintable(error));
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.cell(QStringLiteral("A1")).text, QStringLiteral("值"));
    const XlsxCell cell = book.cell(QStringLiteral("A2"));
    QCOMPARE(cell.type, type);
    // An absent cell reads back as a default XlsxCell, so only its empty type means anything.
    if (type.isEmpty()) return;
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.number, number);
    QCOMPARE(cell.format, format);
}

void TestXlsxExport::captionsInRowOneAndRecordsBelow()
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("计件明细");
    // The first caption has spaces around it and reads back trimmed. Columns given only a caption
    // are written as text, as the 0012 in row 2 shows.
    sheet.columns = {{QStringLiteral(" 员工编号 ")},
                     {QStringLiteral("姓名")},
                     {QStringLiteral("数量"), ColumnKind::Count},
                     {QStringLiteral("金额"), ColumnKind::Money}};
    // Row 2's money 2.5650 is a number shown as 2.565. Row 3's null money leaves no cell. Row 4's
    // null name leaves a gap, which row() fills with empty text.
    sheet.rows = {{QStringLiteral("0012"), QStringLiteral("张三"), 3, QStringLiteral("2.5650")},
                  {QStringLiteral("W02"), QStringLiteral("O'Neil"), 10, QVariant()},
                  {QStringLiteral("W03"), QVariant(), 0, QStringLiteral("0")}};
    const QString path = dir_.filePath(QStringLiteral("layout.xlsx"));
    QString error;
    QVERIFY2(xlsx::write(sheet, path, &error), qPrintable(error));
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.sheetName(), QStringLiteral("计件明细"));
    QCOMPARE(book.row(1), (QStringList{"员工编号", "姓名", "数量", "金额"}));
    QCOMPARE(book.row(2), (QStringList{"0012", "张三", "3", "2.565"}));
    // row() stops at the last present cell, so the missing money cell shortens this row to three
    // entries.
    QCOMPARE(book.row(3), (QStringList{"W02", "O'Neil", "10"}));
    // A count of 0 and a money of 0 are still written, unlike nulls.
    QCOMPARE(book.row(4), (QStringList{"W03", "", "0", "0"}));
    QCOMPARE(book.lastRow(), 4);

    // An empty list still has its captions.
    sheet.rows.clear();
    // Writing to the same path replaces the earlier file, this time with the captions only.
    QVERIFY(xlsx::write(sheet, path, &error));
    const XlsxReadback empty(path);
    QVERIFY2(empty.ok(), qPrintable(empty.error()));
    QCOMPARE(empty.lastRow(), 1);
    QCOMPARE(empty.row(1).size(), 4);
}

void TestXlsxExport::modelsExportTheirHeaderAndValues()
{
    // Every item holds a string, so the kinds passed to fromModel decide what each value becomes.
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("制单号"), QStringLiteral("单价"), QStringLiteral("日期")});
    const QList<QStringList> rows{{"0007", "0.855", "2024-01-25"}, {"A12", "12.50", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(rows[r][c]));
    // fromModel takes the captions from the horizontal header and one kind per column, in column
    // order.
    const xlsx::Sheet sheet =
        xlsx::fromModel(model, {ColumnKind::Text, ColumnKind::Money, ColumnKind::Date});
    const QString path = dir_.filePath(QStringLiteral("model.xlsx"));
    QVERIFY(xlsx::write(sheet, path));
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1), (QStringList{"制单号", "单价", "日期"}));
    QCOMPARE(book.cell(QStringLiteral("A2")).type, QStringLiteral("s"));
    QCOMPARE(book.cell(QStringLiteral("A2")).text, QStringLiteral("0007"));
    QCOMPARE(book.cell(QStringLiteral("B2")).number, 0.855);
    // The money text 12.50 arrives as the number 12.5.
    QCOMPARE(book.cell(QStringLiteral("B3")).number, 12.5);
    QCOMPARE(book.cell(QStringLiteral("C2")).format, QStringLiteral("yyyy-mm-dd"));
    // The empty date string writes no cell.
    QCOMPARE(book.cell(QStringLiteral("C3")).type, QString());

    // Without kinds every column is text.
    QVERIFY(xlsx::write(xlsx::fromModel(model), path));
    const XlsxReadback text(path);
    QCOMPARE(text.cell(QStringLiteral("B2")).type, QStringLiteral("s"));
    // Left as text, 0.855 keeps exactly the characters it had in the model.
    QCOMPARE(text.cell(QStringLiteral("B2")).text, QStringLiteral("0.855"));
}

void TestXlsxExport::fileReachesTheUser_data()
{
    // Whether the desktop's open() reports success.
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("saveAs");  // relative to the test's directory; empty: cancel
    QTest::addColumn<bool>("fileThere");  // a file at saveAs before
    // An xlsx::Outcome held as an int for the data table.
    QTest::addColumn<int>("outcome");

    QTest::newRow("the desktop opens it") << true << "" << false << int(xlsx::Outcome::Opened);
    QTest::newRow("nothing opens it: saved where chosen")
        << false << "chosen/计件.xlsx" << false << int(xlsx::Outcome::Saved);
    QTest::newRow("saved over a file the user chose to replace")
        << false << "chosen/old.xlsx" << true << int(xlsx::Outcome::Saved);
    QTest::newRow("nothing opens it and the user cancels")
        << false << "" << false << int(xlsx::Outcome::Cancelled);
    QTest::newRow("the chosen place cannot be written")
        << false << "missing/folder/x.xlsx" << false << int(xlsx::Outcome::Failed);
}

// exportAndOpen first writes a file named after the title and offers it to the desktop. Only when
// opening fails does it ask where to save. That is why opened holds one path in every row and
// suggested is empty when the desktop opens the file.
void TestXlsxExport::fileReachesTheUser()
{
    QFETCH(bool, opens);
    QFETCH(QString, saveAs);
    QFETCH(bool, fileThere);
    QFETCH(int, outcome);

    // chosen exists, so its rows can be written. missing/folder is never made, which forces the
    // failure row.
    QDir(dir_.path()).mkpath(QStringLiteral("chosen"));
    // An empty path is what RecordingDesktop returns for a cancelled dialog.
    const QString target = saveAs.isEmpty() ? QString() : dir_.filePath(saveAs);
    // A file already at the target holds three stray bytes. Reading a valid book back from it
    // below shows it was replaced.
    if (fileThere) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    FakeMessages messages;
    RecordingDesktop desktop;
    desktop.opens = opens;
    desktop.saveAs = target;
    xlsx::Sheet sheet;
    sheet.columns = {{QStringLiteral("员工编号")}};
    sheet.rows = {{QStringLiteral("0012")}};

    // The slash in the title cannot be part of a file name; the prefix check below relies on it
    // being replaced.
    QCOMPARE(int(xlsx::exportAndOpen(sheet, QStringLiteral("计件/明细"))), outcome);
    QCOMPARE(desktop.opened.size(), 1);
    const QString written = desktop.opened.first();
    QVERIFY(written.endsWith(QLatin1String(".xlsx")));
    // Named after the title, with what a file name cannot hold replaced.
    QVERIFY2(QFileInfo(written).fileName().startsWith(QStringLiteral("计件_明细_")),
             qPrintable(written));
    QCOMPARE(desktop.suggested.size(), opens ? 0 : 1);
    // When the desktop opened the file, the book to check is the one written for it; otherwise it
    // is the saved copy at the target.
    const QString result = outcome == int(xlsx::Outcome::Opened) ? written : target;
    if (outcome == int(xlsx::Outcome::Opened) || outcome == int(xlsx::Outcome::Saved)) {
        const XlsxReadback book(result);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.row(2), QStringList{QStringLiteral("0012")});
        QVERIFY(messages.shown.isEmpty());
    }
    if (outcome == int(xlsx::Outcome::Opened)) {
        // An opened file stays for the desktop, so the test removes it itself.
        QFile::remove(written);
        return;
    }
    // The file written for the desktop goes once the user has decided.
    QVERIFY(!QFile::exists(written));
    if (outcome == int(xlsx::Outcome::Cancelled)) QVERIFY(messages.shown.isEmpty());
    // A failed save shows exactly one box, whose caption and opening words are fixed.
    if (outcome == int(xlsx::Outcome::Failed)) {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().caption, QStringLiteral("错误"));
        QVERIFY(messages.last().startsWith(QStringLiteral("导出失败。")));
    }
}

// A folder that does not exist makes write() return false, puts the path in native separators into
// the error text, and leaves no file behind.
void TestXlsxExport::unwritablePlaceIsReported()
{
    xlsx::Sheet sheet;
    sheet.columns = {{QStringLiteral("姓名")}};
    sheet.rows = {{QStringLiteral("张三")}};
    const QString path = dir_.filePath(QStringLiteral("no/such/folder/x.xlsx"));
    QString error;
    QVERIFY(!xlsx::write(sheet, path, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestXlsxExport::titleAndLinesAboveTheCaptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("captionRow");
    // Rows above the captions: one for a non-empty title and one per head line. A title plus one
    // line puts the captions in row 3.
    QTest::newRow("title and one line") << "生产明细监控表" << 1 << 3;
    QTest::newRow("title only") << "生产明细监控表" << 0 << 2;
    QTest::newRow("one line only") << "" << 1 << 2;
    QTest::newRow("neither: captions in row 1") << "" << 0 << 1;
}

void TestXlsxExport::titleAndLinesAboveTheCaptions()
{
    QFETCH(QString, title);
    QFETCH(int, lines);
    QFETCH(int, captionRow);
    xlsx::Sheet sheet;
    sheet.title = title;
    // One head line of two cells, in columns A and B.
    if (lines > 0) sheet.headLines = {{QStringLiteral("制单号"), QStringLiteral("0007-长款风衣")}};
    sheet.columns = {{QStringLiteral("工序号"), ColumnKind::Count},
                     {QStringLiteral("工序名称")},
                     {QStringLiteral("3号车间"), ColumnKind::Count}};
    // Counts given as int and as qlonglong, -3 included, all become number cells.
    sheet.rows = {{1, QStringLiteral("裁剪"), qlonglong(12)}, {2, QStringLiteral("车袖"), -3}};
    // captionRow predicts the layout before anything is written.
    QCOMPARE(xlsx::captionRow(sheet), captionRow);
    const QString path = dir_.filePath(QStringLiteral("report.xlsx"));
    QString error;
    QVERIFY2(xlsx::write(sheet, path, &error), qPrintable(error));
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    if (!title.isEmpty()) {
        QCOMPARE(book.cell(QStringLiteral("A1")).text, title);
        // The title is merged across as many columns as the sheet has, three here.
        QCOMPARE(book.mergedRanges(), QStringList{QStringLiteral("A1:C1")});
    } else {
        QVERIFY(book.mergedRanges().isEmpty());
    }
    if (lines > 0) QCOMPARE(book.row(captionRow - 1), (QStringList{"制单号", "0007-长款风衣"}));
    QCOMPARE(book.row(captionRow), (QStringList{"工序号", "工序名称", "3号车间"}));
    QCOMPARE(book.row(captionRow + 1), (QStringList{"1", "裁剪", "12"}));
    QCOMPARE(book.row(captionRow + 2), (QStringList{"2", "车袖", "-3"}));
    // Column C of the last record holds the -3 that was given as a plain int.
    const QString pieces = QStringLiteral("C%1").arg(captionRow + 2);
    QCOMPARE(book.cell(pieces).type, QStringLiteral("n"));
    QCOMPARE(book.lastRow(), captionRow + 2);
    // Every column is as wide as its widest text, the head line's included.
    for (int c = 0; c < 3; ++c) QVERIFY(book.columnWidth(c) >= 6);
    // The head line's second cell sits in column B, so B must be at least as wide as that text.
    if (lines > 0) QVERIFY(book.columnWidth(1) >= displayWidth(QStringLiteral("0007-长款风衣")));
}

void TestXlsxExport::savedWhereTheUserChooses_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("saveAs");  // relative to the test's directory; empty: cancel
    QTest::addColumn<int>("outcome");
    QTest::newRow("saved and opened") << true << "picked/监控.xlsx" << int(xlsx::Outcome::Opened);
    // saveAndOpen asks for the path first and opens the saved file afterwards, so a desktop that
    // cannot open the file still yields Saved.
    QTest::newRow("saved, nothing opens it")
        << false << "picked/监控.xlsx" << int(xlsx::Outcome::Saved);
    // An empty saveAs cancels the dialog.
    QTest::newRow("cancelled") << true << "" << int(xlsx::Outcome::Cancelled);
    QTest::newRow("the place cannot be written")
        << true << "missing/folder/x.xlsx" << int(xlsx::Outcome::Failed);
}

void TestXlsxExport::savedWhereTheUserChooses()
{
    QFETCH(bool, opens);
    QFETCH(QString, saveAs);
    QFETCH(int, outcome);
    QDir(dir_.path()).mkpath(QStringLiteral("picked"));
    QDir(dir_.path()).mkpath(QStringLiteral("before"));
    // The folder remembered from an earlier save, written to the settings that initTestCase
    // redirected.
    QSettings(QStringLiteral("ventrel"), QStringLiteral("export"))
        .setValue(QStringLiteral("folder"), dir_.filePath(QStringLiteral("before")));
    FakeMessages messages;
    RecordingDesktop desktop;
    desktop.opens = opens;
    desktop.saveAs = saveAs.isEmpty() ? QString() : dir_.filePath(saveAs);
    xlsx::Sheet sheet;
    sheet.columns = {{QStringLiteral("工序号"), ColumnKind::Count}};
    sheet.rows = {{7}};

    QString saved;
    // saved receives the written path only when something was written.
    QCOMPARE(int(xlsx::saveAndOpen(sheet, QStringLiteral("生产/监控 D1"), nullptr, &saved)),
             outcome);
    // The dialog suggests the name, made fit for a file, in the folder saved to last.
    QCOMPARE(desktop.suggested.size(), 1);
    // The slash and the space both become underscores, and unlike exportAndOpen no suffix follows
    // the title.
    QCOMPARE(QFileInfo(desktop.suggested.first()).fileName(), QStringLiteral("生产_监控_D1.xlsx"));
    QCOMPARE(QFileInfo(desktop.suggested.first()).absolutePath(),
             QFileInfo(dir_.filePath(QStringLiteral("before"))).absoluteFilePath());
    const bool written =
        outcome == int(xlsx::Outcome::Opened) || outcome == int(xlsx::Outcome::Saved);
    // Opened and Saved both wrote to the chosen path. A cancelled or failed save leaves saved
    // empty and opens nothing.
    QCOMPARE(saved, written ? desktop.saveAs : QString());
    QCOMPARE(desktop.opened, written ? QStringList{desktop.saveAs} : QStringList());
    if (written) {
        const XlsxReadback book(saved);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.row(2), QStringList{QStringLiteral("7")});
    }
    // Only the failed save raises a box.
    QCOMPARE(messages.shown.size(), outcome == int(xlsx::Outcome::Failed) ? 1 : 0);
    // The next save starts where this one went.
    desktop.saveAs.clear();
    // A second save, cancelled, shows where the dialog now starts: in the picked folder after a
    // write, or still in the earlier one after a cancel or failure.
    xlsx::saveAndOpen(sheet, QStringLiteral("x"));
    QCOMPARE(QFileInfo(desktop.suggested.last()).absolutePath(),
             QFileInfo(dir_.filePath(written ? QStringLiteral("picked") : QStringLiteral("before")))
                 .absoluteFilePath());
}

QTEST_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
