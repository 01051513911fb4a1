// The logistics document screens on the shared logistics factory: numbers taken at 新增 and
// given back by 取消, by 新增 over a new document and by closing; the colour × size matrix
// (typed totals, whole pieces only, a failed save, a replaced breakdown, colours the set no
// longer has, read-only while browsing); delete with the breakdown; the required fields and the
// order checks; 总额; the prints and the spreadsheet; 查询定单; 月走货量统计 with its approval.

#include "common/connectionstring.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/listreport.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "logisticsfixture.h"
#include "production/chaxunzuohuo.h"
#include "production/dingdanwf.h"
#include "production/dingdanwfh.h"
#include "production/productionscreens.h"
#include "production/salecloth.h"
#include "production/store.h"
#include "production/wfmx.h"
#include "production/zuohuotg.h"
#include "server/documentprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

using db::Query;
using production::DocumentScreen;
using production::Twfmxfrm;
using Role = EditScreen::Role;
using DocMode = DocumentScreen::DocMode;
using namespace testfixture;

namespace {

// The four document screens, as the data rows name them.
enum Screen { Outsource, Return, Store, Shipment };

// The message each incomplete 保存 must show alone; requiredFields compares the whole list of shown
// texts against just this one.
const QString kIncomplete = QStringLiteral("请输入完整资料");
// Field name of the order box: leaveOrder types into it, several tests check that it turns
// read-only, and requiredFields uses it as the "without makeid" row.
const QString kOrder = QStringLiteral("makeid");

// Turns a data row's int back into a Screen and builds a fresh, unshown screen of that kind; any
// value outside the four gives nullptr.
std::unique_ptr<DocumentScreen> makeScreen(int which)
{
    // The case order must match the Screen enum, because every helper below indexes its arrays
    // with the same int.
    switch (Screen(which)) {
        case Outsource:
            return std::make_unique<production::Tdingdanwffrm>();
        case Return:
            return std::make_unique<production::Tdingdanwfhfrm>();
        case Store:
            return std::make_unique<production::Tstorefrm>();
        case Shipment:
            return std::make_unique<production::Tsaleclothfrm>();
    }
    return nullptr;
}

// Each screen's quantity field and the fixture's document of its kind.
QString quantityOf(int which)
{
    // Outsourcing and return both keep their quantity in makeidtotal; which must be one of the
    // four Screen values, since it indexes the array directly.
    static const char* columns[] = {"makeidtotal", "makeidtotal", "acount", "sales"};
    return QString::fromLatin1(columns[which]);
}

QString fixtureNumber(int which)
{
    // Same order as the enum: the fixture seeds one document of each kind, and its number is what
    // selectDocument and the breakdown checks look for.
    const QString numbers[] = {kOutsourceNumber, kReturnNumber, kStoreNumber, kShipmentNumber};
    return numbers[which];
}

QString prefixOf(int which)
{
    // The prefix starts every number, followed by the day and a four-digit count, so a first
    // outsourcing document today reads "WF" + today() + "0001".
    static const char* prefixes[] = {"WF", "FH", "ST", "XS"};
    return QString::fromLatin1(prefixes[which]);
}

// One row per screen, named by the kind plus what; with the default the row names are just the
// four plain words.
void addScreenRows(const char* what = "")
{
    QTest::addColumn<int>("which");
    const char* names[] = {"outsourcing", "return", "warehouse", "shipment"};
    for (int which = Outsource; which <= Shipment; ++which)
        QTest::newRow(QByteArray(names[which]).append(what).constData()) << which;
}

// Same day format as the middle part of a document number, so prefixOf(which) + today() is the
// part shared by all of today's numbers.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Binds :n only when value is non-null, so a query without that placeholder can be run with the
// default argument; a NULL or non-numeric scalar comes back as 0.
qint64 count(const QString& sql, const QString& value = {})
{
    Query q(sql);
    if (!value.isNull()) q.bind(QStringLiteral(":n"), value);
    return q.scalar().toLongLong();
}

// Rows holding this number in Numbercode: 1 while the number is taken, 0 once the screen has given
// it back.
qint64 numberRows(const QString& number)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM Numbercode WHERE Numbercode = :n"), number);
}

// The header table depends on the screen's kind, so the same count works for all four screens.
qint64 headerRows(const DocumentScreen& screen, const QString& number)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sysdan = :n")
                     .arg(procs::headerTable(screen.kind())),
                 number);
}

// The breakdown stored under a number, as "colour size pieces", sorted.
QStringList storedBreakdown(const QString& number)
{
    // All four kinds keep their colour × size rows in wfdanmx under the document's number, which
    // is why one helper serves every screen.
    Query q(QStringLiteral("SELECT color, ma, acount FROM wfdanmx WHERE sysdan = :n"));
    q.bind(QStringLiteral(":n"), number).exec();
    QStringList cells;
    while (q.next())
        cells << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    // Sorting as strings makes the comparison independent of row order, so "红 L 6" comes before "红
    // S 4".
    cells.sort();
    return cells;
}

