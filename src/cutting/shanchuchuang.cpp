/*
 * The 删除床次 screen removes one lot of an order through procs::deleteLot on the main connection. 删除
 * first asks for confirmation, then requires both fields, then reports a database failure, that
 * nothing matched, or success.
 */
#include "cutting/shanchuchuang.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/cuttingprocs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tshanchuchuang::Tshanchuchuang(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shanchuchuang"));
    setWindowTitle(QStringLiteral("删除床次"));
    makeid_ = new QLineEdit(this);
    bed_ = new QLineEdit(this);
    numericBox(bed_, 0, 999);
    auto* grid = new QGridLayout;
    addField(grid, 0, QStringLiteral("制单号："), makeid_, 1);
    addField(grid, 1, QStringLiteral("床  次："), bed_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* remove = addButton(buttons, QStringLiteral("删除"), this);
    QPushButton* close = addButton(buttons, QStringLiteral("关闭"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, &Tshanchuchuang::btndeleteClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
}

void Tshanchuchuang::btndeleteClick()
{
    // The question comes before the fields are read, so even an empty form asks first.
    if (!msg::ask(QStringLiteral("是否真的要删除该床数据，删除后可能会影响到后面的数据"),
                  QStringLiteral("询问"), this))
        return;
    const QString makeid = makeid_->text().trimmed();
    bool ok = false;
    // toInt fails on an empty box, so ok also covers a missing lot number.
    const int bed = bed_->text().trimmed().toInt(&ok);
    if (makeid.isEmpty() || !ok) {
        // Both are needed: one alone would match nothing or too much.
        msg::info(QStringLiteral("请输入制单号和床次"), QStringLiteral("提示信息"), this);
        return;
    }
    int deleted = 0;
    try {
        // The count of deleted rows tells a match from none. A db::DbError stops here after it is
        // shown, without either message below.
        deleted = procs::deleteLot(db::Connection::main(), makeid, bed);
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("删除失败"));
        return;
    }
    // No rows deleted is not an error: the message names the order and lot that were not found.
    if (deleted == 0)
        msg::info(
            QStringLiteral("没有找到制单号 %1 的第 %2 床，没有删除任何数据。").arg(makeid).arg(bed),
            QStringLiteral("提示信息"), this);
    else
        msg::info(QStringLiteral("删除成功"), QStringLiteral("提示信息"), this);
}
