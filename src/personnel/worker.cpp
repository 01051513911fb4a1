/*
 * An employee maintenance screen: a list of employees on the left and, on the right, editors for
 * one employee's personnel row, that employee's personlabel row, and three child lists (xueli,
 * job, diaodong) shown in tabs. Each editor is registered in bindings_ under its table and column.
 * showEmployee fills the editors from the database, and store writes them back inside one
 * transaction. The list's rows come from listSource_, a function that yields an executed query;
 * the query dialog can replace it, and printing runs it again. setEditing switches between
 * browsing, where moving in the list shows an employee, and editing, which add or edit enters and
 * save, cancel or delete leaves.
 */
#include "personnel/worker.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/listreport.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "personnel/checkyuangong.h"
#include "personnel/employeesheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default list source. It sorts by department first, so employees of one deptid sit together,
// then by number within the department.
const QString kListSql = QStringLiteral("SELECT * FROM personnel ORDER BY deptid, personnelid");
// The card and number messages are shared between the on-leave checks and btnsaveClick, so both
// report a clash the same way.
const QString kCardTaken = QStringLiteral("该卡号已经录入,请重新录入");
const QString kNumberTaken = QStringLiteral("该员工号已经存在，请重新输入");

// Describes one child list: the table it lives in, the column that links its rows to an employee,
// and the columns shown in its grid with their captions.
struct SubList {
    const char* table;
    const char* key;                                 // the column that holds the employee number
    QList<QPair<const char*, const char*>> columns;  // column, caption
};

// Built once, on the first call, as a function-local static. Index 0, 1 and 2 are the order that
// build passes to subPage and that readSubLists and store walk, so reordering the entries changes
// which tab shows which table.
const QList<SubList>& subLists()
{
    static const QList<SubList> lists = {
        {"xueli", "personnelid", {{"yeardate", " 时 间"}, {"type", " 学  历 "}}},
        {"job", "personnelid", {{"yeardate", "时间"}, {"type", "经历"}}},
        {"diaodong",
         "personid",
         {{"dtime", "调动时间"},
          {"bwork", "原来职位"},
          {"hwork", "调动后职位"},
          {"season", "调动原因"},
          {"shehe", "审批人"}}},
    };
    return lists;
}

// Makes an empty grid with one column per SubList column, captioned in the same order.
// readSubLists and store address cells by that column index.
QTableWidget* subGrid(QWidget* parent, const SubList& s)
{
    auto* grid = new QTableWidget(0, int(s.columns.size()), parent);
    QStringList captions;
    for (const auto& c : s.columns) captions << QString::fromUtf8(c.second);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The grids carry enterMovesFocus=false, while the rest of the form gets
    // installEnterMovesFocus at the end of build.
    grid->setProperty("enterMovesFocus", false);
    return grid;
}

}  // namespace

// The order matters. build creates every editor before reloadLookups fills the combos. The combos
// must hold their items before loadList shows the first employee, because setEditorValue selects
// lookup entries by data that must already be present. setEditing(false) then starts the screen in
// browse mode.
Tworkerfrm::Tworkerfrm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("员工管理"));
    person_ = new RecordSet(this);
    person_->setTable(QStringLiteral("personnel"), {QStringLiteral("id")}, QStringLiteral("id"));
    build();
    reloadLookups();
    loadList();
    setEditing(false);
}

