#pragma once
// The in-memory core of attendance processing: matching a day's work periods to an employee's
// punches, and the minutes of a matched period. No database here; attendanceprocs reads the
// inputs and stores the results.
//
// Times are seconds on a plain wall clock (Julian day × 86400 + seconds of the day), so a
// period's length never depends on a time zone.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace procs::attendance {

using Secs = qint64;
inline constexpr Secs kNoPunch = std::numeric_limits<Secs>::min();

Secs toSecs(const QDateTime& dateTime);
Secs toSecs(const QDate& date);
QDateTime fromSecs(Secs secs);  // invalid for kNoPunch
// "yyyy-MM-dd HH:mm:ss", as the database stores date-times; a null variant for kNoPunch.
QVariant storedText(Secs secs);
// A date-time as the database returns it (a QDateTime, or text "yyyy-MM-dd HH:mm:ss"), without
// the cost of a QDateTime per value; kNoPunch when null or unreadable.
Secs secsOf(const QVariant& value);

// Item types and natures as the shift settings store them.
inline const QString kNormalWork = QStringLiteral("正常上班");
inline const QString kAttachedOvertime = QStringLiteral("直落加班");
inline const QString kWholeOvertime = QStringLiteral("全天加班");

enum Kind { Normal = 0, Overtime = 1, AttachedBefore = 2, AttachedAfter = 3 };

// A work period of a scheduled day with its punch windows (minutes).
struct PeriodDef {
    int bcID = 0;
    QString bcname;
    QString bctype;
    QString bcxingz;
    Secs start = 0;
    Secs end = 0;
    int inBefore = 0;         // shangqlimit
    int inAfter = 0;          // shanghlimit
    int outBefore = 0;        // xiaqlimit
    int outAfter = 0;         // xiahlimit
    int grace = 0;            // limit
    bool overtime = false;    // marked as overtime (jiaban), or an item of type 全天加班
    bool waiveIn = false;     // shangka
    bool waiveOut = false;    // xiaka
    bool registered = false;  // registered overtime (jiaban records), not a shift item
};

// The period of a shift item's time row on a day: from the day at start to the day at end, the
// next day when the end is not after the start or the row is marked 跨天.
struct TimeRow {
    int bcID = 0;
    QString bcname;
    QString bctype;
    QString bcxingz;
    QString shangban;
    QString xiaban;
    int shangqlimit = 0;
    int shanghlimit = 0;
    int xiaqlimit = 0;
    int xiahlimit = 0;
    int limit = 0;
    bool jiaban = false;
    bool shangka = false;
    bool xiaka = false;
    bool kuatian = false;
};
PeriodDef periodOn(const QDate& day, const TimeRow& row);
// Registered overtime from..to: a clock-in from an hour before its start to its end, a clock-out
// from its start to an hour after its end.
PeriodDef registeredOvertime(Secs from, Secs to);

// A matched period: the row kqmatch keeps.
struct Match {
    PeriodDef def;
    int kind = Normal;
    Secs in = kNoPunch;   // the punch taken as clock-in
    Secs out = kNoPunch;  // the punch taken as clock-out
};

// Drops punches less than a minute after the punch kept before them. punches must be sorted.
void mergeRepeatedPunches(std::vector<Secs>& punches);

// Matches a day's periods (any order) to the sorted punches from index *next on, and moves
// *next past the last punch used, so the next day starts after it. nextDay, the periods of the
// employee's next scheduled day, keeps the day's last clock-out from taking the punch that the
// next day's first clock-in needs. Returns the periods in time order.
QList<Match> matchDay(const QList<PeriodDef>& periods, const std::vector<Secs>& punches,
                      size_t* next, const QList<PeriodDef>& nextDay = {});

// An interval covered by an exception (leave, field work, trip, public rest, stoppage).
struct Cover {
    Secs from = 0;
    Secs to = 0;
    QString code;  // waiqin / gongxiu code
    QString text;  // its name
};
// Field work and business trips count as worked; leave, public rest and stoppages as time not to
// be worked.
bool countsAsWorked(const QString& code);

struct Minutes {
    std::optional<int> total;
    int Ytotal = 0;
    int late = 0;
    int early = 0;
    int absent = 0;
    int exmin = 0;
    QString excode;
    QString note;  // what the slot row shows under 备注
    bool overtime = false;
    bool abnormal = false;
};
// The minutes of a matched period, given the exceptions of the employee around that day.
Minutes minutesOf(const Match& match, const QList<Cover>& covers);

// Overtime is counted in whole half hours, rounded down.
int roundOvertime(int minutes);

}  // namespace procs::attendance
