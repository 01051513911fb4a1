/*
 * Shows the collection records of one process of an order in a modal table. showProcessRecords
 * reads them through procs::processRecords on the main connection, builds a Tfrmid, fills it with
 * setRecords, sets the heading line and shows it modally. The dialog keeps a six-column model that
 * setRecords rebuilds from scratch on each call, summing the amounts into the label under the
 * grid. The constructor calls setRecords with an empty list, so that label reads 合计数量：0 before any
 * records arrive.
 */
#include "production/frmid.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

QStandardItem* textCell(const QString& text)
{
    return new QStandardItem(text);
}

// Keeps the number under EditRole as a qlonglong, so the cell holds a number rather than text, and
// aligns it right.
QStandardItem* countCell(qint64 value)
{
    auto* item = new QStandardItem;
    item->setData(qlonglong(value), Qt::EditRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

Tfrmid::Tfrmid(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmid"));
    setWindowTitle(QStringLiteral("工序明细"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    layout->addWidget(heading_);
    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"),
                                       QStringLiteral("工序"), QStringLiteral("工序名称"),
                                       QStringLiteral("数量"), QStringLiteral("时间")});
    grid_ = listGrid(this, model_);
    layout->addWidget(grid_);

    auto* bottom = new QHBoxLayout;
    total_ = new QLabel(this);
    bottom->addWidget(total_);
    bottom->addStretch();
    close_ = addButton(bottom, QStringLiteral("关  闭"), this);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(bottom);
    setRecords({});
    resize(640, 420);
}

void Tfrmid::setRecords(const QList<procs::ProcessRecord>& records)
{
    // Old rows go first, so a second call replaces the list instead of appending to it.
    model_->removeRows(0, model_->rowCount());
    qint64 pieces = 0;
    for (const procs::ProcessRecord& r : records) {
        model_->appendRow({textCell(r.personnelid), textCell(r.personnelname), countCell(r.workid),
                           textCell(r.workname), countCell(r.amount),
                           textCell(r.makedate.toString(QStringLiteral("yyyy-MM-dd")))});
        pieces += r.amount;
    }
    total_->setText(QStringLiteral("合计数量：%1").arg(pieces));
}

void Tfrmid::setHeading(const QString& text)
{
    heading_->setText(text);
}

void showProcessRecords(QWidget* parent, const QString& makeid, int workid, int flat,
                        const QString& dept)
{
    QList<procs::ProcessRecord> records;
    // On a read failure the error is shown and records stays empty; the dialog still opens, with a
    // zero total.
    try {
        records = procs::processRecords(db::Connection::main(), makeid, workid, flat, dept);
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("请检查工序"), parent);
    }
    auto* dialog = new Tfrmid(parent);
    dialog->setRecords(records);
    QString heading = QStringLiteral("制单号：%1    工序：%2").arg(makeid.trimmed()).arg(workid);
    // Only flat 1 names a department, so dept appears in the heading only then.
    if (flat == 1) heading += QStringLiteral("    部门：") + dept;
    dialog->setHeading(heading);
    screens::showScreen(dialog, OpenMode::Modal);
}

}  // namespace production
