/*
 * Moves one month of period data between the working tables and their backup tables from a two-tab
 * screen. The constructor builds two year/month grids, each on its own model, shows the backup
 * limit and loads both lists through reload. backUp and restore both lead into move, with kind 1
 * or 2 and their own grid. move asks first, then reads the year and month stored under
 * Qt::UserRole in the selected row and runs procs::SP_BackRes as a long job. It reloads both lists
 * whatever the outcome and reports row counts per table only when the job is Done.
 */
#include "maintenance/fbackupdate.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/longjob.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/maintenanceprocs.h"
#include "server/periodtables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// An empty two-column model headed year and month; fill adds its rows.
QStandardItemModel* monthModel(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("年"), QStringLiteral("月")});
    return model;
}

// Replaces every row. The numbers are also stored under Qt::UserRole, so move reads ints rather
// than parsing the display text. An empty list leaves the grid empty.
void fill(QStandardItemModel* model, const QList<procs::YearMonth>& months)
{
    model->removeRows(0, model->rowCount());
    for (const procs::YearMonth& m : months) {
        auto* year = new QStandardItem(QString::number(m.nan));
        auto* month = new QStandardItem(QString::number(m.yue));
        year->setData(m.nan, Qt::UserRole);
        month->setData(m.yue, Qt::UserRole);
        model->appendRow({year, month});
    }
}

// Puts the buttons in a row above the grid; the stretch keeps them at the left.
QWidget* page(QTableView* grid, const QList<QPushButton*>& buttons, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : buttons) tools->addWidget(b);
    tools->addStretch();
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(tools);
    layout->addWidget(grid);
    return widget;
}

}  // namespace

Tbackupdate::Tbackupdate(const QDate& today, QWidget* parent) : QWidget(parent), today_(today)
{
    setObjectName(QStringLiteral("backupdate"));
    setWindowTitle(QStringLiteral("备份数据"));

    backupModel_ = monthModel(this);
    restoreModel_ = monthModel(this);
    backupGrid_ = listGrid(this, backupModel_);
    restoreGrid_ = listGrid(this, restoreModel_);

    auto* backUpButton = new QPushButton(QStringLiteral("备份数据"), this);
    auto* reloadButton = new QPushButton(QStringLiteral("更新数据"), this);
    auto* closeBackup = new QPushButton(QStringLiteral("关闭"), this);
    auto* restoreButton = new QPushButton(QStringLiteral("还原数据"), this);
    auto* closeRestore = new QPushButton(QStringLiteral("关闭"), this);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(page(backupGrid_, {backUpButton, reloadButton, closeBackup}, tabs_),
                  QStringLiteral("备份数据"));
    tabs_->addTab(page(restoreGrid_, {restoreButton, closeRestore}, tabs_),
                  QStringLiteral("还原数据"));
    note_ = new QLabel(this);
    note_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(note_);
    resize(480, 420);

    connect(backUpButton, &QPushButton::clicked, this, [this] { backUp(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { restore(); });
    connect(reloadButton, &QPushButton::clicked, this, [this] { reload(); });
    connect(closeBackup, &QPushButton::clicked, this, &QWidget::close);
    connect(closeRestore, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);

    // today_ is passed rather than the clock, so the same date decides both the note and the
    // backup list.
    guarded(
        [this] {
            const QDate limit = procs::backupLimit(db::Connection::main(), today_);
            note_->setText(QStringLiteral("只能备份上一会计期间（%1 起）之前的月份；"
                                          "备份期间其他工作站的计件录入需稍候")
                               .arg(limit.toString(QStringLiteral("yyyy-MM-dd"))));
        },
        this);
    reload();
}

QString Tbackupdate::backupQuestion()
{
    return QStringLiteral("是否真的要背份并删除该月的数据(包括计件数据)?");
}

QString Tbackupdate::restoreQuestion()
{
    return QStringLiteral("是否真的要还原该月的数据(包括计件数据)?");
}

void Tbackupdate::reload()
{
    guarded(
        [this] {
            db::Connection& c = db::Connection::main();
            // The backup list comes from SP_backupdate for today_, the restore list from the
            // months already backed up.
            fill(backupModel_, procs::SP_backupdate(c, today_));
            fill(restoreModel_, procs::backedUpMonths(c));
        },
        this);
}

bool Tbackupdate::backUp()
{
    return move(1, backupGrid_, backupQuestion());
}

bool Tbackupdate::restore()
{
    return move(2, restoreGrid_, restoreQuestion());
}

bool Tbackupdate::move(int flat, QTableView* grid, const QString& question)
{
    // The question comes before the selection check, so with no row selected the user is asked and
    // then nothing happens.
    if (!msg::ask(question, QStringLiteral("询问"), this)) return false;
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid()) return false;
    // The cast holds because both grids were built on a QStandardItemModel from monthModel.
    const auto* model = static_cast<const QStandardItemModel*>(grid->model());
    const int nan = model->item(current.row(), 0)->data(Qt::UserRole).toInt();
    const int yue = model->item(current.row(), 1)->data(Qt::UserRole).toInt();
    // nan and yue are written as plain numbers, without zero padding.
    const QString month = QStringLiteral("%1年%2月").arg(nan).arg(yue);
    QList<procs::TableCount> moved;
    // moved is filled by reference inside the job lambda and is read only when the outcome is
    // Done.
    const longjob::Outcome outcome = longjob::run(
        (flat == 1 ? QStringLiteral("正在备份 %1的数据……") : QStringLiteral("正在还原 %1的数据……"))
            .arg(month),
        [&](const longjob::Progress& progress) {
            moved = procs::SP_BackRes(db::Connection::main(), flat, nan, yue, progress, today_);
        },
        this);
    // Read again whatever happened: another workstation may have moved a month meanwhile.
    reload();
    // Any outcome other than Done returns false without a message from this method.
    if (outcome != longjob::Outcome::Done) return false;
    QStringList counts;
    // One "name N 条" entry for each table moved, with the name taken from periodtables::rowsName.
    for (const procs::TableCount& t : moved)
        counts << QStringLiteral("%1 %2 条").arg(periodtables::rowsName(t.table)).arg(t.rows);
    msg::info((flat == 1 ? QStringLiteral("备份完成：") : QStringLiteral("还原完成：")) + month +
                  QStringLiteral("，") + counts.join(QStringLiteral("，")),
              QStringLiteral("提示信息"), this);
    return true;
}
