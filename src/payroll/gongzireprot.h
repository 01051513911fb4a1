#pragma once
// 员工工资表: the choice of the pay month. 确   定 opens the pay sheet of that month, computing
// the month first when it has never been computed.

#include "common/accountingperiod.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace payroll {

class Tgzreportfrm;

class Tgongzireprotfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tgongzireprotfrm(QWidget* parent = nullptr);

    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* button(const QString& caption) const;
    // The chosen month's period; nothing while a field is empty or not a year.
    std::optional<Period> period() const;

    // 确   定: the pay sheet opened (and shown through the screen registry), or nullptr.
    Tgzreportfrm* confirm();

private:
    void showPeriod();

    QComboBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QLabel* status_ = nullptr;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
