/*
 * Lets the user pick a year and month, shows the attendance period that month maps to, and on 确定
 * runs attendance processing over that period as a long job with progress. updatePeriod recomputes
 * start_ and end_ whenever the year, the month or today_ changes. process refuses to run while
 * either date is invalid, and it closes the screen only after the job reports Done.
 */
#include "attendance/kaoqincl.h"

#include "attendance/processingcommon.h"
#include "attendance/scheduledialog.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/longjob.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/attendanceprocs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-M-d");
}  // namespace

TkaoqinclFrm::TkaoqinclFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kaoqinclFrm"));
    setWindowTitle(QStringLiteral("考勤数据处理"));

    year_ = new QComboBox(this);
    // The year choices are built around today_, which during construction is still the current
    // date; a later setToday changes the period but not this list.
    year_->addItems(ScheduleDialog::yearChoices(today_.year()));
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    period_ = new QLabel(this);
    status_ = new QLabel(statusNote(), this);
    status_->setFrameShape(QFrame::StyledPanel);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("年份"), year_);
    addField(fields, 1, QStringLiteral("月份"), month_);
    fields->addWidget(period_, 1, 0, 1, 4);
    fields->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = addButton(buttons, QStringLiteral("确定"), this);
    cancel_ = addButton(buttons, QStringLiteral("取消"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(status_);
    resize(460, 200);

    // The month in which today's accounting period lies, so 确定 processes the current month.
    year_->setCurrentText(QString::number(today_.year()));
    // The month items are 1 to 12 in order, so index month - 1 selects the month; for example,
    // March gives index 2.
    month_->setCurrentIndex(today_.month() - 1);
    connect(year_, &QComboBox::currentIndexChanged, this, [this] { updatePeriod(); });
    connect(month_, &QComboBox::currentIndexChanged, this, [this] { updatePeriod(); });
    connect(ok_, &QPushButton::clicked, this, [this] { process(); });
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    // The selections above were made before the signals were connected, so no update has run yet;
    // this call fills start_, end_ and the label.
    updatePeriod();
}

QString TkaoqinclFrm::statusNote()
{
    return QStringLiteral("执行数据处理可能花好几分钟的时间甚至30分钟");
}

void TkaoqinclFrm::setToday(const QDate& today)
{
    today_ = today;
    updatePeriod();
}

void TkaoqinclFrm::updatePeriod()
{
    // Clearing first means that a missing choice, or a failure inside guarded, leaves both dates
    // invalid and the label empty, and process then refuses to run.
    start_ = end_ = QDate();
    period_->clear();
    if (year_->currentIndex() < 0 || month_->currentIndex() < 0) return;
    const int year = year_->currentText().toInt();
    const int month = month_->currentText().toInt();
    guarded(
        [&] {
            const procs::MonthPeriod p =
                procs::attendanceMonthPeriod(closingDay(), year, month, today_);
            start_ = p.start;
            end_ = p.end;
            period_->setText(QStringLiteral("统计时间:") + start_.toString(kDayFormat) +
                             QStringLiteral("   到   ") + end_.toString(kDayFormat));
        },
        this);
}

bool TkaoqinclFrm::process()
{
    if (!start_.isValid() || !end_.isValid()) return false;
    status_->setText(statusNote());
    // The range runs from midnight of the first day to endOfDay of the last day, so both whole
    // days fall inside it.
    const QDateTime from = start_.startOfDay();
    const QDateTime until = endOfDay(end_);
    const longjob::Outcome outcome = longjob::run(
        QStringLiteral("正在处理考勤数据 %1 到 %2")
            .arg(start_.toString(kDayFormat), end_.toString(kDayFormat)),
        [&](const longjob::Progress& progress) {
            // Each step names itself and how many employees it has done.
            procs::processAttendance(db::Connection::main(), from, until, progress);
        },
        this);
    // On any outcome other than Done, the status note stays and the screen stays open.
    if (outcome != longjob::Outcome::Done) return false;
    msg::info(QStringLiteral("成功执行数据处理，请查询"), QStringLiteral("提示信息"), this);
    status_->clear();
    close();
    return true;
}
