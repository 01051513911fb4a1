/*
 * Paints a horizontal header in which columns inside a band show the band caption in the top half
 * and their own caption below. setBands stores the bands and re-lays the header. sizeHint doubles
 * the height only when bands exist. paintSection finds each section's band and draws the band's
 * cell across all its visible columns, clipped to the one section.
 */
#include "production/bandheader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace production {

BandHeader::BandHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void BandHeader::setBands(const QList<Band>& bands)
{
    bands_ = bands;
    updateGeometries();
    viewport()->update();
}

const Band* BandHeader::bandAt(int column) const
{
    // The first band containing the column wins: a band with first 2 and count 3 covers columns 2,
    // 3 and 4.
    for (const Band& b : bands_)
        if (column >= b.first && column < b.first + b.count) return &b;
    return nullptr;
}

QString BandHeader::bandOf(int column) const
{
    const Band* b = bandAt(column);
    return b ? b->caption : QString();
}

QSize BandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (!bands_.isEmpty()) size.setHeight(2 * size.height());
    return size;
}

QRect BandHeader::bandRect(const Band& band, const QRect& section) const
{
    int left = -1, right = -1;
    // The loop stops at the header's column count and skips hidden columns. It takes the smallest
    // x, since moved columns need not be laid out in logical order.
    for (int c = band.first; c < band.first + band.count && c < count(); ++c) {
        if (isSectionHidden(c)) continue;
        const int x = sectionViewportPosition(c);
        if (left < 0 || x < left) left = x;
        right = qMax(right, x + sectionSize(c));
    }
    // When every column of the band is hidden, the section's own rectangle is used.
    if (left < 0) return section;
    // The band's cell is the top half of the header's height.
    return QRect(left, section.top(), right - left, section.height() / 2);
}

void BandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) return;
    const Band* band = bandAt(logicalIndex);
    const QString caption =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    auto drawCell = [&](const QRect& cell, const QString& text) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = cell;
        option.section = logicalIndex;
        option.text = text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    };
    painter->save();
    // Clipping to the section keeps the wide band cell from painting over neighbouring sections.
    painter->setClipRect(rect);
    if (!band) {
        drawCell(rect, caption);
    } else {
        // The band's cell is drawn whole from each of its columns, clipped to the column, so its
        // caption stays centred over the band however the columns are resized or scrolled.
        const QRect top = bandRect(*band, rect);
        drawCell(top, band->caption);
        // The column's own caption fills the rest of the section, from just under the band cell to
        // the bottom.
        drawCell(QRect(rect.left(), top.bottom() + 1, rect.width(), rect.bottom() - top.bottom()),
                 caption);
    }
    painter->restore();
}

}  // namespace production
