#pragma once
// The layout shared by the small user windows (add, password, rename): the fields, then 确定
// and 取消 at the bottom right.

#include <functional>

class QComboBox;
class QFormLayout;
class QWidget;

namespace userforms {

// Lays the fields out in window with 确定 (runs onOk) and 取消 (closes the window) below them;
// Enter moves between the fields.
void layOut(QWidget* window, QFormLayout* fields, std::function<void()> onOk);

// Fills box with the users' names, none of them chosen. A database error is shown.
void fillUserNames(QComboBox* box);

}  // namespace userforms
