/*
 * Edits the company particulars held in the single sysInfo row. The constructor builds one line
 * edit per kFields entry, keyed in fields_ by column, and FormShow fills them while keeping what
 * it read twice: as text in loaded_ and as variants, NULLs included, in loadedValues_. The
 * closing-day box drives the read-only 财务间期 box through showPeriod and warns on focus-out through
 * the event filter. btnokClick skips a save when nothing differs from loaded_ and refuses a day
 * outside 1 to 30. It then updates the row only while it still matches loadedValues_, or inserts
 * one when none was read, and rereads on success.
 */
#include "shell/sysinfo.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column name is also the line edit's object name and its key in fields_; the caption is UTF-8
// text.
struct FieldSpec {
    const char* column;
    const char* caption;
};

// In the order of the screen.
const FieldSpec kFields[] = {
    {"company", "公司名称："},  {"faren", "法人代表："}, {"setdate", "结帐日："},
    {"Telphone", "公司电话："}, {"huobin", "使用货币"},  {"bank", "开户银行："},
    {"zhanghao", "银行帐号："}, {"shuihao", "纳税号："}, {"address", "公司地址："},
    {"caiwuqi", "财务间期"},
};

// Shared by the focus-out warning and the refusal on 确定, which adds the allowed range to it.
const QString kBadDay = QStringLiteral("输入的结帐日有误");

// 财务间期 follows from the closing day; empty while the day is not one of 1 to 30.
QString periodText(const QString& closingDay)
{
    bool ok = false;
    // Blanks around the number are ignored: " 7 " gives 每月7日, while "31", "0", "7a" or an empty
    // box give no text.
    const int day = closingDay.trimmed().toInt(&ok);
    return ok && day >= 1 && day <= 30 ? QStringLiteral("每月%1日").arg(day) : QString();
}

}  // namespace

TsysInfo::TsysInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sysInfo"));
    setWindowTitle(QStringLiteral("公司数据中心"));

    auto* form = new QFormLayout;
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(column);
        fields_.insert(column, edit);
        form->addRow(QString::fromUtf8(f.caption), edit);
    }
    fields_[QStringLiteral("caiwuqi")]->setReadOnly(true);
    QLineEdit* day = fields_[QStringLiteral("setdate")];
    day->setMaximumWidth(80);
    day->setToolTip(QStringLiteral("每月结帐的日子，1 到 30；月份没有这一天时按该月最后一天结帐"));
    // Lets eventFilter see this box's focus-out; textChanged then keeps 财务间期 in step with every
    // keystroke, including the setText done by FormShow.
    day->installEventFilter(this);
    connect(day, &QLineEdit::textChanged, this, &TsysInfo::showPeriod);
    fields_[QStringLiteral("company")]->setMinimumWidth(320);

    ok_ = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &TsysInfo::btnokClick);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
    FormShow();
}

void TsysInfo::FormShow()
{
    guarded(
        [this] {
            // Only the first row is used and columns are read by name, so the table's column order
            // does not matter.
            db::Query q(QStringLiteral("SELECT * FROM sysInfo LIMIT 1"));
            q.exec();
            // With an empty table every field gets a null QVariant, which shows as empty text, and
            // hasRow_ false later turns a save into an INSERT.
            hasRow_ = q.next();
            loaded_.clear();
            loadedValues_.clear();
            for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
                const QVariant value = hasRow_ ? q.value(it.key()) : QVariant();
                loadedValues_.insert(it.key(), value);
                // loaded_ holds the text for the change test, where NULL and empty look the same;
                // loadedValues_ keeps the NULL for the WHERE clause of the update.
                loaded_.insert(it.key(), value.toString());
                it.value()->setText(value.toString());
            }
            showPeriod();  // what the stored closing day means, even where none was stored
        },
        this);
}

void TsysInfo::showPeriod()
{
    fields_[QStringLiteral("caiwuqi")]->setText(
        periodText(fields_[QStringLiteral("setdate")]->text()));
}

QHash<QString, QString> TsysInfo::current() const
{
    QHash<QString, QString> values;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        values.insert(it.key(), it.value()->text().trimmed());
    return values;
}

bool TsysInfo::closingDayValid() const
{
    bool ok = false;
    const int day = fields_[QStringLiteral("setdate")]->text().trimmed().toInt(&ok);
    return ok && day >= 1 && day <= 30;
}

void TsysInfo::setdateExit()
{
    if (!fields_[QStringLiteral("setdate")]->text().trimmed().isEmpty() && !closingDayValid())
        msg::warning(kBadDay, QStringLiteral("提示"), this);
}

