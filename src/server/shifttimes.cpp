/*
 * Reads and writes the text times of shift periods: parse turns stored text into a QTime, and
 * shown, shownEnd and periodText build the grid texts from it, with crossesMidnight deciding the
 * next-day mark.
 */
#include "server/shifttimes.h"

#include <QStringList>

namespace shifttimes {

namespace {

const QString kNextDay = QStringLiteral("(次日)");

QString blanksAsZero(const QString& stored)
{
    return QString(stored).replace(QLatin1Char(' '), QLatin1Char('0'));
}

}  // namespace

QTime parse(const QString& stored)
{
    // Only an empty or all-blank text counts as midnight; otherwise blanks are read as zero, so "
    // 8:00:00" becomes "08:00:00" and parses as 8:00.
    const QString text = blanksAsZero(stored.trimmed().isEmpty() ? QString() : stored);
    if (text.isEmpty()) return QTime(0, 0);
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 3) return {};
    // Missing parts are zero ("8:30" is 8:30:00); a non-number part, such as the empty one in
    // "8::00", or an hour past 23 gives an invalid time.
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return {};
    }
    return QTime(values[0], values[1], values[2]);
}

QString storedText(const QTime& time)
{
    return time.toString(QStringLiteral("H:mm:ss"));
}

QString shown(const QString& stored)
{
    const QTime time = parse(stored);
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : blanksAsZero(stored);
}

bool crossesMidnight(const QString& start, const QString& end, bool markedNextDay)
{
    if (markedNextDay) return true;
    const QTime from = parse(start);
    const QTime to = parse(end);
    // Equal start and end do not cross: 8:00 to 8:00 is not a whole day, while 20:00 to 7:00 is.
    return from.isValid() && to.isValid() && to < from;
}

QString shownEnd(const QString& start, const QString& end, bool markedNextDay)
{
    return shown(end) + (crossesMidnight(start, end, markedNextDay) ? kNextDay : QString());
}

QString periodText(const QString& start, const QString& end, bool markedNextDay)
{
    return shown(start) + QStringLiteral("–") + shownEnd(start, end, markedNextDay);
}

}  // namespace shifttimes
