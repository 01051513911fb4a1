/*
 * Employee picker dialog. At construction it loads every personnel row, with the name of its
 * second-level department, into a read-only grid that selects one whole row at a time. 查询 or Enter
 * in the search box jumps to the first row whose number or name, as the radio buttons choose,
 * begins with the typed text. Double-clicking a row or pressing Enter on the grid accepts the
 * dialog, but only while a row is current. Callers then read chosenPersonnelid().
 */
#include "piecework/yuangongcheck.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/screenkit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tyuangongcheckfrm::Tyuangongcheckfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("yuangongcheckfrm"));
    setWindowTitle(QStringLiteral("员工查询"));

    byId_ = new QRadioButton(QStringLiteral("按员工号查询"), this);
    byName_ = new QRadioButton(QStringLiteral("按姓名查询"), this);
    // Searching by number is the default; 按姓名查询 switches find() to the name column.
    byId_->setChecked(true);
    search_ = new QLineEdit(this);
    search_->setMaxLength(50);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(byId_);
    searchRow->addWidget(byName_);
    searchRow->addWidget(search_, 1);
    buttons_ << addButton(searchRow, QStringLiteral("查询"), this)
             << addButton(searchRow, QStringLiteral("关闭"), this);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("员工名称"),
                                      QStringLiteral("部门名称"), QStringLiteral("所属类型"),
                                      QStringLiteral("组别")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    resize(640, 480);

    connect(button(QStringLiteral("查询")), &QPushButton::clicked, this, &Tyuangongcheckfrm::find);
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!chosenPersonnelid().isEmpty()) accept();
    });
    // Both widgets are filtered so that Enter is handled in eventFilter before the dialog's own
    // key handling sees it.
    search_->installEventFilter(this);
    grid_->installEventFilter(this);
    // Enter belongs to the search box and the list, not to a default button.
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    // A failing load leaves the grid with no rows, so the dialog can only be closed.
    guarded([this] { load(); }, this);
}

QPushButton* Tyuangongcheckfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tyuangongcheckfrm::load()
{
    // 组别 is the employee's second-level department.
    db::Query q(QStringLiteral(
        "SELECT personnel.personnelid, personnel.personnelname, personnel.deptname, "
        "personnel.type, "
        "twodept.twodept FROM personnel LEFT JOIN twodept ON twodept.twoid = personnel.twodept "
        "ORDER BY personnel.personnelid"));
    q.exec();
    // Clearing first lets load run again without duplicating rows.
    grid_->setRowCount(0);
    while (q.next()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        // The SELECT's columns go in order into grid columns 0 to ColumnCount-1. A NULL, such as
        // an employee with no matching twodept row, shows as empty text.
        for (int col = 0; col < ColumnCount; ++col)
            grid_->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
    // Starting on the first row means Enter on the grid can accept at once.
    if (grid_->rowCount() > 0) grid_->setCurrentCell(0, IdCol);
}

QString Tyuangongcheckfrm::chosenPersonnelid() const
{
    const int row = grid_->currentRow();
    // currentRow is -1 when nothing is current, which yields the empty id that blocks accepting.
    if (row < 0 || row >= grid_->rowCount()) return QString();
    return grid_->item(row, IdCol)->text();
}

bool Tyuangongcheckfrm::find()
{
    const QString text = search_->text().trimmed();
    const int column = byName_->isChecked() ? NameCol : IdCol;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // A case-insensitive prefix match: "zh" by name finds "Zhang". An empty search text
        // matches the first row, because every string starts with the empty string.
        if (grid_->item(row, column)->text().startsWith(text, Qt::CaseInsensitive)) {
            // The current cell is placed in the searched column, in the row the search found.
            grid_->setCurrentCell(row, column);
            grid_->scrollToItem(grid_->item(row, column));
            return true;
        }
    }
    // With no match the current row is left where it was.
    return false;
}

bool Tyuangongcheckfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == search_) {
                find();
                // Returning true consumes the key, so Enter in the search box only searches and
                // never closes the dialog.
                return true;
            }
            // Enter on the grid with no current row is not consumed and falls through to QDialog's
            // handling.
            if (watched == grid_ && !chosenPersonnelid().isEmpty()) {
                accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
