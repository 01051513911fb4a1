#pragma once
// What a list column holds. The kind decides how a value is shown in a grid or a printed list,
// whether it can be summed, and what cell it becomes in a spreadsheet.

#include "common/money.h"

#include <QString>
#include <Qt>

class QVariant;

enum class ColumnKind {
    Text,      // shown and exported as the text it is: employee and order numbers ("0012")
    Count,     // whole numbers (pieces, days, minutes)
    Number,    // decimals other than money (hours, rates), with the column's places
    Money,     // amounts, rounded half up to the places shown; exported exactly
    Date,      // yyyy-MM-dd
    DateTime,  // yyyy-MM-dd HH:mm
};

bool isNumeric(ColumnKind kind);

// A number read from the database or typed as text, held exactly to 4 decimals as the database
// stores amounts and quantities; false (and *number untouched) when the value is not a number.
bool numericValue(const QVariant& value, Money* number);

// The value as a grid or a printed list shows it; places counts the decimals of Number and Money.
// NULL shows as an empty text; a value that is not of the column's kind shows as it stands.
QString columnText(ColumnKind kind, const QVariant& value, int places = 2);

// Numbers right, everything else left.
Qt::Alignment columnAlignment(ColumnKind kind);

// The width of a text in character cells, CJK characters counting two: for sizing columns of
// printed lists and spreadsheets.
int displayWidth(const QString& text);
