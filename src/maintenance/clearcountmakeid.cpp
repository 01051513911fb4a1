/*
 * Builds the period-clearing screen with flag 3, its caption and object name.
 */
#include "maintenance/clearcountmakeid.h"

Tclearcountmakeidfrm::Tclearcountmakeidfrm(const QDate& today, QWidget* parent)
    : ClearPeriodScreen(3, QStringLiteral("计件工资数据清理"), today, parent)
{
    setObjectName(QStringLiteral("clearcountmakeidfrm"));
}
