#pragma once
// The base of the analysis screens: a list screen whose rows come from a procedure. Each 查询
// runs the screen's procedure, writes its rows into a temporary table of the connection (typed
// as the grid's columns, in the procedure's order) and lists that table, so the grid, its footer
// sums, the print and the export are the list screen's own. Beside that: a line under the tool
// bar saying what the figures count, and a place for a chart beside the grid.

#include "common/listscreen.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QVariant>

#include <optional>

class QLabel;
class QSplitter;

namespace production {

class AnalysisList : public ListScreen {
    Q_OBJECT
public:
    ~AnalysisList() override;

    QLabel* statusLine() const { return status_; }
    QSplitter* splitter() const { return splitter_; }

    // The rows of the procedure's last run, one value per column.
    const QList<QVariantList>& rows() const { return rows_; }

protected:
    // table names the connection's temporary table the screen lists; it is the screen's own
    // constant, never user text.
    AnalysisList(const QString& formName, const QString& caption, const QString& table,
                 QWidget* parent = nullptr);

    // The grid's columns, each also a column of the temporary table under the same name. May
    // change from one run to the next (fetch() sets them before returning its rows).
    void setListColumns(const QList<Column>& columns);
    // What the screen needs before its procedure runs (an order number, say): false stops the
    // query, the rows shown staying (the screen has told the user what is missing).
    virtual bool ready() { return true; }
    // The procedure's rows in the order of setListColumns' columns.
    virtual QList<QVariantList> fetch() = 0;

    // Puts widget beside the grid and its footer, the grid keeping most of the width.
    void placeBesideGrid(QWidget* widget);
    // Shows a line of text under the tool bar (hidden while empty).
    void setStatusText(const QString& text);

    // The procedure runs here, so a failing one is shown and leaves the rows shown as they were;
    // prepare() then writes its rows.
    bool checkConditions() final;
    void prepare() override;

    // Cell values for fetch(): an invalid date and an absent price are NULL, money exact.
    static QVariant cell(const QDate& date);
    static QVariant cell(const Money& money);
    static QVariant cell(const std::optional<Money>& money);

private:
    QString table_;
    QList<Column> columns_;
    QList<QVariantList> rows_;
    QList<QVariantList> fetched_;
    QLabel* status_;
    QSplitter* splitter_ = nullptr;
};

}  // namespace production
