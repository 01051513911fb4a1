/*
 * A query screen: condition editors at the top, a tool row with 查询, 打印, 导出 and 关闭, and a grid with
 * a one-row totals footer under it. The owner sets a statement containing {filter}, then declares
 * columns and conditions. query builds the filter from the period and from each condition that
 * currently has a value, runs it guarded, and loads every row into ListScreenModel. The footer,
 * the printed list and the spreadsheet all read the model's rows, so they show the last successful
 * result. A failed query empties them and disables print and export, and Return or Escape in any
 * editor runs the query or closes the screen.
 */
#include "common/listscreen.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/footergrid.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// setStatement requires this token, and buildQuery replaces it with the joined conditions.
const QString kFilter = QStringLiteral("{filter}");
// The only placeholder a condition fragment may bind; addCondition renames it for each condition.
const QString kValue = QStringLiteral("v");
// Columns of printed lists are judged from this many rows.
constexpr int kWidthSampleRows = 200;
// A printed list wider than this many character cells goes on landscape paper.
constexpr int kPortraitWidth = 90;

// Every ":name" placeholder of a statement. Neither "::" casts nor text in quotes ('HH24:MI')
// hold placeholders.
QStringList placeholders(QString sql)
{
    // Quoted text is removed first, so a format such as 'HH24:MI' yields no MI.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    // The lookbehind skips a colon that follows another colon or a word character. Example: "a =
    // :v OR b::text = 'x:y'" gives only v.
    static const QRegularExpression pattern(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    sql.remove(quoted);
    QStringList names;
    for (auto it = pattern.globalMatch(sql); it.hasNext();) names << it.next().captured(1);
    return names;
}

bool isGiven(const QVariant& value)
{
    // Invalid, null and blank-text values leave their condition out of the filter. Any other value
    // counts as given, including 0 and false.
    if (!value.isValid() || value.isNull()) return false;
    return value.typeId() != QMetaType::QString || !value.toString().trimmed().isEmpty();
}

}  // namespace

