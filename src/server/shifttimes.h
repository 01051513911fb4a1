#pragma once
// Times of day of a shift item's work period. They are stored as text "H:MM:SS" ("8:00:00",
// "20:00:00"); older rows may hold a blank where a digit belongs (" 8:00:00"), which reads as
// "0". A period whose end lies before its start, or that is marked 跨天, ends the next day.

#include <QString>
#include <QTime>

namespace shifttimes {

// The stored text as a time of day; an empty text is midnight. Invalid when unreadable.
QTime parse(const QString& stored);
// A time of day as it is stored: "H:MM:SS".
QString storedText(const QTime& time);
// The stored text as grids show it: "HH:MM:SS" (an unreadable text with its blanks as "0").
QString shown(const QString& stored);
// Does the period from start to end run into the next day?
bool crossesMidnight(const QString& start, const QString& end, bool markedNextDay);
// The end as grids show it, with "(次日)" when the period runs into the next day.
QString shownEnd(const QString& start, const QString& end, bool markedNextDay);
// The whole period: "20:00:00–07:00:00(次日)".
QString periodText(const QString& start, const QString& end, bool markedNextDay);

}  // namespace shifttimes
