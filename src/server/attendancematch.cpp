// Matching punches to work periods and computing their minutes, in memory.

#include "server/attendancematch.h"

#include "server/shifttimes.h"

#include <algorithm>

namespace procs::attendance {

namespace {

constexpr Secs kDay = 86400;
constexpr Secs kMinute = 60;
// Attached overtime touches its normal period when the gap between them is at most an hour.
constexpr Secs kAttachGap = 3600;

bool isNormal(const PeriodDef& p)
{
    return !p.overtime && !p.registered && p.bctype != kAttachedOvertime;
}

bool attaches(const PeriodDef& p)
{
    return p.registered || p.bctype == kAttachedOvertime;
}

struct Window {
    int period;  // index into the sorted periods
    bool in;
    Secs anchor;  // the period's start for a clock-in, its end for a clock-out
    Secs lo;
    Secs hi;
    bool holds(Secs t) const { return t >= lo && t <= hi; }
};

}  // namespace

Secs toSecs(const QDate& date)
{
    return date.toJulianDay() * kDay;
}

Secs toSecs(const QDateTime& dateTime)
{
    return toSecs(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromSecs(Secs secs)
{
    if (secs == kNoPunch) return {};
    const Secs day = secs / kDay;
    return QDateTime(QDate::fromJulianDay(day),
                     QTime::fromMSecsSinceStartOfDay(int((secs - day * kDay) * 1000)));
}

QVariant storedText(Secs secs)
{
    if (secs == kNoPunch) return QVariant(QMetaType(QMetaType::QString));
    const Secs dayNumber = secs / kDay;
    const int s = int(secs - dayNumber * kDay);
    const QDate day = QDate::fromJulianDay(dayNumber);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(),
                             s / 3600, s / 60 % 60, s % 60);
}

Secs secsOf(const QVariant& value)
{
    if (value.isNull()) return kNoPunch;
    if (value.typeId() == QMetaType::QDateTime) return toSecs(value.toDateTime());
    if (value.typeId() == QMetaType::QDate) return toSecs(value.toDate());
    const QString text = value.toString();
    // yyyy-MM-dd HH:mm:ss, the time part optional.
    const auto digits = [&text](int at, int count, int* out) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            const QChar ch = text.at(i);
            if (!ch.isDigit()) return false;
            v = v * 10 + ch.digitValue();
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (text.size() < 10 || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d))
        return kNoPunch;
    if (text.size() >= 16 && (!digits(11, 2, &h) || !digits(14, 2, &mi))) return kNoPunch;
    if (text.size() >= 19 && !digits(17, 2, &se)) return kNoPunch;
    const QDate day(y, mo, d);
    if (!day.isValid()) return kNoPunch;
    return toSecs(day) + h * 3600 + mi * 60 + se;
}

PeriodDef periodOn(const QDate& day, const TimeRow& row)
{
    PeriodDef p;
    p.bcID = row.bcID;
    p.bcname = row.bcname;
    p.bctype = row.bctype;
    p.bcxingz = row.bcxingz;
    const QTime from = shifttimes::parse(row.shangban);
    const QTime to = shifttimes::parse(row.xiaban);
    p.start = toSecs(day) + (from.isValid() ? from.msecsSinceStartOfDay() / 1000 : 0);
    p.end = toSecs(day) + (to.isValid() ? to.msecsSinceStartOfDay() / 1000 : 0);
    if (p.end <= p.start) {
        p.end += kDay;
    } else if (row.kuatian) {
        // Marked as crossing midnight though it does not: the whole period lies in the next day
        // (the second half of a night shift, 0:30 to 6:00).
        p.start += kDay;
        p.end += kDay;
    }
    p.inBefore = std::max(0, row.shangqlimit);
    p.inAfter = std::max(0, row.shanghlimit);
    p.outBefore = std::max(0, row.xiaqlimit);
    p.outAfter = std::max(0, row.xiahlimit);
    p.grace = std::max(0, row.limit);
    p.overtime = row.jiaban || row.bctype == kWholeOvertime;
    p.waiveIn = row.shangka;
    p.waiveOut = row.xiaka;
    return p;
}

PeriodDef registeredOvertime(Secs from, Secs to)
{
    PeriodDef p;
    p.bcname = QStringLiteral("加班");
    p.bctype = kAttachedOvertime;
    p.bcxingz = QStringLiteral("白天");
    p.start = from;
    p.end = to > from ? to : to + kDay;
    const int length = int((p.end - p.start) / kMinute);
    p.inBefore = 60;
    p.inAfter = length;
    p.outBefore = length;
    p.outAfter = 60;
    p.registered = true;
    return p;
}

void mergeRepeatedPunches(std::vector<Secs>& punches)
{
    if (punches.empty()) return;
    size_t kept = 0;
    for (size_t i = 1; i < punches.size(); ++i)
        if (punches[i] - punches[kept] >= kMinute) punches[++kept] = punches[i];
    punches.resize(kept + 1);
}

namespace {

// A day's periods in time order, which of them lean on another, and the punch windows.
struct DayPlan {
    QList<Match> matches;
    QList<int> attachedTo;
    std::vector<Window> windows;
};

DayPlan planDay(const QList<PeriodDef>& periods)
{
    QList<Match> matches;
    for (const PeriodDef& p : periods) matches.append({p, isNormal(p) ? Normal : Overtime});
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.def.start < b.def.start; });

