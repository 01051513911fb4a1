#pragma once
// 生产监控: the orders of a period (统计时间 … －到－, preset to the accounting period) and how far
// each has come through the stages 裁床, 车间, 查衫 and 包装: pieces through the stage, the
// difference to the order quantity, the share done, the pieces passed on and those sent out. A
// two-row heading groups each stage's columns under its name; the footer sums the piece
// columns. Beside the grid a chart sets the pieces done against the order quantity per stage,
// for the selected order or summed over the orders listed. 导入EXL writes the list to a
// spreadsheet file the user names; 打  印 prints it with the chart as 生产监控报表, the stages
// 裁床 and 车间 first, then 查衫 and 包装 on the pages after.

#include "common/listscreen.h"

class QChart;
class QChartView;
class QLineEdit;
class QSplitter;

namespace production {

class BandHeader;

class Tfrmwatch : public ListScreen {
    Q_OBJECT
public:
    explicit Tfrmwatch(QWidget* parent = nullptr);
    ~Tfrmwatch() override;

    QLineEdit* filterBox() const { return filter_; }
    BandHeader* bandHeader() const { return header_; }
    QChart* chart() const;
    QSplitter* splitter() const { return splitter_; }

    // 导入EXL: the list to a spreadsheet file chosen in a save dialog, then where it went.
    void exportFile();
    // The chart for the selected order, or for all orders listed when none or several are
    // selected.
    void refreshChart();

    // The whole printed table: the orders, then the footer's sums, under one-row captions.
    report::ListReport listReport() const override;
    // 打  印: that table in two bands of columns, each readable on landscape A4; the order's
    // number and name start both.
    QList<report::ListReport> printReports() const;
    void print();
    xlsx::Sheet sheet() const override;

protected:
    void prepare() override;

private:
    void placeChartBesideGrid();
    void setUpHeading();
    // The caption with its band's name in front, for the print and the export, where the two
    // heading rows become one.
    QString fullCaption(int column) const;
    // The same, shorter, for the printed table.
    QString printCaption(int column) const;

    QLineEdit* filter_;
    BandHeader* header_ = nullptr;
    QChartView* chartView_;
    QSplitter* splitter_ = nullptr;
};

}  // namespace production