// The grid's texts, row by row, cells joined by "|".
QStringList gridTexts(const QTableWidget* grid)
{
    // Cells with no item give an empty text, so every row keeps one slot per column and empty
    // cells show as "||".
    QStringList rows;
    for (int i = 0; i < grid->rowCount(); ++i) {
        QStringList cells;
        for (int j = 0; j < grid->columnCount(); ++j)
            cells << (grid->item(i, j) ? grid->item(i, j)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void selectDocument(DocumentScreen& screen, const QString& number)
{
    // findRow looks the number up in the loaded records; deleteDocument treats a negative result
    // as "no such row".
    screen.editor()->setCurrentRow(screen.records()->findRow(QStringLiteral("sysdan"), number));
}

void chooseCustomer(DocumentScreen& screen, const QString& name)
{
    // The customer field is a combo box; a name that is not listed makes findText return -1, and
    // setting index -1 leaves the combo with no selection.
    auto* combo = qobject_cast<QComboBox*>(screen.field(QStringLiteral("custid")));
    combo->setCurrentIndex(combo->findText(name));
}

// First button whose caption matches exactly, or nullptr; approval checks the result before
// clicking.
QPushButton* buttonOf(QWidget& screen, const QString& caption)
{
    for (QPushButton* b : screen.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

}  // namespace

// Widget tests of the document screens, run once per database engine row and each on a freshly
// seeded database.
class TestDocumentscreens : public QObject {
    Q_OBJECT
private slots:
    // Global data: Qt runs every test function once for each engine row that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void opensFromTheMenu_data();
    void opensFromTheMenu();
    void numbersAtNew_data() { addScreenRows(); }
    void numbersAtNew();
    void cancelGivesBackBreakdown_data() { addScreenRows(); }
    void cancelGivesBackBreakdown();
    void matrixTypedAsAUserDoes();
    void matrixRefusesWhatIsNotPieces_data();
    void matrixRefusesWhatIsNotPieces();
    void matrixFailureKeepsTheBreakdown();
    void matrixReplacesAfterEdit_data() { addScreenRows(); }
    void matrixReplacesAfterEdit();
    void cancelAfterEditRestoresTheBreakdown_data() { addScreenRows(); }
    void cancelAfterEditRestoresTheBreakdown();
    void slipOnlyOfASavedDocument_data() { addScreenRows(); }
    void slipOnlyOfASavedDocument();
    void storeMatrixSavedThrice();
    void matrixColoursAndSizes_data();
    void matrixColoursAndSizes();
    void matrixReadOnlyWhileBrowsing();
    void deleteDocument_data();
    void deleteDocument();
    void requiredFields_data();
    void requiredFields();
    void returnWithoutOutsourcing();
    void orderLookup_data();
    void orderLookup();
    void amountOf_data();
    void amountOf();
    void amountOnScreen();
    void listPrints_data();
    void listPrints();
    void slips_data() { addScreenRows(); }
    void slips();
    void exportedSheet();
    void queryShipments_data();
    void queryShipments();
    void monthlyShipments_data();
    void monthlyShipments();
    void approval_data();
    void approval();

private:
    // Shows the screen and makes its window active, so that leaving a box works as for a user.
    bool show(QWidget& screen);
    // Focus into the order box and out again to the 单号 box: the screen's own leave rule runs.
    void leaveOrder(DocumentScreen& screen, const QString& makeid);
    // 新增 on the screen; the new document's number.
    QString addNew(DocumentScreen& screen);
    // The matrix of the document on screen, the cells set as pasted, saved.
    bool saveMatrix(DocumentScreen& screen, const QList<QStringList>& cells);

    // Connection string of this test's fresh database; numbersAtNew parses it again to open a
    // second connection with the same settings.
    QString connection_;
};

// Each test starts from a new database with the analysis fixture, so today's numbers always begin
// at 0001 and the fixture documents hold their seeded breakdowns.
void TestDocumentscreens::init()
{
    QString why;
    // Without a reachable engine the test is skipped with the reason testdb gives, not failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    testfixture::analysisFixture();
}

// Clearing the hook first means a throwing hook left behind by a failed test cannot reach the next
// test; the main connection is closed before the next init connects again.
void TestDocumentscreens::cleanup()
{
    db::setStatementHook({});
    db::Connection::main().close();
}

// Returns false when the window is never exposed, so callers can QVERIFY it; activating the window
// lets focus changes deliver the focus-out that the screens' leave rules react to.
bool TestDocumentscreens::show(QWidget& screen)
{
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen)) return false;
    screen.activateWindow();
    return true;
}

// The text is set only while the order box has focus, and moving focus to the 单号 box afterwards is
// what triggers the leave handling, so it sees the new order.
void TestDocumentscreens::leaveOrder(DocumentScreen& screen, const QString& makeid)
{
    QLineEdit* order = screen.box(kOrder);
    order->setFocus();
    // If focus did not arrive, the leave rule would never fire and later checks would fail for an
    // unrelated reason.
    QCOMPARE(QApplication::focusWidget(), order);
    order->setText(makeid);
    screen.box(QStringLiteral("sysdan"))->setFocus();
}

// The number is read straight after the click because 新增 takes it at once, before anything is
// typed.
QString TestDocumentscreens::addNew(DocumentScreen& screen)
{
    screen.button(Role::Add)->click();
    return screen.number();
}

// cells[i][j] becomes colour i, size j; an empty string clears that cell. Returns false when
// makeMatrix gives no matrix (no colours or sizes) or when the save fails; the matrix is destroyed
// on return.
bool TestDocumentscreens::saveMatrix(DocumentScreen& screen, const QList<QStringList>& cells)
{
    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    if (!matrix) return false;
    for (int i = 0; i < cells.size(); ++i)
        for (int j = 0; j < cells[i].size(); ++j) matrix->setCell(i, j, cells[i][j]);
    return matrix->save();
}

// Each row is the registered class name and the window title the opened screen must carry.
void TestDocumentscreens::opensFromTheMenu_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("title");
    QTest::newRow("订单外发") << "Tdingdanwffrm"
                              << "订单外发";
    QTest::newRow("订单外发回收") << "Tdingdanwfhfrm"
                                  << "订单外发回收";
    QTest::newRow("订单入库管理") << "Tstorefrm"
                                  << "订单入库管理";
    QTest::newRow("月走货量定单录入") << "Tsaleclothfrm"
                                      << "月走货量定单录入";
    QTest::newRow("月走货量统计") << "TzuohuotgFrm"
                                  << "月走货量统计";
}

// The menu, the navigation window and --open reach each screen through its registered class.
void TestDocumentscreens::opensFromTheMenu()
{
    QFETCH(QString, formClass);
    QFETCH(QString, title);
    // Registration happens here, so the lookup works even if no other test has registered the
    // screens.
    production::registerDocumentScreens();
    QVERIFY(screens::isRegistered(formClass));
    QPointer<QWidget> screen = screens::open(formClass, OpenMode::Window);
    QVERIFY(screen);
    // The object name is the class name without its leading "T", for example "Tstorefrm" gives
    // "storefrm"; FormExists is asked about the same name.
    QCOMPARE(screen->objectName(), formClass.mid(1));
    QCOMPARE(screen->windowTitle(), title);
    QVERIFY(FormExists(formClass.mid(1)));
    screen->close();
    // Closing deletes the window later; the QPointer turns null only after deferred deletes are
    // processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);
}

// 新增 takes the next number of the prefix and day at once; another workstation taking one
// meanwhile is stepped over; 取消, 新增 over a new document and closing give the number back.
void TestDocumentscreens::numbersAtNew()
{
    QFETCH(int, which);
    // For example "WF" followed by today's digits; the four-digit count is appended to it below.
    const QString head = prefixOf(which) + today();
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));

    const QString first = addNew(*screen);
    QCOMPARE(first, head + QStringLiteral("0001"));
    QCOMPARE(screen->docMode(), DocMode::New);
    QCOMPARE(numberRows(first), 1);
    QVERIFY(!screen->printButton()->isEnabled());  // the list prints while browsing

    // Another workstation takes a number while this one is open.
    {
        // A second named connection with the same settings stands for another workstation; it
        // takes a number directly through the server procedure, not through a screen.
        const auto settings = *db::parseConnectionString(connection_, QString()).settings;
        db::Connection other(QStringLiteral("other-station"));
        QString error;
        QVERIFY2(other.open(settings, &error), qPrintable(error));
        QCOMPARE(procs::getNumbercode(other, prefixOf(which), QDate::currentDate()),
                 head + QStringLiteral("0002"));
        other.close();
    }

    // 取消 gives 0001 back: the Numbercode row goes away and no header was ever written.
    screen->button(Role::Cancel)->click();
    QCOMPARE(screen->docMode(), DocMode::None);
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(numberRows(first), 0);
    QCOMPARE(headerRows(*screen, first), 0);
    QVERIFY(screen->printButton()->isEnabled());

    // 0001 is free again, yet the count continues after the highest taken number, 0002, so the
    // next 新增 gives 0003.
    const QString third = addNew(*screen);
    QCOMPARE(third, head + QStringLiteral("0003"));
    // 新增 over the new document cancels it, as a pending change always was.
    screen->addDocument();
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(numberRows(third), 0);

    const QString fourth = addNew(*screen);
    QCOMPARE(fourth, head + QStringLiteral("0003"));  // the highest, given back, comes again
    // Closing over the unsaved new document gives its number back just as 取消 does.
    screen->close();
    QCOMPARE(numberRows(fourth), 0);
    // The other workstation's number is never touched by this screen's give-backs.
    QCOMPARE(numberRows(head + QStringLiteral("0002")), 1);
}