    // Attached overtime leans on the normal period it touches: after one (preferred) or before
    // one. attachedTo[i] is that period's index, -1 for periods that stand alone.
    QList<int> attachedTo(matches.size(), -1);
    for (int i = 0; i < matches.size(); ++i) {
        const PeriodDef& a = matches[i].def;
        if (!attaches(a)) continue;
        for (int j = 0; j < matches.size() && attachedTo[i] < 0; ++j) {
            const PeriodDef& n = matches[j].def;
            if (matches[j].kind == Normal && n.end <= a.start && a.start - n.end <= kAttachGap) {
                attachedTo[i] = j;
                matches[i].kind = AttachedAfter;
            }
        }
        for (int j = 0; j < matches.size() && attachedTo[i] < 0; ++j) {
            const PeriodDef& n = matches[j].def;
            if (matches[j].kind == Normal && a.end <= n.start && n.start - a.end <= kAttachGap) {
                attachedTo[i] = j;
                matches[i].kind = AttachedBefore;
            }
        }
    }

    // The punch windows of the periods that take punches of their own, in time order; a normal
    // period's windows stretch over its attached overtime.
    std::vector<Window> windows;
    for (int i = 0; i < matches.size(); ++i) {
        if (attachedTo[i] >= 0) continue;
        const PeriodDef& p = matches[i].def;
        Secs inLo = p.start - p.inBefore * kMinute;
        Secs outHi = p.end + p.outAfter * kMinute;
        for (int k = 0; k < matches.size(); ++k) {
            if (attachedTo[k] != i) continue;
            const PeriodDef& a = matches[k].def;
            if (matches[k].kind == AttachedBefore)
                inLo = std::min(inLo, a.start - a.inBefore * kMinute);
            else
                outHi = std::max(outHi, a.end + a.outAfter * kMinute);
        }
        if (!p.waiveIn) windows.push_back({i, true, p.start, inLo, p.start + p.inAfter * kMinute});
        if (!p.waiveOut) windows.push_back({i, false, p.end, p.end - p.outBefore * kMinute, outHi});
    }
    // A clock-out comes before a clock-in at the same moment (one period ends as the next one
    // starts).
    std::stable_sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) {
        if (a.anchor != b.anchor) return a.anchor < b.anchor;
        return !a.in && b.in;
    });
    return {matches, attachedTo, windows};
}

}  // namespace

QList<Match> matchDay(const QList<PeriodDef>& periods, const std::vector<Secs>& punches,
                      size_t* next, const QList<PeriodDef>& nextDay)
{
    DayPlan plan = planDay(periods);
    QList<Match>& matches = plan.matches;
    const QList<int>& attachedTo = plan.attachedTo;
    const std::vector<Window>& windows = plan.windows;
    // The first window of the next scheduled day: the day's last clock-out leaves it its punch.
    std::vector<Window> after;
    if (!nextDay.isEmpty()) after = planDay(nextDay).windows;

    size_t from = *next;
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window& win = windows[w];
        size_t first = from;
        while (first < punches.size() && punches[first] < win.lo) ++first;
        size_t last = first;  // one past the last candidate
        while (last < punches.size() && punches[last] <= win.hi) ++last;
        if (first == last) continue;
        size_t chosen = first;
        if (!win.in) {
            // The latest punch the next window can do without: one outside it, or one after
            // which the next window still finds a punch of its own.
            const Window* following = w + 1 < windows.size() ? &windows[w + 1]
                                      : after.empty()        ? nullptr
                                                             : &after.front();
            bool found = false;
            for (size_t k = last; k-- > first && !found;) {
                bool spare = !following || !following->holds(punches[k]);
                for (size_t m = k + 1; !spare && m < punches.size() && punches[m] <= following->hi;
                     ++m)
                    spare = following->holds(punches[m]);
                if (spare) {
                    chosen = k;
                    found = true;
                }
            }
        }
        Match& m = matches[win.period];
        (win.in ? m.in : m.out) = punches[chosen];
        from = chosen + 1;
    }
    *next = from;

    // Attached overtime takes the normal period's punch when it lies beyond that period's own
    // window; the side that touches the normal period needs no punch.
    for (int i = 0; i < matches.size(); ++i) {
        if (attachedTo[i] < 0) continue;
        const Match& n = matches[attachedTo[i]];
        Match& a = matches[i];
        if (a.kind == AttachedBefore) {
            a.def.waiveOut = true;
            a.def.waiveIn = false;
            if (n.in != kNoPunch && n.in < n.def.start - n.def.inBefore * kMinute) a.in = n.in;
        } else {
            a.def.waiveIn = true;
            a.def.waiveOut = false;
            if (n.out != kNoPunch && n.out > n.def.end + n.def.outAfter * kMinute) a.out = n.out;
        }
    }
    return matches;
}

