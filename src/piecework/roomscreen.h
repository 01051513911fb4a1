#pragma once
// The record screens of work paid without coupons (cutting-room and sample-room points,
// sample-room pieces, cutting sheets, hourly work): an editing screen with 新增 修改 删除 保存
// 取消 查询 打印 关闭 over one table. Each screen states its fields; this adds what they share:
// the total set from its two factors, numbers kept at their column's scale, the sign-in time,
// the employee lookup, the filter dialog of 查询 and the printed list of 打印.

#include "common/editscreen.h"
#include "common/listreport.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>

class QDialog;
namespace db {
class Query;
}

// A list statement with the values of its placeholders.
struct ListStatement {
    QString sql;
    QVariantMap values;
};

class RoomScreen : public EditScreen {
    Q_OBJECT
public:
    // The filter dialog of 查询, ready to show; it re-selects this screen's list and closes
    // itself (and is deleted then).
    virtual QDialog* queryDialog() = 0;
    // Shows the rows of this statement from now on.
    void showList(const ListStatement& list);
    // The table as 打印 prints it: the title, "制表单位：" with the company, "时间：" and the rows
    // of the grid.
    report::ListReport listReport() const;

    static QString incompleteMessage() { return QStringLiteral("请输入完整资料"); }
    static QString unknownEmployeeMessage()
    {
        return QStringLiteral("没有该编号的员工资料，输入正确的员工编号");
    }

protected:
    RoomScreen(const QString& formName, const QString& caption, const QString& reportTitle,
               QWidget* parent);

    // A required field, with the message every room screen gives.
    static Field required(Field field);
    // A number box: whole numbers for a Count column, else up to 4 decimals typed and stored
    // rounded half up to places.
    QWidget* addNumber(Field field, int places);
    // The employee's number, name and department (personnelid, personnelname, deptname), as
    // the cutting-room and hourly-work tables keep them.
    void addEmployeeFields();
    // The department (deptname), a required choice among the departments.
    void addDeptChoice(const QString& caption);
    // The sign-in time (sintime): a date box, today for a new row, stored as a date-time.
    void addTime(const QString& caption);
    // Leaving either factor, when both are filled, sets total to their exact product at
    // places decimals (the factors taken at that scale too).
    void setProduct(const QString& a, const QString& b, const QString& total, int places);
    // Leaving the employee number box fills the fields named in copies (field, personnel
    // column) and runs show with the personnel row, or says that there is no such employee.
    // The save looks the number up again, refuses an unknown one and stores the copies.
    void setEmployeeLookup(const QString& numberColumn,
                           const QList<QPair<QString, QString>>& copies,
                           std::function<void(db::Query&)> show = {});

private:
    QString normalise(int row);
    QString employeeProblem(int row);
    void showEmployee(db::Query& q, int row);

    QString reportTitle_;
    QList<QPair<QString, int>> scales_;
    QVariant sintimeBefore_;
    QString numberColumn_;
    QList<QPair<QString, QString>> employeeCopies_;
    std::function<void(db::Query&)> showEmployee_;
};
