/*
 * Stores clock punches after checking their texts. insertPunches is the path every store takes:
 * normalPunchTime and punchProblem check each punch, and the good ones are gathered into batches
 * of kPunchBatch. Each batch goes in one multi-row INSERT whose conflict clause drops punches
 * already stored. SP_insertkaoqin sends a single punch down the same path.
 */
#include "server/punchprocs.h"

#include "common/db.h"

#include <QStringList>

namespace procs {

namespace {

constexpr int kCardWidth = 20;
constexpr int kClockWidth = 10;

// Placeholders are numbered per row, so two rows give "(:k0, :t0, :n0), (:k1, :t1, :n1)". A
// conflicting row inserts nothing instead of failing the statement.
QString insertStatement(int rows)
{
    // One prepared text per batch size, so a reading of many full batches reuses the same text.
    QStringList values;
    values.reserve(rows);
    for (int i = 0; i < rows; ++i) values << QStringLiteral("(:k%1, :t%1, :n%1)").arg(i);
    return QStringLiteral("INSERT INTO kaoqinshuju (kaNO, kadateTime, kanumber) VALUES ") +
           values.join(QStringLiteral(", ")) +
           QStringLiteral(" ON CONFLICT (kaNO, kadateTime, kanumber) DO NOTHING");
}

// Writes the punches (all good) with one statement; returns how many rows were new.
int insertBatch(db::Connection& c, const QList<Punch>& punches, const QStringList& times)
{
    // Built once and reused by every full batch; only a shorter last batch builds its own text.
    static const QString full = insertStatement(kPunchBatch);
    db::Query q(punches.size() == kPunchBatch ? full : insertStatement(int(punches.size())), c);
    for (int i = 0; i < punches.size(); ++i) {
        // Card and clock are bound trimmed, as punchProblem checked them. times holds each punch's
        // normalized text, in the same order as punches.
        q.bind(QStringLiteral(":k%1").arg(i), punches[i].card.trimmed())
            .bind(QStringLiteral(":t%1").arg(i), times[i])
            .bind(QStringLiteral(":n%1").arg(i), punches[i].clock.trimmed());
    }
    q.exec();
    return q.rowsAffected();
}

}  // namespace

// The date and time of a punch text as the database stores it ("yyyy-MM-dd HH:mm:ss").
// Read and written by hand: QDateTime::fromString and local-time conversions (which look at the
// time zone file every time) cost more than storing the punch does.
std::optional<QString> normalPunchTime(const QString& text)
{
    struct Form {
        QLatin1StringView pattern;  // 'd' a digit, any other character itself
    };
    // Only forms as long as the trimmed text are tried. The two 19-character forms differ only in
    // their separators, so at most one of them matches.
    static constexpr Form forms[] = {
        {QLatin1StringView("dddd-dd-dd dd:dd:dd")},
        {QLatin1StringView("dddd-dd-dd dd:dd")},
        {QLatin1StringView("dddd/dd/dd dd:dd:dd")},
        {QLatin1StringView("dddddddddddddd")},
    };
    const QString t = text.trimmed();
    for (const Form& form : forms) {
        if (t.size() != form.pattern.size()) continue;
        // Digits fill year, month, day, hour, minute and second in widths 4,2,2,2,2,2. The
        // 16-character form has no seconds, so fields[5] stays 0 and the stored text ends in
        // ":00".
        int fields[6] = {0, 0, 0, 0, 0, 0};
        static constexpr int widths[6] = {4, 2, 2, 2, 2, 2};
        int field = 0;
        int digits = 0;
        bool matches = true;
        for (qsizetype i = 0; i < t.size() && matches; ++i) {
            const QChar ch = t[i];
            if (form.pattern[i] == QLatin1Char('d')) {
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                    matches = false;
                    break;
                }
                fields[field] = fields[field] * 10 + (ch.unicode() - '0');
                if (++digits == widths[field]) {
                    ++field;
                    digits = 0;
                }
            } else {
                matches = ch == form.pattern[i];
            }
        }
        if (!matches) continue;
        const QDate date(fields[0], fields[1], fields[2]);
        const QTime time(fields[3], fields[4], fields[5]);
        // A text that fits a form but holds an impossible value, such as month 13 or hour 24, is
        // bad; no other form is tried.
        if (!date.isValid() || !time.isValid()) return std::nullopt;
        return QStringLiteral("%1-%2-%3 %4:%5:%6")
            .arg(fields[0], 4, 10, QLatin1Char('0'))
            .arg(fields[1], 2, 10, QLatin1Char('0'))
            .arg(fields[2], 2, 10, QLatin1Char('0'))
            .arg(fields[3], 2, 10, QLatin1Char('0'))
            .arg(fields[4], 2, 10, QLatin1Char('0'))
            .arg(fields[5], 2, 10, QLatin1Char('0'));
    }
    return std::nullopt;
}

