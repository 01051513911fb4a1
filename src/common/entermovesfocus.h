#pragma once
// In entry screens Enter moves the focus to the next control, as Tab does, and is swallowed.
// Where Enter does something else (runs a query, saves, jumps to a given box), onEnter says so.

#include <functional>

class QWidget;

// Installs the behaviour on every input control under screen that exists now. Buttons, grids
// and multi-line editors keep their own Enter. A control with the property
// "enterMovesFocus" set to false is skipped.
void installEnterMovesFocus(QWidget* screen);

// The same for one control of screen, made after the screen installed the behaviour or instead
// of it: Enter in control moves to the next control of screen.
void enterMovesFocus(QWidget* control, QWidget* screen);

// Enter (either key) in control runs action, guarded, and is swallowed, so that neither the
// dialog's default button nor another Enter handler sees it. In a combo box with its list open,
// Enter still picks the item.
void onEnter(QWidget* control, std::function<void()> action);
