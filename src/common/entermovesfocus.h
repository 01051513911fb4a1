#pragma once
// In entry screens Enter moves the focus to the next control, as Tab does, and is swallowed.

class QWidget;

// Installs the behaviour on every input control under screen that exists now. Buttons, grids
// and multi-line editors keep their own Enter. A control with the property
// "enterMovesFocus" set to false is skipped.
void installEnterMovesFocus(QWidget* screen);

// The same for one control of screen, made after the screen installed the behaviour or instead
// of it: Enter in control moves to the next control of screen.
void enterMovesFocus(QWidget* control, QWidget* screen);
