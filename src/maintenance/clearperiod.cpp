/*
 * A screen for deleting one period's data. The two date boxes set the range, and the year and
 * month boxes only show where that period ends. On opening, the range is filled from the
 * accounting period before today's. The note under the fields restates the range whenever either
 * date changes. 删除数据 runs clear(), which refuses a range reaching into the current accounting
 * period, asks for confirmation, then calls sp_cleardate in one transaction with the subclass's
 * flag.
 */
#include "maintenance/clearperiod.h"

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

ClearPeriodScreen::ClearPeriodScreen(int flat, const QString& caption, const QDate& today,
                                     QWidget* parent)
    : QWidget(parent), flat_(flat), today_(today)
{
    setWindowTitle(caption);

    auto* tools = new QHBoxLayout;
    delete_ = addButton(tools, QStringLiteral("删除数据"), this);
    auto* close = addButton(tools, QStringLiteral("关闭"), this);
    tools->addStretch();

    from_ = dateBox(this, today);
    to_ = dateBox(this, today);
    year_ = new QComboBox(this);
    // Twelve years: from ten before today's year to the one after it.
    for (int y = today.year() - 10; y <= today.year() + 1; ++y) year_->addItem(QString::number(y));
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    run_ = new QLabel(this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("时间从"), from_);
    addField(fields, 1, QStringLiteral("到时间"), to_);
    addField(fields, 2, QStringLiteral("年  份"), year_);
    addField(fields, 3, QStringLiteral("月  份"), month_);
    fields->addWidget(new QLabel(QStringLiteral("执行时间："), this), 2, 0);
    fields->addWidget(run_, 2, 1, 1, 3);
    fields->setColumnStretch(4, 1);
    note_ = new QLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(note_);
    resize(560, 220);

    connect(delete_, &QPushButton::clicked, this, [this] { clear(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(from_, &QDateEdit::dateChanged, this, [this] { showNote(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { showNote(); });
    closeOnEscape(this);

    // The whole lookup sits in the guard; when the period lookup throws, both boxes keep the date
    // given at construction.
    guarded(
        [this, today] {
            const Period p = PreviousAccountingPeriod(today);
            from_->setDate(p.start);
            to_->setDate(p.end);
            // Where the period ends, for the reader; the deletion goes by the dates.
            year_->setCurrentText(QString::number(p.end.year()));
            // The list holds 1 to 12 in order, so the index is the month less one.
            month_->setCurrentIndex(p.end.month() - 1);
        },
        this);
    // Called directly because setDate emits no dateChanged when the date is unchanged, which would
    // leave the note empty.
    showNote();
}

QString ClearPeriodScreen::question()
{
    return QStringLiteral("是否要删除录入飞票的数据，在删除时，请先备份数据");
}

void ClearPeriodScreen::showNote()
{
    note_->setText(QStringLiteral("删除 %1 至 %2 前一日的数据（%2 当天的保留）")
                       .arg(from_->date().toString(kDayFormat), to_->date().toString(kDayFormat)));
}

bool ClearPeriodScreen::clear()
{
    const QDateTime from = from_->date().startOfDay();
    const QDateTime to(to_->date(), QTime(23, 59, 59));
    // The last day deleted: the day before the second date, or the one date given twice.
    const QDate lastDay = to_->date() > from_->date() ? to_->date().addDays(-1) : from_->date();
    // Shows the span actually deleted: with day 1 and day 31 of a month it ends at day 30,
    // 23:59:59.
    run_->setText(
        QStringLiteral("统计时间从 ") + from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
        QStringLiteral("--到--") +
        QDateTime(lastDay, QTime(23, 59, 59)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    try {
        // Checked before the question, so a refused range never reaches confirmation; a database
        // error while looking up the period is shown and stops here.
        const QDate currentStart = AccountingPeriod(today_).start;
        if (lastDay >= currentStart) {
            msg::warning(QStringLiteral("不能删除当前会计期间（%1 起）的数据，请把结束时间改在 %1 "
                                        "或之前")
                             .arg(currentStart.toString(kDayFormat)),
                         QStringLiteral("提示信息"), this);
            return false;
        }
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("执行失败"), this);
        return false;
    }
    // Declining returns false without touching the database.
    if (!msg::ask(question(), QStringLiteral("询问"), this)) return false;
    try {
        db::Connection& c = db::Connection::main();
        // The commit is reached only when sp_cleardate returns without throwing.
        db::Transaction tx(c);
        procs::sp_cleardate(c, from, to, flat_);
        tx.commit();
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("执行失败"), this);
        return false;
    }
    msg::info(QStringLiteral("执行成功"), QStringLiteral("提示信息"), this);
    // True only after a committed deletion; every refusal, decline or error returns false.
    return true;
}
