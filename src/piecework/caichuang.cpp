/*
 * Builds the 裁床、板房计分 screen on RoomScreen by declaring the caichuang table, its fields in form
 * order, the employee lookup that fills name and department, the product rule and the list query.
 * The query dialog is a Tccbffrm that is freed when it closes.
 */
#include "piecework/caichuang.h"

#include "piecework/ccbffrm.h"

#include <QLineEdit>

Tcaichuang::Tcaichuang(QWidget* parent)
    : RoomScreen(QStringLiteral("caichuang"), QStringLiteral("裁床、板房计分"),
                 QStringLiteral("裁床、班房计分"), parent)
{
    setTable(QStringLiteral("caichuang"), QStringLiteral("id"), Key::Assigned);
    addEmployeeFields();
    addNumber(required({.column = QStringLiteral("fengshu"), .caption = QStringLiteral("分数：")}),
              4);
    addNumber(required({.column = QStringLiteral("worktime"),
                        .caption = QStringLiteral("工作时数："),
                        .grid = {.caption = QStringLiteral("工时"), .kind = ColumnKind::Number}}),
              4);
    addNumber(required({.column = QStringLiteral("totalprice"),
                        .caption = QStringLiteral("总分："),
                        .grid = {.caption = QStringLiteral("总额")}}),
              4);
    addTime(QStringLiteral("时间："));
    addField({.column = QStringLiteral("beizhu"),
              .caption = QStringLiteral("备注："),
              .maxLength = 50,
              .savesOnEnter = true});
    // Name and department come from the employee lookup set up below, so they are read-only and
    // never typed.
    for (const char* shown : {"personnelname", "deptname"})
        box(QString::fromLatin1(shown))->setReadOnly(true);
    setProduct(QStringLiteral("fengshu"), QStringLiteral("worktime"), QStringLiteral("totalprice"),
               4);
    setEmployeeLookup(QStringLiteral("personnelid"),
                      {{QStringLiteral("personnelname"), QStringLiteral("personnelname")},
                       {QStringLiteral("deptname"), QStringLiteral("deptname")}});
    // Oldest first by sintime, with id keeping rows of the same time in a fixed order.
    setList(QStringLiteral("SELECT * FROM caichuang ORDER BY sintime, id"));
    FormShow();
}

Tccbffrm* Tcaichuang::queryDialog()
{
    auto* dialog = new Tccbffrm(this);
    // WA_DeleteOnClose frees each dialog when it is closed, so every call hands out a fresh one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}
