#pragma once
// The name dictionaries of the employee record (nationality, province, ethnic group, religion):
// one name box over a list of the names, with 新 增, 删 除, 保 存 and 关 闭 under it. The four
// screens differ only in table, columns, caption and duplicate message; NameDictionaryScreen is
// the screen, the thin classes state what they keep.

#include "common/editscreen.h"

class NameDictionaryScreen : public EditScreen {
    Q_OBJECT
public:
    struct Description {
        QString formName;
        QString caption;
        QString table;
        QString keyColumn;   // identity the database assigns
        QString nameColumn;  // unique name
        QString duplicateMessage;
    };

    QLineEdit* nameBox() const { return box(description_.nameColumn); }
    // The names as listed, in order.
    QStringList names() const;

protected:
    NameDictionaryScreen(const Description& description, QWidget* parent);

private:
    void saveClick();
    bool nameTaken(const QString& name) const;

    Description description_;
};
