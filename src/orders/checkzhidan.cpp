/*
 * A query dialog that lists orders on the order screen it was given. btnokClick builds a SELECT on
 * zhdan from the date range, an optional exact order number and a name pattern. It hands the query
 * to Tinsertzhidanfrm::showOrders and closes with accept only when rows were listed. Enter in the
 * number box moves to the name box, and Enter there runs the query.
 */
#include "orders/checkzhidan.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "orders/insertzhidan.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Without a parent, the order screen becomes the parent, so the dialog sits over it.
Tcheckzhidanfrm::Tcheckzhidanfrm(Tinsertzhidanfrm* orderScreen, QWidget* parent)
    : QDialog(parent ? parent : orderScreen), orderScreen_(orderScreen)
{
    setObjectName(QStringLiteral("checkzhidanfrm"));
    setWindowTitle(QStringLiteral("制单查询"));
    const QDate today = QDate::currentDate();
    // The range is preset to the last 30 days up to today.
    from_ = new QDateEdit(today.addDays(-30), this);
    to_ = new QDateEdit(today, this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    makeid_ = new QLineEdit(this);
    name_ = new QLineEdit(this);

    auto* range = new QGroupBox(QStringLiteral("查询范围"), this);
    auto* rangeGrid = new QGridLayout(range);
    addField(rangeGrid, 0, QStringLiteral("从："), from_);
    addField(rangeGrid, 1, QStringLiteral("到："), to_);
    auto* terms = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* termGrid = new QGridLayout(terms);
    addField(termGrid, 0, QStringLiteral("制单号："), makeid_, 1);
    addField(termGrid, 1, QStringLiteral("名    称："), name_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = addButton(buttons, QStringLiteral("确定"), this);
    auto* back = addButton(buttons, QStringLiteral("返回"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(terms);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &Tcheckzhidanfrm::btnokClick);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    onEnter(makeid_, [this] { name_->setFocus(); });
    onEnter(name_, [this] { btnokClick(); });
}

void Tcheckzhidanfrm::btnokClick()
{
    guarded(
        [this] {
            // The end day counts whole; the name is matched literally, '%' and '_' included.
            QString sql = QStringLiteral(
                "SELECT * FROM zhdan WHERE makedate >= :riqi1 AND makedate < :riqi2");
            // The number condition is added only when a number is typed, and it is then matched
            // exactly after trimming.
            if (!makeid_->text().trimmed().isEmpty()) sql += QStringLiteral(" AND makeid=:b");
            // The case-insensitive operator comes from the connection's dialect; ESCAPE lets the
            // backslashes added below mark literal characters.
            sql +=
                QStringLiteral(" AND makeidname %1 :c ESCAPE '\\' ORDER BY makedate DESC, makeid")
                    .arg(db::Connection::main().dialect().likeIgnoringCase());
            QString pattern = name_->text();
            // The backslash is doubled first, so the escapes added afterwards for '%' and '_' are
            // not doubled again; e.g. 50%_a becomes 50\%\_a.
            pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                .replace(QLatin1Char('%'), QLatin1String("\\%"))
                .replace(QLatin1Char('_'), QLatin1String("\\_"));
            db::Query q(sql);
            // Binding the day after the end day with '<' takes in every time on the end day; an
            // end on the 10th matches up to, but not including, the 11th.
            q.bind(QStringLiteral(":riqi1"), from_->date())
                .bind(QStringLiteral(":riqi2"), to_->date().addDays(1));
            if (!makeid_->text().trimmed().isEmpty())
                q.bind(QStringLiteral(":b"), makeid_->text().trimmed());
            // The '%' on both sides lets the name match anywhere; an empty box matches every name
            // that is not null.
            q.bind(QStringLiteral(":c"), QLatin1Char('%') + pattern + QLatin1Char('%'));
            q.exec();
            // showOrders returns the number of orders it listed; with none, the dialog stays open
            // for new terms.
            if (orderScreen_->showOrders(q) == 0) {
                msg::info(QStringLiteral("没有您要查询的记录请重新选择条件查询"),
                          QStringLiteral("提示信息"), this);
                return;
            }
            accept();
        },
        this);
}
