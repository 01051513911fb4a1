/*
 * Read-only lookup of an order's processes. The top grid lists every zhdan order, and clicking one
 * or searching by a typed number loads that order's workname rows into the lower grid. The two
 * locate boxes start read-only and greyed, and their buttons unlock them. hasChoice and the chosen
 * accessors read the process under the lower grid's cursor, and a double-click on a valid choice
 * accepts the dialog for the caller to read.
 */
#include "orders/gongxuchack.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

Tgongxuchackfrm::Tgongxuchackfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gongxuchackfrm"));
    setWindowTitle(QStringLiteral("工序查询"));

    orders_ = new RecordSet(this);
    orders_->setColumns({{QStringLiteral("makeid"), QStringLiteral("制单号")},
                         {QStringLiteral("makeidname"), QStringLiteral("制单名称")}});
    orderGrid_ = listGrid(this, orders_);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(orderGrid_, QStringLiteral("制单号列表"));

    makeid_ = new QLineEdit(this);
    makeid_->setMaxLength(50);
    workid_ = new QLineEdit(this);
    // Digits only, so find compares plain digit text against each workid's text.
    workid_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), workid_));
    auto* locate = new QGroupBox(QStringLiteral("定位"), this);
    auto* row = new QHBoxLayout(locate);
    auto* makeidButton = addButton(row, QStringLiteral("制单号"), this);
    row->addWidget(makeid_, 2);
    auto* workidButton = addButton(row, QStringLiteral("工序"), this);
    row->addWidget(workid_, 1);
    // buttons_ holds 制单号, 工序, 查询 and 关闭 in that order, so indexes 2 and 3 below are 查询 and 关闭.
    buttons_ << makeidButton << workidButton;
    buttons_ << addButton(row, QStringLiteral("查询"), this)
             << addButton(row, QStringLiteral("关闭"), this);
    // Both boxes start locked; only their buttons unlock them, and nothing here locks them again.
    setEditable(makeid_, false);
    setEditable(workid_, false);

    processes_ = new RecordSet(this);
    using Col = RecordSet::Column;
    processes_->setColumns({{QStringLiteral("makeid"), QStringLiteral("制单号")},
                            {QStringLiteral("workid"), QStringLiteral("工序"), Col::Integer},
                            {QStringLiteral("workname"), QStringLiteral("工序名称")},
                            {QStringLiteral("price"), QStringLiteral("单价"), Col::Money, 2},
                            {QStringLiteral("maketotal"), QStringLiteral("件数"), Col::Integer},
                            {QStringLiteral("makedate"), QStringLiteral("录入日期"), Col::Date}});
    processGrid_ = listGrid(this, processes_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(locate);
    layout->addWidget(processGrid_, 1);
    resize(680, 560);

    connect(makeidButton, &QPushButton::clicked, this, [this] {
        setEditable(makeid_, true);
        makeid_->setFocus();
    });
    connect(workidButton, &QPushButton::clicked, this, [this] {
        setEditable(workid_, true);
        workid_->setFocus();
    });
    connect(buttons_[2], &QPushButton::clicked, this, &Tgongxuchackfrm::find);
    connect(buttons_[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(orderGrid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { orderClicked(index.row()); });
    connect(processGrid_, &QTableView::doubleClicked, this, [this] {
        if (hasChoice()) accept();
    });
    onEnter(makeid_, [this] { find(); });
    onEnter(workid_, [this] { find(); });

    guarded(
        [this] {
            orders_->load(QStringLiteral("SELECT makeid, makeidname FROM zhdan ORDER BY makeid"));
        },
        this);
}

QPushButton* Tgongxuchackfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tgongxuchackfrm::setEditable(QLineEdit* box, bool editable)
{
    box->setReadOnly(!editable);
    QPalette p = box->palette();
    // A read-only box takes the dialog's window colour as its base, so it looks inactive; an
    // editable one gets the normal base colour back.
    p.setColor(QPalette::Base, palette().color(editable ? QPalette::Base : QPalette::Window));
    box->setPalette(p);
}

bool Tgongxuchackfrm::hasChoice() const
{
    const QModelIndex current = processGrid_->currentIndex();
    // A valid index is also checked against the size of processes_, so a row past the loaded rows
    // never counts as a choice.
    return current.isValid() && current.row() < processes_->size();
}

QString Tgongxuchackfrm::chosenMakeid() const
{
    return hasChoice()
               ? processes_->text(processGrid_->currentIndex().row(), QStringLiteral("makeid"))
               : QString();
}

int Tgongxuchackfrm::chosenWorkid() const
{
    return hasChoice()
               ? processes_->value(processGrid_->currentIndex().row(), QStringLiteral("workid"))
                     .toInt()
               : 0;
}

void Tgongxuchackfrm::showProcesses(const QString& makeid)
{
    guarded(
        [&] {
            db::Query q(
                QStringLiteral("SELECT * FROM workname WHERE makeid=:a ORDER BY makeid, workid"));
            q.bind(QStringLiteral(":a"), makeid).exec();
            processes_->load(q);
        },
        this);
}

void Tgongxuchackfrm::orderClicked(int row)
{
    // A click outside the loaded orders is ignored.
    if (row < 0 || row >= orders_->size()) return;
    showProcesses(orders_->text(row, QStringLiteral("makeid")));
}

void Tgongxuchackfrm::find()
{
    // The typed order's processes replace whatever was shown, even when the process box is empty.
    showProcesses(makeid_->text().trimmed());
    const QString number = workid_->text().trimmed();
    // Without a process number only the list is reloaded; no cursor is set.
    if (number.isEmpty()) return;
    for (int i = 0; i < processes_->size(); ++i)
        if (processes_->text(i, QStringLiteral("workid")).startsWith(number)) {
            const QModelIndex index = processes_->index(i, 0);
            // Set through the selection model so the whole row is selected as well as made
            // current.
            processGrid_->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            processGrid_->scrollTo(index);
            return;
        }
}
