#pragma once
// What the wage dictionaries share: code lists of ObjectType as lookups, amounts kept exactly at
// their column's scale, and the printed list with the company, the date and the signatures.

#include "common/listreport.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class RecordSet;

namespace payroll {

// Fills a lookup combo (key typeid, text type) with the codes of one ObjectType list; nothing
// is chosen afterwards.
// is chosen afterwards. numbersOnly: only the codes that are whole numbers, for a list stored
// in an integer column.
void fillCodes(QComboBox* combo, const QString& label, bool numbersOnly = false);
// The text a lookup combo shows for key, or the key itself when the combo does not list it.
QString lookupText(const QComboBox* combo, const QVariant& key);

// An amount as shown and printed: 2 decimals, more (up to 4) only when it has them, so what is
// shown is what is stored and paid.
QString amountText(const QVariant& value);
// A box for an amount of up to places decimals, negative amounts allowed.
void amountBox(QLineEdit* box, int places);
// Puts the row's amount in column at places decimals, as text, so both engines store the same
// value exactly. False when the value is not a number; an empty value stays empty.
bool keepScale(RecordSet& records, int row, const QString& column, int places);

// A list report under title with these columns: the company and the date above the table,
// 制单人 and 审核 under it.
report::ListReport signedList(const QString& title, const QList<report::ListColumn>& columns);

}  // namespace payroll
