/*
 * Department entry screen on RecordScreen over the dept table, listed by department number. The
 * number and name are required, the number is also marked unique with the duplicate message, and
 * deleting shows a warning about later statistics. When focus leaves the number box of a new row,
 * deptidExit checks the number against the table at once instead of waiting for 保存.
 */
#include "personnel/bumen.h"

#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kDuplicate = QStringLiteral("该部门 ID已经重复，请重新输入");

}  // namespace

Tbumenfrm::Tbumenfrm(QWidget* parent)
    : RecordScreen(QStringLiteral("bumenfrm"), QStringLiteral("部门资料录入"), parent)
{
    setTable(QStringLiteral("dept"), QStringLiteral("id"), Key::Assigned);
    QWidget* number = addField({.column = QStringLiteral("deptid"),
                                .caption = QStringLiteral("部门编号："),
                                .required = true,
                                .unique = kDuplicate,
                                .maxLength = 50});
    addField({.column = QStringLiteral("deptname"),
              .caption = QStringLiteral("部门名称："),
              .required = true,
              .maxLength = 50});
    // The text warns that removing a department disturbs statistics over data that still names it.
    editor()->setDelete(QStringLiteral("删除该部门，将会令到后面的数据的统计出现问题?"));
    setList(QStringLiteral("SELECT * FROM dept ORDER BY deptid"));
    onLeave(
        number, [this] { deptidExit(); }, button(Role::Save));
    FormShow();
}

// Only a new row is checked, and only a non-empty trimmed number; a duplicate just gets a warning,
// and the text is neither cleared nor refused here.
void Tbumenfrm::deptidExit()
{
    if (!editor()->isEditingNewRow()) return;
    const QString number = box(QStringLiteral("deptid"))->text().trimmed();
    if (number.isEmpty()) return;
    guarded(
        [&] {
            if (taken(QStringLiteral("deptid"), number))
                msg::warning(kDuplicate, QStringLiteral("提示"), this);
        },
        this);
}
