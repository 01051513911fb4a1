/*
 * The ticket clearing screen: the shared period screen run with kind 2.
 */
#include "maintenance/clearticket.h"

Tclearticketfrm::Tclearticketfrm(const QDate& today, QWidget* parent)
    : ClearPeriodScreen(2, QStringLiteral("工菲数据清理"), today, parent)
{
    setObjectName(QStringLiteral("clearticketfrm"));
}
