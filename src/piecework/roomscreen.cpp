/*
 * Implements the shared editing screen of the room tables on top of EditScreen. The constructor
 * sets the standard buttons plus 查询 and 打印, which are enabled only in Browse mode, and installs a
 * save check that first normalises the row and then validates the employee number. Concrete
 * screens call the add* helpers to declare fields: addNumber records the per-column scale that
 * normalise later applies, and setEmployeeLookup stores the number column and copies used by both
 * the leave handler and the save check. sintimeBefore_ is captured on entering Entry mode and read
 * by normalise.
 */
#include "piecework/roomscreen.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/listactions.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSintime = QStringLiteral("sintime");

}  // namespace

RoomScreen::RoomScreen(const QString& formName, const QString& caption, const QString& reportTitle,
                       QWidget* parent)
    : EditScreen(formName, caption, parent), reportTitle_(reportTitle)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")},
                {Role::Close, QStringLiteral("关闭")}});
    QPushButton* close = button(Role::Close);
    QPushButton* query = addExtraButton(
        QStringLiteral("查询"), [this] { queryDialog()->exec(); }, close);
    QPushButton* print = addExtraButton(
        QStringLiteral("打印"), [this] { report::preview(report::layout(listReport()), this); },
        close);
    // A new list would drop the row being entered, and a print would miss it: both wait until
    // it is saved or cancelled.
    connect(editor(), &EditController::modeChanged, this,
            [query, print](EditController::Mode mode) {
                query->setEnabled(mode == EditController::Mode::Browse);
                print->setEnabled(mode == EditController::Mode::Browse);
            });
    editor()->setDelete(QStringLiteral("是否要删除该记录"));
    // The sign-in time as read when editing began: a row keeps its time of day unless its
    // date is changed.
    connect(editor(), &EditController::modeChanged, this, [this](EditController::Mode mode) {
        if (mode == EditController::Mode::Entry)
            sintimeBefore_ = records()->value(editor()->currentRow(), kSintime);
    });
    // The check returns a message, and an empty one lets the row be saved. normalise runs first,
    // so the employee lookup sees the row as it will be stored, and a normalise error is returned
    // without querying personnel.
    setCheck([this](int row, bool) {
        const QString problem = normalise(row);
        return problem.isEmpty() ? employeeProblem(row) : problem;
    });
    resize(760, 480);
}

EditScreen::Field RoomScreen::required(Field field)
{
    field.required = true;
    field.requiredMessage = incompleteMessage();
    return field;
}

QWidget* RoomScreen::addNumber(Field field, int places)
{
    // Shown with 2 places as amounts are; stored with places.
    if (field.grid.kind == ColumnKind::Text) field.grid.kind = ColumnKind::Money;
    field.grid.places = field.grid.kind == ColumnKind::Count ? 0 : 2;
    QWidget* editor = addField(field);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        numericBox(line, field.grid.kind == ColumnKind::Count ? 0 : 4);
    // Count columns are recorded with scale 0, which normalise turns into whole numbers whatever
    // places was passed.
    scales_.append({field.column, field.grid.kind == ColumnKind::Count ? 0 : places});
    return editor;
}

void RoomScreen::addTime(const QString& caption)
{
    auto* date = new QDateEdit(this);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The date is required, so a row cannot be saved without one; normalise later decides its time
    // of day.
    addField(required({.column = kSintime,
                       .caption = caption,
                       .editor = date,
                       .grid = {.kind = ColumnKind::Date}}));
}

void RoomScreen::setProduct(const QString& a, const QString& b, const QString& total, int places)
{
    auto update = [this, a, b, total, places] {
        // Only during entry: leaving a box while browsing must not change the total shown.
        if (editor()->mode() != EditController::Mode::Entry) return;
        bool okA = false;
        bool okB = false;
        const Money x = Money::fromString(box(a)->text(), &okA);
        const Money y = Money::fromString(box(b)->text(), &okB);
        // An empty or unparsable factor leaves total as it is.
        if (!okA || !okB) return;
        // Each factor is rounded to places before multiplying; with places 2, 1.235 and 2 become
        // 1.24 × 2 = 2.48.
        box(total)->setText(x.rounded(places).times(y.rounded(places), places).plainText());
    };
    onLeave(box(a), update);
    onLeave(box(b), update);
}

