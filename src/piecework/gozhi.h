#pragma once
// 工资单: the itemised piece wages found by 工资单明细查询, one line per employee, order,
// process, piece price and day, with first / previous / next / last, and the printed
// 员工计件工资 (Letter) that goes to the preview, or to a PDF file.

#include "common/listreport.h"
#include "common/money.h"
#include "common/page.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QPushButton;
class QStandardItemModel;
class QTableView;

// One line of the itemised wages: the records of one employee, order, process, price and day.
struct WageLine {
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString makeid;
    int workid = 0;
    QString workname;
    Money price;
    qint64 amount = 0;
    Money total;  // price × amount, exact
    QDate makedate;
};

class Tgozhifrm : public QWidget {
    Q_OBJECT
public:
    explicit Tgozhifrm(const QList<WageLine>& lines, QWidget* parent = nullptr);

    const QList<WageLine>& lines() const { return lines_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;
    int currentRow() const;

    // 最前, 向前, 向后, 未尾: move in the list; 向前 is off on the first line, 向后 on the last.
    void first();
    void prior();
    void next();
    void last();

    // The printed 员工计件工资 of the lines shown.
    report::ListReport wageReport() const;
    report::Document wageDocument() const;
    // 打印: the preview (which prints). 另存为PDF: the same pages into a PDF file.
    void btnprintClick();
    bool savePdf(const QString& path);

private:
    void moveTo(int row);
    void updateButtons();

    QList<WageLine> lines_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
};
