/*
 * Builds the widgets and behaviour that data-entry screens share: tool buttons, read-only grids,
 * label and editor pairs in a form grid, number-only boxes, Esc to close, a hook for leaving a
 * box, and date boxes. Each helper parents what it creates (labels, validators, filters,
 * shortcuts) to a widget it is given, so Qt deletes them with that widget. companyName runs a new
 * query on every call.
 */
#include "common/screenkit.h"

#include "common/db.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

QPushButton* addButton(QBoxLayout* layout, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // With autoDefault off, the button does not become the dialog's default when it gets focus, so
    // Enter in an entry box does not press it.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

QTableView* listGrid(QWidget* parent, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    setUpGrid(grid);
    return grid;
}

void setUpGrid(QTableView* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
}

QPushButton* findButton(const QList<QPushButton*>& buttons, const QString& caption)
{
    for (QPushButton* b : buttons)
        if (b->text() == caption) return b;
    return nullptr;
}

namespace {

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, std::function<void()> action, QWidget* except)
        : QObject(parent), action_(std::move(action)), except_(except)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus because the window was deactivated or a popup opened (a drop-down list
            // or a calendar) is not a leave. Nor is moving to except, which is checked through the
            // widget that has focus now.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                (!except_ || QApplication::focusWidget() != except_))
                action_();
        }
        // Returning false lets the widget still handle its own focus-out.
        return false;
    }

private:
    std::function<void()> action_;
    QWidget* except_;
};

}  // namespace

void onLeave(QWidget* widget, std::function<void()> action, QWidget* except)
{
    widget->installEventFilter(new LeaveFilter(widget, std::move(action), except));
}

void addField(QGridLayout* grid, int position, const QString& caption, QWidget* editor,
              int pairsPerRow)
{
    // Example with two pairs a row: position 3 goes to row 1, with the label in column 2 and the
    // editor in column 3.
    const int row = position / pairsPerRow;
    const int column = (position % pairsPerRow) * 2;
    auto* label = new QLabel(caption, editor->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The buddy lets the label's mnemonic move focus to the editor.
    label->setBuddy(editor);
    grid->addWidget(label, row, column);
    grid->addWidget(editor, row, column + 1);
}

void numericBox(QLineEdit* box, int decimals, double maximum)
{
    QLocale plain = QLocale::c();
    // The C locale with group separators rejected makes the decimal point a dot and refuses input
    // such as 1,000, whatever the system locale is.
    plain.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    if (decimals == 0) {
        // The maximum is clamped to the largest int, since QIntValidator takes int bounds.
        auto* v = new QIntValidator(0, int(qMin(maximum, 2147483647.0)), box);
        v->setLocale(plain);
        box->setValidator(v);
        return;
    }
    auto* v = new QDoubleValidator(0, maximum, decimals, box);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(plain);
    box->setValidator(v);
}

void closeOnEscape(QWidget* screen)
{
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), screen);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, screen, &QWidget::close);
}

QString companyName()
{
    db::Query q(QStringLiteral("SELECT company FROM sysInfo LIMIT 1"));
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

QDateEdit* dateBox(QWidget* parent, const QDate& date)
{
    auto* box = new QDateEdit(date, parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}