// 取消 after the matrix was saved gives back the number and that document's breakdown only: the
// fixture's document of the same order keeps its own.
void TestDocumentscreens::cancelGivesBackBreakdown()
{
    QFETCH(int, which);
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));
    FakeMessages fake;
    // With the shirt order the first matrix row is 红; "4", empty, "6" become 红 S 4 and 红 L 6, and
    // their sum 10 goes to the quantity box.
    const QString number = addNew(*screen);
    leaveOrder(*screen, kShirt);
    QVERIFY(saveMatrix(*screen, {{QStringLiteral("4"), QString(), QStringLiteral("6")}}));
    QVERIFY(fake.contains(QStringLiteral("保存成功")));
    // A saved matrix on a new document moves it from New to NewWithBreakdown, which 取消 must then
    // undo.
    QCOMPARE(screen->docMode(), DocMode::NewWithBreakdown);
    QCOMPARE(screen->box(quantityOf(which))->text(), QStringLiteral("10"));
    QCOMPARE(storedBreakdown(number), (QStringList{"红 L 6", "红 S 4"}));
    QVERIFY(screen->box(kOrder)->isReadOnly());  // the breakdown belongs to this order now

    // The fixture document belongs to the same order, yet it keeps its two rows and its number:
    // the give-back goes by this document's number, not by the order.
    screen->button(Role::Cancel)->click();
    QCOMPARE(numberRows(number), 0);
    QVERIFY(storedBreakdown(number).isEmpty());
    QCOMPARE(storedBreakdown(fixtureNumber(which)).size(), 2);
    QCOMPARE(numberRows(fixtureNumber(which)), 1);
    // With the breakdown gone the order box can be changed again.
    QVERIFY(!screen->box(kOrder)->isReadOnly());
}

// The 2 × 3 example typed cell by cell: a letter typed is refused by the cell, the totals follow
// every edit, and 保存 stores three cells and hands 35 to 数量.
void TestDocumentscreens::matrixTypedAsAUserDoes()
{
    production::Tdingdanwffrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    leaveOrder(screen, kShirt);
    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    QVERIFY(matrix);
    // Rows come from the style's colours and columns from its sizes, in the set's own order.
    QCOMPARE(matrix->colours(), (QStringList{"红", "白"}));
    QCOMPARE(matrix->sizes(), (QStringList{"S", "M", "L"}));
    QVERIFY(show(*matrix));

    // Grid row 0 and column 0 hold the headers, so colour c, size s sits at item (c + 1, s + 1).
    auto type = [&](int colour, int size, const QString& keys) {
        QTableWidget* grid = matrix->grid();
        QTableWidgetItem* item = grid->item(colour + 1, size + 1);
        grid->setCurrentItem(item);
        grid->editItem(item);
        // The editor of this cell: the one of the cell before is closed, waiting to go.
        QLineEdit* editor = nullptr;
        // The last visible line edit is taken, so a closed editor still waiting for deletion is
        // not picked.
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        QVERIFY(editor);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a cell once its Return has been handled.
        QCoreApplication::processEvents();
    };
    // Worked through: 10 and 20 in 红, 5 in 白 give row totals 30 and 5, column totals 15, 20 and 0,
    // and 35 in the corner; the x typed into "2x0" is refused, leaving 20.
    type(0, 0, QStringLiteral("10"));
    type(0, 1, QStringLiteral("2x0"));
    type(1, 0, QStringLiteral("5"));
    QCOMPARE(matrix->cell(0, 1), QStringLiteral("20"));
    QCOMPARE(gridTexts(matrix->grid()),
             (QStringList{"衬衫两色|S|M|L|total", "红|10|20||30", "白|5|||5", "total|15|20|0|35"}));

    // Saving shows only the success message, writes three rows (empty cells are not stored) and
    // puts 35 into 数量.
    matrix->saveButton()->click();
    QCOMPARE(fake.texts(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(screen.box(QStringLiteral("makeidtotal"))->text(), QStringLiteral("35"));
    QCOMPARE(storedBreakdown(number), (QStringList{"白 S 5", "红 M 20", "红 S 10"}));
}

void TestDocumentscreens::matrixRefusesWhatIsNotPieces_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("letter") << QStringLiteral("1x");
    QTest::newRow("negative") << QStringLiteral("-3");
    QTest::newRow("decimal") << QStringLiteral("1.5");
}

// A pasted text that is not whole pieces is drawn red, left out of the totals, and stops the
// save with its colour and size named; nothing is written.
void TestDocumentscreens::matrixRefusesWhatIsNotPieces()
{
    QFETCH(QString, pasted);
    production::Tdingdanwffrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    leaveOrder(screen, kShirt);
    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    QVERIFY(matrix);
    // setCell puts text in as a paste would, without the editor's key filtering, so the refused
    // text actually reaches the cell.
    matrix->setCell(0, 0, QStringLiteral("10"));
    matrix->setCell(0, 1, pasted);
    // Cell (0, 1) is grid item (1, 2) once the header offsets are added; item (3, 4) is the grand
    // total, which is 10 because the pasted text is not counted.
    QCOMPARE(matrix->grid()->item(1, 2)->foreground().color(), QColor(Qt::red));
    QCOMPARE(matrix->grid()->item(3, 4)->text(), QStringLiteral("10"));

    // The message names the cell by colour and size, here 红 M, and repeats the pasted text inside
    // the quotes.
    QVERIFY(!matrix->save());
    QCOMPARE(fake.texts(),
             QStringList{
                 QStringLiteral("执行出错：红 M 的件数“%1”不是整数，明细没有保存。").arg(pasted)});
    QVERIFY(storedBreakdown(number).isEmpty());
    // A refused save leaves the document New, without a breakdown, and its quantity box untouched.
    QCOMPARE(screen.docMode(), DocMode::New);
    QVERIFY(screen.box(QStringLiteral("makeidtotal"))->text().isEmpty());
}

// The database fails while storing the new breakdown: the matrix says so and stays open, and
// the document keeps the breakdown it had.
void TestDocumentscreens::matrixFailureKeepsTheBreakdown()
{
    production::Tdingdanwffrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    // 修改 on the fixture outsourcing document, whose breakdown is 红 M 20 and 白 L 20 with quantity
    // 40.
    selectDocument(screen, kOutsourceNumber);
    screen.button(Role::Edit)->click();
    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    QVERIFY(matrix);
    QVERIFY(show(*matrix));
    // The new breakdown would be 红 S 7 alone: 红 M is cleared and 白 L is left as it was.
    matrix->setCell(0, 1, QString());
    matrix->setCell(0, 0, QStringLiteral("7"));
    // Only the insert of the new rows fails; whatever ran before it, the old two rows must still
    // be there afterwards.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO wfdanmx")))
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    matrix->saveButton()->click();
    // The hook is removed before the checks, whose own queries would otherwise meet it.
    db::setStatementHook({});
    QCOMPARE(fake.shown.size(), 1);
    QVERIFY2(fake.last().contains(QStringLiteral("执行出错")), qPrintable(fake.last()));
    // The matrix stays open, so the user can try again without retyping.
    QVERIFY(matrix->isVisible());
    QCOMPARE(storedBreakdown(kOutsourceNumber), (QStringList{"白 L 20", "红 M 20"}));
    QCOMPARE(screen.box(QStringLiteral("makeidtotal"))->text(), QStringLiteral("40"));
}

// After 修改 the matrix shows the stored breakdown; a save replaces it and takes no number.
void TestDocumentscreens::matrixReplacesAfterEdit()
{
    QFETCH(int, which);
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));
    FakeMessages fake;
    const QString number = fixtureNumber(which);
    // Count of all taken numbers before the edit; a matrix save on an existing document must not
    // add one.
    const qint64 numbers = count(QStringLiteral("SELECT COUNT(*) FROM Numbercode"));
    selectDocument(*screen, number);
    screen->button(Role::Edit)->click();
    QCOMPARE(screen->docMode(), DocMode::Existing);
    QVERIFY(screen->box(kOrder)->isReadOnly());

    std::unique_ptr<Twfmxfrm> matrix(screen->makeMatrix());
    QVERIFY(matrix);
    // The fixture breakdown splits the quantity into two equal cells, so 红 M doubled equals the
    // header quantity, for example 20 × 2 = 40 for the outsourcing document.
    const QString red = matrix->cell(0, 1);
    QCOMPARE(red.toLongLong() * 2, screen->box(quantityOf(which))->text().toLongLong());
    // Clearing cells (0, 1) and (1, 2) empties both stored cells, so only the new 红 S 7 remains.
    matrix->setCell(0, 1, QString());
    matrix->setCell(1, 2, QString());
    matrix->setCell(0, 0, QStringLiteral("7"));
    QVERIFY(matrix->save());
    QCOMPARE(storedBreakdown(number), QStringList{QStringLiteral("红 S 7")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Numbercode")), numbers);
    QCOMPARE(screen->box(quantityOf(which))->text(), QStringLiteral("7"));
    // The document is still Existing; only New documents move to NewWithBreakdown.
    QCOMPARE(screen->docMode(), DocMode::Existing);

    // The editor's save writes the header, and the quantity column read back must hold the 7 the
    // matrix handed over.
    QVERIFY(screen->editor()->save());
    QCOMPARE(count(QStringLiteral("SELECT %1 FROM %2 WHERE sysdan = :n")
                       .arg(quantityOf(which), procs::headerTable(screen->kind())),
                   number),
             7);
}

// 修改, a matrix save, then 取消 (or closing the screen): the header keeps its quantity, so the
// breakdown goes back to what it was.
void TestDocumentscreens::cancelAfterEditRestoresTheBreakdown()
{
    QFETCH(int, which);
    // The same scenario runs twice on the one database, each time with a fresh screen: first
    // ending with 取消, then with closing.
    for (const bool byClosing : {false, true}) {
        auto screen = makeScreen(which);
        QVERIFY(show(*screen));
        FakeMessages fake;
        const QString number = fixtureNumber(which);
        // Read again on each pass; the first pass must have restored the rows for the second to
        // start from the same breakdown.
        const QStringList before = storedBreakdown(number);
        selectDocument(*screen, number);
        screen->button(Role::Edit)->click();
        std::unique_ptr<Twfmxfrm> matrix(screen->makeMatrix());
        QVERIFY(matrix);
        matrix->setCell(0, 0, QStringLiteral("9"));
        QVERIFY(matrix->save());
        // Confirms the matrix save really changed the stored rows, so the equality after 取消 shows
        // a restore and not a no-op.
        QVERIFY(storedBreakdown(number) != before);
        if (byClosing)
            screen->close();
        else
            screen->button(Role::Cancel)->click();
        QCOMPARE(storedBreakdown(number), before);
        // An existing document's number stays taken whichever way the edit ends.
        QCOMPARE(numberRows(number), 1);
    }
}

// A slip carries the number to another factory: a new document's number is given back when it
// is never saved, so its slip cannot be printed until the document is saved.
void TestDocumentscreens::slipOnlyOfASavedDocument()
{
    QFETCH(int, which);
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));
    FakeMessages fake;
    addNew(*screen);
    leaveOrder(*screen, kShirt);
    std::unique_ptr<Twfmxfrm> matrix(screen->makeMatrix());
    QVERIFY(matrix);
    // A new document can save its matrix but not print its slip, since its number may still be
    // given back.
    QVERIFY(matrix->saveButton()->isEnabled());
    QVERIFY(!matrix->printButton()->isEnabled());
    // The matrix is destroyed before 取消 so a fresh one is built for the next document.
    matrix.reset();
    screen->button(Role::Cancel)->click();

    // After 取消 the screen is browsing again, and a saved document's slip can be printed.
    selectDocument(*screen, fixtureNumber(which));
    matrix.reset(screen->makeMatrix());
    QVERIFY(matrix);
    QVERIFY(matrix->printButton()->isEnabled());
}

