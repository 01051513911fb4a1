#pragma once
// 公休、停工管理: the public rest days (公休) or stoppages (停工) of a department (all when none
// is chosen) that overlap a period preset to the accounting period, as SP_tinggong returns them.
// 新  建 opens the entry dialog, whose stored rows are then listed here; 删  除 removes the
// current record after a question; 打  印 previews the list and 导出exl writes it to a
// spreadsheet.

#include "attendance/exceptionlist.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class Tgongxiufrm;

class TtinggongFrm : public QWidget {
    Q_OBJECT
public:
    explicit TtinggongFrm(QWidget* parent = nullptr);

    QComboBox* deptBox() const { return dept_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QRadioButton* restButton() const { return rest_; }
    QRadioButton* stoppageButton() const { return stoppage_; }
    QTableView* grid() const { return list_->view(); }
    QLabel* footer() const { return list_->footer(); }
    QPushButton* button(const QString& caption) const;
    const QList<procs::ExceptionRow>& rows() const { return list_->rows(); }

    // 查  询: "请选择公休或停工类型" without a kind. False when nothing was listed.
    bool query();
    // 删  除 of the current record, after the question, then 查  询.
    void deleteCurrent();
    // Stores an entry through the procedure and lists the rows it stored. False when it was
    // refused or failed; the reason has been shown with parent as owner.
    bool store(int flat, const QString& kind, const QDate& first, const QDate& last,
               const QDateTime& from, const QDateTime& to, const QString& who,
               const QString& approver, const QVariant& reason, QWidget* parent);

    // 新  建: the entry dialog, made once and shown modeless.
    Tgongxiufrm* openEntry();

    report::ListReport listReport() const;
    void print();
    void exportRows();

private:
    QString kind() const;

    QComboBox* dept_;
    QDateEdit* from_;
    QDateEdit* to_;
    QRadioButton* rest_;
    QRadioButton* stoppage_;
    ExceptionGrid* list_;
    QList<QPushButton*> buttons_;
    QPointer<Tgongxiufrm> entry_;
};
