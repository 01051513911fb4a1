/*
 * Builds request lines and splits received lines and punch file lines into fields; nothing here
 * touches a device.
 */
#include "clock/clockprotocol.h"

#include <QRegularExpression>

namespace clocks::protocol {

QByteArray request(const QString& verb, const QString& clockNumber, const QString& argument)
{
    QString text = verb + QLatin1Char(' ') + clockNumber;
    // An empty argument adds nothing: verb TEST with clock 07 gives "TEST 07\r\n".
    if (!argument.isEmpty()) text += QLatin1Char(' ') + argument;
    return text.toUtf8() + "\r\n";
}

std::optional<Line> parseLine(const QByteArray& raw)
{
    const QString text = QString::fromUtf8(raw).trimmed();
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A line needs a verb and a clock number; fewer words, after trimming and dropping repeated
    // blanks, give nothing.
    if (words.size() < 2) return std::nullopt;
    Line line{words.takeFirst(), words.takeFirst(), {}};
    // The date-time text ("2026-12-13 08:00:05") holds a blank: keep it as one word.
    const int timeWords = line.verb == QLatin1String("REC")       ? 1
                          : line.verb == QLatin1String("TIME")    ? 0
                          : line.verb == QLatin1String("SETTIME") ? 0
                                                                  : -1;
    // timeWords is how many words stay single before the rest is joined: for REC the card stays,
    // then date and time become one word; TIME and SETTIME join everything; other verbs such as
    // END keep every word. A REC holding only its card stays as split.
    if (timeWords >= 0 && words.size() > timeWords) {
        const QStringList head = words.mid(0, timeWords);
        const QString rest = words.mid(timeWords).join(QLatin1Char(' '));
        words = head;
        words << rest;
    }
    line.words = words;
    return line;
}

FileLineKind parseFileLine(const QString& text, bool firstLine, FileLine* out)
{
    const QString t = text.trimmed();
    // Skip and Bad return before out is written, so the caller's value stays unchanged for them.
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) return FileLineKind::Skip;
    // The header check applies only to the first line; a later line naming its columns is split as
    // data.
    if (firstLine && (t.contains(QStringLiteral("卡号")) ||
                      t.startsWith(QStringLiteral("card"), Qt::CaseInsensitive)))
        return FileLineKind::Skip;
    static const QRegularExpression separators(QStringLiteral("[,;\\t]"));
    QStringList fields = t.split(separators);
    // Fields are split before quotes are stripped, so a separator inside quotes still splits the
    // line.
    if (fields.size() != 3) return FileLineKind::Bad;
    for (QString& f : fields) {
        f = f.trimmed();
        // A field "0012" becomes 0012; a lone quote mark is kept.
        if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
            f = f.mid(1, f.size() - 2).trimmed();
    }
    *out = FileLine{fields[0], fields[1], fields[2]};
    return FileLineKind::Punch;
}

}  // namespace clocks::protocol
