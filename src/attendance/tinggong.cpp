/*
 * Lists, adds, deletes, prints and exports rest and stoppage records of a department over a date
 * range, all through ExceptionGrid. query() and store() both call SP_tinggong and show the rows it
 * returns: query() passes ListOnly, and store() passes the caller's flat. The radio buttons pick
 * the kind code, and store() checks the stored kind so that a later 查  询 or 删  除 works on that
 * kind.
 */
#include "attendance/tinggong.h"

#include "attendance/gongxiu.h"
#include "attendance/processingcommon.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kNew = QStringLiteral("新  建");
const QString kDelete = QStringLiteral("删  除");
const QString kQuery = QStringLiteral("查  询");
const QString kPrint = QStringLiteral("打  印");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关  闭");
const QString kTitle = QStringLiteral("公休、停工管理");
// Kind codes passed to SP_tinggong: the first for 公休, the second for 停工.
const QString kRestCode = QStringLiteral("13");
const QString kStoppageCode = QStringLiteral("15");
}  // namespace

TtinggongFrm::TtinggongFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tinggongFrm"));
    setWindowTitle(kTitle);

    dept_ = new QComboBox(this);
    // Editable, so a department can be typed as well as chosen; the trimmed text is what is sent.
    dept_->setEditable(true);
    from_ = dateBox(this);
    to_ = dateBox(this);
    rest_ = new QRadioButton(QStringLiteral("公休"), this);
    stoppage_ = new QRadioButton(QStringLiteral("停工"), this);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(rest_);
    kinds->addButton(stoppage_);
    list_ = new ExceptionGrid(this, true);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("部门名称"), dept_, 4);
    addField(fields, 1, QStringLiteral("起始时间"), from_, 4);
    addField(fields, 2, QStringLiteral("终止时间"), to_, 4);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rest_);
    radios->addWidget(stoppage_);
    fields->addLayout(radios, 0, 6, 1, 2);
    // The conditions keep together on the left, however wide the screen.
    fields->setColumnStretch(8, 1);

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {kNew, kDelete, kQuery, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(list_->view(), 1);
    layout->addWidget(list_->footer());
    resize(960, 520);

    onClicked(button(kNew), [this] { openEntry(); });
    onClicked(button(kDelete), [this] { deleteCurrent(); });
    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
    closeOnEscape(this);

    // The start and end dates default to the accounting period.
    guarded(
        [this] {
            fillDepartments(dept_);
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* TtinggongFrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// Empty when neither button is checked, which query() refuses with a warning.
QString TtinggongFrm::kind() const
{
    if (rest_->isChecked()) return kRestCode;
    if (stoppage_->isChecked()) return kStoppageCode;
    return QString();
}

bool TtinggongFrm::query()
{
    const QString code = kind();
    if (code.isEmpty()) {
        msg::warning(QStringLiteral("请选择公休或停工类型"), QStringLiteral("提示"), this);
        return false;
    }
    return guarded(
        [&] {
            // Both dates are taken at the start of their day and passed for both the day range and
            // the time range.
            const QDateTime first = from_->date().startOfDay();
            const QDateTime last = to_->date().startOfDay();
            list_->show(procs::SP_tinggong(db::Connection::main(), procs::ListOnly, code, first,
                                           last, first, last, dept_->currentText().trimmed(),
                                           QStringLiteral("fd"), QStringLiteral("fdfd")));
        },
        this);
}

void TtinggongFrm::deleteCurrent()
{
    if (!msg::ask(QStringLiteral("是否要删除该记录"), QStringLiteral("询问"), this)) return;
    // With no current row, nothing is deleted.
    const int row = list_->currentRow();
    if (row < 0) return;
    const int id = rows().at(row).id;
    if (!guarded(
            [id] {
                // Deletes by pID, the id of the row shown. On success the list is fetched again;
                // on failure it stays as it was.
                db::Query(QStringLiteral("DELETE FROM tinggong WHERE pID = :MID"))
                    .bind(QStringLiteral(":MID"), id)
                    .exec();
            },
            this))
        return;
    query();
}

// The rows SP_tinggong returns replace the list. first and last are taken at the start of their
// day, while from and to pass as given.
bool TtinggongFrm::store(int flat, const QString& kind, const QDate& first, const QDate& last,
                         const QDateTime& from, const QDateTime& to, const QString& who,
                         const QString& approver, const QVariant& reason, QWidget* parent)
{
    const bool stored = guarded(
        [&] {
            list_->show(procs::SP_tinggong(db::Connection::main(), flat, kind, first.startOfDay(),
                                           last.startOfDay(), from, to, who, approver, reason));
        },
        parent);
    // The kind listed is the one stored, so that 查  询 and 删  除 go on from these rows.
    if (stored) (kind == kStoppageCode ? stoppage_ : rest_)->setChecked(true);
    return stored;
}

Tgongxiufrm* TtinggongFrm::openEntry()
{
    // One entry window at a time: it is built when entry_ is null and otherwise shown and raised
    // again.
    if (!entry_) {
        entry_ = new Tgongxiufrm(*this, this);
        // A separate top-level window that still has this screen as its parent.
        entry_->setWindowFlag(Qt::Window);
        // Freed when closed.
        entry_->setAttribute(Qt::WA_DeleteOnClose);
    }
    entry_->show();
    entry_->raise();
    entry_->activateWindow();
    return entry_;
}

report::ListReport TtinggongFrm::listReport() const
{
    // The period line carries the dates and department as shown now, not as they were at the last
    // query.
    return list_->listReport(
        QStringLiteral("公休、停工记录"),
        {ExceptionGrid::periodLine(from_->date(), to_->date(), dept_->currentText().trimmed())});
}

void TtinggongFrm::print()
{
    list_->print(listReport(), this);
}

void TtinggongFrm::exportRows()
{
    // The report title is used for both arguments.
    list_->exportRows(listReport().title, listReport().title, this);
}