bool countsAsWorked(const QString& code)
{
    return code == QLatin1String("11") || code == QLatin1String("9");
}

int roundOvertime(int minutes)
{
    return minutes < 0 ? 0 : minutes / 30 * 30;
}

Minutes minutesOf(const Match& match, const QList<Cover>& covers)
{
    const PeriodDef& p = match.def;
    Minutes r;
    r.overtime = match.kind != Normal;
    r.Ytotal = int((p.end - p.start) / kMinute);
    Secs start = p.start;
    Secs end = p.end;
    bool waiveIn = p.waiveIn;
    bool waiveOut = p.waiveOut;
    int excused = 0;   // minutes inside the period not to be worked
    int credited = 0;  // minutes at its ends counted as worked
    if (!r.overtime) {
        for (const Cover& c : covers) {
            if (c.to <= start || c.from >= end) continue;
            const bool worked = countsAsWorked(c.code);
            r.excode = c.code;
            r.note = c.text;
            if (c.from <= start && c.to >= end) {
                // The whole (rest of the) period.
                const int covered = int((end - start) / kMinute);
                r.exmin += covered;
                if (!worked) r.Ytotal -= covered;
                r.total = worked ? r.Ytotal : credited;
                return r;
            }
            const int covered = int((std::min(c.to, end) - std::max(c.from, start)) / kMinute);
            r.exmin += covered;
            if (!worked) r.Ytotal -= covered;
            if (c.from <= start) {
                start = c.to;
                waiveIn = true;
                if (worked) credited += covered;
            } else if (c.to >= end) {
                end = c.from;
                waiveOut = true;
                if (worked) credited += covered;
            } else if (!worked) {
                excused += covered;
            }
        }
    }
    const Secs in = waiveIn ? start : match.in;
    const Secs out = waiveOut ? end : match.out;
    if (in == kNoPunch || out == kNoPunch) {
        if (!r.overtime) {
            r.absent = r.Ytotal;
            r.abnormal = true;
            if (r.note.isEmpty())
                r.note = in == kNoPunch && out == kNoPunch ? QStringLiteral("旷工")
                         : in == kNoPunch                  ? QStringLiteral("缺上班卡")
                                                           : QStringLiteral("缺下班卡");
        } else {
            r.note = QStringLiteral("加班");
        }
        return r;
    }
    int late = in > start ? int((in - start) / kMinute) : 0;
    int early = out < end ? int((end - out) / kMinute) : 0;
    // The grace forgives lateness and early leaving; overtime counts the minutes really worked.
    if (!r.overtime && late <= p.grace) late = 0;
    if (!r.overtime && early <= p.grace) early = 0;
    const int length = int((end - start) / kMinute);
    const int worked = std::max(0, length - excused - late - early) + credited;
    if (r.overtime) {
        r.total = roundOvertime(worked);
        r.note = QStringLiteral("加班");
        return r;
    }
    r.total = std::min(worked, r.Ytotal);
    r.late = late;
    r.early = early;
    r.abnormal = late > 0 || early > 0;
    if (r.note.isEmpty() && r.abnormal)
        r.note = late > 0 && early > 0 ? QStringLiteral("迟到、早退")
                 : late > 0            ? QStringLiteral("迟到")
                                       : QStringLiteral("早退");
    return r;
}

}  // namespace procs::attendance
