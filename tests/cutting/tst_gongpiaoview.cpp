/*
 * Tests the coupon preview screen against a freshly seeded database, once for each row that
 * testdb::addEngineRows adds. init seeds four orders and their lots, then creates and shows a new
 * screen, and cleanup destroys it. Each test fills the order-number box and then presses Return or
 * OK, or asks the screen for its report Document directly. rowsOf turns that Document's plain 9 pt
 * texts back into one pipe-joined line per coupon. FakeMessages records any message box the screen
 * raises, so a test can check which texts were shown or that none were.
 */
#include "common/db.h"
#include "common/output.h"
#include "common/page.h"
#include "cutting/gongpiaoview.h"
#include "server/cuttingprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using db::Connection;
using db::Query;
using report::Document;
using report::Item;
using report::Page;

// 工票预览: the coupon list of one order.
//
// Order K1 (processes 1 and 2) is cut in lot 2 first (bundles 1: 红 S 10, 2: 红 M 6) and then
// in lot 1 (bundle 3: 白 S 4), so bundle order and lot order disagree. Order K2 has one coupon
// of its own. Order K3's coupons are written out of order, as rows of another workstation may be.
class TestCouponPreview : public QObject {
    Q_OBJECT
private slots:
    // Global data: Qt runs init, every test function and cleanup once for each engine row added
    // here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void enterShowsTheOrderName_data();
    void enterShowsTheOrderName();
    void refusedWithoutAnOrder_data();
    void refusedWithoutAnOrder();
    void rowsFollowBundleSizeProcessAndLot_data();
    void rowsFollowBundleSizeProcessAndLot();
    void titleAndLetterLandscapePage();
    void longListRunsOverPages();
    void savedAsPdfOnLetterLandscape();
    void okPreviewsTheOrder();

private:
    // Seeds one lot of one colour, with one bundle per entry of sizes; the sizes are named S, M, L
    // and so on in that order.
    void layLot(const QString& makeid, int bed, const QString& colour, const QList<int>& sizes);
    static const QStringList& captions();
    // The table cells of every page, one "制单号|颜色|床次|扎号|码数|数量|工序" line per coupon.
    static QStringList rowsOf(const Document& doc);
    // Reads one page only, so callers can check page by page how rows are split.
    static QStringList rowsOf(const Page& page);

    // Built anew in init and destroyed in cleanup, so no test sees text or state left by another.
    std::unique_ptr<Tgongpiaoviewfrm> screen_;
};

void TestCouponPreview::init()
{
    QString why;
    // Without the current engine, every test in this row is skipped rather than failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    testseed::order({.makeid = "K1", .name = "男式衬衫", .processes = {"裁片", "上领"}});
    testseed::order({.makeid = "K2", .name = "裤子", .processes = {"合缝"}});
    // K3 has no processes and no lots; its coupons are inserted directly below.
    testseed::order({.makeid = "K3", .name = "外套"});
    // K5 gets no lots here; only longListRunsOverPages lays them.
    testseed::order({.makeid = "K5", .name = "夹克", .processes = {"a", "b", "c"}});
    // The order of these calls decides the bundle numbers: laying lot 1 first would renumber K1's
    // bundles and break the expected rows.
    layLot(QStringLiteral("K1"), 2, QStringLiteral("红"), {10, 6});
    layLot(QStringLiteral("K1"), 1, QStringLiteral("白"), {4});
    layLot(QStringLiteral("K2"), 1, QStringLiteral("红"), {7});
    // K3: bundle 2 of lot 1 (M), bundle 1 of lot 1 (S) and bundle 3 of lot 2 (S), rows mixed up.
    const char* k3[][5] = {{"1", "2", "M", "2", "9100001"}, {"2", "3", "S", "1", "9100002"},
                           {"1", "1", "S", "2", "9100003"}, {"1", "2", "M", "1", "9100004"},
                           {"1", "1", "S", "1", "9100005"}, {"2", "3", "S", "2", "9100006"}};
    // Columns per row: bed, zhahao, sizename, workid, barcode; amount, colour and an empty chbed
    // are the same for all six.
    for (const auto& c : k3)
        Query(QStringLiteral("INSERT INTO printout(makeid, bed, zhahao, sizename, workid, barcode, "
                             "amount, color, chbed) "
                             "VALUES('K3', :b, :z, :s, :w, :c, 5, '灰', '')"))
            .bind(QStringLiteral(":b"), QString::fromLatin1(c[0]).toInt())
            .bind(QStringLiteral(":z"), QString::fromLatin1(c[1]).toInt())
            .bind(QStringLiteral(":s"), QString::fromLatin1(c[2]))
            .bind(QStringLiteral(":w"), QString::fromLatin1(c[3]).toInt())
            .bind(QStringLiteral(":c"), QString::fromLatin1(c[4]))
            .exec();
    screen_ = std::make_unique<Tgongpiaoviewfrm>();
    // Shown so that key clicks and modal dialogs reach a visible window.
    screen_->show();
}