// The rows of the last query, in the screen's columns, shown by kind.
class ListScreenModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QList<ListScreen::Column>& columns, QList<int> places)
    {
        // A reset with no rows, because the old rows no longer match the new columns.
        beginResetModel();
        columns_ = columns;
        places_ = std::move(places);
        rows_.clear();
        endResetModel();
    }

    void setPlaces(QList<int> places)
    {
        places_ = std::move(places);
        // Only the display text changes, so dataChanged is enough instead of a reset. With no
        // rows, nothing is signalled.
        if (!rows_.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    // Reads every row of the executed query. Throws db::DbError when a column is missing.
    void load(db::Query& query)
    {
        // Columns are found by field name, so the statement may select them in any order and may
        // select extra ones. A missing column throws before any row is read or the model is
        // touched.
        const QSqlRecord record = query.raw().record();
        QList<int> at;
        for (const ListScreen::Column& c : std::as_const(columns_)) {
            at << record.indexOf(c.field);
            if (at.last() < 0) throw db::DbError(QStringLiteral("结果中没有列 %1").arg(c.field));
        }
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            row.reserve(at.size());
            for (int i : std::as_const(at)) row << query.value(i);
            rows << row;
        }
        // Rows are gathered first and swapped in under one reset, so views never see a half-read
        // result.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    void clearRows()
    {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

    const QList<QVariantList>& rows() const { return rows_; }
    QString text(int row, int column) const
    {
        // places_.value gives 0 for a column beyond the list.
        return columnText(columns_[column].kind, rows_[row].value(column), places_.value(column));
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        switch (role) {
            case Qt::DisplayRole:
                return text(index.row(), index.column());
            case Qt::EditRole:
                // Edit role gives the raw database value, not the formatted text; listactions'
                // kind guessing reads this role.
                return rows_[index.row()].value(index.column());
            case Qt::TextAlignmentRole:
                return int(columnAlignment(columns_[index.column()].kind));
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
            return columns_[section].caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<ListScreen::Column> columns_;
    QList<int> places_;
    QList<QVariantList> rows_;
};

ListScreen::ListScreen(const QString& formName, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);

    conditionGrid_ = new QGridLayout;
    tools_ = new QHBoxLayout;
    for (const QString& text : {QStringLiteral("查询"), QStringLiteral("打印"),
                                QStringLiteral("导出"), QStringLiteral("关闭")})
        buttons_ << ::addButton(tools_, text, this);
    // The stretch goes in before 关闭, which pushes that button to the right end. addButton inserts
    // between the stretch and 关闭.
    tools_->insertStretch(3);

    model_ = new ListScreenModel(this);
    grid_ = listGrid(this, model_);
    grid_->verticalHeader()->hide();
    // One row. setColumns sets its column count, and refreshFooter fills it.
    footerModel_ = new QStandardItemModel(1, 0, this);
    footer_ = footerGrid(grid_, footerModel_, this);

    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    list->addWidget(grid_);
    list->addWidget(footer_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditionGrid_);
    layout->addLayout(tools_);
    layout->addLayout(list, 1);

    connect(button(Role::Query), &QPushButton::clicked, this, &ListScreen::query);
    connect(button(Role::Print), &QPushButton::clicked, this, &ListScreen::preview);
    connect(button(Role::Export), &QPushButton::clicked, this, &ListScreen::exportRows);
    connect(button(Role::Close), &QPushButton::clicked, this, &QWidget::close);
    // Nothing to print or export before the first query.
    button(Role::Print)->setEnabled(false);
    button(Role::Export)->setEnabled(false);
}

ListScreen::~ListScreen() = default;

QPushButton* ListScreen::button(Role role) const
{
    // The buttons are indexed in creation order, and value() gives null for a role past the four
    // that were created.
    return buttons_.value(int(role));
}

void ListScreen::setStatement(const QString& sql)
{
    // A missing {filter} or a bound placeholder stops the program at setup rather than at query
    // time. Values must come through conditions so that blank ones can drop out of the filter.
    if (!sql.contains(kFilter))
        qFatal("ListScreen %s: the statement has no {filter}", qPrintable(objectName()));
    if (!placeholders(sql).isEmpty())
        qFatal("ListScreen %s: the statement binds %s; values belong to conditions",
               qPrintable(objectName()), qPrintable(placeholders(sql).join(QLatin1Char(','))));
    statement_ = sql;
}

void ListScreen::setPeriod(const QString& column, const QString& fromCaption,
                           const QString& toCaption)
{
    periodColumn_ = column;
    from_ = dateBox(this);
    to_ = dateBox(this);
    // If reading the period fails, the error is shown, the date boxes keep their defaults, and the
    // screen still opens.
    guarded(
        [this] {
            const Period period = AccountingPeriod();
            from_->setDate(period.start);
            to_->setDate(period.end);
        },
        this);
    addEditor(fromCaption, from_);
    addEditor(toCaption, to_);
}

void ListScreen::setColumns(const QList<Column>& columns)
{
    columns_ = columns;
    QList<int> places;
    for (const Column& c : columns_) places << placesOf(c);
    model_->setColumns(columns_, places);
    footerModel_->setColumnCount(int(columns_.size()));
    hasResult_ = false;
    refreshFooter();
}

void ListScreen::setMoneyPlaces(int places)
{
    // Clamped to 0 through 4. The new places reach the model and the footer without running the
    // query again.
    moneyPlaces_ = qBound(0, places, 4);
    QList<int> all;
    for (const Column& c : std::as_const(columns_)) all << placesOf(c);
    model_->setPlaces(all);
    refreshFooter();
}

int ListScreen::placesOf(const Column& column) const
{
    switch (column.kind) {
        case ColumnKind::Money:
            return moneyPlaces_;
        case ColumnKind::Number:
            return column.places;
        default:
            return 0;
    }
}

QLineEdit* ListScreen::addCondition(const QString& caption, const QString& fragment, Match match)
{
    auto* box = new QLineEdit(this);
    addCondition(caption, box, fragment, [box, match]() -> QVariant {
        const QString text = box->text().trimmed();
        if (text.isEmpty()) return {};
        // With Contains, 张 becomes %张% for a LIKE fragment. Blank text returns null, so the
        // condition is skipped.
        return match == Match::Contains ? QLatin1Char('%') + text + QLatin1Char('%') : text;
    });
    return box;
}

QComboBox* ListScreen::addChoice(const QString& caption, const QString& fragment,
                                 const QString& listSql, const QString& anyText)
{
    auto* box = new QComboBox(this);
    // Index 0 is the anyText entry, which yields no value, so choosing it drops the condition. If
    // the list query fails, only this entry remains.
    box->addItem(anyText);
    guarded(
        [box, &listSql] {
            db::Query q(listSql);
            q.exec();
            while (q.next()) box->addItem(q.value(0).toString().trimmed());
        },
        this);
    addCondition(caption, box, fragment, [box]() -> QVariant {
        return box->currentIndex() > 0 ? QVariant(box->currentText()) : QVariant();
    });
    return box;
}

void ListScreen::addCondition(const QString& caption, QWidget* editor, const QString& fragment,
                              std::function<QVariant()> value)
{
    const QStringList names = placeholders(fragment);
    // The fragment must bind :v at least once and nothing else. 'name LIKE :v' passes, while 'a =
    // :v OR b = :w' stops the program.
    if (!names.contains(kValue) || names.count(kValue) != names.size())
        qFatal("ListScreen %s: the condition \"%s\" must bind :v and nothing else",
               qPrintable(objectName()), qPrintable(fragment));
    Condition c;
    // Each condition gets its own name, :c0, :c1 and so on, so several fragments can share one
    // statement.
    c.placeholder = QStringLiteral(":c%1").arg(conditions_.size());
    c.fragment = fragment;
    c.fragment.replace(QRegularExpression(QStringLiteral("(?<![:\\w]):v\\b")), c.placeholder);
    c.value = std::move(value);
    conditions_ << c;
    addEditor(caption, editor);
}

void ListScreen::addControl(const QString& caption, QWidget* editor)
{
    addEditor(caption, editor);
}

void ListScreen::addEditor(const QString& caption, QWidget* editor)
{
    editor->setParent(this);
    addField(conditionGrid_, fields_++, caption, editor, 4);
    // The filter lets eventFilter catch Return and Escape in every editor added here.
    editor->installEventFilter(this);
}

QPushButton* ListScreen::addButton(const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    tools_->insertWidget(tools_->indexOf(button(Role::Close)), b);
    return b;
}

db::Query ListScreen::buildQuery() const
{
    QStringList parts;
    QList<QPair<QString, QVariant>> values;
    if (!periodColumn_.isEmpty()) {
        // Up to the start of the day after the last: a date-time on the last day is in.
        parts << QStringLiteral("%1 >= :p_from AND %1 < :p_until").arg(periodColumn_);
        values.append({QStringLiteral(":p_from"), from_->date()});
        values.append({QStringLiteral(":p_until"), to_->date().addDays(1)});
    }
    for (const Condition& c : conditions_) {
        const QVariant v = c.value();
        if (!isGiven(v)) continue;
        parts << c.fragment;
        values.append({c.placeholder, v});
    }
    // Each part is bracketed so that an OR inside a fragment cannot reach across the AND joins.
    // With no parts the filter becomes 1=1, which keeps a surrounding WHERE valid.
    for (QString& p : parts) p = QLatin1Char('(') + p + QLatin1Char(')');
    QString sql = statement_;
    sql.replace(kFilter,
                parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND ")));
    db::Query q(sql);
    for (const auto& [name, value] : values) q.bind(name, value);
    return q;
}

bool ListScreen::query()
{
    if (statement_.isEmpty()) return false;
    // from_ is set only by setPeriod. Without it there is neither a date check nor a period
    // filter.
    if (from_ && from_->date() > to_->date()) {
        msg::warning(QStringLiteral("开始日期不能晚于结束日期"), QStringLiteral("提示"), this);
        return false;
    }
    if (!checkConditions()) return false;
    const bool ok = guarded(
        [this] {
            prepare();
            db::Query q = buildQuery();
            q.exec();
            model_->load(q);
        },
        this);
    // On failure the old rows are dropped, so the footer, print and export never show a result
    // that no longer matches the conditions.
    if (!ok) model_->clearRows();
    hasResult_ = ok;
    button(Role::Print)->setEnabled(ok);
    button(Role::Export)->setEnabled(ok);
    refreshFooter();
    return ok;
}

void ListScreen::refreshFooter()
{
    for (int c = 0; c < columns_.size(); ++c) {
        QString text;
        const Column& column = columns_[c];
        // A summed numeric column adds every row that numericValue accepts. Other columns stay
        // blank, except column 0, which shows 合计 unless it is summed itself.
        if (column.summed && isNumeric(column.kind)) {
            Money sum;
            for (const QVariantList& row : model_->rows()) {
                Money number;
                if (numericValue(row.value(c), &number)) sum += number;
            }
            text = sum.toString(placesOf(column));
        } else if (c == 0) {
            text = QStringLiteral("合计");
        }
        auto* item = new QStandardItem(text);
        item->setTextAlignment(columnAlignment(column.kind));
        footerModel_->setItem(0, c, item);
    }
    // The footer copies the grid's column widths so that each total sits under its column.
    for (int c = 0; c < columns_.size(); ++c) footer_->setColumnWidth(c, grid_->columnWidth(c));
}

int ListScreen::columnOf(const QString& field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int ListScreen::rowCount() const
{
    return model_->rowCount();
}

QVariant ListScreen::value(int row, const QString& field) const
{
    const int column = columnOf(field);
    // An out-of-range row or an unknown field gives an invalid QVariant instead of failing.
    if (row < 0 || row >= rowCount() || column < 0) return {};
    return model_->rows()[row].value(column);
}

QString ListScreen::text(int row, const QString& field) const
{
    const int column = columnOf(field);
    if (row < 0 || row >= rowCount() || column < 0) return {};
    return model_->text(row, column);
}

QString ListScreen::footerText(const QString& field) const
{
    const int column = columnOf(field);
    // refreshFooter creates an item for every column, so any known column has footer text once
    // setColumns has run.
    return column < 0 ? QString() : footerModel_->item(0, column)->text();
}

report::ListReport ListScreen::listReport() const
{
    report::ListReport r;
    r.title = windowTitle();
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    if (from_)
        r.headerLines << QStringLiteral("统计时间：%1 至 %2")
                             .arg(from_->date().toString(QStringLiteral("yyyy-MM-dd")),
                                  to_->date().toString(QStringLiteral("yyyy-MM-dd")));
    // Each column's width is the widest of its caption (at least 4) and the text of the first
    // kWidthSampleRows rows. Example: widths 30, 40 and 25 total 95, which is more than 90, so the
    // list goes landscape.
    int totalWidth = 0;
    QStringList sums;
    for (int c = 0; c < columns_.size(); ++c) {
        int width = qMax(4, displayWidth(columns_[c].caption));
        for (int row = 0; row < rowCount() && row < kWidthSampleRows; ++row)
            width = qMax(width, displayWidth(model_->text(row, c)));
        totalWidth += width;
        r.columns.append({columns_[c].caption, double(width), columnAlignment(columns_[c].kind)});
        if (columns_[c].summed && isNumeric(columns_[c].kind))
            sums << columns_[c].caption + QStringLiteral("：") + footerModel_->item(0, c)->text();
    }
    r.landscape = totalWidth > kPortraitWidth;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList line;
        for (int c = 0; c < columns_.size(); ++c) line << model_->text(row, c);
        r.rows << line;
    }
    if (!sums.isEmpty()) r.summary = QStringLiteral("合计    ") + sums.join(QStringLiteral("    "));
    // The tab puts 审核 on the right half of the line.
    r.footerLines << QStringLiteral("制单人：\t审核：");
    return r;
}

xlsx::Sheet ListScreen::sheet() const
{
    xlsx::Sheet s;
    s.name = windowTitle();
    for (const Column& c : columns_) s.columns.append({c.caption, c.kind, placesOf(c)});
    // The sheet gets raw values plus each column's kind and places, not the display text.
    s.rows = model_->rows();
    return s;
}

void ListScreen::preview()
{
    // The buttons are disabled without a result, but these slots can also be called directly.
    if (!hasResult_) return;
    guarded([this] { report::preview(report::layout(listReport()), this); }, this);
}

void ListScreen::exportRows()
{
    if (!hasResult_) return;
    guarded([this] { xlsx::exportAndOpen(sheet(), windowTitle(), this); }, this);
}

void ListScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return in a watched editor runs the query and is consumed, so the editor itself does not
        // act on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            query();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
