#pragma once
// 考勤数据清理: deletes the attendance data of a period, preset to the previous accounting
// period: the raw clock punches of its days and the attendance computed for them. Asks first.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

class Tcleardatefrm : public QWidget {
    Q_OBJECT
public:
    explicit Tcleardatefrm(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QLabel* periodLabel() const { return period_; }
    QPushButton* deleteButton() const { return delete_; }

    // The question asked before deleting.
    static QString question(const QDate& from, const QDate& to);
    // 删除数据. True when the data was deleted.
    bool clear();

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* year_;
    QComboBox* month_;
    QLabel* period_;
    QPushButton* delete_;
};
