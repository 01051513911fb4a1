/*
 * Sets up the shared exception entry dialog for this screen with its object name, the caption and
 * a six-label list for each of the personal and the department page; the two lists differ only in
 * their first label.
 */
#include "attendance/qingout.h"

Tqingoutfrm::Tqingoutfrm(Twaiqinfrm& list, const QString& caption, QWidget* parent)
    : ExceptionEntryDialog(list, QStringLiteral("qingoutfrm"), caption,
                           {QStringLiteral("个人登记"), QStringLiteral("日    期"),
                            QStringLiteral("起点时间"), QStringLiteral("终点时间"),
                            QStringLiteral("事    由"), QStringLiteral("同样的例子持续多小天")},
                           {QStringLiteral("部门登记"), QStringLiteral("日    期"),
                            QStringLiteral("起点时间"), QStringLiteral("终点时间"),
                            QStringLiteral("事    由"), QStringLiteral("同样的例子持续多小天")},
                           true, parent)
{
    setModal(true);
}
