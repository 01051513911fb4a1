#pragma once
// Small pieces the attendance screens share.

#include <QDate>
#include <QDateTime>
#include <QString>

class QComboBox;
class QWidget;

// The department names, sorted, none chosen.
void fillDepartments(QComboBox* box);

inline const QString kNothingToPrint = QStringLiteral("没有可打印的记录");
inline const QString kNothingToExport = QStringLiteral("没有可导出的记录");
// False, after telling the user with text, when there are no rows to print or export.
bool hasRows(qsizetype count, const QString& text, QWidget* parent);

// The last second of a day: a period given as days includes its end day.
inline QDateTime endOfDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59));
}
