/*
 * Gives a screen's grids two context-menu actions, export to a spreadsheet and print preview, both
 * built from whatever model the grid shows when the action runs. installAll walks a screen's item
 * views and calls install on each, and install marks each view with a dynamic property so that a
 * second call adds nothing. Each action first drains a lazily filled model with fetchAll, then
 * turns it into a sheet through sheetOf or a list report through reportOf; both type every column
 * with kindOf. The work runs inside guarded, so a failure is shown over the view's window and the
 * menu stays usable.
 */
#include "common/listactions.h"

#include "common/columnkind.h"
#include "common/guard.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace listactions {

namespace {

// What a column holds, judged from the values the database gave it.
ColumnKind kindOf(const QAbstractItemModel& model, int column)
{
    // A RecordSet knows each column's database type, so its declared kind wins over guessing. A
    // column index past its known columns falls through to the guess below, and check columns go
    // out as text.
    if (const auto* records = qobject_cast<const RecordSet*>(&model)) {
        if (column < records->columns().size()) {
            switch (records->columns()[column].kind) {
                case RecordSet::Column::Integer:
                    return ColumnKind::Count;
                case RecordSet::Column::Money:
                    return ColumnKind::Money;
                case RecordSet::Column::Decimal:
                    return ColumnKind::Number;
                case RecordSet::Column::Date:
                    return ColumnKind::Date;
                case RecordSet::Column::DateTime:
                    return ColumnKind::DateTime;
                case RecordSet::Column::Text:
                case RecordSet::Column::Check:
                    return ColumnKind::Text;
            }
        }
    }
    // Otherwise the kind is guessed from the edit-role values. Each flag starts true and is
    // cleared by the first value that contradicts it. Null and empty-text cells are skipped and do
    // not set any.
    bool any = false;
    bool allNumbers = true;
    bool allWhole = true;
    bool allDates = true;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant v = model.data(model.index(row, column), Qt::EditRole);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) continue;
        any = true;
        // Example: values 3 and 4.5 leave allNumbers true but clear allWhole, giving Number.
        // Values 3 and a QDate clear both allNumbers and allDates, giving Text.
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                allDates = false;
                break;
            case QMetaType::Double:
                allDates = false;
                allWhole = false;
                break;
            case QMetaType::QDate:
                allNumbers = false;
                break;
            // Every other type, QDateTime included, clears allDates too, so date-time values
            // guessed this way come out as Text.
            default: {
                // Decimals read with full precision come as text: "12.5000" is a number,
                // "0012" (an employee number) is not.
                static const QRegularExpression decimal(
                    QStringLiteral("^-?(0|[1-9][0-9]*)\\.[0-9]+$"));
                if (v.typeId() == QMetaType::QString && decimal.match(v.toString()).hasMatch()) {
                    allDates = false;
                    allWhole = false;
                } else {
                    allNumbers = false;
                    allDates = false;
                }
            }
        }
    }
    // A column of only empty cells, or a model with no rows, is Text.
    if (!any) return ColumnKind::Text;
    if (allNumbers) return allWhole ? ColumnKind::Count : ColumnKind::Number;
    if (allDates) return ColumnKind::Date;
    return ColumnKind::Text;
}

// Trimmed so that surrounding spaces neither print in the caption nor widen its column in
// reportOf.
QString captionOf(const QAbstractItemModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
}

}  // namespace

// One kind per column is computed and handed to xlsx::fromModel. name then replaces the sheet's
// name, even when name is empty.
xlsx::Sheet sheetOf(const QAbstractItemModel& model, const QString& name)
{
    QList<ColumnKind> kinds;
    for (int c = 0; c < model.columnCount(); ++c) kinds << kindOf(model, c);
    xlsx::Sheet sheet = xlsx::fromModel(model, kinds);
    sheet.name = name;
    return sheet;
}

report::ListReport reportOf(const QAbstractItemModel& model, const QString& title)
{
    report::ListReport r;
    r.title = title;
    // The tab makes layout print the company at the left and the date at the right of a single
    // line.
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    QList<ColumnKind> kinds;
    for (int c = 0; c < model.columnCount(); ++c) {
        kinds << kindOf(model, c);
        const QString caption = captionOf(model, c);
        // The column weight is the caption's display width, with a floor of 4. Data widths are not
        // sampled here, and layout scales the weights to fill the page, so only their ratios
        // matter.
        r.columns << report::ListColumn{caption, double(qMax(4, displayWidth(caption))),
                                        columnAlignment(kinds.last())};
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(row, c), Qt::DisplayRole).toString();
        r.rows << cells;
    }
    // More than seven columns go on landscape paper.
    r.landscape = model.columnCount() > 7;
    return r;
}

// Loops until the model reports nothing more. A model that does not load lazily returns false at
// once, so the call does nothing.
void fetchAll(QAbstractItemModel& model)
{
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
}

void install(QAbstractItemView* view)
{
    // The property stops the two actions being added twice to one view, for example when
    // installAll runs again on the same screen.
    if (view->property("listActions").toBool()) return;
    view->setProperty("listActions", true);
    // With ActionsContextMenu the view's own action list becomes its right-click menu, so the
    // addAction calls below are all that is needed.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The title is read when an action runs, so a later window title is used. An untitled window
    // gives 列表.
    auto title = [view] {
        const QString t = view->window()->windowTitle();
        return t.isEmpty() ? QStringLiteral("列表") : t;
    };
    auto* toExcel = new QAction(QStringLiteral("导出到Excel"), view);
    QObject::connect(toExcel, &QAction::triggered, view, [view, title] {
        guarded(
            [&] {
                if (!view->model()) return;
                fetchAll(*view->model());
                xlsx::exportAndOpen(sheetOf(*view->model()), title(), view);
            },
            view->window());
    });
    auto* toPreview = new QAction(QStringLiteral("打印预览"), view);
    QObject::connect(toPreview, &QAction::triggered, view, [view, title] {
        guarded(
            [&] {
                if (!view->model()) return;
                fetchAll(*view->model());
                report::preview(report::layout(reportOf(*view->model(), title())), view);
            },
            view->window());
    });
    view->addAction(toExcel);
    view->addAction(toPreview);
}

void installAll(QWidget* screen)
{
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
        // Drop-down lists and other views inside editors keep their own menus.
        if (view->inherits("QListView") || view->inherits("QComboBoxListView")) continue;
        // A view that handles customContextMenuRequested itself keeps that menu. Switching it to
        // ActionsContextMenu would silence it.
        if (view->contextMenuPolicy() == Qt::CustomContextMenu) continue;
        install(view);
    }
}

}  // namespace listactions
