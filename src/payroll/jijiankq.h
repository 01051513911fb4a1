#pragma once
// 计件考勤核对: piece work against attendance over a pay period. It lists, by department, the
// days an employee has piece-rate records but no attendance (有计件无出勤), the days an
// employee paid by the piece was present without any piece or hourly record (有出勤无计件), and
// the records of an empty or unregistered employee number (员工编号无效), which nobody is paid
// for. Coupons scanned for the wrong employee show up in the first two. 打印 previews the list
// as 计件考勤核对表; 导出 writes it to a spreadsheet.

#include "common/listscreen.h"

class QComboBox;
class QLabel;

namespace payroll {

class Tjijiankqfrm : public ListScreen {
    Q_OBJECT
public:
    explicit Tjijiankqfrm(QWidget* parent = nullptr);
    ~Tjijiankqfrm() override;

    QComboBox* deptBox() const { return dept_; }
    QComboBox* kindBox() const { return kind_; }
    QLabel* statusLabel() const { return status_; }

    report::ListReport listReport() const override;

protected:
    void prepare() override;

private:
    QComboBox* dept_;
    QComboBox* kind_;
    QLabel* status_;
};

}  // namespace payroll
