#pragma once
// 裁床、板房计分: points of cutting-room and sample-room staff, one row per employee and entry;
// the total is points × hours.

#include "piecework/ccbffrm.h"
#include "piecework/roomscreen.h"

class Tcaichuang : public RoomScreen {
    Q_OBJECT
public:
    explicit Tcaichuang(QWidget* parent = nullptr);
    Tccbffrm* queryDialog() override;
};
