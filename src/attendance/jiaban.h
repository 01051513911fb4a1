#pragma once
// 加班管理: overtime for one employee (个人加班登记) or for every employee of a department
// (部门加班登记), opened from the exception list only and modeless. What it stores is overtime
// whatever kind the list shows, and the list then shows the rows stored.

#include "attendance/exceptionentry.h"

class TjiabanFrm : public ExceptionEntryDialog {
    Q_OBJECT
public:
    explicit TjiabanFrm(Twaiqinfrm& list, QWidget* parent = nullptr);

    // The kind of this dialog.
    static QString overtimeCode() { return QStringLiteral("10"); }

protected:
    void beforeSave() override;
};
