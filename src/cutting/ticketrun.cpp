/*
 * Reads the two print tables of a run and writes them as ticket pages to a page stream. printRun
 * takes the page count from SP_countprint and reads both tables in print order. It hands the rows
 * to an Assembler, which yields one TicketPage at a time. Each page is drawn in the chosen layout
 * and added to the stream. When segment names are asked for, each workid is looked up at most once
 * per run and kept in a cache that the lookup closure owns.
 */
#include "cutting/ticketrun.h"

#include "common/db.h"
#include "common/output.h"

#include <QHash>

namespace tickets {

QList<Coupon> readPrintTable(db::Connection& c, const QString& table)
{
    // The Assembler gets its rows in this ORDER BY sequence. sizename and chbed are read
    // untrimmed, while the other text columns are trimmed.
    db::Query q(
        QStringLiteral(
            "SELECT makeid, bed, zhahao, barcode, sizename, amount, color, workid, chbed FROM %1 "
            "ORDER BY makeid, bed, zhahao, workid")
            .arg(table),
        c);
    q.exec();
    QList<Coupon> rows;
    while (q.next()) {
        Coupon coupon;
        coupon.makeid = q.value(0).toString().trimmed();
        coupon.bed = q.value(1).toInt();
        coupon.zhahao = q.value(2).toInt();
        coupon.barcode = q.value(3).toString().trimmed();
        coupon.sizename = q.value(4).toString();
        coupon.amount = q.value(5).toString().trimmed();
        coupon.color = q.value(6).toString().trimmed();
        coupon.workid = q.value(7).toInt();
        coupon.chbed = q.value(8).toString();
        rows << coupon;
    }
    return rows;
}

int printRun(db::Connection& c, const procs::PrintTables& tables, report::PageStream& out,
             const RunOptions& options, QString* error)
{
    const procs::PrintCounts counts = procs::SP_countprint(c, tables);
    // The run is as long as the longer side. For example, if the left side needs 3 pages and the
    // right side needs 5, both are assembled over 5 pages.
    const int pages = qMax(pagesFor(counts.wL, counts.Wlt), pagesFor(counts.wB, counts.wbt));
    SegmentLookup segments;
    if (options.segments) {
        // The cache is held by shared_ptr so that every copy of the closure shares one table. For
        // example, a workid on twenty coupons costs one segmentName query. The closure captures c
        // by reference, so it is only valid while printRun runs, which holds here because the
        // assembler is local.
        auto known = std::make_shared<QHash<int, QString>>();
        segments = [&c, known](int workid) {
            auto it = known->constFind(workid);
            if (it == known->constEnd()) it = known->insert(workid, procs::segmentName(c, workid));
            return *it;
        };
    }
    Assembler assembler(readPrintTable(c, tables.left), readPrintTable(c, tables.right), pages,
                        options.mode, segments);
    TicketPage page;
    while (assembler.next(&page)) {
        if (!out.add(drawPage(page, options.layout))) {
            if (error) *error = out.error();
            // pagesDone already counts the page that failed to be added, so one is subtracted. On
            // this path finish is never called on the stream.
            return assembler.pagesDone() - 1;
        }
        if (options.progress) options.progress(assembler.pagesDone(), pages);
    }
    // Even if finish fails, every assembled page is still counted in the return value. The error
    // text is only kept when the caller passed a pointer.
    if (!out.finish() && error) *error = out.error();
    return assembler.pagesDone();
}

}  // namespace tickets
