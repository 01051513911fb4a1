#pragma once
// 公休、停工管理 entry: a public rest or a stoppage for one employee (个人公休停工) or for every
// employee of a department (部门公休停工), from a first to a last day and, on each of them,
// from a start to an end time. Opened from the rest and stoppage list only, modeless; 确定
// checks the page, has the list run the procedure so it shows the rows stored, and closes.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TtinggongFrm;

class Tgongxiufrm : public QDialog {
    Q_OBJECT
public:
    struct Page {
        QWidget* widget = nullptr;
        QLineEdit* personnelid = nullptr;  // the personal page
        QLineEdit* name = nullptr;
        QComboBox* dept = nullptr;  // the department page
        QComboBox* kind = nullptr;
        QTimeEdit* from = nullptr;
        QTimeEdit* to = nullptr;
        QDateEdit* first = nullptr;
        QDateEdit* last = nullptr;
        QLineEdit* approver = nullptr;
        QLineEdit* reason = nullptr;
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
    };

    explicit Tgongxiufrm(TtinggongFrm& list, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    const Page& personal() const { return personal_; }
    const Page& department() const { return department_; }

    // Enter in 员工编号: the employee's name (cleared for an unknown number).
    void lookUpEmployee();
    // 确定 of each page. False when nothing was stored (the reason has been shown).
    bool savePersonal();
    bool saveDepartment();

private:
    Page makePage(const QString& caption, bool forEmployee);
    bool store(const Page& page, int flat, const QString& who);
    bool refuse(const QString& text, QWidget* focus);

    TtinggongFrm& list_;
    QTabWidget* pages_;
    Page personal_;
    Page department_;
};
