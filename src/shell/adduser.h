#pragma once
// 添加用户: a new user with a password and every right off.

#include <QWidget>

class QLineEdit;
class QPushButton;

class Tadduser : public QWidget {
    Q_OBJECT
public:
    explicit Tadduser(QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* confirmEdit() const { return confirm_; }

    void btnokClick();

signals:
    void usersChanged();

private:
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* confirm_;
};
