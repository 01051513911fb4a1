/*
 * Edits one wage-review record in a modal dialog, keeping a copy of it in record_. The employee's
 * fields are read-only; the other boxes start from the record. showTotal recomputes the shown
 * total whenever the price or quantity changes, and leaving 工序号 runs loadProcess to refill the
 * name and price for the order typed. correct sends only the bill, order, process, quantity and
 * date to procs::correctRecord, so the name and price boxes are never part of the change.
 */
#include "piecework/goziedit.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/wageprocs.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for values the dialog shows but never sends.
QLineEdit* shownBox(QWidget* parent, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    return box;
}

}  // namespace

Tgozieditfrm::Tgozieditfrm(const WageReviewModel::Record& record, QWidget* parent)
    : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("gozieditfrm"));
    setWindowTitle(QStringLiteral("工资单修改"));

    makeid_ = new QLineEdit(record.makeid, this);
    makeid_->setMaxLength(50);
    date_ = new QDateEdit(record.makedate, this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    workid_ = new QLineEdit(QString::number(record.workid), this);
    numericBox(workid_, 0);
    workname_ = new QLineEdit(record.workname, this);
    // Three decimals, the same as loadProcess writes.
    price_ = new QLineEdit(record.price.toString(3), this);
    amount_ = new QLineEdit(QString::number(record.amount), this);
    numericBox(amount_, 0);
    // Left empty here and filled by showTotal once all the boxes exist.
    total_ = shownBox(this, QString());

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("员工号："), shownBox(this, record.personnelid.toString()));
    addField(fields, 1, QStringLiteral("姓名："), shownBox(this, record.personnelname));
    addField(fields, 2, QStringLiteral("部门："), shownBox(this, record.deptname));
    addField(fields, 3, QStringLiteral("制单号："), makeid_);
    addField(fields, 4, QStringLiteral("制单日期："), date_);
    addField(fields, 5, QStringLiteral("工序号："), workid_);
    addField(fields, 6, QStringLiteral("工序名称："), workname_);
    addField(fields, 7, QStringLiteral("单 价："), price_);
    addField(fields, 8, QStringLiteral("数量："), amount_);
    addField(fields, 9, QStringLiteral("总金额："), total_);

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    buttons_ << addButton(tools, QStringLiteral("修改"), this)
             << addButton(tools, QStringLiteral("关闭"), this);
    // Keeps Enter in a box from pressing a dialog button, so that installEnterMovesFocus can move
    // the focus instead.
    for (QPushButton* b : buttons_) b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);
    // Called once before the signals are connected, so the record's own total shows on opening.
    showTotal();

    installEnterMovesFocus(this);
    // guarded shows a database error when the box is left, instead of letting it escape the focus
    // event.
    onLeave(workid_, [this] { guarded([this] { loadProcess(); }, this); });
    connect(amount_, &QLineEdit::textChanged, this, &Tgozieditfrm::showTotal);
    connect(price_, &QLineEdit::textChanged, this, &Tgozieditfrm::showTotal);
    onClicked(button(QStringLiteral("修改")), [this] { correct(); });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* Tgozieditfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tgozieditfrm::showTotal()
{
    bool ok = false;
    // An unreadable price clears the total, while a non-numeric quantity counts as 0. For example,
    // 0.125 × 8 shows 1.00.
    const Money price = Money::fromString(price_->text().trimmed(), &ok);
    const qint64 amount = amount_->text().trimmed().toLongLong();
    total_->setText(ok ? (price * amount).toString(2) : QString());
}

void Tgozieditfrm::loadProcess()
{
    // An empty process number leaves the name and price as they are.
    if (workid_->text().trimmed().isEmpty()) return;
    // The lookup uses the order box as it is at that moment, so changing the order afterwards does
    // not reload anything until 工序号 is left again.
    db::Query q(QStringLiteral(
        "SELECT workname, price, maketotal FROM workname WHERE makeid=:w2 AND workid=:w1"));
    q.bind(QStringLiteral(":w2"), makeid_->text().trimmed())
        .bind(QStringLiteral(":w1"), workid_->text().trimmed().toInt())
        .exec();
    // When this order has no such process, the boxes keep their earlier values.
    if (!q.next()) return;
    workname_->setText(q.value(0).toString());
    // Setting the price fires textChanged, so the total is updated too.
    price_->setText(Money::fromVariant(q.value(1)).toString(3));
}

bool Tgozieditfrm::correct()
{
    // A "no" answer sends nothing and keeps the dialog open.
    if (!msg::ask(QStringLiteral("你确定要修改吗？"), QStringLiteral("提示"), this)) return false;
    procs::Correction change;
    change.bill = record_.bill;
    change.makeid = makeid_->text().trimmed();
    change.workid = workid_->text().trimmed().toInt();
    // A non-numeric quantity is sent as 0.
    change.amount = amount_->text().trimmed().toInt();
    change.makedate = date_->date();
    const procs::CorrectionResult result = procs::correctRecord(db::Connection::main(), change);
    switch (result.outcome) {
        case procs::CorrectionResult::Corrected:
            // Kept so that the list screen can select the moved record after accept closes the
            // dialog with Accepted.
            correctedWorkid_ = change.workid;
            accept();
            return true;
        case procs::CorrectionResult::TooLarge:
            msg::info(QStringLiteral("你输入的数据过大，请重新输入"), QStringLiteral("信息提示"),
                      this);
            // The quantity is focused and selected between the two messages so it can be retyped;
            // nothing was written.
            amount_->setFocus();
            amount_->selectAll();
            msg::info(QStringLiteral("已超出计算范围了"), QStringLiteral("信息提示"), this);
            return false;
        case procs::CorrectionResult::NoProcess:
            msg::info(QStringLiteral("此制单没有这个工序，请重新输入"), QStringLiteral("信息提示"),
                      this);
            workid_->setFocus();
            return false;
        // The record was removed after the list was read; the dialog stays open.
        case procs::CorrectionResult::NoRecord:
            msg::info(QStringLiteral("这条记录已被删除，请重新查询"), QStringLiteral("信息提示"),
                      this);
            return false;
    }
    // Reached only when the outcome is none of the four cases above.
    return false;
}
