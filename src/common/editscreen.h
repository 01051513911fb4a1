#pragma once
// The editing screen: a row of buttons, an entry panel and a grid of the table, on the
// EditController pattern (browse and entry modes, required fields and duplicates checked before
// saving, a question before deleting, one transaction per save). A screen states its table, its
// fields once each (editor, grid column, checks) and its buttons by role with its own captions;
// this builds the panel, the grid, the Enter handling and the button wiring.
//
// README.md ("Screens") shows a whole screen written on it. Every call of a screen's own
// belongs to its constructor: setButtons, setTable, the fields, the checks, setList, FormShow.
// Editors other than a line edit: pass .editor (a lookup QComboBox filled with fillLookup, a
// QCheckBox, a QDateEdit...; EditController::bind lists what is supported). Rules beyond
// required and unique go to setCheck; a button the pattern does not know is addExtraButton.

#include "common/columnkind.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class EditController;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordSet;

class EditScreen : public QWidget {
    Q_OBJECT
public:
    enum class Role { Add, Edit, Remove, Save, Cancel, Close };
    struct Button {
        Role role;
        QString caption;  // exactly as the screen shows it, blanks included
    };
    enum class ButtonRow { Top, Bottom };  // above the panel, or under the grid
    enum class Key { Typed, Assigned };    // the user types the key, or the database assigns it

    // How a field shows in the grid.
    struct Column {
        QString caption = {};  // empty: the field's caption without its colon and blanks
        ColumnKind kind = ColumnKind::Text;
        int places = 2;  // Number and Money
        bool shown = true;
        // Replaces the shown text (a looked-up name, say); gets the row's value of the field.
        std::function<QString(const QVariant&)> display = {};
    };

    struct Field {
        QString column;
        QString caption = {};          // the label beside the editor; empty: none
        QWidget* editor = nullptr;     // nullptr: a line edit
        Column grid = {};              // a check box editor shows as a check box in the grid
        bool required = false;         // an empty value stops the save...
        QString requiredMessage = {};  // ...with this message (empty: without a word)
        QString unique = {};  // the message when another row holds the value; empty: may repeat
        int maxLength = 0;    // line edits; 0: no limit
        bool savesOnEnter = false;  // Enter here saves; in the other fields Enter moves on
    };

    EditController* editor() const { return edit_; }
    RecordSet* records() const { return records_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(Role role) const;  // nullptr when the screen has none
    // The button with exactly this caption, or nullptr (tests find buttons as users do).
    QPushButton* button(const QString& caption) const;
    QWidget* field(const QString& column) const { return fields_.value(column); }
    QLineEdit* box(const QString& column) const;  // the field's line edit, or nullptr

    // Re-reads the list and returns to browsing.
    virtual void FormShow();

protected:
    EditScreen(const QString& formName, const QString& title, QWidget* parent);

    // Once, first: the screen's buttons in their order.
    void setButtons(const QList<Button>& buttons, ButtonRow row = ButtonRow::Top);
    // A screen's own button, placed before the button before (nullptr: after the role
    // buttons); action runs guarded.
    QPushButton* addExtraButton(const QString& caption, std::function<void()> action,
                                QPushButton* before = nullptr);
    // Runs action instead of the pattern's for the role; the button is then no longer enabled
    // by mode.
    void handle(Role role, std::function<void()> action);

    void setTable(const QString& table, const QString& key, Key kind);
    // The statement FormShow reads, with the values bound to its placeholders (a filter dialog
    // narrows the list this way: typed values are bound, never spliced into the statement).
    void setList(const QString& sql, const QVariantMap& values = {});
    // Panel places per row (2 by default).
    void setFieldsPerRow(int count) { fieldsPerRow_ = count; }

    // Adds the field to the panel and, unless grid.shown is false, to the grid. Returns the
    // editor.
    QWidget* addField(const Field& field);
    // A grid column that is not a field of the panel (a key the database assigns, a name looked
    // up from another column), in its place among the fields.
    void addGridColumn(const QString& column, const Column& grid);
    // A control of the panel that is not stored (a filter of another list, say); it is enabled
    // while editing only and Enter moves on from it.
    void addUnbound(const QString& caption, QWidget* editor);

    // Runs before a save after the required and unique checks; returns the message that stops
    // the save, or an empty string. (Not editor()->setCheck: that would drop the unique checks.)
    void setCheck(std::function<QString(int row, bool isNew)> check);
    // Does a row other than the one being edited hold value in column (a unique field)?
    bool taken(const QString& column, const QString& value) const;

    // Called before the list is read, to read what the grid shows beside it (lookups of names).
    virtual void listRead() {}

private:
    struct GridColumn {
        QString column;
        Column look;
        bool isFlag;  // shown as a check box
    };
    struct Unique {
        QString column;
        QString message;
        QVariant before;  // the edited row's value as read; null for a new row
    };
    void run(Role role);
    void manageButtons();
    void showColumns();
    QString uniqueProblem(int row) const;
    QString duplicateMessage(int row) const;

    QString table_;
    QString listSql_;
    QVariantMap listValues_;
    RecordSet* records_;
    QTableView* grid_;
    EditController* edit_;
    QHBoxLayout* tools_;
    QGridLayout* panel_;
    int position_ = 0;  // the panel's next place
    int fieldsPerRow_ = 2;
    QHash<QString, QWidget*> fields_;
    QList<GridColumn> columns_;  // in the grid's order
    QList<Unique> uniques_;
    std::function<QString(int, bool)> check_;
    QMap<Role, QPushButton*> buttons_;
    QList<QPushButton*> allButtons_;
    QMap<Role, std::function<void()>> handlers_;
};
