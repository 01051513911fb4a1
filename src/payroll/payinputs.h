#pragma once
// The monthly basic-wage sheet without its widgets: one row per employee with the pay inputs of
// a month, the derived hours and subtotals, the batch change, reading a stored month back and
// saving the month. Amounts are exact decimals held at their column's scale (ticheng 4 places,
// zilv2 3, the others 2), so what the clerk sees is what is stored, on either engine.
//
//   PaySheet sheet;
//   sheet.loadEmployees(c);                       // every employee, amounts empty
//   sheet.setAmount(0, payroll::Workdate, Money::fromString("2.5"));
//   payroll::savePayInputs(c, sheet, 2026, 3, QString());

#include "common/money.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace payroll {

// The amounts of a row, in the order of the sheet's columns.
enum Amount {
    Jbgz,         // 基本工资
    Ticheng,      // 提成, 4 places
    Workdate,     // 工作总天数
    Allworktime,  // 工作总时数: derived from the days and the overtime hours
    Hsbt,         // 伙食补贴
    Kgj,          // 扣工具
    Jbss,         // 加班时数
    Zilv1,        // 资率 (per overtime hour)
    Xiaoji1,      // 小计: jbss × zilv1
    Xyts,         // 宵夜天数
    Zilv2,        // 资率 (per late-night day), 3 places
    Xiaoji2,      // 小计: xyts × zilv2
    Kzf,          // 扣住房
    Khs,          // 扣伙食
    AmountCount
};

QString columnName(Amount a);  // "jbgz"
int scaleOf(Amount a);         // decimals stored: 2, 3 or 4
// Whether the value fits its column (NUMERIC(10, scale)): below 10^(10 - scale) either way.
bool fitsColumn(Amount a, Money value);

// Hours counted for one day worked.
constexpr int kHoursPerDay = 8;

struct PayInputRow {
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString type;
    std::array<std::optional<Money>, AmountCount> amounts;  // empty: nothing entered
    bool dirty = false;                                     // changed since loaded or last saved

    std::optional<Money>& operator[](Amount a) { return amounts[size_t(a)]; }
    const std::optional<Money>& operator[](Amount a) const { return amounts[size_t(a)]; }
};

// The twelve items of the batch change, in the order the screen offers them.
struct BatchItem {
    QString caption;
    Amount amount;
};
const QList<BatchItem>& batchItems();

class PaySheet : public QAbstractTableModel {
    Q_OBJECT
public:
    // Grid columns: the four texts, then the amounts in Amount order.
    enum Column { PersonnelidCol, NameCol, DeptCol, TypeCol, FirstAmountCol, ColumnCount = 18 };
    static int columnOf(Amount a) { return FirstAmountCol + int(a); }

    explicit PaySheet(QObject* parent = nullptr);

    // Every employee on file, those who have left included, by department and number; every
    // amount empty and the sheet clean. Throws db::DbError.
    void loadEmployees(db::Connection& c);
    void setRows(std::vector<PayInputRow> rows);  // clean
    void clear();

    int size() const { return int(rows_.size()); }
    const PayInputRow& row(int r) const { return rows_[size_t(r)]; }
    // The first row of this employee, or -1.
    int rowOf(const QString& personnelid) const;

    // Sets one amount as typed (empty: none), rounded to the column's scale, then derives the
    // row's other values. False, with nothing changed, for a value the column cannot hold.
    bool setAmount(int r, Amount a, std::optional<Money> value);
    // The derived values of a row from its own values: xiaoji1 = jbss × zilv1 and xiaoji2 =
    // xyts × zilv2 where both factors are present; allworktime = days × 8 + overtime hours
    // from those of the two present (unchanged when neither is). Marks the row changed when a
    // value changes.
    void recompute(int r);

    // Sets one of the batch items to value for every row, or only for dept's rows; then derives
    // every row's values, whatever its department, with an empty value taken as 0. False, with
    // nothing changed, when the value does not fit the column or the amount is no batch item.
    bool batchChange(Amount a, Money value, const QString& dept);

    // Whether fyl holds rows of the month (of dept's rows only, when given).
    static bool hasStoredMonth(db::Connection& c, int nian, int yue, const QString& dept);
    // Copies the stored amounts of the month into the rows of the same employees (only dept's
    // stored rows, when given); the copied rows count as changed. Returns how many were copied.
    int readStoredMonth(db::Connection& c, int nian, int yue, const QString& dept);

    bool isDirty() const;
    // The departments of the rows changed since they were last saved ("" for employees without
    // one), in sheet order.
    QStringList unsavedDepartments() const;
    // After a save of dept (empty: all): those rows are clean.
    void markSaved(const QString& dept);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Amounts take text as typed ("" for none); a value that is not a number or does not fit
    // the column is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Stores value into the row; true when it changed.
    bool put(PayInputRow& row, Amount a, std::optional<Money> value);
    void rowChanged(int r);

    std::vector<PayInputRow> rows_;
};

// Saves the sheet as the month's stored inputs (fyl), for every employee or only for dept's:
// in one transaction, the connection's work table tempfyl (made by procs::createTempFyl) is
// filled with the sheet and the procedure 基本数据 stores it. The saved rows are then clean.
// Throws db::DbError: Refused for a value too large for its column, and whatever the procedure
// refuses; nothing is stored then.
void savePayInputs(db::Connection& c, PaySheet& sheet, int nian, int yue, const QString& dept);
// Saves, in one transaction, each department that has rows changed since they were saved, and
// nothing of the others (the whole sheet when a changed row has no department): what closing
// the sheet stores when a department is chosen.
void saveUnsavedDepartments(db::Connection& c, PaySheet& sheet, int nian, int yue);

}  // namespace payroll
