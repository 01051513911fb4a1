#pragma once
// 考勤数据处理: processes an accounting month for everybody. The year and month picked place the
// period (see procs::attendanceMonthPeriod); 确定 runs both processing steps in one transaction
// with a progress dialog whose 取消 rolls everything back, leaving the previous results.

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class TkaoqinclFrm : public QWidget {
    Q_OBJECT
public:
    explicit TkaoqinclFrm(QWidget* parent = nullptr);

    // The warning the status line shows until processing succeeds.
    static QString statusNote();

    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QLabel* periodLabel() const { return period_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The period of the year and month picked (invalid dates while one is missing); today only
    // for tests, the current date otherwise.
    void setToday(const QDate& today);
    QDate periodStart() const { return start_; }
    QDate periodEnd() const { return end_; }

    // 确定. True when the month was processed (the screen then closes).
    bool process();

private:
    void updatePeriod();

    QComboBox* year_;
    QComboBox* month_;
    QLabel* period_;
    QLabel* status_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QDate today_ = QDate::currentDate();
    QDate start_;
    QDate end_;
};
