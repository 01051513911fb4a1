/*
 * An edit screen over kaoqingfp, one row per department keyed by id, with columns for monthly rest
 * days and rest shifts. On opening, it inserts a row for each department that lacks one, then
 * reads the department names so the grid can show a name for each deptid. Rest days are parsed
 * with the C locale. Leaving the days box fills the shifts box with twice the days, and the row
 * check refuses days that are not a number and shifts that are not a whole number.
 */
#include "attendance/kaoqiner.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

namespace {

const QString kDays = QStringLiteral("days");
const QString kShifts = QStringLiteral("bcdate");
const QString kNotANumber = QStringLiteral("每月休息天数必须是数字");

// The rest days typed, read as a decimal; false when the text is not a number.
bool restDays(const QString& text, double* days)
{
    // QLocale::c() reads a dot as the decimal point whatever the user's locale, so "2.5" parses as
    // 2.5; the text is trimmed first, and negative values are refused.
    bool ok = false;
    *days = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && *days >= 0;
}

}  // namespace

Tkaoqinerfrm::Tkaoqinerfrm(QWidget* parent)
    : EditScreen(QStringLiteral("kaoqinerfrm"), QStringLiteral("考勤设置二"), parent)
{
    setButtons({{Role::Edit, QStringLiteral("修   改")},
                {Role::Save, QStringLiteral("保  存")},
                {Role::Remove, QStringLiteral("删  除")},
                {Role::Close, QStringLiteral("关    闭")}},
               ButtonRow::Bottom);
    setTable(QStringLiteral("kaoqingfp"), QStringLiteral("id"), Key::Assigned);
    auto* dept = new QComboBox(this);
    fillLookup(dept, QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
    addField({.column = QStringLiteral("deptid"),
              .caption = QStringLiteral("部门名称"),
              .editor = dept,
              .grid = {.caption = QStringLiteral("部门名称"),
                       .display =
                           [this](const QVariant& v) {
                               const QString id = v.toString();
                               // Ids are trimmed for the lookup, and an id with no known name is
                               // shown as it is stored.
                               return deptNames_.value(id.trimmed(), id);
                           }},
              .required = true,
              .requiredMessage = QStringLiteral("请选择部门"),
              .unique = QStringLiteral("该部门已经设置了休息天数")});
    all_ = new QCheckBox(QStringLiteral("全部部门"), this);
    addUnbound(QString(), all_);
    addField({.column = kDays,
              .caption = QStringLiteral("每月休息天数"),
              .grid = {.caption = QStringLiteral("休息天数"), .kind = ColumnKind::Number},
              .maxLength = 8});
    addField({.column = kShifts,
              .caption = QStringLiteral("每月休息总班次"),
              .grid = {.caption = QStringLiteral("休息班次"), .kind = ColumnKind::Count},
              .maxLength = 6});
    numericBox(box(kDays), 2, 31);
    numericBox(box(kShifts), 0, 62);
    onLeave(box(kDays), [this] { restDaysEntered(); });
    setCheck([this](int row, bool) {
        double days = 0;
        const QString typed = records()->text(row, kDays).trimmed();
        // Empty days pass the check; only typed text that does not parse, or is negative, is
        // refused.
        if (!typed.isEmpty() && !restDays(typed, &days)) return kNotANumber;
        const QString shifts = records()->text(row, kShifts).trimmed();
        bool ok = true;
        // toInt reports failure for text such as "2.5" or "abc", so only whole shift counts pass;
        // an empty box is accepted.
        if (!shifts.isEmpty()) shifts.toInt(&ok);
        return ok ? QString() : QStringLiteral("每月休息总班次必须是整数");
    });
    editor()->setDelete(QStringLiteral("是否要删除该记录"));
    setList(QStringLiteral("SELECT * FROM kaoqingfp ORDER BY deptid"));
    resize(520, 420);

    // Runs before FormShow, so the list read there includes the rows just added.
    guarded([] { addMissingDepartments(); }, this);
    FormShow();
}

void Tkaoqinerfrm::addMissingDepartments()
{
    // The unique index on deptid decides between two workstations that both found a department
    // missing: the later insert of it becomes no row.
    db::Query(QStringLiteral("INSERT INTO kaoqingfp(deptid) SELECT DISTINCT d.deptid FROM dept d "
                             "WHERE NOT EXISTS (SELECT 1 FROM kaoqingfp k WHERE k.deptid = "
                             "d.deptid) ON CONFLICT (deptid) DO NOTHING"))
        .exec();
}

void Tkaoqinerfrm::FormShow()
{
    guarded(
        [this] {
            QHash<QString, QString> names;
            db::Query q(QStringLiteral("SELECT deptid, deptname FROM dept"));
            q.exec();
            while (q.next())
                names.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
            deptNames_ = names;
        },
        this);
    // Names are read before the base FormShow, so the grid can display them when the list loads; a
    // failed read keeps the previous names.
    EditScreen::FormShow();
}

void Tkaoqinerfrm::restDaysEntered()
{
    QLineEdit* days = box(kDays);
    const QString typed = days->text().trimmed();
    if (typed.isEmpty()) return;
    double value = 0;
    if (!restDays(typed, &value)) {
        msg::warning(kNotANumber, QStringLiteral("提示"), this);
        return;
    }
    // qRound rounds the doubled days to the nearest whole shift: 2.3 days gives 4.6 and becomes 5,
    // while 2.2 days gives 4.4 and becomes 4.
    box(kShifts)->setText(QString::number(qRound(value * 2)));
}
