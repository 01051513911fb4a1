/*
 * Paints the program's icon into a transparent square image of the requested side by scaling one
 * fixed 64-unit drawing. The drawing is a rounded blue tile with a white diagonal stroke and a
 * yellow curve.
 */
#include "app/programicon.h"

#include <QPainter>
#include <QPainterPath>

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 32 the factor is 0.5, so the 60-unit tile covers 30 pixels.
    p.scale(size / 64.0, size / 64.0);  // drawn on a 64 × 64 grid
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 50), QPointF(46, 12));
    p.setPen(QPen(QColor(255, 200, 0), 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath thread(QPointF(44, 16));
    thread.cubicTo(60, 30, 10, 40, 50, 54);
    p.drawPath(thread);
    return image;
}
