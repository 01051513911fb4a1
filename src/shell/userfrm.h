#pragma once
// 用户管理: the users as a tree, with adding, deleting, renaming and password changes.

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Tuserfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tuserfrm(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    QPushButton* button(const QString& caption) const;

    // Rebuilds the tree: the root 用户列表 and one child per user, expanded.
    void FormShow();
    // The windows opened from here; returned so their owner (and a test) can reach them.
    QWidget* btnaddClick();
    void btndeleteClick();
    QWidget* btnpasswordClick();
    QWidget* btnrenameClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* tree_;
    QTreeWidgetItem* root_ = nullptr;
};
