/*
 * Builds the overtime entry dialog on the shared exception entry base and supplies the captions
 * for its personal and department pages. It keeps the exception list's kind set to overtime, once
 * when the dialog opens and again before each save.
 */
#include "attendance/jiaban.h"

#include "attendance/waiqin.h"

#include <QPushButton>

TjiabanFrm::TjiabanFrm(Twaiqinfrm& list, QWidget* parent)
    : ExceptionEntryDialog(list, QStringLiteral("jiabanFrm"), QStringLiteral("加班管理"),
                           {QStringLiteral("个人加班登记"), QStringLiteral("加班日期"),
                            QStringLiteral("加班起点"), QStringLiteral("加班终点"),
                            QStringLiteral("事   由"), QStringLiteral("同样的加班持续多小天")},
                           {QStringLiteral("部门加班登记"), QStringLiteral("加班日期"),
                            QStringLiteral("加班起点"), QStringLiteral("加班终点"),
                            QStringLiteral("事    由"), QStringLiteral("同样的加班持续多小天")},
                           false, parent)
{
    setModal(false);
    // Sets the list's kind at once, so the list matches this dialog from the start; beforeSave
    // sets it again before each save.
    list.setKind(overtimeCode());
    connect(personal().cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(department().cancel, &QPushButton::clicked, this, &QWidget::close);
}

void TjiabanFrm::beforeSave()
{
    // The list's kind may have been changed while this dialog stayed open.
    list().setKind(overtimeCode());
}
