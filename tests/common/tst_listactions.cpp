// Every list a screen shows goes to a spreadsheet and to a printed list: the cells keep their
// kinds (numbers stay numbers, employee numbers stay text), and the screens the registry opens
// carry both actions on their grids.

#include "app/application.h"
#include "common/db.h"
#include "common/listactions.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "support/fakemessages.h"
#include "support/testdb.h"
#include "xlsxreadback.h"

#include <QAbstractItemView>
#include <QAction>
#include <QStandardItemModel>
#include <QTest>

using db::Query;

class TestListActions : public QObject {
    Q_OBJECT
private slots:
    // Qt runs each test function once for every engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Closing the main connection after each test lets init open a fresh database for the next
    // one.
    void cleanup() { db::Connection::main().close(); }

    void recordSetColumnsKeepTheirKinds();
    void plainModelsAreJudgedByTheirValues();
    void openedScreensExportTheirGrids();
};

void TestListActions::init()
{
    QString why;
    // QSKIP ends the test here with the reason, so nothing runs against a database that isn't
    // reachable.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestListActions::recordSetColumnsKeepTheirKinds()
{
    // The id has a leading zero; read as a number it would become 12, so the A2 checks prove the
    // column stays text.
    Query(QStringLiteral("INSERT INTO strock(strockid, strockname, saleprice) "
                         "VALUES('0012', '衬衫', 12.5)"))
        .exec();
    RecordSet records;
    using C = RecordSet::Column;
    records.setColumns({{QStringLiteral("strockid"), QStringLiteral("编号")},
                        {QStringLiteral("strockname"), QStringLiteral("品名")},
                        {QStringLiteral("saleprice"), QStringLiteral("零售价"), C::Money}});
    records.load(QStringLiteral("SELECT strockid, strockname, saleprice FROM strock"));
    const xlsx::Sheet sheet = listactions::sheetOf(records);
    const QString path = testdb::scratchDir() + QStringLiteral("/list.xlsx");
    QString error;
    QVERIFY2(xlsx::write(sheet, path, &error), qPrintable(error));
    XlsxReadback back(path);
    QVERIFY2(back.ok(), qPrintable(back.error()));
    // Row 1 holds the captions given to setColumns, not the field names.
    QCOMPARE(back.row(1), (QStringList{"编号", "品名", "零售价"}));
    QCOMPARE(back.cell("A2").type, QStringLiteral("s"));
    QCOMPARE(back.cell("A2").text, QStringLiteral("0012"));
    QCOMPARE(back.cell("C2").type, QStringLiteral("n"));
    QCOMPARE(back.cell("C2").number, 12.5);

    // The same record set yields a printed list with the same three columns, and the id still
    // reads "0012".
    const report::ListReport r = listactions::reportOf(records, QStringLiteral("货品"));
    QCOMPARE(r.columns.size(), 3);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.first().first(), QStringLiteral("0012"));
}

void TestListActions::plainModelsAreJudgedByTheirValues()
{
    // No kinds are declared, so sheetOf must judge each column from its EditRole values; the
    // decimal strings come out as Number, not Text.
    QStandardItemModel model(2, 4);
    model.setHorizontalHeaderLabels({"工号", "件数", "工价", "日期"});
    const QList<QVariantList> rows = {
        {QStringLiteral("0012"), 120, QStringLiteral("0.3210"), QDate(2026, 11, 3)},
        {QStringLiteral("0013"), 80, QStringLiteral("12.0000"), QDate(2026, 11, 4)}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) model.setData(model.index(r, c), rows[r][c], Qt::EditRole);
    const xlsx::Sheet sheet = listactions::sheetOf(model);
    QCOMPARE(sheet.columns.size(), 4);
    QCOMPARE(sheet.columns[0].kind, ColumnKind::Text);
    QCOMPARE(sheet.columns[1].kind, ColumnKind::Count);
    QCOMPARE(sheet.columns[2].kind, ColumnKind::Number);
    QCOMPARE(sheet.columns[3].kind, ColumnKind::Date);
}

void TestListActions::openedScreensExportTheirGrids()
{
    // The screens must be registered before screens::open can find one by its name.
    app::registerAllScreens();
    Query(QStringLiteral("INSERT INTO strock(strockid, strockname) VALUES('A1', '外套'), "
                         "('A2', '长裤')"))
        .exec();
    UnexpectedMessages boxes;
    RecordingDesktop desktop;
    QWidget* screen = screens::open(QStringLiteral("TStrockfrm"), OpenMode::Window);
    QVERIFY(screen);
    auto* grid = screen->findChild<QAbstractItemView*>();
    QVERIFY(grid);
    QAction* toExcel = nullptr;
    // The action is found by its caption; if several share it, the last one wins.
    for (QAction* a : grid->actions())
        if (a->text() == QStringLiteral("导出到Excel")) toExcel = a;
    QVERIFY(toExcel);
    toExcel->trigger();
    // The export must open exactly one file, recorded in desktop.opened for the readback.
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback back(desktop.opened.first());
    QVERIFY2(back.ok(), qPrintable(back.error()));
    // One caption row plus one row per model row, so the export holds every row the grid shows.
    QCOMPARE(back.lastRow(), 1 + grid->model()->rowCount());
    screen->close();
}

QTEST_MAIN(TestListActions)
#include "tst_listactions.moc"
