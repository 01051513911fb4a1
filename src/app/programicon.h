#pragma once
// The program's icon: a needle and thread on the factory's blue. Drawn in code, so the window
// icon and the installed icon files come from one picture.

#include <QImage>

QImage programIconImage(int size);