// Lays out the toolbar, the list and the editors, and wires the signals. Buttons are later found
// by their exact caption, inner spaces included, so each caption used in button(...) must match
// the one created here character for character.
void Tworkerfrm::build()
{
    auto* tools = new QHBoxLayout;
    for (const char* caption :
         {"新  增", "修  改", "删  除", "保  存", "取  消", "查  询", "打   印", "关   闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    list_ = new QTableWidget(0, 2, this);
    list_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("员工姓名")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(22);
    list_->setMaximumWidth(240);

    panel_ = new QWidget(this);
    auto* fields = new QGridLayout(panel_);
    // The running slot index for the top panel. Each text, lookup or date call takes the next
    // slot, and the sex combo advances it by hand.
    int position = 0;
    // The three helpers below each create an editor parented to the grid's widget, register it
    // with bind, and place it at slot *at before advancing it. They capture by reference, which
    // holds because they are only called while build runs.
    auto text = [&](const QString& table, const QString& column, const QString& caption,
                    QGridLayout* grid, int* at) {
        auto* box = new QLineEdit(grid->parentWidget());
        bind(table, column, box);
        addField(grid, (*at)++, caption, box, 3);
        return box;
    };
    auto lookup = [&](const QString& table, const QString& column, const QString& caption,
                      QGridLayout* grid, int* at, const QString& dictionary = {}) {
        auto* combo = new QComboBox(grid->parentWidget());
        combo->setProperty("lookup", true);
        bind(table, column, combo);
        QWidget* editor = combo;
        // Only lookups named with a dictionary screen get the "…" button. hunyin, bood and guanxi
        // are filled by reloadLookups but have no screen beside them.
        if (!dictionary.isEmpty()) {
            // The dictionary's own screen, opened beside the field; its list is read again after.
            auto* holder = new QWidget(grid->parentWidget());
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(combo, 1);
            auto* open = new QToolButton(holder);
            open->setText(QStringLiteral("…"));
            // If no screen is registered under that name, the button stays disabled rather than
            // opening nothing.
            open->setEnabled(screens::isRegistered(dictionary));
            row->addWidget(open);
            // This handler outlives build, so it captures dictionary by value and not by reference
            // like the helper lambdas.
            connect(open, &QToolButton::clicked, this, [this, dictionary] {
                screens::open(dictionary, OpenMode::Modal);
                reloadLookups();
            });
            editor = holder;
        }
        addField(grid, (*at)++, caption, editor, 3);
        return combo;
    };
    auto date = [&](const QString& table, const QString& column, const QString& caption,
                    QGridLayout* grid, int* at) {
        auto* box = new QDateEdit(grid->parentWidget());
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        allowBlankDate(box);
        bind(table, column, box);
        addField(grid, (*at)++, caption, box, 3);
        return box;
    };
    const QString p = QStringLiteral("personnel");
    text(p, QStringLiteral("personnelid"), QStringLiteral("员工编号"), fields, &position)
        ->setMaxLength(20);
    text(p, QStringLiteral("personnelname"), QStringLiteral("员工名称"), fields, &position);
    auto* sex = new QComboBox(panel_);
    sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Starting with no selection keeps a new record's sex blank. editorValue then returns null for
    // it instead of the first item.
    sex->setCurrentIndex(-1);
    bind(p, QStringLiteral("sex"), sex);
    addField(fields, position++, QStringLiteral("性别"), sex, 3);
    text(p, QStringLiteral("kardNO"), QStringLiteral("IC卡号"), fields, &position);
    lookup(p, QStringLiteral("type"), QStringLiteral("所属类型"), fields, &position,
           QStringLiteral("Tworktypefrm"));
    lookup(p, QStringLiteral("deptid"), QStringLiteral("所属部门"), fields, &position,
           QStringLiteral("Tbumenfrm"));
    lookup(p, QStringLiteral("zhiweiid"), QStringLiteral("职位"), fields, &position,
           QStringLiteral("Tzhiweifrm"));
    date(p, QStringLiteral("worktime"), QStringLiteral("入厂时间"), fields, &position);
    text(p, QStringLiteral("personnelcard"), QStringLiteral("身份证号"), fields, &position);
    text(p, QStringLiteral("address"), QStringLiteral("地址"), fields, &position);
    text(p, QStringLiteral("telphone"), QStringLiteral("联系电话"), fields, &position);
    lookup(p, QStringLiteral("hunyin"), QStringLiteral("婚姻情况"), fields, &position);
    lookup(p, QStringLiteral("roomid"), QStringLiteral("住房"), fields, &position,
           QStringLiteral("Troomfrm"));
    text(p, QStringLiteral("roomlie"), QStringLiteral("床位"), fields, &position);
    lookup(p, QStringLiteral("onedept"), QStringLiteral("二级部门"), fields, &position,
           QStringLiteral("Tonedeptfrm"));
    lookup(p, QStringLiteral("twodept"), QStringLiteral("三级部门"), fields, &position,
           QStringLiteral("Ttwodeptfrm"));
    auto* left = new QCheckBox(QStringLiteral("是否离职"), panel_);
    left->setEnabled(false);  // set by the leaving screen only
    // The zaizhi checkbox is also skipped by store, so this screen never writes the leaving flag.
    left->setProperty("readOnly", true);
    bind(p, QStringLiteral("zaizhi"), left);
    // The checkbox does not advance position. With position at 16 after the sixteen fields above,
    // it lands at grid row 16/3 = 5, column (16%3)*2+1 = 3.
    fields->addWidget(left, position / 3, (position % 3) * 2 + 1);

    pages_ = new QTabWidget(this);
    const QString l = QStringLiteral("personlabel");
    {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        int at = 0;
        date(l, QStringLiteral("birthday"), QStringLiteral("出生日期"), g, &at);
        text(l, QStringLiteral("high"), QStringLiteral("身高"), g, &at);
        text(l, QStringLiteral("heith"), QStringLiteral("体重"), g, &at);
        lookup(l, QStringLiteral("bood"), QStringLiteral("血型"), g, &at);
        lookup(l, QStringLiteral("countryid"), QStringLiteral("国籍"), g, &at,
               QStringLiteral("Tcountryfrm"));
        lookup(l, QStringLiteral("shengjiid"), QStringLiteral("省籍"), g, &at,
               QStringLiteral("Tshengjifrm"));
        lookup(l, QStringLiteral("mingzhuid"), QStringLiteral("民族"), g, &at,
               QStringLiteral("Tmingzhu"));
        lookup(l, QStringLiteral("zhongjiaoid"), QStringLiteral("宗教信念"), g, &at,
               QStringLiteral("Tzhongjiaofrm"));
        text(l, QStringLiteral("zhuzhi"), QStringLiteral("户籍"), g, &at);
        text(l, QStringLiteral("mobile"), QStringLiteral("手机"), g, &at);
        text(l, QStringLiteral("email"), QStringLiteral("电子邮件"), g, &at);
        auto* contact = new QGroupBox(QStringLiteral("紧急联络"), page);
        auto* cg = new QGridLayout(contact);
        int c = 0;
        text(l, QStringLiteral("pepo"), QStringLiteral("联络人"), cg, &c);
        lookup(l, QStringLiteral("guanxi"), QStringLiteral("关系"), cg, &c);
        text(l, QStringLiteral("Tel"), QStringLiteral("电话"), cg, &c);
        // (at + 2) / 3 rounds up to the first row below the fields. With eleven fields, at is 11,
        // so the group box goes on row 4 and spans all six grid columns.
        g->addWidget(contact, (at + 2) / 3, 0, 1, 6);
        g->setRowStretch((at + 2) / 3 + 1, 1);  // the fields stay together at the top
        pages_->addTab(page, QStringLiteral("个人资料"));
    }
    // Builds one child-list grid with its 增加, 删除 and 保存 buttons and returns the grid. Adding and
    // removing rows only touch the grid; store writes the rows.
    auto subPage = [&](int index, QWidget* page, QVBoxLayout* layout) {
        const SubList& s = subLists()[index];
        QTableWidget* grid = subGrid(page, s);
        auto* b = new QHBoxLayout;
        QPushButton* add = addButton(b, QStringLiteral("增加"), page);
        QPushButton* remove = addButton(b, QStringLiteral("删除"), page);
        QPushButton* post = addButton(b, QStringLiteral("保存"), page);
        b->addStretch();
        const QString table = QString::fromLatin1(s.table);
        connect(add, &QPushButton::clicked, this, [this, table] { addSubRow(table); });
        connect(remove, &QPushButton::clicked, this, [this, table] { removeSubRow(table); });
        // A cell being typed is posted to the list; the list reaches the database with 保  存.
        connect(post, &QPushButton::clicked, grid, [grid] { grid->setCurrentCell(-1, -1); });
        layout->addWidget(grid, 1);
        layout->addLayout(b);
        return grid;
    };
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* g = new QGridLayout;
        int at = 0;
        text(l, QStringLiteral("tech"), QStringLiteral("驾驶技能"), g, &at);
        text(l, QStringLiteral("technologe"), QStringLiteral("专长"), g, &at);
        text(l, QStringLiteral("aihao"), QStringLiteral("爱好"), g, &at);
        v->addLayout(g);
        auto* languages = new QHBoxLayout;
        const QList<QPair<const char*, const char*>> langs = {
            {"yueyulan", "粤语"},   {"chinalan", "国语"},  {"Englishlan", "英语"},
            {"kejialan", "客家语"}, {"jinpanlan", "日语"}, {"otherlan", "其他"}};
        // The six language checkboxes bind to personlabel columns. editorValue turns each into 1
        // or 0, never null.
        for (const auto& [column, caption] : langs) {
            auto* box = new QCheckBox(QString::fromUtf8(caption), page);
            bind(l, QString::fromLatin1(column), box);
            languages->addWidget(box);
        }
        languages->addStretch();
        v->addLayout(languages);
        xueli_ = subPage(0, page, v);
        pages_->addTab(page, QStringLiteral("学历技能"));
    }
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        job_ = subPage(1, page, v);
        auto* remarks = new QPlainTextEdit(page);
        remarks->setMaximumHeight(80);
        bind(l, QStringLiteral("beizhu"), remarks);
        v->addWidget(remarks);
        pages_->addTab(page, QStringLiteral("工作简历"));
    }
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        diaodong_ = subPage(2, page, v);
        pages_->addTab(page, QStringLiteral("调动记录"));
    }

    auto* right = new QVBoxLayout;
    right->addWidget(panel_);
    right->addWidget(pages_, 1);
    // The list's footer row: how many employees it shows.
    footer_ = new QLabel(this);
    // The footer takes the list's width limit, so the left column stays one width.
    footer_->setMaximumWidth(list_->maximumWidth());
    footer_->setFrameShape(QFrame::StyledPanel);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(list_, 1);
    listColumn->addWidget(footer_);
    auto* body = new QHBoxLayout;
    body->addLayout(listColumn);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);
    resize(980, 640);
    installEnterMovesFocus(this);

    // Of currentCellChanged's arguments, only the new row is taken. While editing, moving in the
    // list must not reload and overwrite the editors; the list is also disabled then by
    // setEditing.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!editing_) showEmployee(row);
    });
    connect(button(QStringLiteral("新  增")), &QPushButton::clicked, this,
            &Tworkerfrm::btnaddClick);
    connect(button(QStringLiteral("修  改")), &QPushButton::clicked, this,
            &Tworkerfrm::btneditClick);
    connect(button(QStringLiteral("删  除")), &QPushButton::clicked, this,
            &Tworkerfrm::btndeleteClick);
    connect(button(QStringLiteral("保  存")), &QPushButton::clicked, this,
            &Tworkerfrm::btnsaveClick);
    connect(button(QStringLiteral("取  消")), &QPushButton::clicked, this,
            &Tworkerfrm::btncancelClick);
    connect(button(QStringLiteral("查  询")), &QPushButton::clicked, this,
            &Tworkerfrm::btnqueryClick);
    // Printing builds its document from listSource_, so it covers the same employees the list was
    // loaded from.
    connect(button(QStringLiteral("打   印")), &QPushButton::clicked, this,
            [this] { report::preview(listDocument(), this); });
    connect(button(QStringLiteral("关   闭")), &QPushButton::clicked, this, &QWidget::close);
    // The leave checks for the employee number and the IC card are hooked to their line edits,
    // with the 取  消 button passed along to onLeave.
    onLeave(
        textField(QStringLiteral("personnel.personnelid")), [this] { personnelidLeft(); },
        button(QStringLiteral("取  消")));
    onLeave(
        textField(QStringLiteral("personnel.kardNO")), [this] { kardNoLeft(); },
        button(QStringLiteral("取  消")));
}

