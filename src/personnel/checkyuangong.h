#pragma once
// 员工查询: the query dialog of the employee register. The user picks an employee number, a
// name, a department, a worker type, a period of joining dates and whether the employees are in
// service. Every 确定 reports the conditions (queried), so the caller replaces its list with
// employeeQuery(filter), empty or not; the dialog closes only when some employee matches.
//
//   Tcheckyuangongfrm dlg(this);
//   connect(&dlg, &Tcheckyuangongfrm::queried, this, [this](const EmployeeFilter& f) {
//       reload(employeeQuery(f));
//   });
//   dlg.exec();

#include "common/db.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

struct EmployeeFilter {
    QDate from, to;                         // joining dates, both days included
    QString personnelid, name, dept, type;  // empty: any
    bool inService = true;  // true: zaizhi=0, false: only those who have left (zaizhi=1)
};

// The employees matching the filter, with every personnel column; executed, values bound.
db::Query employeeQuery(const EmployeeFilter& filter);

class Tcheckyuangongfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tcheckyuangongfrm(QWidget* parent = nullptr);

    EmployeeFilter filter() const;

    // 确定: runs employeeQuery and reports the conditions; when nothing matches says so and
    // stays open, else accepts.
    void btnokClick();

    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* deptBox() const { return dept_; }
    QComboBox* typeBox() const { return type_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QCheckBox* inServiceBox() const { return inService_; }
    QPushButton* button(const QString& caption) const;

    static QString noMatchMessage();

signals:
    // 确定 ran the query with these conditions (before saying that nothing matched, if so).
    void queried(const EmployeeFilter& filter);

private:
    void FormShow();

    QLineEdit* number_;
    QLineEdit* name_;
    QComboBox* dept_;
    QComboBox* type_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* inService_;
    QList<QPushButton*> buttons_;
};
