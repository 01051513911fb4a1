/*
 * Keeps money as one qint64 count of ten-thousandths, so 1.2345 is held as 12345. Every rounding
 * step adds half the divisor to the magnitude and puts the sign back afterwards, so rounding is
 * half away from zero. fromString reads decimal text exactly. fromVariant reads integers, text and
 * stored Money exactly and uses a double only for floating values or text fromString rejects.
 * toString and plainText turn units back into text.
 */
#include "common/money.h"

#include <QVariant>

#include <cmath>

namespace {

// The product of two amounts in ten-thousandths needs more than 64 bits.
__extension__ typedef __int128 Wide;

// Worked case: roundDiv(15, 10) is (15+5)/10 = 2 and roundDiv(-15, 10) is -2. With divisor 1 the
// half is 0, so the value passes through unchanged.
qint64 roundDiv(qint64 value, qint64 divisor)
{
    // Half up, away from zero.
    const qint64 half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

}  // namespace

Money Money::fromString(const QString& text, bool* ok)
{
    if (ok) *ok = false;
    QString s = text.trimmed();
    if (s.isEmpty()) return {};
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // Fourteen whole digits at most keep whole × 10000 within qint64 (10^14 × 10^4 = 10^18). A
    // lone sign or a lone dot is rejected; "5." and ".5" are accepted, and a second dot fails the
    // digit test below.
    if ((whole.isEmpty() && frac.isEmpty()) || whole.size() > 14) return {};
    for (QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > 127) return {};
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong() * 10000;
    // Keep 5 decimals to round the fifth half up.
    frac = frac.left(5).leftJustified(5, QLatin1Char('0'));
    const qint64 fifth = frac.toLongLong();
    units += roundDiv(fifth, 10);
    if (ok) *ok = true;
    // The sign is applied after rounding, so negative values also round away from zero.
    return Money(negative ? -units : units);
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Money(static_cast<qint64>(std::llround(value.toDouble() * 10000.0)));
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return Money(value.toLongLong() * 10000);
        default:
            break;
    }
    if (value.canConvert<Money>() && value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>();
    bool ok = false;
    const Money m = fromString(value.toString(), &ok);
    if (ok) return m;
    // Exponent notation and the like: go through double, then 4 places.
    return Money(static_cast<qint64>(std::llround(value.toDouble() * 10000.0)));
}

Money Money::rounded(int places) const
{
    qint64 scale = 1;
    for (int i = qBound(0, places, 4); i < 4; ++i) scale *= 10;
    // rounded(2) on 12345 (1.2345): scale is 100 and roundDiv gives 123, so the result is 12300
    // (1.23).
    return Money(roundDiv(units_, scale) * scale);
}

Money Money::times(Money factor, int places) const
{
    // Both factors carry 4 decimals, so the product carries 8: keep it in 128 bits and divide
    // once, rounding half away from zero.
    const Wide product = static_cast<Wide>(units_) * factor.units_;
    Wide divisor = 1;
    // divisor = 10^(8 − places). For 1.5 × 12.3456 the product is 15000 × 123456 = 1851840000
    // (18.5184 at 8 decimals). At 2 places the divisor is 10^6, kept is 1852, and scale 100 gives
    // 185200.
    for (int i = qBound(0, places, 4); i < 8; ++i) divisor *= 10;
    const Wide magnitude = product < 0 ? -product : product;
    const Wide kept = (magnitude + divisor / 2) / divisor;
    Wide scale = 1;
    for (int i = qBound(0, places, 4); i < 4; ++i) scale *= 10;
    const qint64 units = static_cast<qint64>(kept * scale);
    return Money(product < 0 ? -units : units);
}

qint64 Money::cents() const
{
    return roundDiv(units_, 100);
}

QString Money::toString(int places) const
{
    places = qBound(0, places, 4);
    qint64 scale = 1;
    for (int i = places; i < 4; ++i) scale *= 10;
    // -12345 at 2 places rounds to -123 and prints as "-1.23". A value that rounds to 0, such as
    // -4 units, prints without a minus sign because the sign test uses scaled.
    const qint64 scaled = roundDiv(units_, scale);
    qint64 unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10;
    const qint64 absScaled = scaled < 0 ? -scaled : scaled;
    QString text = QString::number(absScaled / unit);
    if (places > 0)
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(absScaled % unit, places, 10, QLatin1Char('0'));
    return scaled < 0 ? QLatin1Char('-') + text : text;
}

QString Money::plainText() const
{
    // toString(4) always contains a dot, so the stripping stops there: "12.0000" becomes "12" and
    // "0.0000" becomes "0".
    QString text = toString(4);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}
