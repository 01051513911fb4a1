// Ticket printing at lot scale: the tickets of a lot of 400 bundles × 60 processes (24,000
// coupons, 3,000 strip pages in lining mode) rendered to one PDF in the barcode layout, pages
// streamed as they are assembled. Also reports pages per second and how much the process grew
// between the first tenth of the pages and the end (it should not grow with the pages).

#include "benchmark.h"

#include "common/db.h"
#include "common/output.h"
#include "cutting/ticketrun.h"
#include "server/cuttingprocs.h"
#include "server/ticketprocs.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <algorithm>

namespace bench {

namespace {

// Sets both the worktotal range 1 to kProcesses and the count of workname rows, so every bundle of
// the lot carries 60 processes and its 400 bundles give the 24,000 coupons.
constexpr int kProcesses = 60;

// Filled by each ticket_pdf_24000 run, then read and cleared by ticket_pages_per_s and
// ticket_pdf_rss_growth, which report the median of the runs since their last read, or 0 when none
// ran.
std::vector<double> pagesPerSecond;
std::vector<double> growthMb;

// Resident memory in MB: the second field of /proc/self/statm counts resident pages, multiplied by
// the page size, so 25,600 pages of 4,096 bytes give 100 MB. Gives 0 when the file can't be opened
// or holds fewer than two fields.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// Builds the TKT lot only while printout has no TKT rows, so later runs against the same database
// reuse it and time only the printing.
void ensureLot()
{
    if (db::Query(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='TKT'"))
            .scalar()
            .toInt() > 0)
        return;
    db::Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidtotal) VALUES('TKT', 40000)")).exec();
    db::Query(
        QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('TKT', 1, %1)")
            .arg(kProcesses))
        .exec();
    db::Query(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO workname(makeid, workid, workname, price) SELECT 'TKT', i, '工序', "
                  "0.3 FROM n")
                  .arg(kProcesses))
        .exec();
    // 50 colour lines × 8 sizes: 400 bundles.
    db::Query(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                  "INSERT INTO work(makeid, bed, color, s1, s2, s3, s4, s5, s6, s7, s8, amount) "
                  "SELECT 'TKT', 1, '色' || i, 10, 10, 10, 10, 10, 10, 10, 10, 80 FROM n"))
        .exec();
    // Z1 to Z8 name the eight size columns s1 to s8 filled above, 10 pieces each per colour line.
    QStringList sizes;
    for (int k = 1; k <= 8; ++k) sizes << QStringLiteral("Z%1").arg(k);
    procs::generateLot(db::Connection::main(), QStringLiteral("TKT"), sizes, 1);
}

// Only the lining fill and the PDF render sit inside the timed span; connecting, building the lot
// and creating the print tables stay outside it. The print tables are dropped and the connection
// closed at the end, so each run starts on a new connection.
double ticketPdf(const Context& c)
{
    if (!db::TryConnect(c.connectionString, QString()))
        qFatal("cannot open %s", qPrintable(c.connectionString));
    db::Connection& conn = db::Connection::main();
    ensureLot();
    const procs::PrintTables tables = procs::ticketTables();
    procs::createPrintTables(conn, tables);
    const QString path = QDir(c.scratchDir).filePath(QStringLiteral("tickets.pdf"));
    int pages = 0;
    double early = 0;
    const double ms = timeMs([&] {
        procs::fillLining(conn, tables, {QStringLiteral("TKT"), 1, 400, false});
        std::unique_ptr<report::PageStream> out = report::pdfStream(
            path, QStringLiteral("tickets"), tickets::paperFor(tickets::Layout::Barcode));
        tickets::RunOptions options;
        options.layout = tickets::Layout::Barcode;
        // Samples memory once, when the run reports the page at a tenth of the total (page 300 of
        // 3,000); growth is the resident size at the end minus this sample.
        options.progress = [&early](int page, int total) {
            if (page == total / 10) early = residentMb();
        };
        QString error;
        pages = tickets::printRun(conn, tables, *out, options, &error);
        if (!error.isEmpty()) qFatal("ticket run: %s", qPrintable(error));
    });
    if (pages != 3000) qFatal("printed %d pages, expected 3000", pages);
    // 3,000 pages in 6,000 ms give 3,000 / 6 = 500 pages per second.
    pagesPerSecond.push_back(pages / (ms / 1000.0));
    growthMb.push_back(residentMb() - early);
    procs::dropPrintTables(conn, tables);
    conn.close();
    return ms;
}

// Upper median: an even count takes the higher middle value, so {1, 2, 3, 4} gives 3; an empty
// list gives 0.
double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

void registerTicketFigures()
{
    addFigure({QStringLiteral("ticket_pdf_24000"), QStringLiteral("ms"), true, 3, ticketPdf});
    // Taken from the runs above; measured nothing of their own.
    addFigure({QStringLiteral("ticket_pages_per_s"), QStringLiteral("pages/s"), true, 1,
               [](const Context&) {
                   // Clearing right after the read keeps one engine's runs out of the next
                   // engine's figure.
                   const double v = median(pagesPerSecond);
                   pagesPerSecond.clear();
                   return v;
               }});
    addFigure({QStringLiteral("ticket_pdf_rss_growth"), QStringLiteral("MB"), true, 1,
               [](const Context&) {
                   const double v = median(growthMb);
                   growthMb.clear();
                   return v;
               }});
}

}  // namespace bench
