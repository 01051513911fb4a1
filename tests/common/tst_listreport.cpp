/*
 * Lays out list reports with report::layout and checks the pages it produces. Every page must
 * carry the captions and its page number, the company line appears only on the first page, and the
 * summary and footer appear only on the last. Every row must appear once and in order, nothing may
 * reach past the bottom margin, and an optional chart must sit on page one between the header and
 * the table. The same layouts are then written to PDF and compared by page count, and printed into
 * a folder where each job becomes its own numbered file.
 */
#include "common/listreport.h"
#include "common/output.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using report::Document;
using report::ListReport;

class TestListReport : public QObject {
    Q_OBJECT
private slots:
    void pagesRepeatCaptionsAndKeepEveryRow_data();
    void pagesRepeatCaptionsAndKeepEveryRow();
    void pdfHasTheLaidOutPages();
    void printToPdfFolderNumbersJobs();
};

namespace {

// Row names share their leading characters with the title, so the collecting loop below must
// exclude the title by exact match. Passing chart adds a solid 400×160 image.
ListReport sample(int rows, bool chart = false)
{
    ListReport r;
    if (chart) {
        r.chart = QImage(400, 160, QImage::Format_RGB32);
        r.chart.fill(Qt::blue);
    }
    r.title = QStringLiteral("客户资料报表");
    // Company and date share one header line, split by a tab; the checks expect the company part
    // as its own text item, and only on the first page.
    r.headerLines = {ListReport::companyLine(QStringLiteral("华南制衣")) + QLatin1Char('\t') +
                     ListReport::dateLine(QDate(2026, 12, 11))};
    r.columns = {{QStringLiteral("编号"), 1}, {QStringLiteral("名称"), 3, Qt::AlignLeft}};
    for (int i = 0; i < rows; ++i)
        r.rows.append({QString::number(i + 1), QStringLiteral("客户%1").arg(i + 1)});
    r.summary = QStringLiteral("合计：%1 户").arg(rows);
    r.footerLines = {QStringLiteral("制单人：\t审核：")};
    return r;
}

}  // namespace

void TestListReport::pagesRepeatCaptionsAndKeepEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("chart");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one page") << 10 << false;
    QTest::newRow("several pages") << 95 << false;
    QTest::newRow("last row needs the summary's room") << 33 << false;
    QTest::newRow("a chart, no rows") << 0 << true;
    QTest::newRow("a chart over several pages") << 95 << true;
}

void TestListReport::pagesRepeatCaptionsAndKeepEveryRow()
{
    QFETCH(int, rows);
    QFETCH(bool, chart);
    const Document doc = report::layout(sample(rows, chart));
    QVERIFY(!doc.pages.isEmpty());
    QStringList seen;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QStringList texts = doc.pages[p].texts();
        QVERIFY2(texts.contains(QStringLiteral("编号")) && texts.contains(QStringLiteral("名称")),
                 "captions on every page");
        QVERIFY(
            texts.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(doc.pages.size())));
        // The summary and the footer belong to the last page alone, and the company line to the
        // first alone, so each check compares against the page's position.
        const bool last = p == doc.pages.size() - 1;
        QCOMPARE(texts.contains(QStringLiteral("合计：%1 户").arg(rows)), last);
        QCOMPARE(texts.contains(QStringLiteral("制单人：")), last);
        QCOMPARE(texts.contains(QStringLiteral("制表单位：华南制衣")), p == 0);
        // Row names are gathered page by page in page order, so the final comparison also proves
        // the order survives page breaks.
        for (const QString& t : texts)
            if (t.startsWith(QStringLiteral("客户")) && t != QStringLiteral("客户资料报表"))
                seen << t;
        // Nothing below the bottom margin.
        for (const report::Item& item : doc.pages[p].items)
            QVERIFY(item.rect.bottom() <= 297 - 15 + 0.01);
        // The chart once, on the first page, between the header lines and the table.
        QList<report::Item> images;
        // Starting at -1 makes the bottom check below fail if an image ever lands on a page that
        // has no caption row.
        double captionTop = -1;
        double headerBottom = 0;
        for (const report::Item& item : doc.pages[p].items) {
            if (item.kind == report::Item::Image) images << item;
            if (item.text == QStringLiteral("编号")) captionTop = item.rect.top();
            if (item.text.startsWith(QStringLiteral("制表单位"))) headerBottom = item.rect.bottom();
        }
        QCOMPARE(images.size(), chart && p == 0 ? 1 : 0);
        if (!images.isEmpty()) {
            // The chart is expected 80 units high whatever its 400×160 pixel size.
            QCOMPARE(images[0].rect.height(), 80.0);
            QVERIFY(images[0].rect.top() >= headerBottom);
            QVERIFY(images[0].rect.bottom() <= captionTop);
        }
    }
    // Each row must appear exactly once across all pages, so no row is lost or repeated at a page
    // break; the empty cases expect none.
    QCOMPARE(seen.size(), rows);
    for (int i = 0; i < rows; ++i) QCOMPARE(seen[i], QStringLiteral("客户%1").arg(i + 1));
}

namespace {
// Counts page objects in the raw PDF: "/Type /Page" followed by anything but "s", which leaves out
// the "/Pages" tree node. It returns -1 when the file can't be opened, which never equals a page
// count.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}
}  // namespace

void TestListReport::pdfHasTheLaidOutPages()
{
    QTemporaryDir dir;
    const Document doc = report::layout(sample(95, true));
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(report::writePdf(doc, path));
    QCOMPARE(pdfPages(path), int(doc.pages.size()));
}

void TestListReport::printToPdfFolderNumbersJobs()
{
    QTemporaryDir dir;
    // With a folder set, report::print writes each job there as a numbered file in call order,
    // print-0001.pdf then print-0002.pdf. Clearing the folder afterwards keeps later prints out of
    // it.
    report::setPrintToPdfDir(dir.path());
    QVERIFY(report::print(report::layout(sample(3))));
    QVERIFY(report::print(report::layout(sample(60))));
    report::setPrintToPdfDir(QString());
    QCOMPARE(pdfPages(dir.filePath(QStringLiteral("print-0001.pdf"))), 1);
    // Three rows fit on one page; sixty need at least two.
    QVERIFY(pdfPages(dir.filePath(QStringLiteral("print-0002.pdf"))) >= 2);
}

QTEST_MAIN(TestListReport)
#include "tst_listreport.moc"
