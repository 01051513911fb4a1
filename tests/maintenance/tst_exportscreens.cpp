// The export for an outsourcing factory and the full backup screen.

#include "../common/xlsxreadback.h"
#include "common/db.h"
#include "maintenance/fbeifendate.h"
#include "maintenance/fmdaochu.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// The order number has leading zeros, which the export must keep as text.
const QString kOrder = QStringLiteral("0012");

// An order with its process list and a lot of two tickets.
void addOrder()
{
    // One order of quantity 100 at price 12.5 dated 2026-12-01, the row the order export writes.
    db::Query(
        QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal, price, totalmoney, "
                       "makedate) VALUES(:m, :n, :t, :p, :tm, :d)"))
        .bind(QStringLiteral(":m"), kOrder)
        .bind(QStringLiteral(":d"), QDate(2026, 12, 1))
        .bind(QStringLiteral(":n"), QStringLiteral("外发衬衫"))
        .bind(QStringLiteral(":t"), 100)
        .bind(QStringLiteral(":p"), QVariant(12.5))
        .bind(QStringLiteral(":tm"), QVariant(1250))
        .exec();
    // Processes 1 to 12 of the order, the row the process list export writes.
    db::Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES(:m, :s, :e)"))
        .bind(QStringLiteral(":m"), kOrder)
        .bind(QStringLiteral(":s"), 1)
        .bind(QStringLiteral(":e"), 12)
        .exec();
    // Prepared once and rebound for each ticket: lot 1, bundles 1 and 2, barcodes 0000121 and
    // 0000122, 20 pieces each.
    db::Query ticket(QStringLiteral(
        "INSERT INTO printout(makeid, bed, zhahao, barcode, sizename, amount, color, "
        "workid) VALUES(:m, :b, :z, :c, :s, :a, :col, :w)"));
    for (int z = 1; z <= 2; ++z)
        ticket.bind(QStringLiteral(":m"), kOrder)
            .bind(QStringLiteral(":b"), 1)
            .bind(QStringLiteral(":z"), z)
            .bind(QStringLiteral(":c"), QStringLiteral("000012%1").arg(z))
            .bind(QStringLiteral(":s"), QStringLiteral("M"))
            .bind(QStringLiteral(":a"), 20)
            .bind(QStringLiteral(":col"), QStringLiteral("红"))
            .bind(QStringLiteral(":w"), 1)
            .exec();
}

// Chooses the option, fills its boxes and exports; the written file, or empty.
QString exportWith(Tdaochufrm& screen, Tdaochufrm::Choice choice, const QString& order,
                   const QString& bed, const QString& file)
{
    // The order text goes to the box of the chosen page, the lot box is filled whatever the
    // choice, and the save path comes from RecordingDesktop.saveAs.
    screen.choiceButton(choice)->click();
    QLineEdit* box = choice == Tdaochufrm::Order       ? screen.orderBox()
                     : choice == Tdaochufrm::Processes ? screen.processOrderBox()
                                                       : screen.layOrderBox();
    box->setText(order);
    screen.bedBox()->setText(bed);
    RecordingDesktop desktop;
    desktop.saveAs = file;
    screen.exportSheet();
    // value(0) gives an empty string when nothing was opened, which is how a refused export shows.
    return desktop.opened.value(0);
}

// Position of a caption in header row 1, or -1 when it is absent, which the caller checks.
int columnOf(const XlsxReadback& book, const QString& caption)
{
    const QStringList captions = book.row(1);
    return int(captions.indexOf(caption));
}

// Single letters only, so columns 0 to 25 map to A to Z; the sheets here have at most 11 columns.
QString cellName(int column, int row)
{
    return QString(QChar(u'A' + column)) + QString::number(row);
}

}  // namespace

class TestExportscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void cellsKeepTheirTypes_data();
    void cellsKeepTheirTypes();
    void inputsAreChecked_data();
    void inputsAreChecked();
    void lotNumberTakesDigitsOnly();
    void pageFollowsTheChoice_data();
    void pageFollowsTheChoice();
    void backupScreen();
    void backupScreenSaysWhenTheLogFails();
};

void TestExportscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    addOrder();
}

