#pragma once
// 加班、外勤、出差、请假: the overtime, field-work, business-trip and leave records of a kind, a
// period (preset to the accounting period, both days included) and a department (all when none
// is chosen), as SP_jiaban returns them. 加班管理 opens the overtime dialog; 外勤管理, 出差管理
// and 请假管理 choose their kind and open the field-work dialog. What a dialog stores is listed
// here. 删  除 removes the current record after a question; 打  印 previews the list and
// 导出exl writes it to a spreadsheet.

#include "attendance/exceptionlist.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class TjiabanFrm;

class Twaiqinfrm : public QWidget {
    Q_OBJECT
public:
    explicit Twaiqinfrm(QWidget* parent = nullptr);

    QComboBox* kindBox() const { return kind_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* deptBox() const { return dept_; }
    QTableView* grid() const { return list_->view(); }
    QLabel* footer() const { return list_->footer(); }
    QPushButton* button(const QString& caption) const;
    const QList<procs::ExceptionRow>& rows() const { return list_->rows(); }

    // The kind chosen (a waiqin code), empty when none.
    QString kind() const;
    void setKind(const QString& code);

    // 查   询: nothing without a kind. False when nothing was listed.
    bool query();
    // 删  除 of the current record, after the question; the list is read again either way.
    void deleteCurrent();
    // Stores an entry of the chosen kind through the procedure and lists the rows it stored.
    // False when it was refused or failed; the reason has been shown with parent as owner.
    bool store(int flat, const QDate& day, const QTime& from, const QTime& to, const QString& who,
               const QVariant& reason, int days, QWidget* parent);

    // 加班管理: the overtime dialog, made once and shown modeless.
    TjiabanFrm* openOvertime();
    // 外勤管理, 出差管理, 请假管理: the kind, then the modal dialog with its caption.
    void openFieldWork(const QString& code, const QString& caption);

    report::ListReport listReport() const;
    void print();
    void exportRows();

private:
    QComboBox* kind_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* dept_;
    ExceptionGrid* list_;
    QList<QPushButton*> buttons_;
    QPointer<TjiabanFrm> overtime_;
};
