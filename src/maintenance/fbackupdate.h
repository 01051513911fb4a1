#pragma once
// 备份数据: moves a month of piece work and the other period data out of the working tables into
// their backup twins, and back. Tab 备份数据 lists the months that may go, tab 还原数据 the
// months backed up; both lists are read again after every move, so a month is never offered
// twice.

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class Tbackupdate : public QWidget {
    Q_OBJECT
public:
    explicit Tbackupdate(const QDate& today = QDate::currentDate(), QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QTableView* backupGrid() const { return backupGrid_; }
    QTableView* restoreGrid() const { return restoreGrid_; }
    QLabel* noteLabel() const { return note_; }

    static QString backupQuestion();
    static QString restoreQuestion();

    // 备份数据 / 还原数据 on the selected row, after the question. True when a month moved.
    bool backUp();
    bool restore();
    // 更新数据: both lists read again.
    void reload();

private:
    bool move(int flat, QTableView* grid, const QString& question);

    QDate today_;
    QTabWidget* tabs_;
    QTableView* backupGrid_;
    QTableView* restoreGrid_;
    QStandardItemModel* backupModel_;
    QStandardItemModel* restoreModel_;
    QLabel* note_;
};
