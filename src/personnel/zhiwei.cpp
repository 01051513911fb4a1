/*
 * Sets up the 职位 screen on RecordScreen over the zhiwei table, keyed by zhiweiid with
 * Key::Assigned. It has a required, unique position name of up to 50 characters and two check
 * boxes, for overtime pay and night-shift overtime pay. Rows are listed by zhiweiid.
 */
#include "personnel/zhiwei.h"

#include "common/editcontroller.h"

#include <QCheckBox>

Tzhiweifrm::Tzhiweifrm(QWidget* parent)
    : RecordScreen(QStringLiteral("zhiweifrm"), QStringLiteral("职位管理"), parent)
{
    setTable(QStringLiteral("zhiwei"), QStringLiteral("zhiweiid"), Key::Assigned);
    addGridColumn(QStringLiteral("zhiweiid"),
                  {.caption = QStringLiteral("职位编号"), .kind = ColumnKind::Count});
    // The unique entry carries the message used when the name is repeated.
    addField({.column = QStringLiteral("zhiwei"),
              .caption = QStringLiteral("职位名称"),
              .required = true,
              .unique = QStringLiteral("职位已重复，请重新输入"),
              .maxLength = 50});
    addField({.column = QStringLiteral("jiawage"),
              .caption = QStringLiteral("有加班费"),
              .editor = new QCheckBox(this)});
    addField({.column = QStringLiteral("rebanwage"),
              .caption = QStringLiteral("有夜班加班费"),
              .editor = new QCheckBox(this)});
    editor()->setDelete(QStringLiteral("是否要删除该记录，将会影响员工的数据"));
    setList(QStringLiteral("SELECT * FROM zhiwei ORDER BY zhiweiid"));
    FormShow();  // opens browsing with nothing pending  // opens browsing with nothing pending
}
