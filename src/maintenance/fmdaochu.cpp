/*
 * Exports the rows of one table for an order into a spreadsheet file. Three radio buttons in a
 * QButtonGroup have ids 0 to 2. These ids match the Choice values and the three pages of a stacked
 * widget, so toggling a button shows its page. sheet checks the inputs of the chosen page and runs
 * one parameterised SELECT on zhdan, worktotal or printout. It types the columns from the table's
 * declared kinds plus the money columns and builds the file name. exportSheet hands that sheet to
 * xlsx::saveAndOpen.
 */
#include "maintenance/fmdaochu.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "common/xlsxexport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One input page: caption / box pairs, one a row.
QWidget* page(QWidget* parent, const QList<QPair<QString, QLineEdit*>>& fields)
{
    // Captions go in column 0 and boxes in column 1; the stretch row after the last field keeps
    // the fields at the top.
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    int row = 0;
    for (const auto& [caption, box] : fields) {
        grid->addWidget(new QLabel(caption, w), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return w;
}

// Amount columns of the three tables; every other number keeps its database type.
const QHash<QString, ColumnKind> kMoneyColumns = {
    {QStringLiteral("price"), ColumnKind::Money},
    {QStringLiteral("totalmoney"), ColumnKind::Money},
};

}  // namespace

Tdaochufrm::Tdaochufrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("daochufrm"));
    setWindowTitle(QStringLiteral("导出Excel表"));

    auto* choose = new QGroupBox(QStringLiteral("选择导出对象"), this);
    auto* chooseLayout = new QVBoxLayout(choose);
    auto* group = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("导出制单号"), QStringLiteral("总工序导出"),
                                  QStringLiteral("导出拉布记录")};
    // Button ids equal the Choice values and the order of the pages added below; both idToggled
    // and choice() rely on this.
    for (int i = 0; i < 3; ++i) {
        choices_[i] = new QRadioButton(captions[i], choose);
        group->addButton(choices_[i], i);
        chooseLayout->addWidget(choices_[i]);
    }
    chooseLayout->addStretch();

    order_ = new QLineEdit(this);
    processOrder_ = new QLineEdit(this);
    layOrder_ = new QLineEdit(this);
    bed_ = new QLineEdit(this);
    // Whole lot numbers only: anything else cannot be typed.
    bed_->setValidator(new QIntValidator(0, 999999999, bed_));
    auto* conditions = new QGroupBox(QStringLiteral("填写导出条件"), this);
    pages_ = new QStackedWidget(conditions);
    // Each option has its own order box, so switching options keeps what was typed on the other
    // pages.
    pages_->addWidget(page(pages_, {{QStringLiteral("导出制单号："), order_}}));
    pages_->addWidget(page(pages_, {{QStringLiteral("制单号："), processOrder_}}));
    pages_->addWidget(
        page(pages_, {{QStringLiteral("制单号："), layOrder_}, {QStringLiteral("床次："), bed_}}));
    auto* conditionsLayout = new QVBoxLayout(conditions);
    conditionsLayout->addWidget(pages_);

    auto* note = new QLabel(
        QStringLiteral("备注：对于外发厂只使用本系统的计件功能者，要全部导出上面三个选项的数据。"),
        this);
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    export_ = addButton(buttons, QStringLiteral("导出Excel表"), this);
    auto* cancel = addButton(buttons, QStringLiteral("取   消"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(choose);
    top->addWidget(conditions, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(520, 260);

    // The page shown always belongs to the chosen option.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) pages_->setCurrentIndex(id);
    });
    // Checking Order after the connect sends idToggled, so the first page is shown through the
    // same path as any later switch.
    choices_[Order]->setChecked(true);
    connect(export_, &QPushButton::clicked, this, [this] { exportSheet(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
}

Tdaochufrm::Choice Tdaochufrm::choice() const
{
    // The group is exclusive, so at most one button is checked; Order is returned if none is.
    for (int i = 0; i < 3; ++i)
        if (choices_[i]->isChecked()) return Choice(i);
    return Order;
}

bool Tdaochufrm::sheet(xlsx::Sheet* sheet, QString* fileName)
{
    const Choice chosen = choice();
    // Only the order box of the chosen page is read; the boxes of the other pages are ignored.
    QLineEdit* orderBox = chosen == Order       ? order_
                          : chosen == Processes ? processOrder_
                                                : layOrder_;
    const QString makeid = orderBox->text().trimmed();
    if (makeid.isEmpty()) {
        msg::warning(QStringLiteral("请输入制单号"), QStringLiteral("提示"), this);
        orderBox->setFocus();
        return false;
    }
    // A bed is required only for the lay record; the validator admits digits only, so toInt below
    // reads a number.
    if (chosen == LayRecord && bed_->text().trimmed().isEmpty()) {
        msg::warning(QStringLiteral("请输入床次"), QStringLiteral("提示"), this);
        bed_->setFocus();
        return false;
    }
    // Indexed by Choice, like tables below; only the lay record statement has :b.
    static const QString statements[3] = {
        QStringLiteral("SELECT * FROM zhdan WHERE makeid = :a"),
        QStringLiteral("SELECT * FROM worktotal WHERE makeid = :a"),
        QStringLiteral("SELECT * FROM printout WHERE makeid = :a AND bed = :b"),
    };
    static const QString tables[3] = {QStringLiteral("zhdan"), QStringLiteral("worktotal"),
                                      QStringLiteral("printout")};
    db::Query q(statements[chosen]);
    q.bind(QStringLiteral(":a"), makeid);
    if (chosen == LayRecord) q.bind(QStringLiteral(":b"), bed_->text().trimmed().toInt());
    q.exec();
    // Declared kinds come from the table's definition; insert then sets price and totalmoney to
    // Money whatever their declared type.
    QHash<QString, ColumnKind> kinds = xlsx::declaredKinds(db::Connection::main(), tables[chosen]);
    kinds.insert(kMoneyColumns);
    *sheet = xlsx::fromQuery(q, kinds);
    // For order A12 and bed 3 of the lay record the file is A12-printout-3.xlsx; the other choices
    // have no bed part, e.g. A12-zhdan.xlsx.
    sheet->name = tables[chosen];
    *fileName = makeid + QLatin1Char('-') + tables[chosen] +
                (chosen == LayRecord ? QLatin1Char('-') + bed_->text().trimmed() : QString()) +
                QStringLiteral(".xlsx");
    return true;
}

bool Tdaochufrm::exportSheet()
{
    bool written = false;
    guarded(
        [&] {
            xlsx::Sheet s;
            QString fileName;
            // A missing input returns before saving, which leaves written false.
            if (!sheet(&s, &fileName)) return;
            const xlsx::Outcome o = xlsx::saveAndOpen(s, fileName, this);
            // Both Opened and Saved count as written; any other outcome returns false.
            written = o == xlsx::Outcome::Opened || o == xlsx::Outcome::Saved;
        },
        this);
    return written;
}