void TestCouponPreview::cleanup()
{
    // The screen goes first, while the connection it may use is still open.
    screen_.reset();
    Connection::main().close();
}

void TestCouponPreview::layLot(const QString& makeid, int bed, const QString& colour,
                               const QList<int>& sizes)
{
    const QStringList names{"S", "M", "L", "XL", "2XL", "3XL", "4XL", "5XL"};
    // names.first needs sizes.size() to be at most eight, the length of names; {10, 6} gives S
    // with 10 and M with 6.
    testseed::lot(makeid, bed, {{colour, sizes}}, names.first(sizes.size()));
}

const QStringList& TestCouponPreview::captions()
{
    // The order matches the cells of each line built by rowsOf.
    static const QStringList list{"制单号", "颜色", "床次", "扎号", "码数", "数量", "工序"};
    return list;
}

QStringList TestCouponPreview::rowsOf(const Page& page)
{
    // Table cells are the plain 9 pt texts; captions are bold, the title and page number larger
    // or smaller.
    QStringList cells;
    // Order follows page.items, so cells come out row by row as the page lays them.
    for (const Item& item : page.items)
        if (item.kind == Item::Text && item.style.pointSize == 9 && !item.style.bold)
            cells << item.text;
    QStringList rows;
    // Cuts the cells into groups of seven; a trailing group with fewer cells is dropped, e.g. 15
    // cells give 2 rows.
    for (int i = 0; i + int(captions().size()) <= cells.size(); i += int(captions().size()))
        rows << cells.mid(i, captions().size()).join(u'|');
    return rows;
}

QStringList TestCouponPreview::rowsOf(const Document& doc)
{
    QStringList rows;
    // Pages are joined in order, so rows split across pages read as one list.
    for (const Page& page : doc.pages) rows << rowsOf(page);
    return rows;
}

void TestCouponPreview::enterShowsTheOrderName_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QString>("name");
    QTest::newRow("an order") << "K1"
                              << "男式衬衫";
    // Blanks around the order number must be trimmed before the lookup.
    QTest::newRow("blanks around the number") << " K2 "
                                              << "裤子";
    // The name box starts as 上一个, so an unknown order has to clear it, not leave it as it was.
    QTest::newRow("no such order") << "K9"
                                   << "";
}

void TestCouponPreview::enterShowsTheOrderName()
{
    QFETCH(QString, makeid);
    QFETCH(QString, name);
    screen_->nameBox()->setText(QStringLiteral("上一个"));
    // Pressing Enter must not raise any message box, not even for an unknown order.
    FakeMessages boxes;
    screen_->makeidBox()->setText(makeid);
    QTest::keyClick(screen_->makeidBox(), Qt::Key_Return);
    QCOMPARE(screen_->nameBox()->text(), name);
    QCOMPARE(boxes.texts(), QStringList());
}

