/*
 * Lets the user pick a year and month, shows the accounting period that AccountingPeriodOfMonth
 * returns for it, and on 确   定 opens Tgzreportfrm for that period. The year combo is editable, so
 * period() validates the typed text, and every change of either combo refreshes the status line
 * through showPeriod. confirm asks payMonthStored whether the month's pay is stored, loads the
 * sheet with flat 1 if it is and 0 otherwise, then closes this window.
 */
#include "payroll/gongzireprot.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/menucatalog.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "payroll/gzreport.h"
#include "server/payperiod.h"
#include "server/paysheetprocs.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace payroll {

Tgongzireprotfrm::Tgongzireprotfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gongzireprotfrm"));
    setWindowTitle(QStringLiteral("员工工资表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择财务期间："), this));
    auto* fields = new QGridLayout;
    layout->addLayout(fields);
    const QDate today = QDate::currentDate();
    year_ = new QComboBox(this);
    year_->setEditable(true);
    // For a current year Y the list holds Y−5 through Y+1, seven entries, but any year can be
    // typed.
    for (int y = today.year() - 5; y <= today.year() + 1; ++y) year_->addItem(QString::number(y));
    year_->setCurrentText(QString::number(today.year()));
    month_ = new QComboBox(this);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    month_->setCurrentIndex(today.month() - 1);
    addField(fields, 0, QStringLiteral("年份"), year_);
    addField(fields, 1, QStringLiteral("月份"), month_);

    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    tools->addStretch();
    for (const char* caption : {"确   定", "取  消"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(status_);

    connect(year_, &QComboBox::currentTextChanged, this, [this] { showPeriod(); });
    connect(month_, &QComboBox::currentIndexChanged, this, [this] { showPeriod(); });
    onClicked(button(QStringLiteral("确   定")), [this] { confirm(); });
    onClicked(button(QStringLiteral("取  消")), [this] { close(); });
    closeOnEscape(this);
    showPeriod();
}

QPushButton* Tgongzireprotfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

std::optional<Period> Tgongzireprotfrm::period() const
{
    bool ok = false;
    const int year = year_->currentText().trimmed().toInt(&ok);
    const int month = month_->currentIndex() + 1;
    // Text that is not a number, or a year outside 1900–2100, gives nothing. The month comes from
    // the index, so it is 0 only when no item is selected (index −1).
    if (!ok || year < 1900 || year > 2100 || month < 1) return std::nullopt;
    std::optional<Period> p;
    // p is set only inside the lambda, so if the lookup does not complete, p stays empty and
    // callers treat the month as not chosen.
    guarded([&] { p = AccountingPeriodOfMonth(year, month); }, const_cast<Tgongzireprotfrm*>(this));
    return p;
}

void Tgongzireprotfrm::showPeriod()
{
    const std::optional<Period> p = period();
    // An invalid entry leaves the previous period text on the status line.
    if (!p) return;
    status_->setText(QStringLiteral("统计时间从 %1 到 %2")
                         .arg(procs::periodText(p->start), procs::periodText(p->end)));
}

Tgzreportfrm* Tgongzireprotfrm::confirm()
{
    const std::optional<Period> p = period();
    if (!p) return nullptr;
    bool stored = false;
    // If the stored check does not complete, no sheet is opened and this window stays open.
    if (!guarded(
            [&] {
                stored = procs::payMonthStored(db::Connection::main(), procs::payYear(*p),
                                               procs::payMonth(*p));
            },
            this))
        return nullptr;
    auto* sheet = new Tgzreportfrm(*p);
    screens::showScreen(sheet, OpenMode::Child);
    // A month never computed is computed at once rather than shown empty.
    sheet->load(stored ? 1 : 0);
    // The window closes only after the sheet is open; WA_DeleteOnClose then deletes it.
    close();
    return sheet;
}

}  // namespace payroll