// The warehouse receipt saved its number on every matrix save once; now the number is taken
// at 新增 only.
void TestDocumentscreens::storeMatrixSavedThrice()
{
    production::Tstorefrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    leaveOrder(screen, kShirt);
    // Counted after 新增, so the new document's own number is included and any further taking would
    // show.
    const qint64 numbers = count(QStringLiteral("SELECT COUNT(*) FROM Numbercode"));
    for (const char* pieces : {"10", "20", "30"})
        QVERIFY(saveMatrix(screen, {{QString::fromLatin1(pieces)}}));
    QCOMPARE(fake.count(QStringLiteral("保存成功")), 3);
    QCOMPARE(numberRows(number), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Numbercode")), numbers);
    QCOMPARE(storedBreakdown(number), QStringList{QStringLiteral("红 S 30")});
    QCOMPARE(screen.box(QStringLiteral("acount"))->text(), QStringLiteral("30"));
}

void TestDocumentscreens::matrixColoursAndSizes_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("ownBreakdown");  // the order's zhdanmx gets 黑 30 and 黑 32
    QTest::addColumn<bool>("lostCell");      // the document holds 蓝 XXL 5 already
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QStringList>("extra");  // colours and sizes marked as not in the set
    QTest::addColumn<QString>("message");

    QTest::newRow("the set") << kShirt << false << false << QStringList{"红", "白"}
                             << QStringList{"S", "M", "L"} << QStringList{} << QString();
    // The seeded cell 蓝 XXL is outside the shirt's set, so 蓝 is added after the set's colours and
    // XXL after its sizes, both marked extra.
    QTest::newRow("a cell the set no longer has")
        << kShirt << false << true << QStringList{"红", "白", "蓝"}
        << QStringList{"S", "M", "L", "XXL"} << QStringList{"蓝", "XXL"} << QString();
    // The trousers order has no style set; its own two zhdanmx rows supply one colour and two
    // sizes.
    QTest::newRow("no set: the order's breakdown")
        << kTrousers << true << false << QStringList{"黑"} << QStringList{"30", "32"}
        << QStringList{} << QString();
    // With neither a set nor a breakdown, makeMatrix gives no matrix and shows the no-grid message
    // once.
    QTest::newRow("neither") << kTrousers << false << false << QStringList{} << QStringList{}
                             << QStringList{} << Twfmxfrm::noGridMessage();
}