// Registration order is the order showEmployee fills editors and store collects values.
void Tworkerfrm::bind(const QString& table, const QString& column, QWidget* editor)
{
    bindings_.append({table, column, editor});
}

// The key is "table.column", compared case-sensitively, for example "personnel.kardNO". The first
// matching binding wins, and an unknown key gives nullptr.
QWidget* Tworkerfrm::field(const QString& column) const
{
    for (const Binding& b : bindings_)
        if (b.table + QLatin1Char('.') + b.column == column) return b.editor;
    return nullptr;
}

// Returns nullptr when the bound editor is not a QLineEdit. Callers such as personnelidLeft
// dereference the result, so they must name a text field.
QLineEdit* Tworkerfrm::textField(const QString& column) const
{
    return qobject_cast<QLineEdit*>(field(column));
}

QComboBox* Tworkerfrm::comboField(const QString& column) const
{
    return qobject_cast<QComboBox*>(field(column));
}

// Only the three child tables are recognised; any other name gives nullptr, which the callers do
// not check.
QTableWidget* Tworkerfrm::subList(const QString& table) const
{
    if (table == QLatin1String("xueli")) return xueli_;
    if (table == QLatin1String("job")) return job_;
    return table == QLatin1String("diaodong") ? diaodong_ : nullptr;
}