std::optional<QDateTime> parsePunchTime(const QString& text)
{
    const auto normal = normalPunchTime(text);
    if (!normal) return std::nullopt;
    return QDateTime::fromString(*normal, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString punchProblem(const Punch& punch, bool checkTime)
{
    const QString card = punch.card.trimmed();
    const QString clock = punch.clock.trimmed();
    // The first failing check gives the message. Lengths are counted after trimming, so blanks
    // around a card number never make it too long.
    if (card.isEmpty()) return QStringLiteral("卡号为空");
    if (card.size() > kCardWidth) return QStringLiteral("卡号超过%1个字符").arg(kCardWidth);
    if (clock.isEmpty()) return QStringLiteral("机号为空");
    if (clock.size() > kClockWidth) return QStringLiteral("机号超过%1个字符").arg(kClockWidth);
    if (checkTime && !normalPunchTime(punch.when)) return QStringLiteral("刷卡时间无法识别");
    return {};
}

QString clockNumberText(int kanumber)
{
    // Pads to two digits only: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(kanumber, 2, 10, QLatin1Char('0'));
}

QStringList canteenClocks(db::Connection& c)
{
    db::Query q(QStringLiteral("SELECT kanumber FROM kaname WHERE shoufan = 1 ORDER BY kanumber"),
                c);
    q.exec();
    QStringList clocks;
    while (q.next()) clocks << clockNumberText(q.value(0).toInt());
    return clocks;
}

PunchOutcome SP_insertkaoqin(db::Connection& c, const QString& kaNO, const QString& kadatetime,
                             const QString& kanumber)
{
    // A bad punch leaves a non-empty bad list. A good punch with stored 0 was skipped by the
    // conflict clause.
    const PunchCounts counts = insertPunches(c, {Punch{kaNO, kadatetime, kanumber}});
    if (!counts.bad.isEmpty()) return PunchOutcome::Bad;
    return counts.stored == 1 ? PunchOutcome::Stored : PunchOutcome::AlreadyPresent;
}

PunchCounts& PunchCounts::operator+=(const PunchCounts& other)
{
    stored += other.stored;
    alreadyPresent += other.alreadyPresent;
    bad += other.bad;
    return *this;
}

PunchCounts insertPunches(db::Connection& c, const QList<Punch>& punches)
{
    PunchCounts counts;
    QList<Punch> batch;
    QStringList times;
    db::Transaction tx(c);
    // flush empties batch and times together, keeping them the same length. Punches sent but not
    // new count as already present: 16 sent and 13 new gives 3.
    const auto flush = [&] {
        if (batch.isEmpty()) return;
        const int stored = insertBatch(c, batch, times);
        counts.stored += stored;
        counts.alreadyPresent += int(batch.size()) - stored;
        batch.clear();
        times.clear();
    };
    for (int i = 0; i < punches.size(); ++i) {
        const auto when = normalPunchTime(punches[i].when);
        // The time is normalized first and its text kept for the insert, so punchProblem need not
        // check it again. A bad punch records its index in the list given.
        if (!when || !punchProblem(punches[i], false).isEmpty()) {
            counts.bad << i;
            continue;
        }
        batch << punches[i];
        times << *when;
        if (batch.size() == kPunchBatch) flush();
    }
    // Sends the remainder. commit runs only after every batch has run, so an exception from any
    // batch leaves the transaction uncommitted.
    flush();
    tx.commit();
    return counts;
}

}  // namespace procs
