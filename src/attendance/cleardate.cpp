/*
 * A window that deletes, after asking, the clock punches and computed attendance between two dates
 * through sp_cleardate. The constructor presets the dates to the previous accounting period.
 * clear() reads the two date boxes, shows the range, asks, and runs the deletion in one
 * transaction. The year and month boxes only show where the preset period ends; the deletion never
 * reads them.
 */
#include "attendance/cleardate.h"

#include "attendance/processingcommon.h"
#include "attendance/scheduledialog.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/maintenanceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

Tcleardatefrm::Tcleardatefrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cleardatefrm"));
    setWindowTitle(QStringLiteral("考勤数据清理"));

    auto* tools = new QHBoxLayout;
    delete_ = addButton(tools, QStringLiteral("删除数据"), this);
    auto* close = addButton(tools, QStringLiteral("关闭"), this);
    tools->addStretch();

    from_ = dateBox(this);
    to_ = dateBox(this);
    year_ = new QComboBox(this);
    year_->addItems(ScheduleDialog::yearChoices(QDate::currentDate().year()));
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    period_ = new QLabel(this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("时间从"), from_);
    addField(fields, 1, QStringLiteral("到时间"), to_);
    addField(fields, 2, QStringLiteral("年  份"), year_);
    addField(fields, 3, QStringLiteral("月  份"), month_);
    fields->addWidget(period_, 2, 0, 1, 4);
    fields->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addStretch();
    resize(520, 200);

    connect(delete_, &QPushButton::clicked, this, [this] { clear(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);

    guarded(
        [this] {
            const Period p = PreviousAccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
            // Where the period ends, for the reader; the deletion goes by the dates.
            year_->setCurrentText(QString::number(p.end.year()));
            // The box lists months 1 to 12 in order, so a period ending in March selects index 2.
            month_->setCurrentIndex(p.end.month() - 1);
        },
        this);
}

QString Tcleardatefrm::question(const QDate& from, const QDate& to)
{
    return QStringLiteral(
               "确定要删除 %1 到 %2 的考勤数据（刷卡记录和考勤统计结果）吗？删除后不能恢复。")
        .arg(from.toString(kDayFormat), to.toString(kDayFormat));
}

bool Tcleardatefrm::clear()
{
    const QDate from = from_->date();
    const QDate to = to_->date();
    // The label is set before asking, so it shows the chosen range even when the user declines.
    period_->setText(QStringLiteral("统计时间从 ") + from.toString(kDayFormat) +
                     QStringLiteral("--到--") + to.toString(kDayFormat));
    if (!msg::ask(question(from, to), QStringLiteral("询问"), this)) return false;
    try {
        db::Connection& c = db::Connection::main();
        db::Transaction tx(c);
        // The range runs from the first moment of from through endOfDay(to).
        procs::sp_cleardate(c, from.startOfDay(), endOfDay(to), 1);
        tx.commit();
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("执行失败"), this);
        return false;
    }
    msg::info(QStringLiteral("执行成功"), QStringLiteral("提示信息"), this);
    return true;
}