void TestExportscreens::cellsKeepTheirTypes_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Type s is a text cell and n a number cell; number is 0 where text is checked, and text is
    // empty where number is.
    QTest::newRow("order number stays text") << int(Tdaochufrm::Order) << 11 << 2 << "makeid"
                                             << "s" << kOrder << 0.0;
    QTest::newRow("order quantity is a number")
        << int(Tdaochufrm::Order) << 11 << 2 << "makeidtotal"
        << "n"
        << "" << 100.0;
    QTest::newRow("order price is a number") << int(Tdaochufrm::Order) << 11 << 2 << "price"
                                             << "n"
                                             << "" << 12.5;
    // A date on both engines, although SQLite keeps it as text: the serial day of 2026-12-01.
    QTest::newRow("order date is a date") << int(Tdaochufrm::Order) << 11 << 2 << "makedate"
                                          << "n"
                                          << "" << 46357.0;
    QTest::newRow("process list") << int(Tdaochufrm::Processes) << 5 << 2 << "endwork"
                                  << "n"
                                  << "" << 12.0;
    // The lay record lists the two tickets of lot 1 below the caption row, so the last row is 3
    // and row 2 holds ticket 0000121.
    QTest::newRow("barcode keeps its zeros") << int(Tdaochufrm::LayRecord) << 9 << 3 << "barcode"
                                             << "s"
                                             << "0000121" << 0.0;
    QTest::newRow("lay amount") << int(Tdaochufrm::LayRecord) << 9 << 3 << "amount"
                                << "n"
                                << "" << 20.0;
}

void TestExportscreens::cellsKeepTheirTypes()
{
    QFETCH(int, choice);
    QFETCH(int, columns);
    QFETCH(int, lastRow);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(double, number);
    FakeMessages boxes;
    Tdaochufrm screen;
    const QString file = QDir(testdb::scratchDir())
                             .filePath(testdb::currentEngine() + QStringLiteral("-export.xlsx"));
    // Bed 1 names the lot that addOrder's tickets belong to.
    const QString written =
        exportWith(screen, Tdaochufrm::Choice(choice), kOrder, QStringLiteral("1"), file);
    // Any message box means the export was refused or failed, and its text is printed when the
    // check fails.
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(written, file);
    XlsxReadback book(file);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1).size(), columns);
    QCOMPARE(book.lastRow(), lastRow);
    const int at = columnOf(book, column);
    QVERIFY(at >= 0);
    const XlsxCell cell = book.cell(cellName(at, 2));
    QCOMPARE(cell.type, type);
    if (type == QLatin1String("s"))
        QCOMPARE(cell.text, text);
    else
        QCOMPARE(cell.number, number);
}

void TestExportscreens::inputsAreChecked_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("bed");
    QTest::addColumn<QString>("message");  // empty: a sheet with the caption row only
    // A missing order or lot number must stop the export with a single message and no file; an
    // unknown order or lot still writes a sheet with captions only.
    QTest::newRow("no order number") << int(Tdaochufrm::Order) << ""
                                     << ""
                                     << "请输入制单号";
    QTest::newRow("no lot number") << int(Tdaochufrm::LayRecord) << kOrder << ""
                                   << "请输入床次";
    QTest::newRow("unknown order") << int(Tdaochufrm::Processes) << "9999"
                                   << ""
                                   << "";
    QTest::newRow("unknown lot") << int(Tdaochufrm::LayRecord) << kOrder << "7"
                                 << "";
}

void TestExportscreens::inputsAreChecked()
{
    QFETCH(int, choice);
    QFETCH(QString, order);
    QFETCH(QString, bed);
    QFETCH(QString, message);
    FakeMessages boxes;
    Tdaochufrm screen;
    const QString file = QDir(testdb::scratchDir())
                             .filePath(testdb::currentEngine() + QStringLiteral("-checked.xlsx"));
    // Removing a leftover file first lets the exists check prove that nothing was written.
    QFile::remove(file);
    const QString written = exportWith(screen, Tdaochufrm::Choice(choice), order, bed, file);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList{message});
        QVERIFY(written.isEmpty());
        QVERIFY(!QFile::exists(file));
        return;
    }
    QVERIFY(boxes.shown.isEmpty());
    XlsxReadback book(file);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.lastRow(), 1);
    // A1 holds the first caption, makeid, even when the sheet has no data rows.
    QCOMPARE(book.cell(QStringLiteral("A1")).text, QStringLiteral("makeid"));
}

