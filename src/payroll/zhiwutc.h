#pragma once
// 职务提成设置: the commission or fixed amount of each position (zhiwei) per wage item
// (zhiweitc). A grid of the positions beside the list chooses whose rules are listed; 新增
// presets the chosen position. The position grid is locked while a rule is being edited, so
// choosing another position cannot drop the pending change. Changes are written on 保存, a
// deletion at once and without a question. The amount keeps 4 decimals.

#include "common/editscreen.h"

class QComboBox;
class QTableView;
class RecordSet;

class Tzhiwutcfrm : public EditScreen {
    Q_OBJECT
public:
    explicit Tzhiwutcfrm(QWidget* parent = nullptr);

    QTableView* positionGrid() const { return positionGrid_; }
    // The position whose rules are listed (null when there is none).
    QVariant currentPosition() const;

    static QString incompleteMessage() { return QStringLiteral("请输入完整资料"); }

private:
    void positionChosen();

    RecordSet* positions_;
    QTableView* positionGrid_;
    QComboBox* position_;
    QComboBox* item_;
};