void RoomScreen::setEmployeeLookup(const QString& numberColumn,
                                   const QList<QPair<QString, QString>>& copies,
                                   std::function<void(db::Query&)> show)
{
    numberColumn_ = numberColumn;
    employeeCopies_ = copies;
    showEmployee_ = std::move(show);
    onLeave(
        box(numberColumn),
        [this] {
            if (editor()->mode() != EditController::Mode::Entry) return;
            const QString number = box(numberColumn_)->text().trimmed();
            // An empty number is not looked up and gives no warning.
            if (number.isEmpty()) return;
            guarded(
                [&] {
                    db::Query q(QStringLiteral("SELECT * FROM personnel WHERE personnelid = :a"));
                    if (q.bind(QStringLiteral(":a"), number).exec().next()) {
                        // Row -1 fills only the boxes; the record itself is written by the save
                        // check through employeeProblem.
                        showEmployee(q, -1);
                    } else {
                        msg::warning(unknownEmployeeMessage(), QStringLiteral("提示"), this);
                    }
                },
                this);
        },
        button(Role::Save));
}

void RoomScreen::showList(const ListStatement& list)
{
    setList(list.sql, list.values);
    FormShow();
}

report::ListReport RoomScreen::listReport() const
{
    return listactions::reportOf(*records(), reportTitle_);
}

// Numbers at their column's scale, so that both engines store and show the same value; a row
// whose date did not change keeps its time of day; a date alone becomes its midnight, so that
// periods compare the same on both engines.
QString RoomScreen::normalise(int row)
{
    // A scale-0 column is always rewritten as units() / 10000; other columns are rewritten only
    // when rounding changes them, so 1.2345 at places 2 is stored as "1.23".
    for (const auto& [column, places] : std::as_const(scales_)) {
        const QVariant value = records()->value(row, column);
        if (value.isNull()) continue;
        bool ok = false;
        const Money typed = Money::fromString(value.toString(), &ok);
        // An unparsable number refuses the save with the incomplete message.
        if (!ok) return incompleteMessage();
        if (typed.rounded(places) != typed || places == 0)
            records()->setValue(row, column,
                                places == 0 ? QVariant(typed.units() / 10000)
                                            : QVariant(typed.rounded(places).toString(places)));
    }
    const QDate date = db::toDate(records()->value(row, kSintime));
    // An invalid or empty date is left as it is.
    if (!date.isValid()) return {};
    const QDateTime before = db::toDateTime(sintimeBefore_);
    // A row read at 08:30 keeps 08:30 if its date is unchanged; moved to another day, it is stored
    // as that day's midnight, as is a new row, which has no valid earlier time.
    records()->setValue(row, kSintime,
                        before.isValid() && before.date() == date
                            ? sintimeBefore_
                            : QVariant(db::dateTimeText(date.startOfDay())));
    return {};
}

QString RoomScreen::employeeProblem(int row)
{
    // Screens without setEmployeeLookup, and rows without a number, pass this check.
    if (numberColumn_.isEmpty()) return {};
    const QString number = records()->text(row, numberColumn_).trimmed();
    if (number.isEmpty()) return {};
    db::Query q(QStringLiteral("SELECT * FROM personnel WHERE personnelid = :a"));
    if (!q.bind(QStringLiteral(":a"), number).exec().next()) return unknownEmployeeMessage();
    // With a real row index the copies go into the record as well as the boxes, so the stored name
    // and department come from the personnel row.
    showEmployee(q, row);
    return {};
}

// The employee's particulars in their boxes and, for a row being saved, in the row.
void RoomScreen::showEmployee(db::Query& q, int row)
{
    for (const auto& [field, column] : std::as_const(employeeCopies_)) {
        const QVariant value = q.value(column);
        // A copy without a box of its own is still written to the record when row is not negative.
        if (QLineEdit* line = box(field)) line->setText(value.toString());
        if (row >= 0) records()->setValue(row, field, value);
    }
    // The screen's own callback runs after the copies, with the same query positioned on the
    // personnel row.
    if (showEmployee_) showEmployee_(q);
}

void RoomScreen::addEmployeeFields()
{
    addField(required({.column = QStringLiteral("personnelid"),
                       .caption = QStringLiteral("员工编号："),
                       .maxLength = 30}));
    addField({.column = QStringLiteral("personnelname"),
              .caption = QStringLiteral("员工姓名："),
              .maxLength = 30});
    addField({.column = QStringLiteral("deptname"),
              .caption = QStringLiteral("部门："),
              .maxLength = 30});
}

void RoomScreen::addDeptChoice(const QString& caption)
{
    auto* dept = new QComboBox(this);
    guarded(
        [dept] {
            // Both columns of the lookup are deptname, so whichever one becomes the stored value,
            // the field receives the name.
            fillLookup(dept, QStringLiteral("SELECT deptname, deptname FROM dept "
                                            "ORDER BY deptid"));
        },
        this);
    addField(required({.column = QStringLiteral("deptname"), .caption = caption, .editor = dept}));
}