QPushButton* Tworkerfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Tworkerfrm::footerText() const
{
    return footer_->text();
}

int Tworkerfrm::currentRow() const
{
    return list_->currentRow();
}

// Each entry names a bound combo and a two-column query for its items; some use the same column
// twice. One try surrounds the whole loop, so a failing query shows its error and leaves the
// remaining combos unfilled. This runs again after any dictionary screen closes, so new entries
// appear without reopening the form.
void Tworkerfrm::reloadLookups()
{
    const QList<QPair<QString, QString>> lookups = {
        {QStringLiteral("personnel.type"),
         QStringLiteral("SELECT typename, typename FROM worktype ORDER BY typename")},
        {QStringLiteral("personnel.deptid"),
         QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid")},
        {QStringLiteral("personnel.zhiweiid"),
         QStringLiteral("SELECT zhiweiid, zhiwei FROM zhiwei ORDER BY zhiweiid")},
        {QStringLiteral("personnel.hunyin"),
         QStringLiteral(
             "SELECT typeid, type FROM ObjectType WHERE label='hunyin' ORDER BY typeid")},
        {QStringLiteral("personnel.roomid"),
         QStringLiteral("SELECT roomid, roomid FROM room ORDER BY roomid")},
        {QStringLiteral("personnel.onedept"),
         QStringLiteral("SELECT sysid, onedept FROM onedept ORDER BY sysid")},
        {QStringLiteral("personnel.twodept"),
         QStringLiteral("SELECT twoid, twodept FROM twodept ORDER BY twoid")},
        {QStringLiteral("personlabel.bood"),
         QStringLiteral(
             "SELECT typeid, type FROM ObjectType WHERE label='xuexing' ORDER BY typeid")},
        {QStringLiteral("personlabel.guanxi"),
         QStringLiteral(
             "SELECT typeid, type FROM ObjectType WHERE label='guanxi' ORDER BY typeid")},
        {QStringLiteral("personlabel.countryid"),
         QStringLiteral("SELECT countryid, country FROM country ORDER BY country")},
        {QStringLiteral("personlabel.shengjiid"),
         QStringLiteral("SELECT shengjiid, shengjiname FROM shengji ORDER BY shengjiname")},
        {QStringLiteral("personlabel.mingzhuid"),
         QStringLiteral("SELECT minzhuid, minzhuname FROM minzhu ORDER BY minzhuname")},
        {QStringLiteral("personlabel.zhongjiaoid"),
         QStringLiteral("SELECT zhongjiaoid, zhongjiaoname FROM zhongjiao ORDER BY zhongjiaoname")},
    };
    try {
        for (const auto& [column, sql] : lookups) fillLookup(comboField(column), sql);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

// Sets the default source, the whole personnel table, and shows it. The query dialog later
// replaces listSource_, and reloadList after a save or delete keeps whichever source is current.
void Tworkerfrm::loadList()
{
    listSource_ = [] {
        db::Query q(kListSql);
        q.exec();
        return q;
    };
    reloadList();
}

// Runs the current source once and shows it. A database error leaves the previous rows in place.
void Tworkerfrm::reloadList()
{
    try {
        db::Query q = listSource_();
        showRows(q);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

// Any source must return the id, personnelid and personnelname columns, because only those three
// are kept per row. id is what showEmployee and btndeleteClick use to find the record.
void Tworkerfrm::showRows(db::Query& executed)
{
    // The list keeps what it shows; the whole record is read for the current employee only.
    rows_.clear();
    const QSqlRecord record = executed.raw().record();
    const int id = record.indexOf(QStringLiteral("id"));
    const int number = record.indexOf(QStringLiteral("personnelid"));
    const int name = record.indexOf(QStringLiteral("personnelname"));
    while (executed.next()) {
        Row row;
        row.values.insert(QStringLiteral("id"), executed.value(id));
        row.values.insert(QStringLiteral("personnelid"), executed.value(number));
        row.values.insert(QStringLiteral("personnelname"), executed.value(name));
        rows_ << row;
    }
    // Signals stay blocked while rows are filled and row 0 is selected, so currentCellChanged does
    // not call showEmployee for each change. showEmployee is then called once below.
    list_->blockSignals(true);
    list_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        list_->setItem(
            r, 0,
            new QTableWidgetItem(rows_[r].values.value(QStringLiteral("personnelid")).toString()));
        list_->setItem(r, 1,
                       new QTableWidgetItem(
                           rows_[r].values.value(QStringLiteral("personnelname")).toString()));
    }
    if (!rows_.isEmpty()) list_->setCurrentCell(0, 0);
    list_->blockSignals(false);
    // With 12 rows the footer reads "合计: 12 人", and with none it reads "合计: 0 人" while the editors
    // are cleared.
    footer_->setText(QStringLiteral("合计: %1 人").arg(rows_.size()));
    showEmployee(rows_.isEmpty() ? -1 : 0);
}

// Reads an editor into the value stored in the database. Blank text, no combo selection, the
// minimum date and empty plain text all become null, which btnsaveClick treats as missing.
// Checkboxes always give 1 or 0.
QVariant Tworkerfrm::editorValue(QWidget* editor) const
{
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        return box->text().trimmed().isEmpty() ? QVariant() : QVariant(box->text().trimmed());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0) return {};
        // Lookup combos store their item data, such as a deptid. The sex combo stores its
        // displayed text.
        return isLookup(combo) ? combo->currentData() : QVariant(combo->currentText());
    }
    if (auto* box = qobject_cast<QDateEdit*>(editor))
        return box->date() == box->minimumDate() ? QVariant() : QVariant(box->date());
    if (auto* box = qobject_cast<QCheckBox*>(editor)) return box->isChecked() ? 1 : 0;
    if (auto* box = qobject_cast<QPlainTextEdit*>(editor))
        return box->toPlainText().isEmpty() ? QVariant() : QVariant(box->toPlainText());
    return {};
}

// The reverse of editorValue. A null clears the editor. A lookup value that is not among the
// combo's items makes findData return -1, so the combo shows blank. A null date sets the minimum
// date, which editorValue reads back as null.
void Tworkerfrm::setEditorValue(QWidget* editor, const QVariant& value)
{
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->setText(value.toString().trimmed());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(
            value.isNull() ? -1
                           : (isLookup(combo) ? combo->findData(value.toString().trimmed())
                                              : combo->findText(value.toString().trimmed())));
    else if (auto* box = qobject_cast<QDateEdit*>(editor))
        box->setDate(value.isNull() ? box->minimumDate() : db::toDate(value));
    else if (auto* box = qobject_cast<QCheckBox*>(editor))
        box->setChecked(value.toInt() != 0);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(editor))
        box->setPlainText(value.toString());
}

// Blanks every bound editor and empties the three grids. btnaddClick and an out-of-range
// showEmployee rely on this.
void Tworkerfrm::clearEditors()
{
    for (const Binding& b : bindings_) setEditorValue(b.editor, QVariant());
    for (QTableWidget* grid : {xueli_, job_, diaodong_}) grid->setRowCount(0);
}

// Shows the employee at list row row, or clears everything when the row is -1 or beyond rows_. The
// personnel row is loaded into person_ and kept there, because store checks it when the edit is
// saved.
void Tworkerfrm::showEmployee(int row)
{
    if (row < 0 || row >= rows_.size()) {
        clearEditors();
        return;
    }
    QVariantMap values;
    QVariantMap label;
    try {
        // The record as read: a save writes only what was changed here, and only while the
        // database still holds what was read, so another workstation's edit is never lost.
        db::Query person(QStringLiteral("SELECT * FROM personnel WHERE id=:id"));
        person.bind(QStringLiteral(":id"), rows_[row].values.value(QStringLiteral("id"))).exec();
        person_->load(person);
        // Field names are lowercased here and matched against the lowercased binding column below,
        // so a binding written kardNO still finds the column whatever case the database reports.
        if (person_->size() == 1)
            for (const QString& f : person_->fields())
                values.insert(f.toLower(), person_->value(0, f));
        // Only the first personlabel row for the employee is read. The join keeps labels whose
        // personid has no personnel row from showing.
        db::Query q(
            QStringLiteral("SELECT personlabel.* FROM personlabel, personnel WHERE "
                           "personnel.id=personlabel.personid "
                           "AND personlabel.personid=:a"));
        q.bind(QStringLiteral(":a"), values.value(QStringLiteral("id"))).exec();
        if (q.next()) {
            const QSqlRecord record = q.raw().record();
            for (int i = 0; i < record.count(); ++i)
                label.insert(record.fieldName(i).toLower(), q.value(i));
        }
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    for (const Binding& b : bindings_)
        setEditorValue(
            b.editor,
            (b.table == QLatin1String("personnel") ? values : label).value(b.column.toLower()));
    // Child rows are linked by employee number, not id. If the number is empty, the grids are
    // queried for an empty key.
    readSubLists(values.value(QStringLiteral("personnelid")).toString());
}

// Refills each grid from its table, oldest id first. Every table has its own try, so one failing
// table does not keep the others from loading. Table and column names come from the fixed
// subLists; only the number is bound.
void Tworkerfrm::readSubLists(const QString& personnelid)
{
    for (int i = 0; i < subLists().size(); ++i) {
        const SubList& s = subLists()[i];
        QTableWidget* grid = subList(QString::fromLatin1(s.table));
        grid->setRowCount(0);
        QStringList columns;
        for (const auto& c : s.columns) columns << QString::fromLatin1(c.first);
        try {
            db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:p ORDER BY id")
                            .arg(columns.join(QStringLiteral(", ")), QLatin1String(s.table),
                                 QLatin1String(s.key)));
            q.bind(QStringLiteral(":p"), personnelid).exec();
            while (q.next()) {
                const int r = grid->rowCount();
                grid->insertRow(r);
                for (int c = 0; c < columns.size(); ++c) {
                    const QVariant v = q.value(c);
                    // Transfer dates are shown as yyyy-MM-dd, the same format store parses back,
                    // so a date survives an unchanged save.
                    const QString text = columns[c] == QLatin1String("dtime") && !v.isNull()
                                             ? db::toDate(v).toString(QStringLiteral("yyyy-MM-dd"))
                                             : v.toString();
                    grid->setItem(r, c, new QTableWidgetItem(text));
                }
            }
        } catch (const db::DbError& e) {
            showError(e, this);
        }
    }
}

// The tab pages are disabled one by one, not pages_ itself, so the user can still switch tabs and
// read them while browsing. 取  消, 查  询, 打   印 and 关   闭 are not touched here.
void Tworkerfrm::setEditing(bool on)
{
    editing_ = on;
    list_->setEnabled(!on);
    for (const char* caption : {"新  增", "修  改", "删  除"})
        button(QString::fromUtf8(caption))->setEnabled(!on);
    button(QStringLiteral("保  存"))->setEnabled(on);
    panel_->setEnabled(on);
    for (int i = 0; i < pages_->count(); ++i) pages_->widget(i)->setEnabled(on);
}

// editingRow_ of -1 marks a new record. store then inserts instead of updating, and the card check
// excludes no one.
void Tworkerfrm::btnaddClick()
{
    adding_ = true;
    editingRow_ = -1;
    clearEditors();
    // The entry date defaults to today, so a new employee passes the required-field check for
    // worktime unless it is cleared.
    qobject_cast<QDateEdit*>(field(QStringLiteral("personnel.worktime")))
        ->setDate(QDate::currentDate());
    setEditing(true);
    textField(QStringLiteral("personnel.personnelid"))->setFocus();
}

void Tworkerfrm::btneditClick()
{
    // editingRow_ indexes rows_ and stays valid while editing, because the list is disabled and is
    // only reloaded after a save or delete.
    if (rows_.isEmpty() || currentRow() < 0) return;
    adding_ = false;
    editingRow_ = currentRow();
    setEditing(true);
}

// Rereads the current employee from the database, discarding edits to the fields and the child
// grids. After cancelling an add, the row selected before is shown again.
void Tworkerfrm::btncancelClick()
{
    setEditing(false);
    adding_ = false;
    showEmployee(currentRow());
}

// Deleting also ends any edit in progress. The list is then reloaded, which selects its first row.
void Tworkerfrm::btndeleteClick()
{
    if (!msg::ask(QStringLiteral("是否要删除该记录"), QStringLiteral("询问"), this)) return;
    setEditing(false);
    const int row = currentRow();
    if (row < 0 || row >= rows_.size()) return;
    try {
        // The employee's details, education, history and transfers stay in their tables.
        db::Query(QStringLiteral("DELETE FROM personnel WHERE id=:id"))
            .bind(QStringLiteral(":id"), rows_[row].values.value(QStringLiteral("id")))
            .exec();
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("删除失败"));
        return;
    }
    reloadList();
}

