#pragma once
// 售饭设置: the canteen's four meals (早餐, 中餐, 晚餐, 夜宵), each a window 从 … 到 of clock
// times and the price of one meal (餐费), kept in shoufan rows 1 to 4. 保 存 writes the four
// rows together or none of them; 取 消 closes the screen.

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace payroll {

class Tshoufanfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tshoufanfrm(QWidget* parent = nullptr);

    static constexpr int kMeals = 4;
    // meal 0 is breakfast (row 1), 3 the late-night snack (row 4).
    QTimeEdit* fromBox(int meal) const { return from_[meal]; }
    QTimeEdit* toBox(int meal) const { return to_[meal]; }
    QLineEdit* priceBox(int meal) const { return price_[meal]; }
    QPushButton* button(const QString& caption) const;

    // Reads the four rows into the boxes.
    void load();
    // 保 存: the four rows in one transaction, then "保存成功"; on any failure (a price that is
    // not an amount included) nothing is written and "保存失败" is shown. True when written.
    bool save();

private:
    QList<QTimeEdit*> from_;
    QList<QTimeEdit*> to_;
    QList<QLineEdit*> price_;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
