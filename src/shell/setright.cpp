/*
 * Edits each user's menu rights. Choosing a user row resets that user's state and loads tab 0, and
 * showing a tab loads rightsOf for that modelid. Each row's value from the database goes into
 * stored_, with any pending tick laid over it. A tick that differs from stored_ goes into pending_
 * and bolds the caption, and save writes pending_ sorted by viewname. Switching user or closing
 * with pending edits asks first. filling_ keeps changes made by the code to the grids from being
 * taken as ticks.
 */
#include "shell/setright.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/session.h"
#include "server/userprocs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The tabs by modelid. modelid 2 holds the entries of the menu 生产计划.
const char* const kTabs[] = {"基本资料", "日常操作", "飞票打印", "生产处理", "计件工资",
                             "考勤设置", "工资报表", "数据处理", "帮助"};

}  // namespace

Tsetrightfrm::Tsetrightfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("setrightfrm"));
    setWindowTitle(QStringLiteral("权限管理"));

    users_ = new QTableWidget(0, 1, this);
    users_->setObjectName(QStringLiteral("usergrid"));
    users_->setHorizontalHeaderLabels({QStringLiteral("用户名称")});
    users_->setSelectionBehavior(QAbstractItemView::SelectRows);
    users_->setSelectionMode(QAbstractItemView::SingleSelection);
    users_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    users_->horizontalHeader()->setStretchLastSection(true);
    users_->setMaximumWidth(200);

    tabs_ = new QTabWidget(this);
    // Tab index, grids_ index and the modelid passed to rightsOf are the same number, so kTabs
    // must stay in modelid order.
    for (int m = 0; m < int(std::size(kTabs)); ++m) {
        auto* grid = new QTableWidget(0, 2, tabs_);
        grid->setObjectName(QStringLiteral("rights%1").arg(m));
        grid->setHorizontalHeaderLabels({QStringLiteral("菜单名称"), QStringLiteral("权限")});
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid->verticalHeader()->hide();
        grids_ << grid;
        tabs_->addTab(grid, QString::fromUtf8(kTabs[m]));
        // itemChanged also fires for rows inserted by showTab and for font changes; rightTicked
        // filters these with filling_ and the column.
        connect(grid, &QTableWidget::itemChanged, this, &Tsetrightfrm::rightTicked);
    }

    selectAll_ = new QCheckBox(QStringLiteral("全选"), this);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    status_ = new QLabel(QStringLiteral("权限修改在该用户下次登录时生效"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(users_);
    top->addWidget(tabs_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(selectAll_);
    bottom->addWidget(save_);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(720, 520);

    // The first argument is the new current row; it is -1 when there is no current cell, which
    // userChosen treats as no user.
    connect(users_, &QTableWidget::currentCellChanged, this, [this](int row) { userChosen(row); });
    connect(tabs_, &QTabWidget::currentChanged, this, &Tsetrightfrm::showTab);
    // clicked is emitted only on user interaction, so setChecked in showTab just shows the state
    // without ticking every row.
    connect(selectAll_, &QCheckBox::clicked, this, &Tsetrightfrm::selectAllClicked);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

QTableWidget* Tsetrightfrm::rightsGrid(int modelid) const
{
    // value() gives nullptr for a modelid outside the tabs.
    return grids_.value(modelid);
}

void Tsetrightfrm::FormShow()
{
    guarded(
        [this] {
            const QStringList names = procs::userNames(db::Connection::main());
            // With signals blocked, rebuilding and reselecting rows does not run userChosen;
            // showUser is called explicitly below instead.
            const QSignalBlocker block(users_);
            users_->setRowCount(0);
            for (const QString& name : names) {
                const int row = users_->rowCount();
                users_->insertRow(row);
                users_->setItem(row, 0, new QTableWidgetItem(name));
            }
            const int row = names.indexOf(user_);
            // Keeps the shown user when still listed, else the first row; after that user is
            // renamed away, row 0 is chosen.
            users_->setCurrentCell(row >= 0 ? row : (names.isEmpty() ? -1 : 0), 0);
        },
        this);
    const QTableWidgetItem* current = users_->currentItem();
    // showUser clears pending_ without asking, so refreshing the list drops unsaved ticks.
    showUser(current ? current->text() : QString());
}

void Tsetrightfrm::userChosen(int row)
{
    const QTableWidgetItem* item = users_->item(row, 0);
    const QString name = item ? item->text() : QString();
    // Picking the already shown user keeps its pending edits.
    if (name == user_) return;
    if (!settlePending()) {
        // Stay on the user whose edits could not be saved.
        const QSignalBlocker block(users_);
        // Signals are blocked so moving the selection back does not re-enter userChosen.
        for (int r = 0; r < users_->rowCount(); ++r)
            if (users_->item(r, 0)->text() == user_) users_->setCurrentCell(r, 0);
        return;
    }
    showUser(name);
}

bool Tsetrightfrm::settlePending()
{
    if (pending_.isEmpty()) return true;
    // Yes saves; if saving fails or is refused, false keeps the current user.
    if (msg::ask(QStringLiteral("是否保存对用户“%1”的权限修改？").arg(user_),
                 QStringLiteral("询问"), this, true))
        return save();
    // No drops the edits and lets the switch or close go ahead.
    pending_.clear();
    return true;
}

void Tsetrightfrm::showUser(const QString& name)
{
    user_ = name;
    pending_.clear();
    stored_.clear();
    // setCurrentIndex(0) on the current tab emits nothing, so tab 0 is loaded directly; otherwise
    // the currentChanged signal loads it.
    if (tabs_->currentIndex() == 0)
        showTab(0);
    else
        tabs_->setCurrentIndex(0);
}

void Tsetrightfrm::showTab(int modelid)
{
    QTableWidget* grid = grids_.value(modelid);
    if (!grid) return;
    filling_ = true;
    grid->setRowCount(0);
    bool all = true;
    if (!user_.isEmpty()) {
        guarded(
            [&] {
                const QList<procs::MenuRight> rights =
                    procs::rightsOf(db::Connection::main(), user_, modelid);
                for (const procs::MenuRight& r : rights) {
                    // stored_ keeps the database value while the box shows the pending one: stored
                    // false with pending true shows ticked with a bold caption.
                    stored_.insert(r.viewname, r.allowed);
                    const bool ticked = pending_.value(r.viewname, r.allowed);
                    // all stays true for an empty tab, which is why the select-all box also needs
                    // rows.
                    all = all && ticked;
                    const int row = grid->rowCount();
                    grid->insertRow(row);
                    auto* caption = new QTableWidgetItem(r.viewname);
                    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    auto* box = new QTableWidgetItem;
                    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                                  Qt::ItemIsSelectable);
                    // The viewname kept on the box lets rightTicked find its key without reading
                    // column 0.
                    box->setData(Qt::UserRole, r.viewname);
                    box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
                    QFont font = caption->font();
                    font.setBold(pending_.contains(r.viewname));
                    caption->setFont(font);
                    grid->setItem(row, 0, caption);
                    grid->setItem(row, 1, box);
                }
            },
            this);
    }
    // Shows whether the whole tab is ticked, without acting on it.
    selectAll_->setChecked(grid->rowCount() > 0 && all);
    filling_ = false;
}

void Tsetrightfrm::rightTicked(QTableWidgetItem* item)
{
    if (filling_ || item->column() != 1) return;
    const QString view = item->data(Qt::UserRole).toString();
    const bool ticked = item->checkState() == Qt::Checked;
    // A view not in stored_ counts as allowed. Unticking a stored true adds pending false; ticking
    // it again matches stored_ and removes it.
    if (stored_.value(view, true) == ticked)
        pending_.remove(view);
    else
        pending_.insert(view, ticked);
    if (QTableWidgetItem* caption = item->tableWidget()->item(item->row(), 0)) {
        QFont font = caption->font();
        font.setBold(pending_.contains(view));
        // setFont emits itemChanged on the caption, so the flag is raised around it.
        filling_ = true;
        caption->setFont(font);
        filling_ = false;
    }
}

void Tsetrightfrm::selectAllClicked(bool checked)
{
    QTableWidget* grid = grids_.value(tabs_->currentIndex());
    if (!grid) return;
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->item(r, 1)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool Tsetrightfrm::save()
{
    // Nothing to write counts as success so settlePending and closing go ahead.
    if (pending_.isEmpty() || user_.isEmpty()) return true;
    if (user_ == session::userName()) {
        // Only for the session's own rights: if either admin right is pending false, one question
        // covers both, and No returns false with pending_ kept.
        for (const QString& own : {procs::kRightsAdmin, procs::kUsersAdmin}) {
            if (pending_.value(own, true)) continue;
            if (!msg::ask(QStringLiteral("你取消了自己的“%1”权限，下次登录后将不能再使用该功能。"
                                         "是否继续保存？")
                              .arg(own),
                          QStringLiteral("询问"), this))
                return false;
            break;
        }
    }
    QList<procs::MenuRight> changed;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        changed.append({it.key(), it.value()});
    // QHash order is unspecified; sorting gives saveRights the rows in viewname order.
    std::sort(changed.begin(), changed.end(),
              [](const procs::MenuRight& a, const procs::MenuRight& b) {
                  return a.viewname < b.viewname;
              });
    // On failure pending_ stays, so the edits can be saved again.
    if (!guarded([&] { procs::saveRights(db::Connection::main(), user_, changed); }, this))
        return false;
    pending_.clear();
    // Reloading refreshes stored_ for this tab and clears the bold captions.
    showTab(tabs_->currentIndex());
    return true;
}

void Tsetrightfrm::closeEvent(QCloseEvent* event)
{
    // The close is ignored only when pending edits could not be saved.
    if (!settlePending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