bool TsysInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box for another box of the screen; 确定 says it in its own words, and
    // switching windows is not leaving.
    if (watched == fields_.value(QStringLiteral("setdate")) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != ok_)
            setdateExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TsysInfo::btnokClick()
{
    QHash<QString, QString> values = current();
    // current() trims every value, so the loaded texts are trimmed too; otherwise blanks stored
    // around a value would count as a change.
    QHash<QString, QString> trimmedLoaded;
    for (auto it = loaded_.cbegin(); it != loaded_.cend(); ++it)
        trimmedLoaded.insert(it.key(), it.value().trimmed());
    // 财务间期 is not typed but derived from 结帐日: it alone does not make a change.
    const QString period = values.take(QStringLiteral("caiwuqi"));
    trimmedLoaded.remove(QStringLiteral("caiwuqi"));
    // Returns without a message. Without a stored row it always goes on, so an all-empty form
    // reaches the day check and is refused there; an unchanged row is never checked against the 1
    // to 30 rule.
    if (hasRow_ && values == trimmedLoaded) return;  // nothing changed
    if (!closingDayValid()) {
        // A day outside 1 to 30 would break every screen that presets its accounting period.
        msg::warning(kBadDay + QStringLiteral("，请输入 1 到 30 之间的日子。"),
                     QStringLiteral("提示"), this);
        return;
    }
    const bool saved = guarded(
        [&] {
            // The kFields columns except caiwuqi, which is bound on its own as :period.
            static const char* kEditable[] = {"company",  "faren",   "setdate",
                                              "Telphone", "huobin",  "bank",
                                              "zhanghao", "shuihao", "address"};
            QStringList names;
            for (const char* c : kEditable) names << QString::fromLatin1(c);
            auto newValue = [&](const QString& name) {
                // setdate is stored as a number, already checked to be 1 to 30; every other column
                // gets its trimmed text, so an emptied box stores an empty string, not NULL.
                return name == QLatin1String("setdate") ? QVariant(values.value(name).toInt())
                                                        : QVariant(values.value(name));
            };
            QString sql;
            if (hasRow_) {
                // One statement that changes the row only while it still holds what this screen
                // read: a change saved meanwhile by another workstation is never overwritten.
                QStringList sets;
                QStringList same;
                for (const QString& name : names) {
                    // For company this gives "company=:n_company" and "company IS NOT DISTINCT
                    // FROM :o_company"; the latter matches a NULL that was read as NULL, where =
                    // would never match it.
                    sets << QStringLiteral("%1=:n_%1").arg(name);
                    same << QStringLiteral("%1 IS NOT DISTINCT FROM :o_%1").arg(name);
                }
                // caiwuqi is set but not compared: it only follows from setdate, which is
                // compared.
                sets << QStringLiteral("caiwuqi=:period");
                sql = QStringLiteral("UPDATE sysInfo SET %1 WHERE %2")
                          .arg(sets.join(QLatin1Char(',')), same.join(QStringLiteral(" AND ")));
            } else {
                // names.join(",:n_") after the leading :n_ gives
                // ":n_company,:n_faren,…,:n_address". WHERE NOT EXISTS makes the insert add
                // nothing when a row was stored by another workstation since FormShow.
                sql = QStringLiteral(
                          "INSERT INTO sysInfo(%1,caiwuqi) SELECT :n_%2,:period "
                          "WHERE NOT EXISTS (SELECT 1 FROM sysInfo)")
                          .arg(names.join(QLatin1Char(',')), names.join(QStringLiteral(",:n_")));
            }
            db::Query q(sql);
            for (const QString& name : names) {
                q.bind(QStringLiteral(":n_") + name, newValue(name));
                if (hasRow_) q.bind(QStringLiteral(":o_") + name, loadedValues_.value(name));
            }
            q.bind(QStringLiteral(":period"), period);
            q.exec();
            // Zero rows means the stored row no longer matches what was read, or a row appeared
            // before the insert; the throw makes guarded return false, so neither the success
            // message nor the reload follows.
            if (q.rowsAffected() == 0)
                throw db::DbError(QStringLiteral(
                    "公司数据已被其他工作站修改，本次修改没有保存。请取消后重新打开再修改。"));
        },
        this);
    if (!saved) return;
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    // Rereading refreshes loaded_, loadedValues_ and hasRow_, so the next save compares against
    // the row just stored; after an insert it becomes an UPDATE.
    FormShow();
}
