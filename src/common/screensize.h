#pragma once
// The size a screen opens at: the size the user last gave it on this workstation, or else one
// that shows its whole layout, grids with all their columns included, within the space there is.

#include <QSize>
#include <QString>

class QWidget;

namespace screens {

// What the screen needs to show its layout: its size hint, widened by what its grids lack to
// show every column, and at least any size its constructor asked for.
QSize layoutSize(QWidget* screen);
// layoutSize, or the remembered size, bounded by available.
QSize openingSize(QWidget* screen, const QSize& available);

// How much wider a shown screen must be for its grids to show every column (0: none).
int gridShortfall(QWidget* screen);

// Widens frame (the screen's window or its MDI frame), once shown, until the screen's grids show
// every column or the frame reaches maxWidth; grids that share the width with other parts get
// only a share of each step, hence a few rounds. Then remembers the size when the screen closes,
// if the user changes it.
void widenForGrids(QWidget* frame, QWidget* screen, int maxWidth);

// Sizes remembered per screen on this workstation (the user's settings).
QSize rememberedSize(const QString& formName);
void rememberSize(const QString& formName, const QSize& size);
// Remembers the screen's size when it closes, if the user changed it from opened.
void rememberOnClose(QWidget* screen, const QSize& opened);

}  // namespace screens