// Rows and columns come from the style's set, else from the order's own breakdown; a stored
// cell outside them gets a marked row and column of its own and survives a save.
void TestDocumentscreens::matrixColoursAndSizes()
{
    QFETCH(QString, order);
    QFETCH(bool, ownBreakdown);
    QFETCH(bool, lostCell);
    QFETCH(QStringList, colours);
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    production::Tdingdanwffrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    leaveOrder(screen, order);
    const QStringList mx{QStringLiteral("makeid"), QStringLiteral("color"), QStringLiteral("ma"),
                         QStringLiteral("acount")};
    // Seeding happens after the order is left and before makeMatrix, which reads these rows when
    // it builds the grid.
    if (ownBreakdown)
        for (const char* size : {"30", "32"})
            testseed::insert(QStringLiteral("zhdanmx"), mx,
                             {order, QStringLiteral("黑"), QString::fromLatin1(size), 25});
    if (lostCell)
        testseed::insert(
            QStringLiteral("wfdanmx"),
            {QStringLiteral("makeid"), QStringLiteral("sysdan"), QStringLiteral("color"),
             QStringLiteral("ma"), QStringLiteral("acount"), QStringLiteral("wflx")},
            {order, number, QStringLiteral("蓝"), QStringLiteral("XXL"), 5, 0});

    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    if (!message.isEmpty()) {
        QVERIFY(!matrix);
        QCOMPARE(fake.texts(), QStringList{message});
        return;
    }
    QVERIFY(matrix);
    QCOMPARE(matrix->colours(), colours);
    QCOMPARE(matrix->sizes(), sizes);
    // Only the colours and sizes listed in extra may be marked; every other one must be unmarked.
    for (const QString& c : colours) QCOMPARE(matrix->isExtraColour(c), extra.contains(c));
    for (const QString& s : sizes) QCOMPARE(matrix->isExtraSize(s), extra.contains(s));
    if (!lostCell) return;
    // 蓝 is the third colour and XXL the fourth size, so the seeded 5 appears at (2, 3).
    QCOMPARE(matrix->cell(2, 3), QStringLiteral("5"));
    matrix->setCell(0, 0, QStringLiteral("1"));
    QVERIFY(matrix->save());
    // Saving keeps the extra cell beside the new 红 S 1, and the quantity is their sum, 1 + 5 = 6.
    QCOMPARE(storedBreakdown(number), (QStringList{"红 S 1", "蓝 XXL 5"}));
    QCOMPARE(screen.box(QStringLiteral("makeidtotal"))->text(), QStringLiteral("6"));
}

// While browsing the matrix shows and prints the current document but does not save.
void TestDocumentscreens::matrixReadOnlyWhileBrowsing()
{
    // No 修改 and no show: the screen is browsing the selected fixture document.
    production::Tdingdanwffrm screen;
    selectDocument(screen, kOutsourceNumber);
    std::unique_ptr<Twfmxfrm> matrix(screen.makeMatrix());
    QVERIFY(matrix);
    QVERIFY(!matrix->saveButton()->isEnabled());
    // No edit triggers means no cell can be opened for typing, on top of the disabled save.
    QCOMPARE(matrix->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Browsing still shows the stored rows: the fixture's 红 M 20 is there.
    QCOMPARE(matrix->cell(0, 1), QStringLiteral("20"));
}

// Outsourcing and return ask the long question and report success or failure; warehouse and
// shipment ask the short one, say nothing on success and show the database's own error text on
// failure.
void TestDocumentscreens::deleteDocument_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("messages");
    const QString question =
        QStringLiteral("是否要删除该记录，将会影响员工的工资数据，以及裁床数据");
    const QString shortQuestion = QStringLiteral("是否要删除该数据?");
    const QString done = QStringLiteral("删除成功");
    const QString failed = QStringLiteral("删除失败");
    QTest::newRow("outsourcing") << int(Outsource) << true << false << QStringList{question, done};
    QTest::newRow("outsourcing, no") << int(Outsource) << false << false << QStringList{question};
    QTest::newRow("outsourcing, fails")
        << int(Outsource) << true << true << QStringList{question, failed};
    QTest::newRow("return") << int(Return) << true << false << QStringList{question, done};
    QTest::newRow("return, fails") << int(Return) << true << true << QStringList{question, failed};
    QTest::newRow("warehouse") << int(Store) << true << false << QStringList{shortQuestion};
    QTest::newRow("warehouse, no") << int(Store) << false << false << QStringList{shortQuestion};
    QTest::newRow("warehouse, fails")
        << int(Store) << true << true << QStringList{shortQuestion, QStringLiteral("磁盘已满")};
    QTest::newRow("shipment") << int(Shipment) << true << false << QStringList{shortQuestion};
    QTest::newRow("shipment, fails")
        << int(Shipment) << true << true << QStringList{shortQuestion, QStringLiteral("磁盘已满")};
}

// 删除 removes the header and its breakdown together, or neither; the number stays taken.
void TestDocumentscreens::deleteDocument()
{
    QFETCH(int, which);
    QFETCH(bool, yes);
    QFETCH(bool, fails);
    QFETCH(QStringList, messages);
    auto screen = makeScreen(which);
    const QString number = fixtureNumber(which);
    selectDocument(*screen, number);
    FakeMessages fake;
    // One answer for the one confirmation question the 删除 asks.
    fake.answers = {yes};
    if (fails)
        db::setStatementHook([](const QString& sql) {
            if (sql.startsWith(QLatin1String("DELETE FROM wfdanmx")))
                throw db::DbError(QStringLiteral("磁盘已满"));
        });
    screen->button(Role::Remove)->click();
    db::setStatementHook({});
    QCOMPARE(fake.shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(fake.shown[i].text.startsWith(messages[i]), qPrintable(fake.shown[i].text));
    // The document disappears only when confirmed and not failing; otherwise its header, its two
    // rows and its place in the list all remain.
    const bool gone = yes && !fails;
    QCOMPARE(headerRows(*screen, number), gone ? 0 : 1);
    QCOMPARE(storedBreakdown(number).size(), gone ? 0 : 2);
    QCOMPARE(screen->records()->findRow(QStringLiteral("sysdan"), number) < 0, gone);
    // In every case the number stays taken, even after a successful 删除.
    QCOMPARE(numberRows(number), 1);
}

void TestDocumentscreens::requiredFields_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("empty");  // the field left empty; none: the document saves
    // Each screen's required fields; every field gets its own "without" row, and one "complete"
    // row with an empty field name must save.
    const struct {
        Screen which;
        const char* name;
        QStringList required;
    } screens[] = {
        {Outsource, "outsourcing", {"makeid", "makeidname", "custid", "makeidtotal"}},
        {Return, "return", {"makeid", "custid", "makeidtotal"}},
        {Store, "warehouse", {"makeid", "acount", "handle"}},
        {Shipment, "shipment", {"makeid", "sales", "man"}},
    };
    for (const auto& s : screens) {
        for (const QString& field : s.required)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 without %2").arg(QString::fromLatin1(s.name), field)))
                << int(s.which) << field;
        QTest::newRow(qPrintable(QStringLiteral("%1 complete").arg(QString::fromLatin1(s.name))))
            << int(s.which) << QString();
    }
}