// True when any personnel row already has this number. The edited employee is not excluded, so
// this is only used when adding.
bool Tworkerfrm::numberTaken(const QString& personnelid) const
{
    db::Query q(QStringLiteral("SELECT id FROM personnel WHERE personnelid=:a"));
    q.bind(QStringLiteral(":a"), personnelid).exec();
    return q.next();
}

// Returns the number of the first employee holding the card, other than exceptId, or an empty
// string when none does. For example, if only id 7 holds the card, editing id 7 gives "" and
// editing id 9 gives 7's number. A null exceptId, used when adding, counts every holder.
QString Tworkerfrm::cardOwner(const QString& card, const QVariant& exceptId) const
{
    db::Query q(QStringLiteral("SELECT id, personnelid FROM personnel WHERE kardNO=:a"));
    q.bind(QStringLiteral(":a"), card).exec();
    while (q.next())
        if (exceptId.isNull() || q.value(0).toLongLong() != exceptId.toLongLong())
            return q.value(1).toString();
    return {};
}

// Warns as soon as the number field is left while adding. A database error is swallowed here
// because btnsaveClick repeats the check.
void Tworkerfrm::personnelidLeft()
{
    const QString number = textField(QStringLiteral("personnel.personnelid"))->text().trimmed();
    if (!editing_ || !adding_ || number.isEmpty()) return;
    try {
        if (numberTaken(number)) msg::warning(kNumberTaken, QStringLiteral("提示"), this);
    } catch (const db::DbError&) {
        // the save checks again
    }
}

