#pragma once
// 计件工资数据清理: deletes the piece-rate records of a period and their correction log.

#include "maintenance/clearperiod.h"

class Tclearcountmakeidfrm : public ClearPeriodScreen {
    Q_OBJECT
public:
    explicit Tclearcountmakeidfrm(const QDate& today = QDate::currentDate(),
                                  QWidget* parent = nullptr);
};
