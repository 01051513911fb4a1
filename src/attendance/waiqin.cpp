/*
 * Builds the 加班、外勤、出差、请假 screen: a row of buttons, the conditions (kind, period, department) and
 * an ExceptionGrid that shows whatever SP_jiaban returns. The kinds come from ObjectType rows
 * labelled waiqin, with the typeid kept as item data. No kind is chosen at start, so 查询 lists
 * nothing until the user picks one or a button sets one. The entry dialogs are handed this screen
 * and call store(), which runs the procedure with the kind chosen at that moment and shows the
 * rows it returns. Every database step runs inside guarded, with this screen or the dialog as
 * owner.
 */
#include "attendance/waiqin.h"

#include "attendance/jiaban.h"
#include "attendance/processingcommon.h"
#include "attendance/qingout.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// button() finds each button by its exact caption, blanks included, so these texts are also the
// lookup keys.
const QString kOvertime = QStringLiteral("加班管理");
const QString kFieldWork = QStringLiteral("外勤管理");
const QString kTrip = QStringLiteral("出差管理");
const QString kLeave = QStringLiteral("请假管理");
const QString kDelete = QStringLiteral("删  除");
const QString kQuery = QStringLiteral("查   询");
const QString kPrint = QStringLiteral("打  印");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关  闭");
const QString kTitle = QStringLiteral("加班、外勤、出差、请假");

// The entry dialogs pass a time of day as a date-time on day zero.
QDateTime timeOfDay(const QTime& time)
{
    return QDateTime(QDate(1899, 12, 30), time);
}
}  // namespace

Twaiqinfrm::Twaiqinfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waiqinfrm"));
    setWindowTitle(kTitle);

    kind_ = new QComboBox(this);
    from_ = dateBox(this);
    to_ = dateBox(this);
    dept_ = new QComboBox(this);
    dept_->setEditable(true);
    list_ = new ExceptionGrid(this, false);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("考勤类型"), kind_, 4);
    addField(fields, 1, QStringLiteral("从"), from_, 4);
    addField(fields, 2, QStringLiteral("到"), to_, 4);
    addField(fields, 3, QStringLiteral("部门名称"), dept_, 4);
    // The conditions keep together on the left, however wide the screen.
    fields->setColumnStretch(8, 1);

    auto* tools = new QHBoxLayout;
    for (const QString& caption :
         {kOvertime, kFieldWork, kTrip, kLeave, kDelete, kQuery, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(list_->view(), 1);
    layout->addWidget(list_->footer());
    resize(900, 520);

    onClicked(button(kOvertime), [this] { openOvertime(); });
    // Each of these three sets its kind by typeid code before the modal dialog opens; a code
    // missing from ObjectType leaves no kind chosen.
    onClicked(button(kFieldWork),
              [this] { openFieldWork(QStringLiteral("11"), QStringLiteral("外勤")); });
    onClicked(button(kTrip),
              [this] { openFieldWork(QStringLiteral("9"), QStringLiteral("出差")); });
    onClicked(button(kLeave),
              [this] { openFieldWork(QStringLiteral("12"), QStringLiteral("请假")); });
    onClicked(button(kDelete), [this] { deleteCurrent(); });
    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
    closeOnEscape(this);

    guarded(
        [this] {
            db::Query kinds(
                QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = :l "
                               "ORDER BY typeid"));
            kinds.bind(QStringLiteral(":l"), QStringLiteral("waiqin")).exec();
            while (kinds.next())
                kind_->addItem(kinds.value(1).toString().trimmed(),
                               kinds.value(0).toString().trimmed());
            // Adding items to the empty box selects the first one; -1 undoes that, so kind() stays
            // empty until a kind is picked.
            kind_->setCurrentIndex(-1);
            fillDepartments(dept_);
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* Twaiqinfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Twaiqinfrm::kind() const
{
    // The code is the typeid stored as item data, not the shown text.
    return kind_->currentIndex() < 0 ? QString() : kind_->currentData().toString();
}

void Twaiqinfrm::setKind(const QString& code)
{
    // findData gives -1 for an unknown code, which clears the choice rather than keeping the
    // previous kind.
    kind_->setCurrentIndex(kind_->findData(code));
}

bool Twaiqinfrm::query()
{
    // Without a kind the procedure is not called and the list keeps what it showed.
    if (kind().isEmpty()) return false;
    return guarded(
        [this] {
            // Dates go out as the start of their days; the department is the trimmed text of the
            // editable box, so a typed name is passed as well as a listed one.
            list_->show(procs::SP_jiaban(db::Connection::main(), procs::ListOnly, kind(),
                                         from_->date().startOfDay(), from_->date().startOfDay(),
                                         to_->date().startOfDay(), dept_->currentText().trimmed(),
                                         QStringLiteral("fdfd"), 23));
        },
        this);
}

void Twaiqinfrm::deleteCurrent()
{
    // A no answer, a row of -1 and a successful delete all end in query(); only a failed delete
    // returns without reading the list again.
    if (msg::ask(QStringLiteral("是否要删除该记录"), QStringLiteral("询问"), this)) {
        const int row = list_->currentRow();
        if (row >= 0) {
            // The id comes from rows() at the grid's current row, so it belongs to the list last
            // shown.
            const int id = rows().at(row).id;
            if (!guarded(
                    [id] {
                        db::Query(QStringLiteral("DELETE FROM jiaban WHERE ID = :MID"))
                            .bind(QStringLiteral(":MID"), id)
                            .exec();
                    },
                    this))
                return;
        }
    }
    query();
}

bool Twaiqinfrm::store(int flat, const QDate& day, const QTime& from, const QTime& to,
                       const QString& who, const QVariant& reason, int days, QWidget* parent)
{
    return guarded(
        [&] {
            // The day goes out as its start and the two times on the day-zero date, with whatever
            // kind the screen has chosen when the dialog calls.
            list_->show(procs::SP_jiaban(db::Connection::main(), flat, kind(), day.startOfDay(),
                                         timeOfDay(from), timeOfDay(to), who, reason, days));
        },
        parent);
}

TjiabanFrm* Twaiqinfrm::openOvertime()
{
    // QPointer turns null once the dialog, deleted on close, is gone, so a closed dialog is made
    // again on the next press while an open one is only brought forward.
    if (!overtime_) {
        overtime_ = new TjiabanFrm(*this, this);
        overtime_->setWindowFlag(Qt::Window);
        overtime_->setAttribute(Qt::WA_DeleteOnClose);
    }
    overtime_->show();
    overtime_->raise();
    overtime_->activateWindow();
    return overtime_;
}

void Twaiqinfrm::openFieldWork(const QString& code, const QString& caption)
{
    setKind(code);
    // exec() blocks until the dialog closes, and the dialog is destroyed when this method returns.
    Tqingoutfrm dialog(*this, caption, this);
    dialog.exec();
}

report::ListReport Twaiqinfrm::listReport() const
{
    // The title is the kind's shown text plus 记录, so with no kind chosen it is only 记录; the one
    // extra line gives the period and department.
    return list_->listReport(
        kind_->currentText() + QStringLiteral("记录"),
        {ExceptionGrid::periodLine(from_->date(), to_->date(), dept_->currentText().trimmed())});
}

void Twaiqinfrm::print()
{
    list_->print(listReport(), this);
}

void Twaiqinfrm::exportRows()
{
    // The export gets the kind's shown text and the same title as the printout.
    list_->exportRows(kind_->currentText(), listReport().title, this);
}