void TestCouponPreview::refusedWithoutAnOrder_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::newRow("empty") << "";
    // Blanks alone count as no order.
    QTest::newRow("blanks only") << "   ";
}

void TestCouponPreview::refusedWithoutAnOrder()
{
    QFETCH(QString, makeid);
    screen_->makeidBox()->setText(makeid);
    FakeMessages boxes;
    screen_->button(QStringLiteral("确定"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请填写需要预览的制单号")});
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("信息提示"));
    // After the refusal, no preview or other modal window may be left open.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCouponPreview::rowsFollowBundleSizeProcessAndLot_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QStringList>("rows");
    // One row per process for each bundle, sorted by bundle: lot 2 comes before lot 1 because its
    // bundles are 1 and 2.
    QTest::newRow("bundle order, not lot order")
        << "K1" << QStringList{"K1|红|2|1|S|10|1", "K1|红|2|1|S|10|2", "K1|红|2|2|M|6|1",
                               "K1|红|2|2|M|6|2",  "K1|白|1|3|S|4|1",  "K1|白|1|3|S|4|2"};
    QTest::newRow("rows written out of order")
        << "K3" << QStringList{"K3|灰|1|1|S|5|1", "K3|灰|1|1|S|5|2", "K3|灰|1|2|M|5|1",
                               "K3|灰|1|2|M|5|2", "K3|灰|2|3|S|5|1", "K3|灰|2|3|S|5|2"};
    // K1 also has red coupons, but none of them may appear under K2.
    QTest::newRow("only the order's own coupons") << "K2" << QStringList{"K2|红|1|1|S|7|1"};
    // K9 was never seeded; it still yields one page with captions and a box, only without rows.
    QTest::newRow("an order without coupons") << "K9" << QStringList{};
}

void TestCouponPreview::rowsFollowBundleSizeProcessAndLot()
{
    QFETCH(QString, makeid);
    QFETCH(QStringList, rows);
    screen_->makeidBox()->setText(makeid);
    // The document is built from the box's current text, without pressing Enter or OK.
    const Document doc = screen_->couponDocument();
    QCOMPARE(rowsOf(doc), rows);
    QCOMPARE(doc.pages.size(), 1);
    // The captions head the table, and the table is boxed.
    QStringList heads;
    for (const Item& item : doc.pages[0].items)
        if (item.kind == Item::Text && item.style.bold && item.style.pointSize == 9)
            heads << item.text;
    QCOMPARE(heads, captions());
    int boxes = 0;
    for (const Item& item : doc.pages[0].items) boxes += item.kind == Item::Box ? 1 : 0;
    QCOMPARE(boxes, 1);
}

void TestCouponPreview::titleAndLetterLandscapePage()
{
    screen_->makeidBox()->setText(QStringLiteral("K1"));
    const Document doc = screen_->couponDocument();
    QCOMPARE(doc.title, QStringLiteral("工票预览"));
    // US Letter turned sideways, in millimetres: 11 × 8.5 inches.
    QCOMPARE(doc.paperMm, QSizeF(279.4, 215.9));
    const Page& page = doc.pages.first();
    const Item* title = nullptr;
    for (const Item& item : page.items)
        if (item.kind == Item::Text && item.text == QStringLiteral("工票预览")) title = &item;
    QVERIFY(title);
    QCOMPARE(title->style.pointSize, 20.0);
    // Everything stays within 6.35 mm of the paper's edges; the box spans the width between them.
    for (const Item& item : page.items) {
        // Normalized so that a rectangle with negative width or height is still checked by its
        // real edges.
        const QRectF r = item.rect.normalized();
        // The 1e-6 slack absorbs rounding in the layout arithmetic.
        QVERIFY2(r.left() >= 6.35 - 1e-6 && r.right() <= 279.4 - 6.35 + 1e-6,
                 qPrintable(item.text));
        QVERIFY2(r.top() >= 6.35 - 1e-6 && r.bottom() <= 215.9 - 6.35 + 1e-6,
                 qPrintable(item.text));
    }
    for (const Item& item : page.items)
        if (item.kind == Item::Box) {
            // QCOMPARE on doubles is fuzzy, so exact edges here still pass after rounding.
            QCOMPARE(item.rect.left(), 6.35);
            QCOMPARE(item.rect.right(), 279.4 - 6.35);
        }
    QCOMPARE(title->rect.top(), 6.35);
}

void TestCouponPreview::longListRunsOverPages()
{
    // 24 bundles of 3 processes: more coupons than one page holds.
    for (int bed = 1; bed <= 3; ++bed)
        layLot(QStringLiteral("K5"), bed, QStringLiteral("色%1").arg(bed),
               {1, 2, 3, 4, 5, 6, 7, 8});
    screen_->makeidBox()->setText(QStringLiteral("K5"));
    const Document doc = screen_->couponDocument();
    QVERIFY(doc.pages.size() > 1);
    QStringList expected;
    for (int bundle = 1; bundle <= 24; ++bundle)
        for (int process = 1; process <= 3; ++process)
            expected << QStringLiteral("%1|%2").arg(bundle).arg(process);
    QStringList bundleAndProcess;
    for (const QString& row : rowsOf(doc)) {
        const QStringList cells = row.split(u'|');
        // Cells 3 and 6 are 扎号 and 工序, enough to check the order across page breaks.
        bundleAndProcess << cells[3] + u'|' + cells[6];
    }
    QCOMPARE(bundleAndProcess, expected);
    // Every page repeats the captions and boxes its own rows.
    for (const Page& page : doc.pages) {
        QStringList heads;
        int boxes = 0;
        for (const Item& item : page.items) {
            if (item.kind == Item::Text && item.style.bold && item.style.pointSize == 9)
                heads << item.text;
            boxes += item.kind == Item::Box ? 1 : 0;
        }
        QCOMPARE(heads, captions());
        QCOMPARE(boxes, 1);
        // A page holding only captions and a box would fail here.
        QVERIFY(!rowsOf(page).isEmpty());
    }
}

void TestCouponPreview::savedAsPdfOnLetterLandscape()
{
    screen_->makeidBox()->setText(QStringLiteral("K1"));
    const QString path =
        QDir(testdb::scratchDir())
            .filePath(QStringLiteral("coupons-%1.pdf").arg(testdb::currentEngine()));
    QString error;
    QVERIFY2(report::writePdf(screen_->couponDocument(), path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Letter in landscape: 11 × 8.5 inches, 792 × 612 points.
    const qsizetype box = pdf.indexOf("/MediaBox");
    QVERIFY(box >= 0);
    const qsizetype open = pdf.indexOf('[', box);
    const QList<QByteArray> corners =
        pdf.mid(open + 1, pdf.indexOf(']', open) - open - 1).simplified().split(' ');
    QCOMPARE(corners.size(), 4);
    // 279.4 mm is 792 points and 215.9 mm is 612, at 72 points per inch; half a point allows for
    // rounding.
    QVERIFY(qAbs(corners[2].toDouble() - 792) < 0.5);
    QVERIFY(qAbs(corners[3].toDouble() - 612) < 0.5);
}

void TestCouponPreview::okPreviewsTheOrder()
{
    screen_->makeidBox()->setText(QStringLiteral("K1"));
    // The preview is modal: note what it shows, then close it.
    QString shown;
    FakeMessages boxes;
    // A zero timer fires inside the modal preview's own event loop; if no modal window is open
    // then, shown stays empty and the check below fails.
    QTimer::singleShot(0, this, [&shown] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            shown = preview->windowTitle();
            preview->close();
        }
    });
    // Returns only after the timer has closed the preview.
    screen_->btnokClick();
    QCOMPARE(shown, QStringLiteral("工票预览"));
    QCOMPARE(boxes.texts(), QStringList());
}

QTEST_MAIN(TestCouponPreview)
#include "tst_gongpiaoview.moc"
