#pragma once
// 外勤, 出差 and 请假: field work, a business trip or leave for one employee (个人登记) or a
// department (部门登记), of the kind the exception list has chosen, opened modally from that
// list. An empty reason is stored as an empty text from the personal page and as no reason
// from the department page. The 取消 buttons do nothing: the window's close button closes it.

#include "attendance/exceptionentry.h"

class Tqingoutfrm : public ExceptionEntryDialog {
    Q_OBJECT
public:
    // caption: "外勤", "出差" or "请假".
    Tqingoutfrm(Twaiqinfrm& list, const QString& caption, QWidget* parent = nullptr);
};
