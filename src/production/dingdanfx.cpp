/*
 * Runs the stored procedure sp_zhidanfx for one order, for every department or for the one picked,
 * and shapes whatever columns the result brings into the list. The constructor sets out five
 * columns to start with. fetch replaces them on every query with a list built from the result's
 * own captions: the first three as trimmed text, the last as summed money and any between as
 * summed counts. ready checks the input first: the order text must be filled, and a department
 * must be chosen unless 全部部门 is ticked. The 导入EXL button is moved from the base export to
 * exportFile, which saves the sheet built by sheet().
 */
#include "production/dingdanfx.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/analysisprocs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace production {

namespace {

// The department text that stands for all of them.
const QString kAllDepartments = QStringLiteral("d");
// The result's leading text columns (姓名, 员工编号, 部门) and its closing money column.
constexpr int kTextColumns = 3;

// Turns a result cell into money storage text: null stays empty, a Money value is written as it
// is, and anything else goes through numericValue and becomes empty when it is not a number.
QVariant moneyCell(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == qMetaTypeId<Money>()) return value.value<Money>().storageText();
    Money number;
    return numericValue(value, &number) ? QVariant(number.storageText()) : QVariant();
}

}  // namespace

Tdingdanfxfrm::Tdingdanfxfrm(QWidget* parent)
    : AnalysisList(QStringLiteral("dingdanfxfrm"), QStringLiteral("定单分析"),
                   QStringLiteral("tempdingdanfx"), parent)
{
    order_ = new QLineEdit(this);
    addControl(QStringLiteral("制单名称"), order_);
    dept_ = new QComboBox(this);
    addControl(QStringLiteral("部门名称"), dept_);
    allDepts_ = new QCheckBox(QStringLiteral("全部部门"), this);
    addControl(QString(), allDepts_);
    loadDepartments();
    // These columns show until the first query; fetch swaps them for the result's own.
    setListColumns({{QStringLiteral("c0"), QStringLiteral("姓名")},
                    {QStringLiteral("c1"), QStringLiteral("员工编号")},
                    {QStringLiteral("c2"), QStringLiteral("部门")},
                    {QStringLiteral("c3"), QStringLiteral("合计件数"), ColumnKind::Count, true},
                    {QStringLiteral("c4"), QStringLiteral("金额"), ColumnKind::Money, true}});

    button(Role::Query)->setText(QStringLiteral("查  询"));
    // The export writes a file the user names, then opens it.
    QPushButton* exportButton = button(Role::Export);
    exportButton->setText(QStringLiteral("导入EXL"));
    // The base export handler is detached first, so a click runs only exportFile and not both.
    disconnect(exportButton, &QPushButton::clicked, this, &ListScreen::exportRows);
    connect(exportButton, &QPushButton::clicked, this, &Tdingdanfxfrm::exportFile);
}

void Tdingdanfxfrm::loadDepartments()
{
    // Cleared first, so loading again does not append duplicates.
    dept_->clear();
    // An empty first entry: no department chosen yet. The name is shown, the number kept.
    dept_->addItem(QString());
    guarded(
        [this] {
            db::Query q(
                QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptname, deptid"));
            q.exec();
            while (q.next())
                dept_->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
        },
        this);
}

bool Tdingdanfxfrm::ready()
{
    if (order_->text().trimmed().isEmpty()) {
        msg::warning(QStringLiteral("请输入你要查询的制单"), QStringLiteral("提示"), this);
        return false;
    }
    // The blank first entry carries no data, so leaving it selected counts as no department.
    if (!allDepts_->isChecked() && dept_->currentData().toString().isEmpty()) {
        msg::warning(QStringLiteral("请输入部门名称"), QStringLiteral("提示"), this);
        return false;
    }
    return true;
}

QList<QVariantList> Tdingdanfxfrm::fetch()
{
    // The procedure gets 1 for every department, with kAllDepartments as the department text, and
    // 2 for one department, with the number stored in the combo entry.
    const bool all = allDepts_->isChecked();
    const procs::ResultTable result =
        procs::sp_zhidanfx(db::Connection::main(), order_->text().trimmed(), all ? 1 : 2,
                           all ? kAllDepartments : dept_->currentData().toString());
    // The columns as the result gives them: names and numbers as text, then the pieces of each
    // process and their sum, the money last.
    QList<Column> columns;
    const int last = int(result.columns.size()) - 1;
    for (int c = 0; c <= last; ++c) {
        Column column{QStringLiteral("c%1").arg(c), result.columns[c]};
        // The last column is money only when it lies past the text columns. Example: a result of
        // six columns makes c3 and c4 counts and c5 money; a result of three columns or fewer
        // stays all text.
        if (c == last && c >= kTextColumns) {
            column.kind = ColumnKind::Money;
            column.summed = true;
        } else if (c >= kTextColumns) {
            column.kind = ColumnKind::Count;
            column.summed = true;
        }
        columns << column;
    }
    setListColumns(columns);
    QList<QVariantList> rows;
    for (const QVariantList& source : result.rows) {
        QVariantList row;
        for (int c = 0; c <= last; ++c) {
            // value() gives an invalid QVariant for a row shorter than the captions, which ends up
            // as an empty cell.
            const QVariant value = source.value(c);
            if (columns[c].kind == ColumnKind::Money)
                row << moneyCell(value);
            else if (columns[c].kind == ColumnKind::Count)
                row << (value.isNull() ? QVariant() : QVariant(value.toLongLong()));
            else
                row << value.toString().trimmed();
        }
        rows << row;
    }
    return rows;
}

xlsx::Sheet Tdingdanfxfrm::sheet() const
{
    xlsx::Sheet s = ListScreen::sheet();
    // The captions without blanks ("1 裁片" → "1裁片"), the employee's name and number first.
    for (xlsx::Column& column : s.columns) column.caption.remove(QLatin1Char(' '));
    // The first two captions are overwritten whatever the result called them; the size check skips
    // a sheet of one column.
    if (s.columns.size() > 1) {
        s.columns[0].caption = QStringLiteral("姓名");
        s.columns[1].caption = QStringLiteral("员工编号");
    }
    // Only text cells are trimmed; counts and money pass through unchanged.
    for (QVariantList& row : s.rows)
        for (QVariant& value : row)
            if (value.typeId() == QMetaType::QString) value = value.toString().trimmed();
    return s;
}

void Tdingdanfxfrm::exportFile()
{
    // The check also applies when exportFile is called directly rather than from the button.
    if (!button(Role::Export)->isEnabled()) return;
    guarded([this] { xlsx::saveAndOpen(sheet(), QStringLiteral("定单分析"), this); }, this);
}

}  // namespace production
