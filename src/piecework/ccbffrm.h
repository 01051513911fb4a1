#pragma once
// 裁床、班房查询: the filter of the cutting-room and sample-room points by period, department,
// employee number and employee name.

#include "piecework/roomfilter.h"

class Tccbffrm : public RoomFilterDialog {
    Q_OBJECT
public:
    explicit Tccbffrm(RoomScreen* screen);
};
