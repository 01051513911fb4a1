#pragma once
// 工菲数据清理: deletes the lots made in a period with their bundles, coupons and lay records.
// Collected piece-rate records stay.

#include "maintenance/clearperiod.h"

class Tclearticketfrm : public ClearPeriodScreen {
    Q_OBJECT
public:
    explicit Tclearticketfrm(const QDate& today = QDate::currentDate(), QWidget* parent = nullptr);
};
