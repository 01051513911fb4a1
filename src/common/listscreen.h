#pragma once
// The list screen: conditions over a read-only grid, for the many query and report screens. A
// screen built on it states its statement, its columns and its conditions; the base does the
// rest:
//   - the period: two date boxes, preset to today's accounting period, that include their end
//     day;
//   - conditions: each one a box, the SQL fragment it adds and the value it binds, together, so a
//     typed value is always bound and never spliced into the statement, and never forgotten;
//   - the grid with typed columns (counts whole, money with the screen's places, dates as
//     yyyy-MM-dd) and a footer with the sums of the summed columns;
//   - the buttons by role: 查询 runs the statement, 打印 previews the rows as a list report (the
//     preview prints), 导出 writes them to a spreadsheet and opens it, 关闭 closes. Enter in a
//     condition box runs the query, Esc closes the screen.
//
// A screen, in its constructor:
//   setStatement("SELECT personnelid, personnelname, amount * price AS total, makedate "
//                "FROM countmakeid WHERE {filter} ORDER BY makedate");
//   setPeriod("makedate");
//   addCondition("员工编号", "personnelid = :v");
//   addChoice("部门", "deptname = :v", "SELECT deptname FROM dept ORDER BY deptname", "全部部门");
//   setColumns({{"personnelid", "员工编号"}, {"personnelname", "姓名"},
//               {"total", "金额", ColumnKind::Money, true}, {"makedate", "日期",
//               ColumnKind::Date}});

#include "common/columnkind.h"
#include "common/listreport.h"
#include "common/xlsxexport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QStandardItemModel;

namespace db {
class Query;
}

class ListScreenModel;

class ListScreen : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString field;    // the statement's result column
        QString caption;  // the grid's heading
        ColumnKind kind = ColumnKind::Text;
        bool summed = false;  // a sum in the footer (Count, Number and Money columns)
        int places = 2;       // decimals of a Number column; Money uses the screen's places
    };
    enum class Role { Query, Print, Export, Close };
    enum class Match { Exact, Contains };

    ~ListScreen() override;

    QPushButton* button(Role role) const;
    QDateEdit* fromBox() const { return from_; }  // nullptr on a screen without a period
    QDateEdit* toBox() const { return to_; }
    QTableView* grid() const { return grid_; }
    QTableView* footer() const { return footer_; }

    // 查询: runs the statement with the period and the conditions filled in. Returns false when
    // it failed; the error has been shown.
    bool query();
    // 打印: the rows shown as a list report, in the preview.
    void preview();
    // 导出: the rows shown to a spreadsheet, opened on the desktop.
    void exportRows();

    // What the grid shows, for screens that act on a row and for tests.
    int rowCount() const;
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    // The footer under a column: its sum, "合计" under the first column, or empty.
    QString footerText(const QString& field) const;

    // The printed list and the exported sheet of the rows shown. A screen overrides them to add
    // or change lines; the base versions carry the title, the company, the period, the columns,
    // the rows and the sums.
    virtual report::ListReport listReport() const;
    virtual xlsx::Sheet sheet() const;

protected:
    // formName becomes the objectName (FormExists finds the screen by it), caption the title.
    ListScreen(const QString& formName, const QString& caption, QWidget* parent = nullptr);

    // The statement, with "{filter}" where the period and the conditions go, joined by AND
    // ("1=1" when there are none): after WHERE, or after AND in a WHERE of its own. It binds no
    // values of its own.
    void setStatement(const QString& sql);
    // The period: two date boxes preset to the accounting period of today, comparing column, a
    // date or a date-time, from the start of the first day to the end of the last. Without a
    // column the boxes add no condition: the screen reads them itself (in prepare()).
    void setPeriod(const QString& column, const QString& fromCaption = QStringLiteral("从"),
                   const QString& toCaption = QStringLiteral("到"));
    void setColumns(const QList<Column>& columns);
    // Decimals of the money columns in the grid, the footer, the printed list and the export.
    void setMoneyPlaces(int places);

    // A text box: when it holds text, fragment joins the filter with the trimmed text bound to
    // its placeholder ":v" (Contains binds "%text%" for a LIKE).
    QLineEdit* addCondition(const QString& caption, const QString& fragment,
                            Match match = Match::Exact);
    // A drop-down of anyText and the first column of listSql: the chosen entry is bound to ":v"
    // of fragment; anyText adds no condition.
    QComboBox* addChoice(const QString& caption, const QString& fragment, const QString& listSql,
                         const QString& anyText);
    // Any editor: value() gives what fragment binds to ":v"; an invalid value or an empty text
    // adds no condition.
    void addCondition(const QString& caption, QWidget* editor, const QString& fragment,
                      std::function<QVariant()> value);

    // A box of the conditions that adds nothing to the filter: the screen reads it itself (in
    // checkConditions() and prepare()). Enter in it runs the query as in the others.
    void addControl(const QString& caption, QWidget* editor);

    // A button of the screen's own, placed before 关闭.
    QPushButton* addButton(const QString& caption);

    // Runs first on every 查询: false stops it, the rows shown staying (the screen has told the
    // user what is missing).
    virtual bool checkConditions() { return true; }
    // Runs next on every 查询, under the same error handling: a screen whose list comes from a
    // procedure runs it here to fill the temporary table its statement reads.
    virtual void prepare() {}

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Condition {
        QString fragment;  // with the placeholder renamed for this condition
        QString placeholder;
        std::function<QVariant()> value;
    };
    void addEditor(const QString& caption, QWidget* editor);
    db::Query buildQuery() const;
    void refreshFooter();
    int placesOf(const Column& column) const;
    int columnOf(const QString& field) const;

    QString statement_;
    QString periodColumn_;
    QList<Condition> conditions_;
    QList<Column> columns_;
    int moneyPlaces_ = 2;
    int fields_ = 0;
    bool hasResult_ = false;

    QGridLayout* conditionGrid_;
    QHBoxLayout* tools_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    ListScreenModel* model_;
    QStandardItemModel* footerModel_;
    QTableView* grid_;
    QTableView* footer_;
    QList<QPushButton*> buttons_;  // in Role order
};
