/*
 * Fills a department combo box from the dept table, and gates printing and exporting on a row
 * count.
 */
#include "attendance/processingcommon.h"

#include "common/db.h"
#include "common/messages.h"

#include <QComboBox>
#include <QSignalBlocker>

void fillDepartments(QComboBox* box)
{
    // Signals stay blocked until return, so clearing and refilling the box fire no index-change
    // handlers.
    const QSignalBlocker quiet(box);
    box->clear();
    db::Query q(
        QStringLiteral("SELECT DISTINCT deptname FROM dept WHERE deptname IS NOT NULL "
                       "ORDER BY deptname"));
    q.exec();
    while (q.next()) {
        const QString name = q.value(0).toString().trimmed();
        if (!name.isEmpty()) box->addItem(name);
    }
    // Leaves no department chosen; an editable box also has its typed text cleared.
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

bool hasRows(qsizetype count, const QString& text, QWidget* parent)
{
    if (count > 0) return true;
    msg::info(text, QStringLiteral("提示信息"), parent);
    return false;
}