void TestExportscreens::lotNumberTakesDigitsOnly()
{
    // Only the input widgets are exercised, so the test runs once, on the sqlite row.
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("no database involved");
    Tdaochufrm screen;
    screen.choiceButton(Tdaochufrm::LayRecord)->click();
    // The x is rejected while typing, leaving 12.
    QTest::keyClicks(screen.bedBox(), QStringLiteral("1x2"));
    QCOMPARE(screen.bedBox()->text(), QStringLiteral("12"));
}

void TestExportscreens::pageFollowsTheChoice_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("page");
    QTest::newRow("preselected") << QList<int>{} << 0;
    QTest::newRow("process list") << QList<int>{1} << 1;
    QTest::newRow("lay record") << QList<int>{2} << 2;
    QTest::newRow("back to the order") << QList<int>{2, 0} << 0;
}

void TestExportscreens::pageFollowsTheChoice()
{
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("no database involved");
    QFETCH(QList<int>, clicks);
    QFETCH(int, page);
    Tdaochufrm screen;
    for (int c : clicks) screen.choiceButton(Tdaochufrm::Choice(c))->click();
    QCOMPARE(screen.pages()->currentIndex(), page);
    // Choice values match the page indexes: Order 0, Processes 1, LayRecord 2.
    QCOMPARE(int(screen.choice()), page);
}

void TestExportscreens::backupScreen()
{
    FakeMessages boxes;
    Tbeifendate screen;
    // The database name is shown but cannot be edited.
    QVERIFY(!screen.databaseBox()->text().isEmpty());
    QVERIFY(screen.databaseBox()->isReadOnly());

    // With no path chosen, the backup is refused with one message asking for a location.
    QVERIFY(!screen.backupDatabase());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请选择备份位置")});
    boxes.clear();

    const QString file = QDir(testdb::scratchDir())
                             .filePath(testdb::currentEngine() + QStringLiteral("-screen.bak"));
    QFile::remove(file);
    // The chooser is replaced so no dialog opens, and it is reset right after so no chooser stays
    // installed for later code.
    Tbeifendate::setPathChooser([&](QWidget*, const QString&) { return file; });
    screen.choosePath();
    Tbeifendate::setPathChooser(nullptr);
    QCOMPARE(screen.pathBox()->text(), file);
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("当前数据库备份路径为\"%1\"文件！").arg(file)});
    boxes.clear();

    // Success writes the file and exactly one backuptable row holding the absolute path, the
    // database name from the box and the file size in bytes.
    QVERIFY2(screen.backupDatabase(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("备份数据库成功")});
    QVERIFY(QFile::exists(file));
    db::Query log(QStringLiteral("SELECT addr, dataname, bytes FROM backuptable"));
    log.exec();
    QVERIFY(log.next());
    QCOMPARE(log.text(QStringLiteral("addr")), QFileInfo(file).absoluteFilePath());
    QCOMPARE(log.text(QStringLiteral("dataname")), screen.databaseBox()->text());
    QCOMPARE(log.value(QStringLiteral("bytes")).toLongLong(), QFileInfo(file).size());
    QVERIFY(!log.next());
}

void TestExportscreens::backupScreenSaysWhenTheLogFails()
{
    // The file is written and kept; only the log row is missing, and the clerk is told so.
    FakeMessages boxes;
    Tbeifendate screen;
    const QString file =
        QDir(testdb::scratchDir()).filePath(testdb::currentEngine() + QStringLiteral("-nolog.bak"));
    QFile::remove(file);
    screen.pathBox()->setText(file);
    // Only the log insert fails; the file write before it goes ahead.
    db::setStatementHook([](const QString& sql) {
        if (sql.contains(QStringLiteral("INSERT INTO backuptable")))
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    const bool done = screen.backupDatabase();
    db::setStatementHook({});
    QVERIFY(!done);
    QVERIFY(QFile::exists(file));
    QCOMPARE(boxes.shown.size(), 1);
    // The message starts with the notice that the file was written, followed by the error text the
    // hook threw.
    QVERIFY2(
        boxes.last().startsWith(QStringLiteral("备份文件已写入，但未能记入备份日志：磁盘已满")),
        qPrintable(boxes.last()));
    // No log row survives the failed insert.
    QCOMPARE(db::Query(QStringLiteral("SELECT COUNT(*) FROM backuptable")).scalar().toInt(), 0);
}

QTEST_MAIN(TestExportscreens)
#include "tst_exportscreens.moc"
