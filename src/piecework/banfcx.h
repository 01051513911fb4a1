#pragma once
// The filter of the sample-room piece work by period, style number and style name.

#include "piecework/roomfilter.h"

class Tbanfcx : public RoomFilterDialog {
    Q_OBJECT
public:
    explicit Tbanfcx(RoomScreen* screen);
};
