/*
 * The hourly-work record screen over the workertime table. Besides the shared fields it offers a
 * 个人/部门 choice: 个人 saves one row through the editor, while 部门 on a new row calls
 * procs::insertgongsi to write rows for a whole department and then cancels the panel's new row.
 * Every mode change clears the type box and re-applies which controls are enabled; 保存 is handled
 * here instead of by the editor's default. 查询 opens the personnel query dialog and shows the
 * hourly statement built from its filter.
 */
#include "piecework/workertime.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/money.h"
#include "personnel/chaxun.h"
#include "server/roomprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Tworkertime::Tworkertime(QWidget* parent)
    : RoomScreen(QStringLiteral("workertime"), QStringLiteral("时工工资录入"),
                 QStringLiteral("时工工资录入  "), parent)
{
    setTable(QStringLiteral("workertime"), QStringLiteral("id"), Key::Assigned);

    auto* options = new QWidget(this);
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    person_ = new QRadioButton(QStringLiteral("个人"), options);
    dept_ = new QRadioButton(QStringLiteral("部门"), options);
    person_->setChecked(true);
    row->addWidget(person_);
    row->addWidget(dept_);
    row->addStretch();
    addUnbound(QStringLiteral("选择类型："), options);
    deptChooser_ = new QComboBox(this);
    guarded(
        [this] {
            // saveDepartment sends this box's currentData() to insertgongsi as the deptid.
            fillLookup(deptChooser_,
                       QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
        },
        this);
    addUnbound(QStringLiteral("选择部门："), deptChooser_);

    addEmployeeFields();
    type_ = new QLineEdit(this);
    type_->setReadOnly(true);
    addUnbound(QStringLiteral("类型："), type_);
    // The same places sets the stored scale of all three numbers and the scale of the product, so
    // worktime × price lands at the scale total is stored with.
    const int places = procs::kHourlyPlaces;
    addNumber(required({.column = QStringLiteral("worktime"),
                        .caption = QStringLiteral("工时："),
                        .grid = {.kind = ColumnKind::Number}}),
              places);
    addNumber(required({.column = QStringLiteral("price"), .caption = QStringLiteral("工价：")}),
              places);
    addNumber(required({.column = QStringLiteral("total"), .caption = QStringLiteral("总额：")}),
              places);
    addTime(QStringLiteral("时间："));
    addField(
        {.column = QStringLiteral("beizhu"), .caption = QStringLiteral("备注："), .maxLength = 50});
    // Name and department are filled only by the employee lookup.
    for (const char* shown : {"personnelname", "deptname"})
        box(QString::fromLatin1(shown))->setReadOnly(true);

    setProduct(QStringLiteral("worktime"), QStringLiteral("price"), QStringLiteral("total"),
               places);
    setEmployeeLookup(QStringLiteral("personnelid"),
                      {{QStringLiteral("personnelname"), QStringLiteral("personnelname")},
                       {QStringLiteral("deptname"), QStringLiteral("deptname")}},
                      [this](db::Query& q) { type_->setText(q.text(QStringLiteral("type"))); });
    // The type box is bound to no column, so it is cleared on every mode change.
    connect(editor(), &EditController::modeChanged, this, [this] {
        type_->clear();
        manageSave();
        showOption();
    });
    connect(dept_, &QRadioButton::toggled, this, &Tworkertime::showOption);
    handle(Role::Save, [this] { btnsaveClick(); });
    setList(QStringLiteral("SELECT * FROM workertime ORDER BY sintime, id"));
    FormShow();
    // manageSave runs once here as well, because no mode change has happened yet.
    manageSave();
}

// 保存 is handled here, so it follows the mode itself.
void Tworkertime::manageSave()
{
    button(Role::Save)->setEnabled(editor()->mode() == EditController::Mode::Entry);
}

// 部门 is for new entries only; it takes a department instead of an employee.
void Tworkertime::showOption()
{
    if (editor()->mode() != EditController::Mode::Entry) return;
    const bool isNew = editor()->isEditingNewRow();
    person_->setEnabled(isNew);
    dept_->setEnabled(isNew);
    // An existing row always saves as one employee's row, so 个人 is forced for it.
    if (!isNew) person_->setChecked(true);
    const bool forDept = dept_->isChecked();
    deptChooser_->setEnabled(forDept);
    // In department mode the employee number box is disabled and the department list is used
    // instead.
    box(QStringLiteral("personnelid"))->setEnabled(!forDept);
}

bool Tworkertime::btnsaveClick()
{
    if (editor()->mode() != EditController::Mode::Entry) return false;
    // Department mode applies only to a new row; editing an existing row always saves through the
    // editor and its save check.
    if (dept_->isChecked() && editor()->isEditingNewRow()) return saveDepartment();
    return editor()->save();
}

bool Tworkertime::saveDepartment()
{
    const QDate date = qobject_cast<QDateEdit*>(field(QStringLiteral("sintime")))->date();
    const QString hours = box(QStringLiteral("worktime"))->text().trimmed();
    const QString price = box(QStringLiteral("price"))->text().trimmed();
    const QString total = box(QStringLiteral("total"))->text().trimmed();
    const QString note = box(QStringLiteral("beizhu"))->text().trimmed();
    bool okHours = false;
    bool okPrice = false;
    const Money h = Money::fromString(hours, &okHours);
    const Money p = Money::fromString(price, &okPrice);
    // Here the note is required, total is only checked for being filled, and the department must
    // have a selection.
    if (!date.isValid() || total.isEmpty() || note.isEmpty() || !okHours || !okPrice ||
        deptChooser_->currentIndex() < 0) {
        msg::info(incompleteMessage(), QStringLiteral("提示信息"), this);
        return false;
    }
    const QString deptid = deptChooser_->currentData().toString();
    int added = 0;
    const bool done = guarded(
        [&] {
            added =
                procs::insertgongsi(db::Connection::main(), deptid, h, p, date.startOfDay(), note);
        },
        this);
    // On failure the entry stays open as it is.
    if (!done) return false;
    if (added == 0) {
        // Nothing was stored: the clerk keeps the entry and may choose another department.
        msg::warning(QStringLiteral("该部门没有在职员工，没有保存时工记录。"),
                     QStringLiteral("提示"), this);
        return false;
    }
    // The department's rows are in the table now; the new row of the panel is not needed.
    editor()->cancel();
    // The list is then shown again, so the department's new rows appear.
    FormShow();
    return true;
}

Tchaxunfrm* Tworkertime::queryDialog()
{
    auto* dialog = new Tchaxunfrm(this);
    // The dialog deletes itself when closed, so callers of queryDialog do not keep the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // The statement comes from hourlyWorkStatement applied to the dialog's filter and is
        // passed to showList as a ListStatement.
        const HourlyStatement s = hourlyWorkStatement(dialog->filter());
        showList({s.sql, s.values});
    });
    return dialog;
}
