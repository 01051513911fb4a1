#pragma once
// 权限管理: each user's menu rights, one tab per top-level menu. Ticks are kept pending per user
// and written together on 保存; they take effect at the user's next login.

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

class Tsetrightfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tsetrightfrm(QWidget* parent = nullptr);

    QTableWidget* userGrid() const { return users_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* rightsGrid(int modelid) const;
    QCheckBox* selectAllBox() const { return selectAll_; }
    QPushButton* saveButton() const { return save_; }
    QString shownUser() const { return user_; }
    bool hasPendingEdits() const { return !pending_.isEmpty(); }

    void FormShow();
    // Writes the pending edits; false when nothing was written (refused, failed or not confirmed).
    bool save();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void userChosen(int row);
    void showUser(const QString& name);
    void showTab(int modelid);
    void rightTicked(QTableWidgetItem* item);
    void selectAllClicked(bool checked);
    // Asks about pending edits before they are dropped; false when the user stays.
    bool settlePending();

    QTableWidget* users_;
    QTabWidget* tabs_;
    QList<QTableWidget*> grids_;
    QCheckBox* selectAll_;
    QPushButton* save_;
    QLabel* status_;
    QString user_;
    QHash<QString, bool> stored_;   // viewname → as stored, for the shown user
    QHash<QString, bool> pending_;  // viewname → as ticked, differing from stored_
    bool filling_ = false;
};
