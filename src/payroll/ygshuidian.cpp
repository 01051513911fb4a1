/*
 * An EditScreen over table shuidian with year and month combo boxes and three money fields. The
 * constructor wires the edit controller: problem runs as the check before a row is written. The
 * screen's own save replaces the default 保存 handler, so all-empty amounts do nothing. problem
 * validates and normalises the row in the record set, then queries for another stored row with the
 * same year and month.
 */
#include "payroll/ygshuidian.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace payroll {

namespace {

const QString kYear = QStringLiteral("Pyear");
const QString kMonth = QStringLiteral("Pmonth");
const QStringList kAmounts = {QStringLiteral("shuifei"), QStringLiteral("dianfei"),
                              QStringLiteral("zafei")};
const QString kDuplicate = QStringLiteral("该月份的数据以及重复录入，请重新输入");
// The year list runs from this year up to next year; the box stays editable for other years.
constexpr int kFirstYear = 2002;
// The amounts are NUMERIC(10,2): below 10^8.
const Money kAmountLimit = Money::fromCents(Q_INT64_C(10000000000));

}  // namespace

Tygshuidianfrm::Tygshuidianfrm(QWidget* parent)
    : EditScreen(QStringLiteral("ygshuidianfrm"), QStringLiteral("员工住宿水电费"), parent)
{
    setButtons({{Role::Add, QStringLiteral("新增")},
                {Role::Edit, QStringLiteral("修改")},
                {Role::Remove, QStringLiteral("删除")},
                {Role::Save, QStringLiteral("保存")},
                {Role::Cancel, QStringLiteral("取消")},
                {Role::Close, QStringLiteral("关闭")}});
    setTable(QStringLiteral("shuidian"), QStringLiteral("id"), Key::Assigned);

    year_ = new QComboBox(this);
    year_->setEditable(true);
    for (int y = kFirstYear; y <= QDate::currentDate().year() + 1; ++y)
        year_->addItem(QString::number(y));
    year_->lineEdit()->setMaxLength(4);
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    addField({.column = kYear, .caption = QStringLiteral("年份"), .editor = year_});
    addField({.column = kMonth, .caption = QStringLiteral("月份"), .editor = month_});
    const QStringList captions = {QStringLiteral("水费"), QStringLiteral("电费"),
                                  QStringLiteral("杂费")};
    for (int i = 0; i < kAmounts.size(); ++i) {
        addField({.column = kAmounts[i],
                  .caption = captions[i],
                  .grid = {.kind = ColumnKind::Money},
                  .maxLength = 12});
        numericBox(box(kAmounts[i]), 2);
    }

    // The check returns an empty string when the row may be written, or else the message to show.
    setCheck([this](int row, bool isNew) { return problem(row, isNew); });
    // Another workstation stored the month between the check and the write.
    editor()->setDuplicateMessage(kDuplicate);
    editor()->setDelete(QStringLiteral("是否要删除该记录?"));
    handle(Role::Save, [this] { save(); });
    // 保存 is the screen's own now: it follows the mode as the pattern's buttons do.
    connect(editor(), &EditController::modeChanged, this, [this](EditController::Mode mode) {
        // The button is enabled only in entry mode.
        button(Role::Save)->setEnabled(mode == EditController::Mode::Entry);
    });
    setList(QStringLiteral("SELECT * FROM shuidian ORDER BY Pyear, Pmonth DESC"));
    FormShow();
}

void Tygshuidianfrm::save()
{
    // Outside entry mode there is nothing to save.
    if (editor()->mode() != EditController::Mode::Entry) return;
    const bool anyAmount =
        std::any_of(kAmounts.cbegin(), kAmounts.cend(),
                    [this](const QString& a) { return !box(a)->text().trimmed().isEmpty(); });
    // The screen stays in entry mode with the typed values untouched.
    if (!anyAmount) return;
    editor()->save();
}

QString Tygshuidianfrm::problem(int row, bool isNew)
{
    bool ok = false;
    const int year = records()->text(row, kYear).trimmed().toInt(&ok);
    // A year outside 1900 to 2100 is refused even if it parses.
    if (!ok || year < 1900 || year > 2100) return QStringLiteral("请输入正确的年份");
    const int month = records()->text(row, kMonth).trimmed().toInt(&ok);
    if (!ok || month < 1 || month > 12) return QStringLiteral("请选择月份");
    // Writes the parsed integers back to the row, so " 7 " is stored as 7.
    records()->setValue(row, kYear, year);
    records()->setValue(row, kMonth, month);
    for (const QString& amount : kAmounts) {
        const QVariant typed = records()->value(row, amount);
        // An empty amount stays null and is not checked.
        if (typed.isNull()) continue;
        const Money value = Money::fromString(typed.toString(), &ok);
        if (!ok) return QStringLiteral("输入的不是数字类型");
        const Money cents = value.rounded(2);
        // The range check uses the cent-rounded value, which is also what gets stored.
        if (!(cents < kAmountLimit) || cents < Money()) return QStringLiteral("金额超出范围");
        records()->setValue(row, amount, cents.storageText());
    }
    db::Query taken(
        QStringLiteral("SELECT 1 FROM shuidian WHERE Pyear = :a AND Pmonth = :b AND id <> :id"));
    taken.bind(QStringLiteral(":a"), year).bind(QStringLiteral(":b"), month);
    // A new row has no id yet: every stored row is another one.
    taken.bind(QStringLiteral(":id"),
               isNew ? 0 : records()->value(row, QStringLiteral("id")).toInt());
    // Any matching row means another row already holds this month.
    return taken.exec().next() ? kDuplicate : QString();
}

}  // namespace payroll