// Unlike the number check, this runs for edits too, excluding the employee being edited. Focus
// goes back to the card field so the number can be corrected.
void Tworkerfrm::kardNoLeft()
{
    QLineEdit* box = textField(QStringLiteral("personnel.kardNO"));
    const QString card = box->text().trimmed();
    if (!editing_ || card.isEmpty()) return;
    const QVariant self =
        adding_ ? QVariant() : rows_.value(editingRow_).values.value(QStringLiteral("id"));
    try {
        if (!cardOwner(card, self).isEmpty()) {
            msg::warning(kCardTaken, QStringLiteral("提示"), this);
            box->setFocus();
        }
    } catch (const db::DbError&) {
        // the save checks again
    }
}

// Returns false with a message and stays in edit mode on any failure, and true once saved. The
// required fields are checked first, then the number and card clashes, then store runs.
bool Tworkerfrm::btnsaveClick()
{
    for (const char* column :
         {"personnel.worktime", "personnel.kardNO", "personnel.personnelid",
          "personnel.personnelname", "personnel.type", "personnel.deptid", "personnel.zhiweiid"})
        if (editorValue(field(QString::fromLatin1(column))).isNull()) {
            msg::warning(QStringLiteral("请输入完整资料"), QStringLiteral("提示"), this);
            return false;
        }
    const QString number = editorValue(field(QStringLiteral("personnel.personnelid"))).toString();
    const QString card = editorValue(field(QStringLiteral("personnel.kardNO"))).toString();
    const QVariant self =
        adding_ ? QVariant() : rows_.value(editingRow_).values.value(QStringLiteral("id"));
    try {
        if (adding_ && numberTaken(number)) {
            msg::warning(kNumberTaken, QStringLiteral("提示"), this);
            return false;
        }
        // A card already given to someone else would pay their punches to the wrong person.
        if (!cardOwner(card, self).isEmpty()) {
            msg::warning(kCardTaken, QStringLiteral("提示"), this);
            return false;
        }
        store();
    } catch (const db::DbError& e) {
        // A unique violation is reported as a card clash if the card now has another owner, and
        // otherwise as a number clash.
        if (e.isUniqueViolation()) {
            // Another workstation stored the same number or card a moment ago.
            const bool cardClash = !cardOwner(card, self).isEmpty();
            msg::warning(cardClash ? kCardTaken : kNumberTaken, QStringLiteral("提示"), this);
        } else {
            showError(e, this, QStringLiteral("保存失败，员工资料没有存入："));
        }
        return false;
    }
    // After a successful save the list is reloaded from the current source, and the saved employee
    // is selected again by number. If the source no longer includes that employee, the first row
    // stays selected.
    setEditing(false);
    adding_ = false;
    reloadList();
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].values.value(QStringLiteral("personnelid")).toString().trimmed() == number) {
            list_->setCurrentCell(r, 0);
            showEmployee(r);
        }
    return true;
}

