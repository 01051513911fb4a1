/*
 * Filter dialog for the shipment list. The constructor presets the dates to the accounting period,
 * or to today when that cannot be read. Enter steps through the boxes, and Enter in the order box
 * runs the query. query passes the four values to the shipment screen's setFilter and closes.
 * Because shipments_ is a QPointer, if that screen is gone query just closes.
 */
#include "production/chaxunzuohuo.h"

#include "common/accountingperiod.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/screenkit.h"
#include "production/salecloth.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

Tchaxunzuohuofrm::Tchaxunzuohuofrm(Tsaleclothfrm* shipments, QWidget* parent)
    : QWidget(parent), shipments_(shipments)
{
    setObjectName(QStringLiteral("chaxunzuohuofrm"));
    setWindowTitle(QStringLiteral("查询定单"));

    // Today for both ends is the fallback when AccountingPeriod fails inside guarded.
    Period period{QDate::currentDate(), QDate::currentDate()};
    guarded([&] { period = AccountingPeriod(); }, this);
    from_ = dateBox(this, period.start);
    to_ = dateBox(this, period.end);
    name_ = new QLineEdit(this);
    name_->setMaxLength(50);
    order_ = new QLineEdit(this);
    order_->setMaxLength(50);
    auto* boxes = new QGridLayout;
    addField(boxes, 0, QStringLiteral("时 间 从"), from_);
    addField(boxes, 1, QStringLiteral("到 时 间"), to_);
    addField(boxes, 2, QStringLiteral("单号名称"), name_);
    addField(boxes, 3, QStringLiteral("单    号"), order_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    query_ = addButton(buttons, QStringLiteral("查询"), this);
    auto* quit = addButton(buttons, QStringLiteral("退出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 150);

    // Enter in these three moves focus on; the order box is last and runs the query instead.
    for (QWidget* w :
         {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(name_)})
        enterMovesFocus(w, this);
    onEnter(order_, [this] { query(); });
    onClicked(query_, [this] { query(); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void Tchaxunzuohuofrm::query()
{
    // setFilter takes the order number before the name, the reverse of the box order on screen.
    if (shipments_)
        shipments_->setFilter(from_->date(), to_->date(), order_->text(), name_->text());
    close();
}

}  // namespace production
