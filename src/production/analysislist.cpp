/*
 * Implements AnalysisList. The listing statement always selects from the screen's temporary table,
 * ordered by rowno. checkConditions runs ready() and then, guarded, fetch(), keeping the rows in
 * fetched_. prepare then creates the table from the current columns, numbers the rows from 1 and
 * writes them in one transaction, after which it keeps them as rows_. The destructor drops the
 * table while the main connection is still usable. placeBesideGrid and setStatusText rework the
 * list screen's layout.
 */
#include "production/analysislist.h"

#include "common/db.h"
#include "common/guard.h"
#include "server/rowwriter.h"

#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace production {

namespace {

// The column keeping the procedure's order of rows.
const QString kOrderColumn = QStringLiteral("rowno");

// The column type in the temporary table's definition. Number and Money share one type; Text, and
// any value not listed, becomes VARCHAR(200).
QString ddlType(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::Count:
            return QStringLiteral("BIGINT");
        case ColumnKind::Number:
        case ColumnKind::Money:
            return QStringLiteral("{DECIMAL}");
        case ColumnKind::Date:
            return QStringLiteral("{DATE}");
        case ColumnKind::DateTime:
            return QStringLiteral("{DATETIME}");
        case ColumnKind::Text:
            break;
    }
    return QStringLiteral("VARCHAR(200)");
}

// The PostgreSQL type of the values the row writer binds.
QString valueType(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::Count:
            return QStringLiteral("bigint");
        case ColumnKind::Number:
        case ColumnKind::Money:
            return QStringLiteral("numeric");
        case ColumnKind::Date:
            return QStringLiteral("date");
        case ColumnKind::DateTime:
            return QStringLiteral("timestamp");
        case ColumnKind::Text:
            break;
    }
    return QStringLiteral("text");
}

}  // namespace

AnalysisList::AnalysisList(const QString& formName, const QString& caption, const QString& table,
                           QWidget* parent)
    : ListScreen(formName, caption, parent), table_(table)
{
    setStatement(
        QStringLiteral("SELECT * FROM %1 WHERE {filter} ORDER BY %2").arg(table_, kOrderColumn));
    status_ = new QLabel(this);
    status_->hide();
    // Under the tool bar, over the grid.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) outer->insertWidget(2, status_);
    // Every new listing resets the model, so the columns are refitted to each run's values.
    connect(grid()->model(), &QAbstractItemModel::modelReset, this,
            [this] { grid()->resizeColumnsToContents(); });
}

AnalysisList::~AnalysisList()
{
    db::Connection& c = db::Connection::main();
    // With the connection closed or lost there is nothing to drop; errors are swallowed so the
    // destructor never throws.
    if (!c.isOpen() || c.isLost()) return;
    try {
        c.dropTempTable(table_);
    } catch (const db::DbError&) {
    }
}

void AnalysisList::setListColumns(const QList<Column>& columns)
{
    columns_ = columns;
    setColumns(columns);
    // As wide as the captions until rows come: the screen opens showing every column.
    grid()->resizeColumnsToContents();
}

bool AnalysisList::checkConditions()
{
    // A false ready() returns before fetch(), so fetched_ and the rows shown stay as they were.
    if (!ready()) return false;
    // fetched_ is assigned only when fetch() returns normally; guarded's result decides whether
    // the query goes on to prepare.
    return guarded([this] { fetched_ = fetch(); }, this);
}

void AnalysisList::prepare()
{
    // Taking the rows empties fetched_, so a later prepare without a new fetch writes an empty
    // table.
    QList<QVariantList> rows = std::exchange(fetched_, {});
    db::Connection& c = db::Connection::main();
    // rowno comes first in both the definition and the writer's list, so each written row is its
    // number followed by the procedure's values in column order.
    QStringList ddl{kOrderColumn + QStringLiteral(" INTEGER")};
    QStringList written{kOrderColumn + QStringLiteral(":integer")};
    for (const Column& column : std::as_const(columns_)) {
        ddl << column.field + QLatin1Char(' ') + ddlType(column.kind);
        written << column.field + QLatin1Char(':') + valueType(column.kind);
    }
    c.createTempTable(table_, ddl.join(QStringLiteral(", ")));
    db::Transaction t(c);
    procs::RowWriter writer(c, table_, written);
    int n = 0;
    for (const QVariantList& row : std::as_const(rows)) {
        // n counts from 1: the third fetched row is written with rowno 3.
        QVariantList values{++n};
        values << row;
        writer.add(values);
    }
    // Flushing before commit keeps any rows the writer still holds inside the transaction.
    writer.flush();
    t.commit();
    // rows_ changes only after the commit, so a failure while writing leaves the previous run's
    // rows.
    rows_ = std::move(rows);
}

void AnalysisList::placeBesideGrid(QWidget* widget)
{
    QLayout* outer = layout();
    for (int i = 0; i < outer->count(); ++i) {
        QLayout* inner = outer->itemAt(i)->layout();
        // Only the layout that directly holds the grid is reworked; the grid and footer move into
        // a new widget on the splitter's left.
        if (!inner || inner->indexOf(grid()) < 0) continue;
        inner->removeWidget(grid());
        inner->removeWidget(footer());
        auto* list = new QWidget(this);
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        listLayout->addWidget(grid());
        listLayout->addWidget(footer());
        splitter_ = new QSplitter(Qt::Horizontal, this);
        splitter_->addWidget(list);
        splitter_->addWidget(widget);
        // Half the width each at first: the grid's few columns fit, and the chart has room for
        // a label under every day of two weeks. A wider window widens the grid.
        splitter_->setStretchFactor(0, 1);
        // Stretch 1 against 0 gives any width beyond the starting sizes to the grid side.
        splitter_->setStretchFactor(1, 0);
        splitter_->setSizes({500, 500});
        splitter_->setChildrenCollapsible(false);
        inner->addWidget(splitter_);
        // Only the first layout holding the grid is changed; if none holds it, the widget is not
        // placed at all.
        return;
    }
}

void AnalysisList::setStatusText(const QString& text)
{
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

QVariant AnalysisList::cell(const QDate& date)
{
    // An invalid date is written as NULL rather than as a date value.
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant AnalysisList::cell(const Money& money)
{
    // Money goes as its storage text rather than a floating number, so no binary rounding enters
    // before the numeric column.
    return money.storageText();
}

QVariant AnalysisList::cell(const std::optional<Money>& money)
{
    return money ? cell(*money) : QVariant();
}

}  // namespace production
