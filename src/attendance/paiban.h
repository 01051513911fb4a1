#pragma once
// 班次设定: the shift settings in five pages. 班次名称 edits the shift items, 班次设定 the time
// window of an item, 班次组合 builds a combination of items, 组合查询 lists and deletes
// combinations, 帮助 explains the rules the attendance computation applies to them.

#include "common/editscreen.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimeEdit;

// 班次名称: the shift items; a new item gets its empty time window in the same transaction, and
// an item that a combination holds is not deleted.
class ShiftItemsPage : public EditScreen {
    Q_OBJECT
public:
    explicit ShiftItemsPage(QWidget* parent = nullptr);
    void FormShow() override;

private:
    void saveItem();
    void removeItem();
    void followMode();
    QList<QPushButton*> navigator_;
};

// 班次设定: the first time window of a shift item.
class ShiftWindowPage : public QWidget {
    Q_OBJECT
public:
    explicit ShiftWindowPage(QWidget* parent = nullptr);
    // Re-reads the items and shows the first one.
    void FormShow();

    QComboBox* item() const { return item_; }
    QTimeEdit* start() const { return start_; }
    QTimeEdit* end() const { return end_; }
    QCheckBox* nextDay() const { return kuatian_; }
    // The minute fields: 上班前, 上班后, 下班前, 下班后, 迟早退有效时间.
    const QList<QLineEdit*>& limits() const { return limits_; }
    QPushButton* saveButton() const { return save_; }

signals:
    void closeRequested();  // 取消 closes the whole screen

private:
    void showItem();
    void save();

    QComboBox* item_;
    QTimeEdit* start_;
    QTimeEdit* end_;
    QCheckBox* kuatian_;
    QCheckBox* jiaban_;
    QCheckBox* shangka_;
    QCheckBox* xiaka_;
    QList<QLineEdit*> limits_;
    QPushButton* save_;
};

// 班次组合: a combination built on the client and stored, after one question, whole.
class CombinationPage : public QWidget {
    Q_OBJECT
public:
    explicit CombinationPage(QWidget* parent = nullptr);
    void FormShow();

    QLineEdit* name() const { return name_; }
    QComboBox* item() const { return item_; }
    const QList<int>& chosen() const { return chosen_; }
    QStandardItemModel* builtModel() const { return built_; }
    QTableView* builtGrid() const { return builtGrid_; }
    QPushButton* button(const QString& caption) const;

private:
    void choose();
    void drop();
    void save();
    void showChosen();

    QLineEdit* name_;
    QComboBox* item_;
    QStandardItemModel* items_;
    QStandardItemModel* built_;
    QTableView* builtGrid_;
    QList<int> chosen_;
    QList<QPushButton*> buttons_;
};

// 组合查询: the combinations and the items of the current one.
class CombinationListPage : public QWidget {
    Q_OBJECT
public:
    explicit CombinationListPage(QWidget* parent = nullptr);
    void FormShow();

    QStandardItemModel* titles() const { return titles_; }
    QStandardItemModel* items() const { return items_; }
    QTableView* titleGrid() const { return titleGrid_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    void showItems();
    void removeCombination();
    int currentZhID() const;

    QStandardItemModel* titles_;
    QStandardItemModel* items_;
    QTableView* titleGrid_;
    QPushButton* delete_;
};

class TpaibanFrm : public QWidget {
    Q_OBJECT
public:
    explicit TpaibanFrm(QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    ShiftItemsPage* itemsPage() const { return items_; }
    ShiftWindowPage* windowPage() const { return window_; }
    CombinationPage* combinationPage() const { return combination_; }
    CombinationListPage* listPage() const { return list_; }

    // The text of the help page.
    static QString helpText();

private:
    void pageShown(int index);

    QTabWidget* pages_;
    ShiftItemsPage* items_;
    ShiftWindowPage* window_;
    CombinationPage* combination_;
    CombinationListPage* list_;
};
