#pragma once
// What the two scheduling dialogs share: the year and month lists, the period of the scheduling
// screen shown as text, and 确定's run: the template into the list table, then Pro_paiban, in
// one transaction. On failure nothing is written and the template stays for another try.

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class Tdeptbanfrm;

class ScheduleDialog : public QDialog {
    Q_OBJECT
public:
    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QPushButton* okButton() const { return ok_; }

    // The years offered: five before this year up to the next.
    static QStringList yearChoices(int currentYear);

protected:
    ScheduleDialog(Tdeptbanfrm& screen, const QString& formName, const QString& caption,
                   QWidget* parent);

    // Adds the year, month and period rows and the 确定 button under what the dialog put in
    // form() first.
    void finishLayout();
    QFormLayout* form() const { return form_; }

    // Year and month as typed; false (after "请输入年月") when either is missing or not a date.
    bool yearAndMonth(int* year, int* month);
    // Runs the schedule with the dialog's scope; "排班成功" or "排班失败" with the reason.
    bool schedule(int flat, const QString& dept, const QString& personnelid, int year, int month);

private:
    Tdeptbanfrm& screen_;
    QFormLayout* form_;
    QComboBox* year_;
    QComboBox* month_;
    QLabel* period_;
    QPushButton* ok_;
};
