/*
 * Edits the second-level departments in table onedept, each tied to a first-level department
 * picked from a combo box filled from dept. listRead refills that box and rebuilds the
 * deptid-to-name map the grid uses to show department names instead of keys.
 */
#include "personnel/onedept.h"

#include "common/db.h"
#include "common/editcontroller.h"

#include <QComboBox>

Tonedeptfrm::Tonedeptfrm(QWidget* parent)
    : RecordScreen(QStringLiteral("onedeptfrm"), QStringLiteral("二级部门"), parent)
{
    setTable(QStringLiteral("onedept"), QStringLiteral("sysid"), Key::Assigned);
    parent_ = new QComboBox(this);
    addField({.column = QStringLiteral("deptid"),
              .caption = QStringLiteral("一级部门"),
              .editor = parent_,
              .grid = {.display = [this](const QVariant& v) {
                  // A deptid missing from the map shows as its raw key rather than blank.
                  return deptNames_.value(v.toString(), v.toString());
              }}});
    addField({.column = QStringLiteral("onedept"),
              .caption = QStringLiteral("二级部门"),
              .required = true,
              .maxLength = 50});
    editor()->setDelete(QStringLiteral("是否要删除该记录，将会影响员工的数据"));
    setList(QStringLiteral("SELECT * FROM onedept ORDER BY sysid"));
    FormShow();
}

void Tonedeptfrm::listRead()
{
    fillLookup(parent_, QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
    // Cleared first so no stale names linger; the map is built from the box's items, so grid and
    // combo box list the same names.
    deptNames_.clear();
    for (int i = 0; i < parent_->count(); ++i)
        deptNames_.insert(parent_->itemData(i).toString(), parent_->itemText(i));
}
