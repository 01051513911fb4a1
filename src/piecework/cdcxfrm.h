#pragma once
// The filter of the cutting sheets by period, cutting order number and order name.

#include "piecework/roomfilter.h"

class Tcdcxfrm : public RoomFilterDialog {
    Q_OBJECT
public:
    explicit Tcdcxfrm(RoomScreen* screen);
};