// Each required field stops 保存 with "请输入完整资料" and nothing saved; complete, the document
// is stored under its number, which stays taken.
void TestDocumentscreens::requiredFields()
{
    QFETCH(int, which);
    QFETCH(QString, empty);
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));
    FakeMessages fake;
    const QString number = addNew(*screen);
    // Leaving the order fills in its name, so the makeidname case has to clear that box
    // afterwards, at the end of this setup.
    if (empty != kOrder) leaveOrder(*screen, kShirt);
    // A known order raises no message on leaving, so any message later comes from the save.
    QVERIFY(fake.shown.isEmpty());
    // The quantity is typed directly, with no matrix, so the check does not depend on a breakdown.
    if (empty != quantityOf(which)) screen->box(quantityOf(which))->setText(QStringLiteral("12"));
    // Outsourcing and return need a customer picked; the warehouse needs its handle box filled and
    // the shipment its man box.
    if (which == Outsource || which == Return) {
        if (empty != QStringLiteral("custid")) chooseCustomer(*screen, kWorkshop);
    } else {
        const QString handler = which == Store ? QStringLiteral("handle") : QStringLiteral("man");
        if (empty != handler) screen->box(handler)->setText(QStringLiteral("周仓管"));
    }
    if (empty == QStringLiteral("makeidname")) screen->box(empty)->clear();

    screen->button(Role::Save)->click();
    // A refused save leaves the screen in Entry with nothing written and only the one message
    // shown.
    if (!empty.isEmpty()) {
        QCOMPARE(fake.texts(), QStringList{kIncomplete});
        QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);
        QCOMPARE(headerRows(*screen, number), 0);
        return;
    }
    QVERIFY2(fake.shown.isEmpty(), qPrintable(fake.texts().join(QLatin1Char('\n'))));
    QCOMPARE(headerRows(*screen, number), 1);
    // After a successful save the screen has no document in hand, and closing it must not give the
    // saved number back.
    QCOMPARE(screen->docMode(), DocMode::None);
    screen->close();
    QCOMPARE(numberRows(number), 1);
    // The day is stored as its midnight.
    const QString dateColumn = which == Return || which == Shipment ? QStringLiteral("saledate")
                                                                    : QStringLiteral("makedate");
    QCOMPARE(db::toDate(Query(QStringLiteral("SELECT %1 FROM %2 WHERE sysdan = :n")
                                  .arg(dateColumn, procs::headerTable(screen->kind())))
                            .bind(QStringLiteral(":n"), number)
                            .scalar()),
             QDate::currentDate());
}

// Receiving back pieces of an order never sent out gives up the new document; an order sent
// out gives its name.
void TestDocumentscreens::returnWithoutOutsourcing()
{
    production::Tdingdanwfhfrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    // The trousers order was never sent out: the new document is given up, the screen goes back to
    // Browse and the number is freed.
    leaveOrder(screen, kTrousers);
    QCOMPARE(fake.texts(), QStringList{production::Tdingdanwfhfrm::noOutsourcingMessage()});
    QCOMPARE(screen.editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(numberRows(number), 0);

    // The messages are cleared so the second, sent-out order can be checked for showing none.
    fake.clear();
    addNew(screen);
    leaveOrder(screen, kShirt);
    QVERIFY(fake.shown.isEmpty());
    QCOMPARE(screen.box(QStringLiteral("makeidname"))->text(), kShirtName);
}

void TestDocumentscreens::orderLookup_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("shown");  // name, style (and total on the shipment screen)
    QTest::newRow("warehouse, known") << int(Store) << kShirt << QStringList{"衬衫", "衬衫两色"};
    // The quote inside the unknown order text must simply find nothing and give the usual message.
    QTest::newRow("warehouse, unknown") << int(Store) << QStringLiteral("Z'9") << QStringList{};
    QTest::newRow("shipment, known")
        << int(Shipment) << kShirt << QStringList{"衬衫", "衬衫两色", "100"};
    QTest::newRow("shipment, unknown") << int(Shipment) << QStringLiteral("Z'9") << QStringList{};
}

// The warehouse and shipment screens show the order's name and style (and total); an unknown
// order says so and the entry stays open, the number kept.
void TestDocumentscreens::orderLookup()
{
    QFETCH(int, which);
    QFETCH(QString, order);
    QFETCH(QStringList, shown);
    auto screen = makeScreen(which);
    QVERIFY(show(*screen));
    FakeMessages fake;
    const QString number = addNew(*screen);
    leaveOrder(*screen, order);
    QStringList boxes;
    if (which == Store) {
        // The cast is safe here because the data rows give only Store or Shipment, and the else
        // branch is Shipment.
        auto* s = static_cast<production::Tstorefrm*>(screen.get());
        boxes << s->nameBox()->text() << s->styleBox()->text();
    } else {
        auto* s = static_cast<production::Tsaleclothfrm*>(screen.get());
        boxes << s->nameBox()->text() << s->styleBox()->text() << s->totalBox()->text();
    }
    // An unknown order leaves every lookup box empty; a known one fills name and style, and on the
    // shipment screen also the order's total.
    if (shown.isEmpty()) {
        QCOMPARE(fake.texts(), QStringList{QStringLiteral("该制单可能没有录入，请重新输入")});
        for (const QString& text : boxes) QVERIFY(text.isEmpty());
    } else {
        QVERIFY(fake.shown.isEmpty());
        QCOMPARE(boxes, shown);
    }
    // Either way the entry stays open and the number already taken is kept.
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(numberRows(number), 1);
}

void TestDocumentscreens::amountOf_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    // 40 × 1.50 = 60.00; amounts always carry two decimal places.
    QTest::newRow("40 × 1.50") << "40"
                               << "1.50"
                               << "60.00";
    // 3 × 0.335 = 1.005, exactly half a cent, which rounds up to 1.01.
    QTest::newRow("half a cent up") << "3"
                                    << "0.335"
                                    << "1.01";
    // 3 × 0.3349 = 1.0047, under half a cent, which rounds down to 1.00.
    QTest::newRow("just under half") << "3"
                                     << "0.3349"
                                     << "1.00";
    // An empty price or an empty quantity gives an empty amount rather than zero.
    QTest::newRow("no price") << "40"
                              << ""
                              << "";
    QTest::newRow("no quantity") << ""
                                 << "1.50"
                                 << "";
}

void TestDocumentscreens::amountOf()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    // A static helper working from texts to text, so it is checked without building a screen.
    QCOMPARE(production::Tdingdanwffrm::amountOf(quantity, price), amount);
}

// Leaving 单价 shows 总额; the save stores it to the cent.
void TestDocumentscreens::amountOnScreen()
{
    production::Tdingdanwffrm screen;
    QVERIFY(show(screen));
    FakeMessages fake;
    const QString number = addNew(screen);
    leaveOrder(screen, kShirt);
    screen.box(QStringLiteral("makeidtotal"))->setText(QStringLiteral("3"));
    QLineEdit* price = screen.box(QStringLiteral("price"));
    // Focus goes into 单价 and then out to the order box; it is the leave that computes 总额, here 3 ×
    // 0.335 = 1.005, shown as 1.01.
    price->setFocus();
    price->setText(QStringLiteral("0.335"));
    screen.box(kOrder)->setFocus();
    QCOMPARE(screen.box(QStringLiteral("zonge"))->text(), QStringLiteral("1.01"));
    chooseCustomer(screen, kWorkshop);
    screen.button(Role::Save)->click();
    QVERIFY2(fake.shown.isEmpty(), qPrintable(fake.last()));
    const QVariant stored = Query(QStringLiteral("SELECT zonge FROM wfdan WHERE sysdan = :n"))
                                .bind(QStringLiteral(":n"), number)
                                .scalar();
    // Compared as Money in cents, so the stored value must be exactly 101 cents, not 1.005.
    QCOMPARE(Money::fromVariant(stored), Money::fromCents(101));
}

