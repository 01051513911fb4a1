/*
 * Works out the size a screen opens at and keeps the user's sizes in per-user settings, keyed by
 * the screen's object name. openingSize uses a remembered size if there is one and layoutSize
 * otherwise, never below the minimum size and bounded by the space available. Once the screen is
 * shown, widenForGrids grows the frame in steps until its visible grids lack no width. It then
 * installs a close filter that stores the size only if the user changed it. A screen with an empty
 * object name is neither restored nor saved.
 */
#include "common/screensize.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QWidget>

namespace screens {

namespace {

QSettings& settings()
{
    static QSettings store(QStringLiteral("ventrel"), QStringLiteral("screens"));
    return store;
}

// Width a table view needs beyond its own size hint to show every column without scrolling.
int missingGridWidth(const QTableView* view)
{
    const int columns = view->horizontalHeader()->length();
    const int rowHeader = view->verticalHeader()->isHidden() ? 0 : view->verticalHeader()->width();
    const int chrome = 2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 4;
    // Example: a 700-wide header, a 30-wide row header, 2-pixel frames and a 17-pixel scroll bar
    // need 755 in all, so a view whose size hint is 600 lacks 155.
    return qMax(0, columns + rowHeader + chrome - view->sizeHint().width());
}

class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* screen, const QSize& opened) : QObject(screen), opened_(opened) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            auto* screen = static_cast<QWidget*>(watched);
            // Comparing with the size at opening keeps an untouched screen from storing a size, so
            // next time it again fits its layout.
            if (screen->size() != opened_ && !screen->objectName().isEmpty())
                rememberSize(screen->objectName(), screen->size());
        }
        return false;
    }

private:
    QSize opened_;
};

}  // namespace

QSize layoutSize(QWidget* screen)
{
    QSize want = screen->sizeHint().expandedTo(screen->minimumSizeHint());
    int extra = 0;
    bool hasGrid = false;
    for (const QTableView* view : screen->findChildren<QTableView*>()) {
        if (!view->isVisibleTo(screen)) continue;
        hasGrid = true;
        extra = qMax(extra, missingGridWidth(view));
    }
    want.rwidth() += extra;
    // Any visible grid makes the screen at least 460 pixels high.
    if (hasGrid) want.setHeight(qMax(want.height(), 460));
    // A size set in the constructor is what the screen was designed at.
    if (screen->testAttribute(Qt::WA_Resized)) want = want.expandedTo(screen->size());
    return want;
}

int gridShortfall(QWidget* screen)
{
    // Activating the layout first gives the viewports their widths for the current frame size
    // before they are compared.
    if (QLayout* layout = screen->layout()) layout->activate();
    int shortfall = 0;
    for (const QTableView* view : screen->findChildren<QTableView*>()) {
        if (!view->isVisible()) continue;
        shortfall = qMax(shortfall, view->horizontalHeader()->length() - view->viewport()->width());
    }
    return shortfall;
}

void widenForGrids(QWidget* frame, QWidget* screen, int maxWidth)
{
    // A size the user gave the screen is kept as it is.
    if (!rememberedSize(screen->objectName()).isValid()) {
        for (int round = 0; round < 4; ++round) {
            const int more = gridShortfall(screen);
            if (more <= 0 || frame->width() >= maxWidth) break;
            frame->resize(qMin(frame->width() + more, maxWidth), frame->height());
        }
    }
    if (QLayout* layout = screen->layout()) layout->activate();
    rememberOnClose(screen, screen->size());
}

QSize openingSize(QWidget* screen, const QSize& available)
{
    QSize size = rememberedSize(screen->objectName());
    if (!size.isValid()) size = layoutSize(screen);
    size = size.expandedTo(screen->minimumSize());
    if (available.isValid()) size = size.boundedTo(available);
    return size;
}

QSize rememberedSize(const QString& formName)
{
    if (formName.isEmpty()) return {};
    return settings().value(formName + QStringLiteral("/size")).toSize();
}

void rememberSize(const QString& formName, const QSize& size)
{
    settings().setValue(formName + QStringLiteral("/size"), size);
}

void rememberOnClose(QWidget* screen, const QSize& opened)
{
    screen->installEventFilter(new CloseWatch(screen, opened));
}

}  // namespace screens
