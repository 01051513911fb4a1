#pragma once
// The record screens of the organisation tables (departments on three levels, positions, rooms,
// wage grades): editing screens with one tool bar, 新增 修改 删除 保存 取消 关闭, over the entry
// panel and the grid. Each screen states its table, fields and rules.

#include "common/editscreen.h"

class RecordScreen : public EditScreen {
    Q_OBJECT
protected:
    RecordScreen(const QString& formName, const QString& caption, QWidget* parent);
};
