#pragma once
// 导出Excel表: copies an order, its process list or one lay record into a spreadsheet, for an
// outsourcing factory that uses only the piece-work part of the system. Every column of the
// table travels, typed: order and employee numbers and barcodes stay text.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace xlsx {
struct Sheet;
}

class Tdaochufrm : public QWidget {
    Q_OBJECT
public:
    enum Choice { Order = 0, Processes = 1, LayRecord = 2 };

    explicit Tdaochufrm(QWidget* parent = nullptr);

    QRadioButton* choiceButton(Choice choice) const { return choices_[choice]; }
    QStackedWidget* pages() const { return pages_; }
    QLineEdit* orderBox() const { return order_; }
    QLineEdit* processOrderBox() const { return processOrder_; }
    QLineEdit* layOrderBox() const { return layOrder_; }
    QLineEdit* bedBox() const { return bed_; }
    QPushButton* exportButton() const { return export_; }

    Choice choice() const;
    // The sheet of the chosen option, or false with the reason shown when an input is missing.
    bool sheet(xlsx::Sheet* sheet, QString* fileName);
    // 导出Excel表: asks where to save the sheet and opens it. True when it was written.
    bool exportSheet();

private:
    QRadioButton* choices_[3];
    QStackedWidget* pages_;
    QLineEdit* order_;
    QLineEdit* processOrder_;
    QLineEdit* layOrder_;
    QLineEdit* bed_;
    QPushButton* export_;
};
