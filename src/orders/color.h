#pragma once
// 颜色对照: the colours an order's breakdown is made of. The colour and size dictionaries are
// editing screens of one kind with one tool bar; DictionaryScreen is that kind, Tcolorfrm and
// Tmafrm (orders/ma.h) state their table and fields.

#include "common/editscreen.h"

class DictionaryScreen : public EditScreen {
    Q_OBJECT
protected:
    DictionaryScreen(const QString& formName, const QString& caption, QWidget* parent);
};

class Tcolorfrm : public DictionaryScreen {
    Q_OBJECT
public:
    explicit Tcolorfrm(QWidget* parent = nullptr);
};
