/*
 * Turns database values into the text, alignment and character width that list columns show,
 * according to the column's kind. numericValue takes real number types as they are and otherwise
 * tries to parse the value's text as Money. columnText falls back to the value's own trimmed text
 * whenever the conversion for its kind fails.
 */
#include "common/columnkind.h"

#include "common/db.h"
#include "common/money.h"

#include <QVariant>

bool isNumeric(ColumnKind kind)
{
    return kind == ColumnKind::Count || kind == ColumnKind::Number || kind == ColumnKind::Money;
}

bool numericValue(const QVariant& value, Money* number)
{
    // NULL is never a number, so *number keeps whatever it held.
    if (value.isNull()) return false;
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            *number = Money::fromVariant(value);
            return true;
        default:
            break;
    }
    bool ok = false;
    // Strings, and every other non-numeric type, go through text parsing; a failed parse leaves
    // *number as it was.
    const Money parsed = Money::fromString(value.toString(), &ok);
    if (ok) *number = parsed;
    return ok;
}

QString columnText(ColumnKind kind, const QVariant& value, int places)
{
    if (value.isNull()) return {};
    switch (kind) {
        case ColumnKind::Text:
            return value.toString().trimmed();
        case ColumnKind::Count:
        case ColumnKind::Number:
        case ColumnKind::Money: {
            Money number;
            if (!numericValue(value, &number)) return value.toString().trimmed();
            // Count always shows no decimals, whatever places says.
            return number.toString(kind == ColumnKind::Count ? 0 : places);
        }
        case ColumnKind::Date: {
            const QDate date = db::toDate(value);
            return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd"))
                                  : value.toString().trimmed();
        }
        case ColumnKind::DateTime: {
            const QDateTime time = db::toDateTime(value);
            return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                  : value.toString().trimmed();
        }
    }
    // Reached only for a value outside the enum's listed kinds.
    return value.toString();
}

Qt::Alignment columnAlignment(ColumnKind kind)
{
    return isNumeric(kind) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

int displayWidth(const QString& text)
{
    int width = 0;
    // Each UTF-16 unit at or above 0x2E80 counts as two cells: "A中" gives 1 + 2 = 3.
    for (QChar c : text) width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}
