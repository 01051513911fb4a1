/*
 * Makes Enter act like Tab in entry controls through event filters. One EnterFilter per screen,
 * found again by its object name among the screen's direct children, is installed on each chosen
 * control; on Enter it swallows the key and moves focus to the next control in the focus chain
 * that takes Tab focus, is enabled, visible, inside the screen and not a focus proxy. EnterAction
 * runs a given action on Enter instead, and onEnter marks its control with the enterMovesFocus
 * property set to false so that installEnterMovesFocus, which picks controls through takesEnter,
 * passes over it.
 */
#include "common/entermovesfocus.h"

#include "common/guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace {

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QObject* parent) : QObject(parent)
    {
        // filterOf finds an existing filter by this name, so the two must match.
        setObjectName(QStringLiteral("enterMovesFocus"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // Returning false lets the open list handle Enter itself.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
            return false;  // Enter picks the item of an open drop-down
        // The filter is only made by filterOf, with the screen as its parent.
        auto* screen = static_cast<QWidget*>(parent());
        QWidget* next = widget->nextInFocusChain();
        // The focus chain wraps around, so the walk stops on returning to the starting control;
        // with no other eligible control focus stays put, yet Enter is still swallowed.
        while (next && next != widget &&
               (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible() ||
                !screen->isAncestorOf(next) || next->focusProxy()))
            next = next->nextInFocusChain();
        if (next && next != widget) next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

bool takesEnter(QWidget* w)
{
    // Only a property present and false opts a control out; a control without it goes on to the
    // type checks.
    if (w->property("enterMovesFocus").isValid() && !w->property("enterMovesFocus").toBool())
        return false;
    // Check boxes and radio buttons are buttons too, so they must be accepted before the test that
    // rejects every other button.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return true;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
        qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}

}  // namespace

namespace {

// One filter per screen, made on first use.
EnterFilter* filterOf(QWidget* screen)
{
    QObject* made =
        screen->findChild<QObject*>(QStringLiteral("enterMovesFocus"), Qt::FindDirectChildrenOnly);
    // A direct child with the filter's name is taken to be the filter made here; otherwise a new
    // one is made and owned by the screen.
    return made ? static_cast<EnterFilter*>(made) : new EnterFilter(screen);
}

}  // namespace

void enterMovesFocus(QWidget* control, QWidget* screen)
{
    control->installEventFilter(filterOf(screen));
}

namespace {

class EnterAction : public QObject {
public:
    // The action object is a child of the control, so it is deleted with it and control_ stays
    // valid while the filter exists.
    EnterAction(QWidget* control, std::function<void()> action)
        : QObject(control), control_(control), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (auto* combo = qobject_cast<QComboBox*>(control_); combo && combo->view()->isVisible())
            return false;
        // Errors are shown over the control's window; the key is swallowed even when the action
        // fails.
        guarded(action_, control_->window());
        return true;
    }

private:
    QWidget* control_;
    std::function<void()> action_;
};

}  // namespace

void onEnter(QWidget* control, std::function<void()> action)
{
    // The property is set so that a later installEnterMovesFocus does not add the focus-moving
    // filter as well.
    control->setProperty("enterMovesFocus", false);  // a screen-wide install leaves it alone
    control->installEventFilter(new EnterAction(control, std::move(action)));
}

void installEnterMovesFocus(QWidget* screen)
{
    EnterFilter* filter = filterOf(screen);
    const auto children = screen->findChildren<QWidget*>();
    // findChildren searches the whole tree under the screen, but only controls existing now are
    // covered.
    for (QWidget* w : children) {
        // The line edit inside an editable combo or a spin box belongs to its owner.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                            qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (takesEnter(w)) w->installEventFilter(filter);
    }
}
