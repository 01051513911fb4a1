#pragma once
// 订单成本分析: every order, newest first, its value set against what it cost: the cutting, the
// work sent out and the factory's own piece work, each as pieces, price per piece and money,
// and what is left (余额). A two-row heading groups the figures; prices show 4 places, money 2,
// and the counts and money are summed in the footer. 打 印 prints the list in two bands of
// columns, each starting with the order's number and style; 导出 writes it to a spreadsheet.

#include "production/analysislist.h"

namespace production {

class BandHeader;

class Tdingdancbfrm : public AnalysisList {
    Q_OBJECT
public:
    // The most columns a printed band holds, the order's number and style included.
    static constexpr int kPrintColumns = 10;

    explicit Tdingdancbfrm(QWidget* parent = nullptr);

    BandHeader* bandHeader() const { return header_; }

    report::ListReport listReport() const override;
    // 打 印: the list in bands of columns.
    QList<report::ListReport> printReports() const;
    void print();
    xlsx::Sheet sheet() const override;

protected:
    QList<QVariantList> fetch() override;

private:
    // The caption with its band's name in front where the column's own does not say it.
    QString fullCaption(int column) const;

    BandHeader* header_;
};

}  // namespace production
