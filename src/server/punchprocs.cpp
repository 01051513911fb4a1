#include "server/punchprocs.h"

#include "common/db.h"

#include <QStringList>

namespace procs {

namespace {

constexpr int kCardWidth = 20;
constexpr int kClockWidth = 10;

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
int insertBatch(db::Connection& c, const QList<Punch>& punches, const QList<QDateTime>& times)
{
    db::Query q(insertStatement(int(punches.size())), c);
    for (int i = 0; i < punches.size(); ++i) {
        q.bind(QStringLiteral(":k%1").arg(i), punches[i].card.trimmed())
            .bind(QStringLiteral(":t%1").arg(i), times[i])
            .bind(QStringLiteral(":n%1").arg(i), punches[i].clock.trimmed());
    }
    q.exec();
    return q.rowsAffected();
}

}  // namespace

std::optional<QDateTime> parsePunchTime(const QString& text)
{
    static const QStringList forms{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy/MM/dd HH:mm:ss"),
        QStringLiteral("yyyyMMddHHmmss"),
    };
    const QString t = text.trimmed();
    for (const QString& form : forms) {
        // The length check keeps Qt from reading one-digit fields ("2026-1-5 8:00:00").
        if (t.size() != form.size()) continue;
        const QDateTime when = QDateTime::fromString(t, form);
        if (when.isValid()) return when;
    }
    return std::nullopt;
}

QString punchProblem(const Punch& punch)
{
    const QString card = punch.card.trimmed();
    const QString clock = punch.clock.trimmed();
    if (card.isEmpty()) return QStringLiteral("卡号为空");
    if (card.size() > kCardWidth) return QStringLiteral("卡号超过%1个字符").arg(kCardWidth);
    if (clock.isEmpty()) return QStringLiteral("机号为空");
    if (clock.size() > kClockWidth) return QStringLiteral("机号超过%1个字符").arg(kClockWidth);
    if (!parsePunchTime(punch.when)) return QStringLiteral("刷卡时间无法识别");
    return {};
}

QString clockNumberText(int kanumber)
{
    return QStringLiteral("%1").arg(kanumber, 2, 10, QLatin1Char('0'));
}

PunchOutcome SP_insertkaoqin(db::Connection& c, const QString& kaNO, const QString& kadatetime,
                             const QString& kanumber)
{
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
    QList<QDateTime> times;
    db::Transaction tx(c);
    const auto flush = [&] {
        if (batch.isEmpty()) return;
        const int stored = insertBatch(c, batch, times);
        counts.stored += stored;
        counts.alreadyPresent += int(batch.size()) - stored;
        batch.clear();
        times.clear();
    };
    for (int i = 0; i < punches.size(); ++i) {
        if (!punchProblem(punches[i]).isEmpty()) {
            counts.bad << i;
            continue;
        }
        batch << punches[i];
        times << *parsePunchTime(punches[i].when);
        if (batch.size() == kPunchBatch) flush();
    }
    flush();
    tx.commit();
    return counts;
}

}  // namespace procs
