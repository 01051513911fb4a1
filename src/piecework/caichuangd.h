#pragma once
// 裁床单录入: cutting work per cutting order; the order number fills the order's name and
// pieces, and the total is pieces × price.

#include "piecework/cdcxfrm.h"
#include "piecework/roomscreen.h"

class Tcaichuangd : public RoomScreen {
    Q_OBJECT
public:
    explicit Tcaichuangd(QWidget* parent = nullptr);
    Tcdcxfrm* queryDialog() override;

    // Leaving 裁单编号: the order's name and pieces, when the order exists.
    void danhaoExit();
};
