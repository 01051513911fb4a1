#pragma once
// The clearing screens of piece work and of tickets: the same screen but for the kind of data
// deleted. A period, preset to the accounting period before today's, whose days from the first
// up to the day before the last are deleted after a question; the last day starts the next
// period and stays. Days of the current accounting period are never deleted: its tickets are
// still being scanned and its piece work is still to be paid.

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

class ClearPeriodScreen : public QWidget {
    Q_OBJECT
public:
    // flat: the kind given to the clearing procedure (2 tickets, 3 piece work). today decides the
    // preset period.
    ClearPeriodScreen(int flat, const QString& caption, const QDate& today,
                      QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QLabel* runLabel() const { return run_; }
    QLabel* noteLabel() const { return note_; }
    QPushButton* deleteButton() const { return delete_; }
    int flat() const { return flat_; }

    static QString question();
    // 删除数据. True when the data was deleted.
    bool clear();

private:
    void showNote();

    int flat_;
    QDate today_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* year_;
    QComboBox* month_;
    QLabel* run_;
    QLabel* note_;
    QPushButton* delete_;
};
