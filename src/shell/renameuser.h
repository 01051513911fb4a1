/*
 * Declares the rename form: the accessors expose its two inputs, and usersChanged is emitted once
 * a rename succeeds.
 */
#pragma once
// 用户修改: a user renamed, with its rights rows.

#include <QWidget>

class QComboBox;
class QLineEdit;

class Trenameuserfrm : public QWidget {
    Q_OBJECT
public:
    explicit Trenameuserfrm(QWidget* parent = nullptr);

    QComboBox* oldBox() const { return old_; }
    QLineEdit* newEdit() const { return new_; }

    void FormShow();
    void btnokClick();

signals:
    void usersChanged();

private:
    QComboBox* old_;
    QLineEdit* new_;
};
