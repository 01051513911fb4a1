#pragma once
// Punches: SP_insertkaoqin, the one path by which a punch from a clock or a punch file is stored.
//
// A clock reports a punch as three texts: the card number, the date and time, and the number of
// the clock. The texts are trimmed; the date and time is accepted in these forms only:
//   "yyyy-MM-dd HH:mm:ss"   "yyyy-MM-dd HH:mm"   "yyyy/MM/dd HH:mm:ss"   "yyyyMMddHHmmss"
// Anything else, an empty card number, a card number longer than 20 characters or a clock
// number that is empty or longer than 10 characters makes the punch bad: it is reported to the
// caller and never stored.
//
// A punch is stored once: the unique index over card, time and clock decides, with
// INSERT … ON CONFLICT DO NOTHING, so reading a clock twice (or two workstations reading the
// same punches) stores nothing twice and aborts nothing.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

// The most punches one statement writes; a clock hands over 16 at a time.
inline constexpr int kPunchBatch = 16;

struct Punch {
    QString card;   // kaNO
    QString when;   // the clock's date-time text
    QString clock;  // kanumber, as text ("07")
};

// The date-time of a clock's text in one of the accepted forms, or nothing.
std::optional<QDateTime> parsePunchTime(const QString& text);
// The same as the text stored, "yyyy-MM-dd HH:mm:ss".
std::optional<QString> normalPunchTime(const QString& text);

// Why a punch cannot be stored; empty when it can. checkTime false: the date-time text was
// checked already.
QString punchProblem(const Punch& punch, bool checkTime = true);

// The text by which a clock is addressed: two digits at least, "07" for clock 7.
QString clockNumberText(int kanumber);

// The texts of the clocks that sell meals (kaname.shoufan): their punches are meals, not
// attendance.
QStringList canteenClocks(db::Connection& c);

enum class PunchOutcome { Stored, AlreadyPresent, Bad };

// Stores one punch in its own transaction (a savepoint inside an open one).
// Throws db::DbError when the database fails.
PunchOutcome SP_insertkaoqin(db::Connection& c, const QString& kaNO, const QString& kadatetime,
                             const QString& kanumber);

struct PunchCounts {
    int stored = 0;
    int alreadyPresent = 0;
    QList<int> bad;  // positions in the list given, of punches not stored
    PunchCounts& operator+=(const PunchCounts& other);
};

// Stores a list of punches in ONE transaction (a savepoint inside an open one), one statement
// per kPunchBatch punches; bad punches are skipped and listed, duplicates skipped and counted.
// Throws db::DbError when the database fails: then nothing of the list is stored.
PunchCounts insertPunches(db::Connection& c, const QList<Punch>& punches);

}  // namespace procs
