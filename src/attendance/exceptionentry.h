#pragma once
// The entry dialog of overtime, field work, business trips and leave: a page for one employee
// and a page for a department, each with a day, a start and an end time, a reason and how many
// days in a row the same entry lasts. 保存 checks what the page holds and has the exception list
// run the procedure, so the list shows the rows stored; then the dialog closes. A refusal
// leaves the dialog open with what was typed.

#include <QDialog>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class Twaiqinfrm;

class ExceptionEntryDialog : public QDialog {
    Q_OBJECT
public:
    // One page's controls; personnelid and name on the personal page, dept on the other.
    struct Page {
        QWidget* widget = nullptr;
        QLineEdit* personnelid = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* dept = nullptr;
        QDateEdit* day = nullptr;
        QTimeEdit* from = nullptr;
        QTimeEdit* to = nullptr;
        QLineEdit* reason = nullptr;
        QLineEdit* days = nullptr;
        QPushButton* save = nullptr;
        QPushButton* cancel = nullptr;
    };

    QTabWidget* pages() const { return pages_; }
    const Page& personal() const { return personal_; }
    const Page& department() const { return department_; }

    // Enter in 员工编号: the employee's name (cleared for an unknown number).
    void lookUpEmployee();
    // 保存 of each page. False when nothing was stored (the reason has been shown).
    bool savePersonal();
    bool saveDepartment();

protected:
    // The captions of a page, blanks included.
    struct Captions {
        QString page;
        QString day;
        QString from;
        QString to;
        QString reason;
        QString days;
    };
    // emptyReasonAsText: the personal page stores an empty reason as an empty text (else null).
    ExceptionEntryDialog(Twaiqinfrm& list, const QString& formName, const QString& caption,
                         const Captions& personal, const Captions& department,
                         bool emptyReasonAsText, QWidget* parent);

    // The kind the list stores; the overtime dialog makes it overtime first.
    virtual void beforeSave() {}
    Twaiqinfrm& list() const { return list_; }

private:
    Page makePage(const Captions& captions, bool forEmployee);
    // The day count typed, or 0 after the message when it is not a whole number of at least 1.
    int dayCount(const Page& page);
    bool store(const Page& page, int flat, const QString& who, const QVariant& reason);

    Twaiqinfrm& list_;
    bool emptyReasonAsText_;
    QTabWidget* pages_;
    Page personal_;
    Page department_;
};
