#pragma once
// 修改密码: a user's password changed after the old one is given.

#include <QWidget>

class QComboBox;
class QLineEdit;

class Tchangepaswork : public QWidget {
    Q_OBJECT
public:
    explicit Tchangepaswork(QWidget* parent = nullptr);

    QComboBox* userBox() const { return user_; }
    QLineEdit* oldEdit() const { return old_; }
    QLineEdit* newEdit() const { return new_; }
    QLineEdit* confirmEdit() const { return confirm_; }

    void FormShow();
    void btnokClick();

private:
    QComboBox* user_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* confirm_;
};