// Writes the edited employee in one transaction. The personnel row is inserted or updated, the
// personlabel row is replaced, and the three child lists are rewritten from the grids. commit is
// reached only when every step before it succeeded; any exception leaves it unreached.
void Tworkerfrm::store()
{
    db::Transaction tx;
    QVariantMap person;
    QVariantMap label;
    for (const Binding& b : bindings_) {
        if (b.column == QLatin1String("zaizhi")) continue;  // the leaving screen's
        (b.table == QLatin1String("personnel") ? person : label)
            .insert(b.column, editorValue(b.editor));
    }
    // deptname is stored alongside deptid from the combo's display text. It is what the printed
    // list shows.
    person.insert(QStringLiteral("deptname"),
                  comboField(QStringLiteral("personnel.deptid"))->currentText());
    QVariant id;
    QString oldNumber;
    if (adding_) {
        QStringList names;
        QStringList params;
        // QVariantMap keeps its keys sorted, so names and params are built in the same order, and
        // each :key placeholder matches its column.
        for (auto it = person.cbegin(); it != person.cend(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        db::Query insert(
            QStringLiteral("INSERT INTO personnel(%1) VALUES(%2) RETURNING id")
                .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        for (auto it = person.cbegin(); it != person.cend(); ++it)
            insert.bind(QLatin1Char(':') + it.key(), it.value());
        insert.exec();
        // RETURNING id gives the new row's id. If no row comes back, id stays null and the check
        // below aborts the save.
        if (insert.next()) id = insert.value(0);
    } else {
        id = rows_.value(editingRow_).values.value(QStringLiteral("id"));
        oldNumber = rows_.value(editingRow_)
                        .values.value(QStringLiteral("personnelid"))
                        .toString()
                        .trimmed();
        // The record as shown when editing began; gone meanwhile is a conflict too.
        if (person_->size() != 1 ||
            person_->value(0, QStringLiteral("id")).toLongLong() != id.toLongLong())
            throw ConflictError(RecordSet::conflictMessage());
        // The changed values go into the record kept by showEmployee, and applyUpdates writes them
        // from there.
        for (auto it = person.cbegin(); it != person.cend(); ++it)
            person_->setValue(0, it.key(), it.value());
        person_->applyUpdates();
    }
    // The personlabel row is always deleted and inserted afresh, even when every detail is null,
    // so each saved employee ends with exactly one row.
    if (id.isNull()) throw db::DbError(QStringLiteral("员工资料没有存入。"));
    // The personal details: one row per employee, keyed by the employee's id.
    db::Query(QStringLiteral("DELETE FROM personlabel WHERE personid=:id"))
        .bind(QStringLiteral(":id"), id)
        .exec();
    {
        QStringList names{QStringLiteral("personid")};
        QStringList params{QStringLiteral(":personid")};
        for (auto it = label.cbegin(); it != label.cend(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        db::Query insert(
            QStringLiteral("INSERT INTO personlabel(%1) VALUES(%2)")
                .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        insert.bind(QStringLiteral(":personid"), id);
        for (auto it = label.cbegin(); it != label.cend(); ++it)
            insert.bind(QLatin1Char(':') + it.key(), it.value());
        insert.exec();
    }
    // The three lists hold exactly the rows shown, under the employee's (possibly new) number.
    const QString number = person.value(QStringLiteral("personnelid")).toString();
    // Rows under the old number and under the new number are both deleted. When the number
    // changes, no child rows are left behind under the old one. When adding, oldNumber is empty
    // and only the new number is cleared.
    for (const SubList& s : subLists()) {
        for (const QString& who : {oldNumber, number})
            if (!who.isEmpty())
                db::Query(QStringLiteral("DELETE FROM %1 WHERE %2=:p")
                              .arg(QLatin1String(s.table), QLatin1String(s.key)))
                    .bind(QStringLiteral(":p"), who)
                    .exec();
        QTableWidget* grid = subList(QString::fromLatin1(s.table));
        QStringList names{QString::fromLatin1(s.key)};
        QStringList params{QStringLiteral(":k")};
        for (int c = 0; c < s.columns.size(); ++c) {
            names << QString::fromLatin1(s.columns[c].first);
            params << QStringLiteral(":c%1").arg(c);
        }
        // One insert per grid row. The key is always the current number, and rows whose cells are
        // all blank are skipped.
        for (int r = 0; r < grid->rowCount(); ++r) {
            db::Query insert(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                 .arg(QLatin1String(s.table), names.join(QStringLiteral(", ")),
                                      params.join(QStringLiteral(", "))));
            insert.bind(QStringLiteral(":k"), number);
            bool any = false;
            for (int c = 0; c < s.columns.size(); ++c) {
                const QString text =
                    grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString();
                any = any || !text.isEmpty();
                QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
                if (QLatin1String(s.columns[c].first) == QLatin1String("dtime") &&
                    !text.isEmpty()) {
                    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
                    // A transfer date that does not parse as yyyy-MM-dd aborts the whole save, so
                    // nothing is written. For example, "2026-12-01" passes, while "2026/12/01"
                    // stops the save with this message.
                    if (!d.isValid())
                        throw db::DbError(
                            QStringLiteral("调动时间“%1”不是日期（例如 2026-12-01）。").arg(text));
                    value = d;
                }
                insert.bind(QStringLiteral(":c%1").arg(c), value);
            }
            if (any) insert.exec();
        }
    }
    tx.commit();
}

// Appends an empty row and puts the cursor in its first cell, ready for typing. The database
// changes only when the employee is saved.
void Tworkerfrm::addSubRow(const QString& table)
{
    QTableWidget* grid = subList(table);
    const int r = grid->rowCount();
    grid->insertRow(r);
    grid->setCurrentCell(r, 0);
}

// Removes the grid's current row only if there is one. The stored row disappears when store
// rewrites the list.
void Tworkerfrm::removeSubRow(const QString& table)
{
    QTableWidget* grid = subList(table);
    if (grid->rowCount() > 0 && grid->currentRow() >= 0) grid->removeRow(grid->currentRow());
}

void Tworkerfrm::btnqueryClick()
{
    queryDialog()->exec();
}

// Creates a fresh dialog each time, deleted when it closes. Each queried signal replaces
// listSource_ with one that runs employeeQuery for the copied filter, so later saves, deletes and
// printing use that filter too.
Tcheckyuangongfrm* Tworkerfrm::queryDialog()
{
    auto* query = new Tcheckyuangongfrm(this);
    query->setAttribute(Qt::WA_DeleteOnClose);
    // Every 确定 replaces the list, also by an empty one: the list never shows employees that
    // the conditions on screen do not match.
    connect(query, &Tcheckyuangongfrm::queried, this, [this](const EmployeeFilter& filter) {
        listSource_ = [filter] { return employeeQuery(filter); };
        reloadList();
    });
    return query;
}

// Runs the list source again instead of reading rows_, because the report needs columns that rows_
// does not keep. The source must therefore also return deptname, type, worktime, telphone, address
// and zaizhi.
report::Document Tworkerfrm::listDocument() const
{
    report::ListReport r = personnel::employeeSheet(QStringLiteral("入厂时间"));
    db::Query q = listSource_();
    while (q.next()) {
        auto v = [&q](const char* column) { return q.value(QString::fromLatin1(column)); };
        r.rows.append(personnel::sheetRow(
            {v("personnelid").toString(), v("personnelname").toString(), v("deptname").toString(),
             v("type").toString(), db::toDate(v("worktime")), v("telphone").toString(),
             v("address").toString(), v("zaizhi").toInt() != 0}));
    }
    return report::layout(r);
}
