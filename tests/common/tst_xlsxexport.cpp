#include "common/xlsxexport.h"
#include "support/fakemessages.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

// Lists written as spreadsheets, read back from the file: cell types, values and formats, the
// sheet's layout, and how the file reaches the user.
class TestXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void cellsKeepTheirKinds_data();
    void cellsKeepTheirKinds();
    void captionsInRowOneAndRecordsBelow();
    void modelsExportTheirHeaderAndValues();
    void fileReachesTheUser_data();
    void fileReachesTheUser();
    void unwritablePlaceIsReported();

private:
    QTemporaryDir dir_;
};

Q_DECLARE_METATYPE(ColumnKind)

void TestXlsxExport::cellsKeepTheirKinds_data()
{
    QTest::addColumn<ColumnKind>("kind");
    QTest::addColumn<int>("places");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type");  // empty: no cell
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("format");

    const QString general = QStringLiteral("General");
    const QString s = QStringLiteral("s");
    const QString n = QStringLiteral("n");
    // Excel counts days from 1899-12-30.
    const double jan25 = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 25));
    QTest::newRow("employee number keeps its zeros")
        << ColumnKind::Text << 2 << QVariant(QStringLiteral("0012")) << s << "0012" << 0.0
        << general;
    QTest::newRow("order number read as a number stays text")
        << ColumnKind::Text << 2 << QVariant(12) << s << "12" << 0.0 << general;
    QTest::newRow("text is trimmed") << ColumnKind::Text << 2 << QVariant(QStringLiteral("  红色 "))
                                     << s << "红色" << 0.0 << general;
    QTest::newRow("count") << ColumnKind::Count << 2 << QVariant(qlonglong(45)) << n << "" << 45.0
                           << "0";
    QTest::newRow("count read as text")
        << ColumnKind::Count << 2 << QVariant(QStringLiteral("45")) << n << "" << 45.0 << "0";
    QTest::newRow("money exact, shown with two places")
        << ColumnKind::Money << 2 << QVariant(QStringLiteral("1234.5678")) << n << "" << 1234.5678
        << "0.00";
    QTest::newRow("money from a double")
        << ColumnKind::Money << 2 << QVariant(2.565) << n << "" << 2.565 << "0.00";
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
    QTest::newRow("date-time") << ColumnKind::DateTime << 2
                               << QVariant(QDateTime(QDate(2024, 1, 25), QTime(18, 0))) << n << ""
                               << jan25 + 0.75 << "yyyy-mm-dd hh:mm";
    QTest::newRow("null leaves the cell empty") << ColumnKind::Money << 2 << QVariant() << ""
                                                << "" << 0.0 << "";
    QTest::newRow("empty text leaves the cell empty")
        << ColumnKind::Text << 2 << QVariant(QString()) << ""
        << "" << 0.0 << "";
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
    if (type.isEmpty()) return;
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.number, number);
    QCOMPARE(cell.format, format);
}

void TestXlsxExport::captionsInRowOneAndRecordsBelow()
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("计件明细");
    sheet.columns = {{QStringLiteral(" 员工编号 ")},
                     {QStringLiteral("姓名")},
                     {QStringLiteral("数量"), ColumnKind::Count},
                     {QStringLiteral("金额"), ColumnKind::Money}};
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
    QCOMPARE(book.row(3), (QStringList{"W02", "O'Neil", "10"}));
    QCOMPARE(book.row(4), (QStringList{"W03", "", "0", "0"}));
    QCOMPARE(book.lastRow(), 4);

    // An empty list still has its captions.
    sheet.rows.clear();
    QVERIFY(xlsx::write(sheet, path, &error));
    const XlsxReadback empty(path);
    QVERIFY2(empty.ok(), qPrintable(empty.error()));
    QCOMPARE(empty.lastRow(), 1);
    QCOMPARE(empty.row(1).size(), 4);
}

void TestXlsxExport::modelsExportTheirHeaderAndValues()
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("制单号"), QStringLiteral("单价"), QStringLiteral("日期")});
    const QList<QStringList> rows{{"0007", "0.855", "2024-01-25"}, {"A12", "12.50", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(rows[r][c]));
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
    QCOMPARE(book.cell(QStringLiteral("B3")).number, 12.5);
    QCOMPARE(book.cell(QStringLiteral("C2")).format, QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(book.cell(QStringLiteral("C3")).type, QString());

    // Without kinds every column is text.
    QVERIFY(xlsx::write(xlsx::fromModel(model), path));
    const XlsxReadback text(path);
    QCOMPARE(text.cell(QStringLiteral("B2")).type, QStringLiteral("s"));
    QCOMPARE(text.cell(QStringLiteral("B2")).text, QStringLiteral("0.855"));
}

void TestXlsxExport::fileReachesTheUser_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("saveAs");  // relative to the test's directory; empty: cancel
    QTest::addColumn<bool>("fileThere");  // a file at saveAs before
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

void TestXlsxExport::fileReachesTheUser()
{
    QFETCH(bool, opens);
    QFETCH(QString, saveAs);
    QFETCH(bool, fileThere);
    QFETCH(int, outcome);

    QDir(dir_.path()).mkpath(QStringLiteral("chosen"));
    const QString target = saveAs.isEmpty() ? QString() : dir_.filePath(saveAs);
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

    QCOMPARE(int(xlsx::exportAndOpen(sheet, QStringLiteral("计件/明细"))), outcome);
    QCOMPARE(desktop.opened.size(), 1);
    const QString written = desktop.opened.first();
    QVERIFY(written.endsWith(QLatin1String(".xlsx")));
    // Named after the title, with what a file name cannot hold replaced.
    QVERIFY2(QFileInfo(written).fileName().startsWith(QStringLiteral("计件_明细_")),
             qPrintable(written));
    QCOMPARE(desktop.suggested.size(), opens ? 0 : 1);
    const QString result = outcome == int(xlsx::Outcome::Opened) ? written : target;
    if (outcome == int(xlsx::Outcome::Opened) || outcome == int(xlsx::Outcome::Saved)) {
        const XlsxReadback book(result);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.row(2), QStringList{QStringLiteral("0012")});
        QVERIFY(messages.shown.isEmpty());
    }
    if (outcome == int(xlsx::Outcome::Opened)) {
        QFile::remove(written);
        return;
    }
    // The file written for the desktop goes once the user has decided.
    QVERIFY(!QFile::exists(written));
    if (outcome == int(xlsx::Outcome::Cancelled)) QVERIFY(messages.shown.isEmpty());
    if (outcome == int(xlsx::Outcome::Failed)) {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().caption, QStringLiteral("错误"));
        QVERIFY(messages.last().startsWith(QStringLiteral("导出失败。")));
    }
}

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

QTEST_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
