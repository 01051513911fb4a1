#pragma once
// 板房计件: sample-room piece work, one row per style (制单编号), entered once; the total is
// pieces × price.

#include "piecework/banfcx.h"
#include "piecework/roomscreen.h"

class Tbanfang : public RoomScreen {
    Q_OBJECT
public:
    explicit Tbanfang(QWidget* parent = nullptr);
    Tbanfcx* queryDialog() override;

    static QString duplicateMessage() { return QStringLiteral("该记录已重复，请重新输入"); }
    // Leaving 制单编号: says when another row holds the number.
    void kuanhaoExit();
};