void TestDocumentscreens::listPrints_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("row");  // the fixture's document; {type}: the work's name
    QTest::newRow("outsourcing") << int(Outsource) << "外发订单报表"
                                 << QStringList{"制单编号", "制单名称", "总件数",
                                                "单价",     "客户名称", "发货时间"}
                                 // the price with its four places, as entered and shown
                                 << QStringList{"A1",     "衬衫",           "40",
                                                "1.5000", "虎门车缝加工厂", "2026-03-04"};
    QTest::newRow("return") << int(Return) << "外发收回订单报表"
                            << QStringList{"制单编号", "制单名称", "总件数",
                                           "回收工种", "客户名称", "收回时间"}
                            << QStringList{"A1",     "衬衫",           "30",
                                           "{type}", "虎门车缝加工厂", "2026-03-08"};
    QTest::newRow("warehouse") << int(Store) << "入库单报表"
                               << QStringList{"制单编号", "制单名称", "款名", "入库数量",
                                              "经手人",   "入库时间", "备注"}
                               << QStringList{"A1",     "衬衫",       "衬衫两色", "100",
                                              "周仓管", "2026-03-10", "全部入库"};
    QTest::newRow("shipment") << int(Shipment) << "月走货量报表"
                              << QStringList{"制单编号", "制单名称", "总件数",
                                             "走货件数", "经手人",   "走货时间"}
                              << QStringList{"A1", "衬衫", "100", "60", "吴跟单", "2026-03-10"};
}

// Each list prints under its title with the company and date, the rows as shown, and the lines
// to sign.
void TestDocumentscreens::listPrints()
{
    QFETCH(int, which);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, row);
    // The return list shows the work's name, so the expected row takes the name looked up for the
    // sewing work type in place of {type}.
    const QString type = Query(QStringLiteral("SELECT type FROM ObjectType WHERE label = 'dept' "
                                              "AND typeid = :n"))
                             .bind(QStringLiteral(":n"), kSewingWorkType)
                             .scalar()
                             .toString();
    row.replaceInStrings(QStringLiteral("{type}"), type);
    auto screen = makeScreen(which);
    // The report is built from the loaded records without showing the screen.
    const report::ListReport r = screen->listReport();
    QCOMPARE(r.title, title);
    QStringList shownCaptions;
    for (const report::ListColumn& c : r.columns) shownCaptions << c.caption;
    QCOMPARE(shownCaptions, captions);
    // The first header line begins with the company label and contains the day, formatted by the
    // report's own date line.
    QVERIFY(r.headerLines.first().startsWith(QStringLiteral("制表单位：")));
    QVERIFY(r.headerLines.first().contains(report::ListReport::dateLine(QDate::currentDate())));
    QCOMPARE(r.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
    // One printed row per loaded record; on a miss the first row is printed to help find the
    // difference.
    QCOMPARE(r.rows.size(), screen->records()->size());
    QVERIFY2(r.rows.contains(row), qPrintable(r.rows.value(0).join(QLatin1Char(','))));
}

// The slip of each kind: its title with the number, the particulars, the matrix and totals.
void TestDocumentscreens::slips()
{
    QFETCH(int, which);
    // Slip titles in the enum order, indexed by which.
    const QString titles[] = {QStringLiteral("外发单"), QStringLiteral("外发回收单"),
                              QStringLiteral("入库单"), QStringLiteral("走货单")};
    auto screen = makeScreen(which);
    const QString number = fixtureNumber(which);
    selectDocument(*screen, number);
    std::unique_ptr<Twfmxfrm> matrix(screen->makeMatrix());
    QVERIFY(matrix);
    const report::ListReport slip = matrix->slip();
    // The title is the kind's name, two spaces, 单号： and the document number.
    QCOMPARE(slip.title, titles[which] + QStringLiteral("  单号：") + number);
    QVERIFY2(slip.headerLines.first().startsWith(QStringLiteral("制单编号：A1")),
             qPrintable(slip.headerLines.first()));
    QVERIFY(slip.headerLines.last().startsWith(QStringLiteral("制表单位：")));
    QStringList captions;
    for (const report::ListColumn& c : slip.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"衬衫两色", "S", "M", "L", "total"}));
    // The fixture splits the quantity into 红 M and 白 L halves; with 40 that gives rows 红||20||20,
    // 白|||20|20 and total|0|20|20|40, an empty S column totalling "0" while empty cells stay "".
    const qint64 half = screen->box(quantityOf(which))->text().toLongLong() / 2;
    const QString h = QString::number(half);
    QCOMPARE(slip.rows, (QList<QStringList>{{"红", "", h, "", h},
                                            {"白", "", "", h, h},
                                            {"total", "0", h, h, QString::number(2 * half)}}));
    QCOMPARE(slip.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
}

// The list leaves as a spreadsheet with counts and money as numbers and days as dates.
void TestDocumentscreens::exportedSheet()
{
    production::Tdingdanwffrm screen;
    // The sheet holds the list's six columns and the one fixture document, typed per column rather
    // than all as text.
    const xlsx::Sheet sheet = screen.sheet();
    QCOMPARE(sheet.columns.size(), 6);
    QCOMPARE(sheet.columns[2].kind, ColumnKind::Count);
    QCOMPARE(sheet.columns[3].kind, ColumnKind::Money);
    QCOMPARE(sheet.columns[5].kind, ColumnKind::Date);
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.rows[0][0].toString(), kShirt);
    QCOMPARE(sheet.rows[0][2].toLongLong(), 40);
    QCOMPARE(Money::fromVariant(sheet.rows[0][3]), Money::fromString(QStringLiteral("1.5")));
    // The date column holds a real date equal to the fixture's outsourcing day.
    QCOMPARE(sheet.rows[0][5].toDate(), kOutsourced);
    QString error;
    // Writing the sheet to the scratch directory must succeed; on failure the error text is shown.
    QVERIFY2(xlsx::write(sheet, testdb::scratchDir() + QStringLiteral("/wf.xlsx"), &error),
             qPrintable(error));
}

void TestDocumentscreens::queryShipments_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("listed");
    const QDate start(2026, 3, 10);
    const QDate end(2026, 3, 25);
    const QDate after(2026, 3, 26);
    // The range includes its start day and excludes its end day: the first shipment, on the start
    // day, is listed, while the last, on the end day, is not.
    QTest::newRow("start day in, end day out")
        << start << end << QString() << QString() << QStringList{kShipmentNumber};
    // Starting a day later drops the first shipment, and an end one day after the last shipment's
    // day takes that shipment in.
    QTest::newRow("the day after the start")
        << start.addDays(1) << after << QString() << QString() << QStringList{kLastShipmentNumber};
    QTest::newRow("order number") << kPeriodStart << after << kShirt << QString()
                                  << QStringList{kLastShipmentNumber, kShipmentNumber};
    // An order with no shipments lists nothing.
    QTest::newRow("another order")
        << kPeriodStart << after << kTrousers << QString() << QStringList{};
    QTest::newRow("order name") << kPeriodStart << after << QString() << kShirtName
                                << QStringList{kLastShipmentNumber, kShipmentNumber};
    // A name containing a quote matches nothing and must not break the query.
    QTest::newRow("a name with a quote")
        << kPeriodStart << after << QString() << QStringLiteral("衬'衫") << QStringList{};
}

