/*
 * Combines several list reports into one printable document, and splits a report too wide for a
 * page into column bands. Sematj feeds the output of columnBands() to joinedReports().
 */
#include "production/reportparts.h"

#include <QRegularExpression>

namespace production {

report::Document joinedReports(const QList<report::ListReport>& parts)
{
    // Each part numbers its own pages. Matching text items are rewritten to their place in the
    // whole document, so page 1 of a second part that follows a three-page part becomes page 4 of
    // the total.
    static const QRegularExpression pageNumber(QStringLiteral("^第 \\d+ 页 / 共 \\d+ 页$"));
    report::Document doc;
    for (const report::ListReport& part : parts) {
        report::Document one = report::layout(part);
        // The title and paper come from the first part that produces pages.
        if (doc.pages.isEmpty()) {
            doc.title = one.title;
            doc.paperMm = one.paperMm;
        }
        doc.pages.append(one.pages);
    }
    const int count = int(doc.pages.size());
    for (int i = 0; i < count; ++i)
        for (report::Item& item : doc.pages[i].items)
            if (item.kind == report::Item::Text && pageNumber.match(item.text).hasMatch())
                item.text = QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1).arg(count);
    return doc;
}

QList<report::ListReport> columnBands(const report::ListReport& whole, int maxColumns, int keys)
{
    const int total = int(whole.columns.size());
    // With maxColumns <= keys a band would hold only key columns and next would never advance. For
    // 10 columns, maxColumns 4 and keys 1, the bands are 0–3, then 0,4,5,6, then 0,7,8,9.
    if (total <= maxColumns || maxColumns <= keys) return {whole};
    QList<report::ListReport> bands;
    int next = 0;
    while (next < total) {
        QList<int> take;
        if (next > 0)
            for (int k = 0; k < keys; ++k) take << k;
        while (next < total && take.size() < maxColumns) take << next++;
        report::ListReport band = whole;
        band.columns.clear();
        for (int c : std::as_const(take)) band.columns << whole.columns[c];
        band.rows.clear();
        for (const QStringList& row : whole.rows) {
            QStringList part;
            // value() gives an empty string for a row shorter than the column list.
            for (int c : std::as_const(take)) part << row.value(c);
            band.rows << part;
        }
        if (!bands.isEmpty()) {
            band.headerLines.clear();
            band.chart = QImage();
        }
        band.summary.clear();
        band.footerLines.clear();
        bands << band;
    }
    bands.last().summary = whole.summary;
    bands.last().footerLines = whole.footerLines;
    return bands;
}

}  // namespace production
