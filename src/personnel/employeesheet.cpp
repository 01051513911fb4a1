/*
 * Describes the shared printed employee list: employeeSheet gives the title, paper, margins and
 * columns, with the date column's caption chosen by the caller, and sheetRow turns one SheetLine
 * into cells in the same column order.
 */
#include "personnel/employeesheet.h"

namespace personnel {

report::ListReport employeeSheet(const QString& dateCaption)
{
    report::ListReport r;
    r.title = QStringLiteral("员工资料表");
    r.titlePointSize = 18;
    r.paperMm = QSizeF(215.9, 279.4);  // Letter
    r.marginMm = 6.35;
    // The order of these columns must match the order of the cells sheetRow returns.
    r.columns = {{QStringLiteral("员工ID"), 1.5},
                 {QStringLiteral("员工名称"), 1.5},
                 {QStringLiteral("所属部门"), 1.5},
                 {QStringLiteral("所属类型"), 1.5},
                 {dateCaption, 1.6},
                 {QStringLiteral("联系电话"), 1.8},
                 {QStringLiteral("地址"), 3},
                 {QStringLiteral("是否离职"), 1, Qt::AlignCenter}};
    return r;
}

QStringList sheetRow(const SheetLine& l)
{
    // An invalid date prints as an empty cell, and the left flag prints as the text True or False.
    return {l.personnelid,
            l.personnelname,
            l.deptname,
            l.type,
            l.date.isValid() ? l.date.toString(QStringLiteral("yyyy-MM-dd")) : QString(),
            l.telphone,
            l.address,
            l.left ? QStringLiteral("True") : QStringLiteral("False")};
}

}  // namespace personnel