// 查询定单 reloads the shipment list with the end day excluded, by order number and by name,
// and closes.
void TestDocumentscreens::queryShipments()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, order);
    QFETCH(QString, name);
    QFETCH(QStringList, listed);
    production::Tsaleclothfrm screen;
    // Both fixture shipments are loaded before the query runs.
    QCOMPARE(screen.records()->size(), 2);
    // The query window belongs to the screen and deletes itself on close; the QPointer shows
    // whether it is already gone after the click.
    auto* query = new production::Tchaxunzuohuofrm(&screen);
    query->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(show(*query));
    query->fromBox()->setDate(from);
    query->toBox()->setDate(to);
    query->orderBox()->setText(order);
    query->nameBox()->setText(name);
    QPointer<production::Tchaxunzuohuofrm> alive(query);
    query->queryButton()->click();
    // After 查询 the window is either deleted or at least hidden.
    QVERIFY(!alive || !alive->isVisible());
    QStringList shown;
    // The numbers are collected in list order, so the expected lists also fix the order: the later
    // shipment first.
    for (int i = 0; i < screen.records()->size(); ++i)
        shown << screen.records()->text(i, QStringLiteral("sysdan"));
    QCOMPARE(shown, listed);
}

void TestDocumentscreens::monthlyShipments_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("shipped");  // A1's pieces; empty: no row
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("dayOnly");  // shipments stored as a day without a time
    // Every case runs twice: with the fixture's stored times, and with both shipments rewritten as
    // bare days.
    for (const bool dayOnly : {false, true}) {
        const QByteArray as = dayOnly ? " (days stored without a time)" : "";
        QTest::newRow(QByteArray("the period: its end day out").append(as).constData())
            << kPeriodStart << kPeriodEnd << "60"
            << "计入 2026-02-25 至 2026-03-24 的走货（不含 2026-03-25）" << dayOnly;
        QTest::newRow(QByteArray("the next: its start day in").append(as).constData())
            << kPeriodEnd << QDate(2026, 4, 25) << "40"
            << "计入 2026-03-25 至 2026-04-24 的走货（不含 2026-04-25）" << dayOnly;
        QTest::newRow(QByteArray("one day").append(as).constData())
            << kShipped << kShipped.addDays(1) << "60"
            << "计入 2026-03-10 至 2026-03-10 的走货（不含 2026-03-11）" << dayOnly;
        // From the day after the first shipment up to the last shipment's day, which is excluded,
        // nothing is counted, so no row appears.
        QTest::newRow(QByteArray("nothing shipped").append(as).constData())
            << kShipped.addDays(1) << kLastShipped << ""
            << "计入 2026-03-11 至 2026-03-24 的走货（不含 2026-03-25）" << dayOnly;
    }
}

// 月走货量统计 counts from the start day up to, not including, the end day, and says so.
void TestDocumentscreens::monthlyShipments()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, shipped);
    QFETCH(QString, status);
    QFETCH(bool, dayOnly);
    // Both fixture shipments get their day without a time, so the half-open range is also checked
    // against plain dates.
    if (dayOnly)
        for (const auto& [number, day] :
             {std::pair{kShipmentNumber, kShipped}, std::pair{kLastShipmentNumber, kLastShipped}})
            Query(QStringLiteral("UPDATE salecloth SET saledate = :d WHERE sysdan = :n"))
                .bind(QStringLiteral(":d"), day)
                .bind(QStringLiteral(":n"), number)
                .exec();
    production::TzuohuotgFrm screen;
    screen.startBox()->setDate(start);
    screen.endBox()->setDate(end);
    // The status line follows the two dates as soon as they are set, before any query.
    QCOMPARE(screen.statusLine()->text(), status);
    QVERIFY(screen.query());
    // Shipped pieces are summed per order, so A1 gives one row or none.
    QCOMPARE(screen.rowCount(), shipped.isEmpty() ? 0 : 1);
    if (shipped.isEmpty()) return;
    QCOMPARE(screen.text(0, QStringLiteral("makeid")), kShirt);
    QCOMPARE(screen.text(0, QStringLiteral("makeidname")), kShirtName);
    QCOMPARE(screen.text(0, QStringLiteral("makeidtotal")), QStringLiteral("100"));
    QCOMPARE(screen.text(0, QStringLiteral("sales")), shipped);
    // With one row the footer total equals that row's pieces.
    QCOMPARE(screen.footerText(QStringLiteral("sales")), shipped);
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("月走货量报表"));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"制单编号", "制单名称", "总件数", "走货件数"}));
    // The printed report carries the same status text among its header lines.
    QVERIFY(r.headerLines.contains(status));
}

void TestDocumentscreens::approval_data()
{
    QTest::addColumn<QStringList>("steps");  // "审核" or "反审核", then "+" Yes or "-" No
    QTest::addColumn<QList<int>>("flags");   // zhdan.shenhe after each step
    QTest::newRow("approve") << QStringList{"审核+"} << QList<int>{1};
    QTest::newRow("approve twice") << QStringList{"审核+", "审核+"} << QList<int>{1, 1};
    QTest::newRow("approve, then revoke") << QStringList{"审核+", "反审核+"} << QList<int>{1, 0};
    QTest::newRow("No leaves it") << QStringList{"审核-"} << QList<int>{0};
    QTest::newRow("No to the revoke") << QStringList{"审核+", "反审核-"} << QList<int>{1, 1};
}

// 审核 and 反审核 ask, then set or clear the order's flag; asked again, they run again without a
// word beyond the question.
void TestDocumentscreens::approval()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, flags);
    production::TzuohuotgFrm screen;
    screen.startBox()->setDate(kPeriodStart);
    screen.endBox()->setDate(kPeriodEnd);
    // The first period holds A1's shipment, so row 0 is that order and the buttons act on it.
    QVERIFY(screen.query());
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, 0));
    FakeMessages fake;
    for (int i = 0; i < steps.size(); ++i) {
        // Dropping the last character, the + or - marker, leaves the button caption.
        const QString caption = steps[i].chopped(1);
        // One answer for the one question each click asks; + answers Yes and - answers No.
        fake.answers = {steps[i].endsWith(QLatin1Char('+'))};
        QPushButton* b = buttonOf(screen, caption);
        QVERIFY(b);
        b->click();
        // The last message must be the question itself, so neither an approval nor a refusal adds
        // any message of its own.
        QCOMPARE(fake.last(), caption == QStringLiteral("审核")
                                  ? QStringLiteral("是否审核该单据")
                                  : QStringLiteral("是否撤消审核该单据"));
        // count reads the order's shenhe value as a number: 1 once approved, 0 after a revoke,
        // unchanged after No.
        QCOMPARE(count(QStringLiteral("SELECT shenhe FROM zhdan WHERE makeid = :n"), kShirt),
                 flags[i]);
    }
    // Exactly one message per step, however often the same button is pressed again.
    QCOMPARE(fake.shown.size(), steps.size());
}

// QTEST_MAIN sets up the QApplication that the widgets and focus handling need, then runs every
// slot.
QTEST_MAIN(TestDocumentscreens)
#include "tst_documentscreens.moc"
