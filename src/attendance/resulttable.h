#pragma once
// A read-only grid of result rows given as texts, with a summary line under it: the list part of
// the attendance report screens.

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTableView;

class ResultTable : public QWidget {
    Q_OBJECT
public:
    // numberColumns are aligned right; checkColumn ("1" or "0") shows as a check box.
    ResultTable(const QStringList& captions, const QSet<int>& numberColumns,
                QWidget* parent = nullptr, int checkColumn = -1);

    void setRows(const QList<QStringList>& rows, const QString& footer);
    void clear();

    QTableView* grid() const { return grid_; }
    int rowCount() const;
    QString text(int row, int column) const;
    bool isChecked(int row, int column) const;
    QString footerText() const;

private:
    QSet<int> numberColumns_;
    int checkColumn_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QLabel* footer_;
};
