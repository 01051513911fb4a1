#pragma once
// 明细报表: the pieces collected for each process of one order, on a day or in a period, summed
// in the footer. The output reports open it on a row's order (明  细); one window shows the last
// order asked for. 打 印 prints 定单报表.

#include "production/analysislist.h"

#include <QDate>

namespace production {

class Tmakeiddetailfrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tmakeiddetailfrm(QWidget* parent = nullptr);

    // The window (opened when none is) showing the order's processes: flat 1 on the day from,
    // flat 2 from..to.
    static Tmakeiddetailfrm* showOrder(int flat, const QString& makeid, const QDate& from,
                                       const QDate& to);
    // Shows the order in this window.
    void setOrder(int flat, const QString& makeid, const QDate& from, const QDate& to);

    int flat() const { return flat_; }
    QString makeid() const { return makeid_; }
    QDate from() const { return from_; }
    QDate to() const { return to_; }

    report::ListReport listReport() const override;

protected:
    bool ready() override { return !makeid_.isEmpty(); }
    QList<QVariantList> fetch() override;

private:
    int flat_ = 1;
    QString makeid_;
    QDate from_, to_;
};

}  // namespace production
