/*
 * Edits the third-level departments in table twodept. Each row stores only its second-level parent
 * (an onedept.sysid); the first-level parent is derived from it through seconds_, which listRead
 * loads with every onedept row along with the dept names. The unbound first-level box narrows the
 * second-level box. While browsing, moving to a row or cancelling sets both boxes back to that
 * row's parents.
 */
#include "personnel/twodept.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

Ttwodeptfrm::Ttwodeptfrm(QWidget* parent)
    : RecordScreen(QStringLiteral("twodeptfrm"), QStringLiteral("三级部门"), parent)
{
    setTable(QStringLiteral("twodept"), QStringLiteral("twoid"), Key::Assigned);
    // An unknown key yields an empty Second, so such a row shows blank parent names.
    auto secondOf = [this](const QVariant& v) { return seconds_.value(v.toInt()); };
    // Both parents show in the grid, looked up from the row's second-level key.
    addGridColumn(QStringLiteral("sysid"), {.caption = QStringLiteral("一级部门"),
                                            .display = [this, secondOf](const QVariant& v) {
                                                return deptNames_.value(secondOf(v).deptid);
                                            }});
    first_ = new QComboBox(this);
    second_ = new QComboBox(this);
    second_->setProperty("lookup", true);  // shows names, stores onedept.sysid
    // Not a field: it only narrows the second-level list and is never stored.
    addUnbound(QStringLiteral("一级部门"), first_);
    addField({.column = QStringLiteral("sysid"),
              .caption = QStringLiteral("二级部门"),
              .editor = second_,
              .grid = {.display = [secondOf](const QVariant& v) { return secondOf(v).name; }}});
    addField({.column = QStringLiteral("twodept"),
              .caption = QStringLiteral("三级部门"),
              .required = true,
              .maxLength = 50});
    editor()->setDelete(QStringLiteral("是否要删除该记录，将会影响员工的数据"));
    setList(QStringLiteral("SELECT * FROM twodept ORDER BY twoid"));

    // Picking a first-level department refills the second-level list with its children only.
    connect(first_, &QComboBox::currentIndexChanged, this,
            [this] { showSecondLevelOf(first_->currentData().toString()); });
    // Browsing, the lists follow the current row; these run after the editors were filled.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showParentsOf(current.row()); });
    // After a cancel the editors show the row again, so both lists are reset to its parents.
    connect(button(Role::Cancel), &QPushButton::clicked, this,
            [this] { showParentsOf(editor()->currentRow()); });
    FormShow();
}

void Ttwodeptfrm::listRead()
{
    // Blocked so filling the box fires no currentIndexChanged refill before seconds_ is loaded;
    // the refill is done once at the end.
    const QSignalBlocker quiet(first_);
    fillLookup(first_, QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
    deptNames_.clear();
    for (int i = 0; i < first_->count(); ++i)
        deptNames_.insert(first_->itemData(i).toString(), first_->itemText(i));
    seconds_.clear();
    secondOrder_.clear();
    // secondOrder_ keeps the sysid order for the list, since iterating the QHash gives no defined
    // order.
    db::Query q(QStringLiteral("SELECT sysid, onedept, deptid FROM onedept ORDER BY sysid"));
    q.exec();
    while (q.next()) {
        seconds_.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
        secondOrder_ << q.value(0).toInt();
    }
    showSecondLevelOf(first_->currentData().toString());
}

void Ttwodeptfrm::showSecondLevelOf(const QString& deptid)
{
    // The choice is kept by its stored sysid, so narrowing the list keeps it if it is still
    // listed.
    const QVariant keep = second_->currentData();
    second_->clear();
    for (int sysid : std::as_const(secondOrder_)) {
        const Second& s = seconds_[sysid];
        // An empty deptid, as with no first-level choice, lists every second-level department.
        if (deptid.isEmpty() || s.deptid == deptid)
            second_->addItem(s.name, QString::number(sysid));
    }
    // If the list now holds sysids "3" and "7" and "7" was chosen, index 1 is selected; a choice
    // filtered out gives -1 and an empty box.
    second_->setCurrentIndex(keep.isValid() ? second_->findData(keep) : -1);
}

void Ttwodeptfrm::showParentsOf(int row)
{
    const QVariant sysid = records()->value(row, QStringLiteral("sysid"));
    // A row with no second-level key leaves both boxes empty.
    const QString deptid = sysid.isNull() ? QString() : seconds_.value(sysid.toInt()).deptid;
    {
        // Blocked so the filter runs only once, below, instead of also from the signal.
        const QSignalBlocker quiet(first_);
        first_->setCurrentIndex(deptid.isEmpty() ? -1 : first_->findData(deptid));
    }
    showSecondLevelOf(deptid);
    // Set after the refill, which only keeps the earlier selection, so the row's own second-level
    // department is shown.
    second_->setCurrentIndex(sysid.isNull() ? -1 : second_->findData(sysid.toString()));
}
