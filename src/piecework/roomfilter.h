#pragma once
// The filter dialogs of the room screens: a period of sign-in times, preset to the current
// accounting period and compared as 从 <= sintime < 到 (the end day itself is left out), and a
// few optional text conditions. Every typed value is bound. 确定 re-selects the list of the
// screen that opened the dialog and closes it; 取消 closes it.

#include "piecework/roomscreen.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;

// A condition added when its box is filled: a fragment of SQL with one placeholder.
struct TextCondition {
    QString caption;
    QString sql;          // " AND kuanhao = :c"
    QString placeholder;  // ":c"
};

// base selects the table's rows with sintime >= :a AND sintime < :b; each condition whose value
// is not empty follows, then the order of sign-in time. values holds one text per condition.
ListStatement periodStatement(const QString& base, const QDate& from, const QDate& to,
                              const QList<TextCondition>& conditions, const QStringList& values);

class RoomFilterDialog : public QDialog {
    Q_OBJECT
public:
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    // The box of the condition with this caption, or nullptr.
    QLineEdit* conditionBox(const QString& caption) const;
    QPushButton* button(const QString& caption) const;

    ListStatement statement() const;

protected:
    RoomFilterDialog(const QString& formName, const QString& caption, const QString& base,
                     const QList<TextCondition>& conditions, RoomScreen* screen);

private:
    void btnokClick();

    RoomScreen* screen_;
    QString base_;
    QList<TextCondition> conditions_;
    QDateEdit* from_;
    QDateEdit* to_;
    QList<QLineEdit*> boxes_;
    QList<QPushButton*> buttons_;
};
