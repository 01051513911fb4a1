/*
 * Turns an assembled TicketPage into a report::Page by placing text and barcode items at fixed
 * millimetre positions. Each Layout maps to one Geometry, built once as a function-local static. A
 * Geometry holds the stub fields of each column, the coupon fields that repeat at four row
 * offsets, and optional segment-name boxes. drawPage draws both stubs first, then the left
 * column's coupon fields followed by the right column's for each of the four rows, then the
 * segment boxes. A filler row prints kFiller in every field. paperFor gives the paper size used
 * for a layout's streams.
 */
#include "cutting/ticketlayout.h"

namespace tickets {

namespace {

// The kind of value a field shows; valueOf maps each kind to a Coupon member.
enum class What { Order, Size, TrimmedSize, Colour, Bundle, Lot, Quantity, Process, Barcode };

// One placed item. x and y are millimetres on the page for stub fields; for coupon fields y is the
// first row's position, and the row offset is added to it. hidden is copied onto the drawn item.
struct Field {
    What what;
    double x;
    double y;
    double points = 10;  // for Barcode: the field's width in mm
    bool bold = true;
    bool hidden = false;
};

// rowOffsets are added to every coupon field's y, one offset per row. When segments is false, no
// segment boxes are drawn at all.
struct Geometry {
    QList<Field> leftStub, rightStub, leftCoupon, rightCoupon;
    std::array<double, kCouponRows> rowOffsets;
    double barcodeHeight;
    double barcodeModule;
    bool segments;
    QPointF leftSegment, rightSegment;
    double segmentPoints;
};

// 25.4 mm per inch over 72 points per inch is about 0.353 mm per point. Text boxes are points ×
// this × 1.6 tall, so a 10 pt field gets about 5.64 mm.
constexpr double kMmPerPoint = 25.4 / 72;

Geometry plain()
{
    Geometry g;
    g.leftStub = {{What::Order, 0.5, 2.6, 9},    {What::Size, 0.0, 12.7, 10},
                  {What::Colour, 6.6, 12.7, 10}, {What::Bundle, 0.3, 33.3, 9},
                  {What::Lot, 7.1, 33.3, 9},     {What::Quantity, 0.5, 42.3, 10}};
    g.rightStub = {{What::Order, 111.7, 3.4, 10},   {What::Size, 111.4, 13.2, 10},
                   {What::Colour, 119.1, 13.2, 10}, {What::Bundle, 111.7, 32.8, 10},
                   {What::Lot, 118.8, 32.8, 10},    {What::Quantity, 111.4, 42.3, 10}};
    // The x positions of the eight coupon fields, in the order of the list below; the eighth is
    // the barcode's.
    const double left[] = {13.2, 29.6, 38.6, 52.7, 63.0, 73.8, 83.9, 35.5};
    const double right[] = {127.8, 145.0, 154.3, 167.7, 180.4, 189.4, 199.2, 148.7};
    for (int side = 0; side < 2; ++side) {
        const double* x = side == 0 ? left : right;
        QList<Field>& c = side == 0 ? g.leftCoupon : g.rightCoupon;
        // Process is drawn twice, at x[0] and at x[6]. The barcode is 36 mm wide, not bold and
        // hidden.
        c = {{What::Process, x[0], 2.4, 12}, {What::TrimmedSize, x[1], 2.1, 12},
             {What::Order, x[2], 2.1, 11},   {What::Lot, x[3], 2.4, 12},
             {What::Bundle, x[4], 2.4, 12},  {What::Quantity, x[5], 2.4, 12},
             {What::Process, x[6], 2.4, 12}, {What::Barcode, x[7], 6.6, 36.0, false, true}};
    }
    g.rowOffsets = {0, 13.0, 26.0, 38.5};
    g.barcodeHeight = 4.0;
    g.barcodeModule = 0.35;
    g.segments = true;
    g.leftSegment = {7.9, 22.2};
    g.rightSegment = {120.7, 22.2};
    g.segmentPoints = 11;
    return g;
}

// stubPoints sets the font size of all stub fields; Barcode uses 11 and LotBarcode uses 9.
Geometry barcodeLayout(double stubPoints)
{
    Geometry g;
    g.leftStub = {{What::Order, 2.6, 0.5, stubPoints},
                  {What::Size, 6.3, 3.7, stubPoints},
                  {What::Bundle, 6.6, 38.4, stubPoints},
                  {What::Quantity, 6.6, 41.8, stubPoints}};
    g.rightStub = {{What::Order, 105.3, 0.8, stubPoints},
                   {What::Size, 109.5, 4.2, stubPoints},
                   {What::Bundle, 110.3, 38.6, stubPoints},
                   {What::Quantity, 110.3, 42.1, stubPoints}};
    // order, bundle, size, quantity, process, process (second line), barcode, lot (hidden)
    const double left[] = {26.5, 55.6, 68.0, 83.6, 93.4, 19.1, 29.6, 46.8};
    const double right[] = {136.3, 165.1, 178.6, 190.8, 199.0, 128.3, 138.6, 156.4};
    for (int side = 0; side < 2; ++side) {
        const double* x = side == 0 ? left : right;
        QList<Field>& c = side == 0 ? g.leftCoupon : g.rightCoupon;
        // Lot must stay last, because continuous() removes the last field. The barcode is 25.4 mm
        // wide.
        c = {{What::Order, x[0], 0.8},         {What::Bundle, x[1], 0.8},
             {What::Size, x[2], 0.8},          {What::Quantity, x[3], 0.8},
             {What::Process, x[4], 0.8},       {What::Process, x[5], 4.2},
             {What::Barcode, x[6], 4.2, 25.4}, {What::Lot, x[7], 0.8, 10, true, true}};
    }
    g.rowOffsets = {0, 13.0, 25.7, 37.6};
    g.barcodeHeight = 3.7;
    g.barcodeModule = 0.35;
    g.segments = true;
    g.leftSegment = {3.2, 27.5};
    g.rightSegment = {106.9, 28.8};
    g.segmentPoints = 12;
    return g;
}

// Built from barcodeLayout(10). stubY sets the stub fields in their list order (order, size,
// bundle, quantity), so each stub list must hold no more than four fields.
Geometry continuous()
{
    Geometry g = barcodeLayout(10);
    const double stubY[] = {2.4, 5.6, 40.2, 43.7};
    for (QList<Field>* stub : {&g.leftStub, &g.rightStub})
        for (int i = 0; i < stub->size(); ++i) {
            (*stub)[i].y = stubY[i];
            (*stub)[i].bold = false;
        }
    for (int side = 0; side < 2; ++side) {
        QList<Field>& c = side == 0 ? g.leftCoupon : g.rightCoupon;
        c.removeLast();  // no lot field
        for (Field& f : c) {
            f.bold = false;
            // Fields on the second line (y 4.2) move to 6.1 and first-line fields (y 0.8) move to
            // 2.6.
            f.y = f.y > 2 ? 6.1 : 2.6;
        }
        // Index 1 is the bundle field in barcodeLayout's coupon order.
        c[1].x = side == 0 ? 53.4 : 161.1;  // the bundle
    }
    g.segments = false;
    return g;
}

// The statics are built on the first call. Continuous, and any value the switch does not list,
// gets the continuous geometry.
const Geometry& geometry(Layout layout)
{
    static const Geometry plainLayout = plain();
    static const Geometry barcode11 = barcodeLayout(11);
    static const Geometry barcode9 = barcodeLayout(9);
    static const Geometry continuousLayout = continuous();
    switch (layout) {
        case Layout::Plain:
            return plainLayout;
        case Layout::Barcode:
            return barcode11;
        case Layout::LotBarcode:
            return barcode9;
        case Layout::Continuous:
            break;
    }
    return continuousLayout;
}

// Lot and Process are numbers formatted as text. TrimmedSize is the size name with its surrounding
// spaces removed.
QString valueOf(What what, const Coupon& c)
{
    switch (what) {
        case What::Order:
            return c.makeid;
        case What::Size:
            return c.sizename;
        case What::TrimmedSize:
            return c.sizename.trimmed();
        case What::Colour:
            return c.color;
        case What::Bundle:
            return c.bundleText();
        case What::Lot:
            return QString::number(c.bed);
        case What::Quantity:
            return c.amount;
        case What::Process:
            return QString::number(c.workid);
        case What::Barcode:
            return c.barcode;
    }
    return {};
}

// A filler coupon shows "0" in every field, the barcode included.
void place(report::Page* page, const Geometry& g, const Field& f, double dy,
           const std::optional<Coupon>& coupon)
{
    const QString value = coupon ? valueOf(f.what, *coupon) : kFiller;
    // A barcode takes a box f.points mm wide and barcodeHeight tall, with the geometry's module
    // width; it gets no text style.
    if (f.what == What::Barcode) {
        page->barcode(QRectF(f.x, f.y + dy, f.points, g.barcodeHeight), value, g.barcodeModule,
                      f.hidden);
        return;
    }
    report::TextStyle style;
    style.pointSize = f.points;
    style.bold = f.bold;
    style.align = Qt::AlignLeft | Qt::AlignTop;
    // Text boxes are a fixed 40 mm wide, and their height follows the font size.
    page->text(QRectF(f.x, f.y + dy, 40, f.points * kMmPerPoint * 1.6), value, style);
    page->items.last().hidden = f.hidden;
}

// An absent stub, as with an empty table, draws every stub field with empty text rather than the
// filler.
void placeStub(report::Page* page, const QList<Field>& fields, const std::optional<Coupon>& stub)
{
    for (const Field& f : fields) {
        report::TextStyle style;
        style.pointSize = f.points;
        style.bold = f.bold;
        style.align = Qt::AlignLeft | Qt::AlignTop;
        page->text(QRectF(f.x, f.y, 40, f.points * kMmPerPoint * 1.6),
                   stub ? valueOf(f.what, *stub) : QString(), style);
    }
}

}  // namespace

QSizeF paperFor(Layout layout)
{
    // Width is 210 mm for every layout; Continuous paper is 51.0 mm tall and all others are 50.8
    // mm.
    return layout == Layout::Continuous ? QSizeF(210, 51.0) : QSizeF(210, 50.8);
}

report::Page drawPage(const TicketPage& ticket, Layout layout)
{
    const Geometry& g = geometry(layout);
    report::Page page;
    placeStub(&page, g.leftStub, ticket.left.stub);
    placeStub(&page, g.rightStub, ticket.right.stub);
    for (int r = 0; r < kCouponRows; ++r) {
        for (const Field& f : g.leftCoupon)
            place(&page, g, f, g.rowOffsets[r], ticket.left.rows[r]);
        for (const Field& f : g.rightCoupon)
            place(&page, g, f, g.rowOffsets[r], ticket.right.rows[r]);
    }
    // Both boxes show the same ticket.segment and are marked hidden when it is empty.
    if (g.segments) {
        report::TextStyle style;
        style.pointSize = g.segmentPoints;
        style.bold = true;
        style.align = Qt::AlignLeft | Qt::AlignTop;
        const double h = g.segmentPoints * kMmPerPoint * 1.6;
        for (const QPointF& at : {g.leftSegment, g.rightSegment}) {
            page.text(QRectF(at, QSizeF(40, h)), ticket.segment, style);
            page.items.last().hidden = ticket.segment.isEmpty();
        }
    }
    return page;
}

}  // namespace tickets
