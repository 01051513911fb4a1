#pragma once
// 定单分析: the pieces of one order by employee and process, of every department (全部部门) or of
// the one chosen in 部门名称: 姓名, 员工编号, 部门, a column per process, 合计件数 and 金额, the
// piece and money columns summed in the footer. 导入EXL writes the result to a spreadsheet file
// the user names and opens it: the captions in row 1, the figures as numbers.

#include "production/analysislist.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace production {

class Tdingdanfxfrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tdingdanfxfrm(QWidget* parent = nullptr);

    QLineEdit* orderBox() const { return order_; }
    QComboBox* deptBox() const { return dept_; }
    QCheckBox* allDeptsBox() const { return allDepts_; }

    // 导入EXL: the result to a file chosen in a save dialog, then opened.
    void exportFile();
    xlsx::Sheet sheet() const override;

protected:
    bool ready() override;
    QList<QVariantList> fetch() override;

private:
    void loadDepartments();

    QLineEdit* order_;
    QComboBox* dept_;
    QCheckBox* allDepts_;
};

}  // namespace production
