/*
 * A two-page window for attendance clocks. The basic page reads the kaname table into clocks_; its
 * Online check is set only by testClocks and cleared by readPunches, and reading punches or
 * setting or reading the time acts only on rows checked online. The port and clock number used for
 * each call come from the row's text. The setup page holds TkanameEdit, an editing screen over
 * kaname, and a grid that maps each ObjectType 'ACOM' port to a device path saved through
 * clocks::setDevicePath. Switching back to the basic page reloads the list and tests every clock
 * again.
 */
#include "attendance/kaoqinsezhi.h"

#include "attendance/clockreading.h"
#include "attendance/punchimport.h"
#include "clock/clock.h"
#include "clock/clockports.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/editscreen.h"
#include "common/guard.h"
#include "common/longjob.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Number of file lines shown in the question before an import.
constexpr int kPreviewLines = 10;
// At most 30 bad lines are listed; beyond that a single count line follows.
constexpr int kListedBadLines = 30;

// Column indices of clocks_, in the same order as its header labels: Number 0, Name 1, Port 2,
// Rate 3, Online 4.
enum ClockColumn { Number, Name, Port, Rate, Online };

}  // namespace

// 卡钟设置: the clock list (kaname) on the editing-screen pattern.
class TkanameEdit : public EditScreen {
public:
    explicit TkanameEdit(QWidget* parent)
        : EditScreen(QStringLiteral("kanameEdit"), QStringLiteral("卡钟设置"), parent)
    {
        setButtons({{Role::Add, QStringLiteral("新增")},
                    {Role::Edit, QStringLiteral("修改")},
                    {Role::Remove, QStringLiteral("删除")},
                    {Role::Save, QStringLiteral("保存")},
                    {Role::Cancel, QStringLiteral("取消")}});
        setTable(QStringLiteral("kaname"), QStringLiteral("id"), Key::Assigned);
        auto* port = new QComboBox(this);
        // The same ObjectType query as fillPorts supplies the port choices.
        fillLookup(port, QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = 'ACOM' "
                                        "ORDER BY typeid"));
        auto* rate = new QComboBox(this);
        rate->addItems({QStringLiteral("9600"), QStringLiteral("12000")});
        // kanumber is required, unique and at most 3 characters long; setCheck below also demands
        // a positive integer.
        addField({.column = QStringLiteral("kanumber"),
                  .caption = QStringLiteral("卡钟编号："),
                  .grid = {.caption = QStringLiteral("卡钟编号"), .kind = ColumnKind::Count},
                  .required = true,
                  .requiredMessage = QStringLiteral("请输入卡钟编号"),
                  .unique = QStringLiteral("该卡钟编号已经存在"),
                  .maxLength = 3});
        addField({.column = QStringLiteral("kaname"),
                  .caption = QStringLiteral("卡钟名称："),
                  .grid = {.caption = QStringLiteral("卡钟名称")},
                  .maxLength = 50});
        addField({.column = QStringLiteral("com"),
                  .caption = QStringLiteral("通讯端口："),
                  .editor = port,
                  .grid = {.caption = QStringLiteral("通信端口")},
                  .required = true,
                  .requiredMessage = QStringLiteral("请选择通讯端口")});
        addField({.column = QStringLiteral("sulv"),
                  .caption = QStringLiteral("通讯速率："),
                  .editor = rate,
                  .grid = {.caption = QStringLiteral("通信速率")}});
        // biao appears only in the grid, as √ for any non-zero value.
        addGridColumn(QStringLiteral("biao"),
                      {.caption = QStringLiteral("是否在线"), .display = [](const QVariant& v) {
                           return v.toInt() ? QStringLiteral("√") : QString();
                       }});
        addField({.column = QStringLiteral("shoufan"),
                  .caption = QString(),
                  .editor = new QCheckBox(QStringLiteral("售饭卡钟"), this),
                  .grid = {.caption = QStringLiteral("是否售饭")}});
        // Check each row's number: " 007 " trims and parses to 7 and passes, while "0" or "a1"
        // fail and return the message.
        setCheck([this](int row, bool) {
            bool ok = false;
            const int n = records()->text(row, QStringLiteral("kanumber")).trimmed().toInt(&ok);
            return ok && n > 0 ? QString() : QStringLiteral("卡钟编号应为正整数");
        });
        editor()->setDelete(QStringLiteral("是否要删除该卡钟?"));
        setList(QStringLiteral("SELECT * FROM kaname ORDER BY kanumber"));
        // Loads the list once at construction; the tab switch calls FormShow again.
        FormShow();
    }
};

// settings_ stays null until the setup page builds it, and portGrid_ is reparented into that page
// later.
TkaoqinsezhiFrm::TkaoqinsezhiFrm(QWidget* parent)
    : QWidget(parent),
      pages_(new QTabWidget(this)),
      clocks_(new QStandardItemModel(0, 5, this)),
      clockGrid_(new QTableView(this)),
      message_(new QLabel(this)),
      settings_(nullptr),
      portGrid_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("kaoqinsezhiFrm"));
    setWindowTitle(QStringLiteral("考勤机设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    // 基本操作
    auto* basic = new QWidget(pages_);
    auto* basicLayout = new QVBoxLayout(basic);
    clocks_->setHorizontalHeaderLabels({QStringLiteral("卡钟编号"), QStringLiteral("卡钟名称"),
                                        QStringLiteral("通信端口"), QStringLiteral("通信速率"),
                                        QStringLiteral("是否在线")});
    clockGrid_->setModel(clocks_);
    setUpGrid(clockGrid_);
    clockGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    basicLayout->addWidget(clockGrid_);
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(new QLabel(QStringLiteral("消息栏："), basic));
    messageRow->addWidget(message_, 1);
    basicLayout->addLayout(messageRow);
    auto* tools = new QHBoxLayout;
    // Every button goes into buttons_ so button() can find it; an empty action leaves the button
    // with no handler.
    const auto add = [&](const QString& caption, std::function<void()> action) {
        QPushButton* b = addButton(tools, caption, basic);
        buttons_ << b;
        if (action) onClicked(b, std::move(action));
    };
    add(QStringLiteral("读取数据"), [this] { readPunches(); });
    add(QStringLiteral("设置时间"), [this] { setClockTime(); });
    add(QStringLiteral("取回时间"), [this] { readClockTime(); });
    add(QStringLiteral("考勤机在线"), [this] { testClocks(); });
    add(QStringLiteral("设置密码"), {});
    add(QStringLiteral("导入刷卡文件"), [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("导入刷卡文件"), QString(),
                                         QStringLiteral("刷卡文件 (*.txt *.csv);;所有文件 (*)"));
        // A cancelled dialog gives an empty path, and then nothing is imported.
        if (!path.isEmpty()) importFile(path);
    });
    tools->addStretch();
    basicLayout->addLayout(tools);
    pages_->addTab(basic, QStringLiteral("基本操作"));

    // 卡钟设置, with the devices of the ports on this workstation.
    auto* setup = new QWidget(pages_);
    auto* setupLayout = new QVBoxLayout(setup);
    settings_ = new TkanameEdit(setup);
    setupLayout->addWidget(settings_, 3);
    setupLayout->addWidget(new QLabel(QStringLiteral("本机通信端口对应的设备："), setup));
    portGrid_->setParent(setup);
    portGrid_->setColumnCount(2);
    portGrid_->setHorizontalHeaderLabels({QStringLiteral("通信端口"), QStringLiteral("设备")});
    portGrid_->horizontalHeader()->setStretchLastSection(true);
    portGrid_->verticalHeader()->hide();
    setupLayout->addWidget(portGrid_, 1);
    auto* portTools = new QHBoxLayout;
    QPushButton* savePortsButton = addButton(portTools, QStringLiteral("保存端口设置"), setup);
    buttons_ << savePortsButton;
    onClicked(savePortsButton, [this] { savePorts(); });
    portTools->addStretch();
    setupLayout->addLayout(portTools);
    pages_->addTab(setup, QStringLiteral("卡钟设置"));
    // The port grid is filled once here and refilled after each save.
    fillPorts();

    // While a clock is being added or changed the basic page's list stays as it is.
    connect(settings_->editor(), &EditController::modeChanged, this,
            [this](EditController::Mode mode) {
                // The basic list is usable only while the editing screen is browsing.
                clockGrid_->setEnabled(mode == EditController::Mode::Browse);
            });
    // Page 0 reloads and retests the clocks; the other page re-shows the editing screen so it
    // reflects the current table.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            guarded([this] { showClocks(); }, this);
        else
            guarded([this] { settings_->FormShow(); }, this);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    closeOnEscape(this);
}

TkaoqinsezhiFrm::~TkaoqinsezhiFrm() = default;

QPushButton* TkaoqinsezhiFrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

EditScreen* TkaoqinsezhiFrm::clockList() const
{
    return settings_;
}

QString TkaoqinsezhiFrm::message() const
{
    return message_->text();
}

void TkaoqinsezhiFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system and are skipped, so only a
    // program-driven show reloads, and only when the basic page is current.
    if (!event->spontaneous() && pages_->currentIndex() == 0)
        guarded([this] { showClocks(); }, this);
}

void TkaoqinsezhiFrm::showClocks()
{
    // Each rebuild starts every clock unchecked, and the testClocks call at the end decides which
    // rows are online.
    clocks_->removeRows(0, clocks_->rowCount());
    db::Query q(QStringLiteral("SELECT kanumber, kaname, com, sulv FROM kaname ORDER BY kanumber"));
    q.exec();
    while (q.next()) {
        QList<QStandardItem*> row;
        // The four query columns fill Number through Rate in order.
        for (int column = 0; column < 4; ++column)
            row << new QStandardItem(q.value(column).toString());
        // Shown as a check box the user cannot tick: only a test of the clock sets it.
        auto* flag = new QStandardItem;
        flag->setCheckState(Qt::Unchecked);
        flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row << flag;
        clocks_->appendRow(row);
    }
    testClocks();
}

void TkaoqinsezhiFrm::testClocks()
{
    for (int row = 0; row < clocks_->rowCount(); ++row) {
        // Each row opens its own driver connection from the row's port and number, and the check
        // follows the result of test().
        const bool answers = clocks::driver().open(port(row), number(row))->test();
        clocks_->item(row, Online)->setCheckState(answers ? Qt::Checked : Qt::Unchecked);
    }
}

void TkaoqinsezhiFrm::readPunches()
{
    QStringList lines;
    for (int row = 0; row < clocks_->rowCount(); ++row) {
        // Offline rows are skipped. A clock that stops answering during a read is unchecked, so
        // later actions pass it by until the next test.
        if (!online(row)) continue;
        const attendance::ClockReading reading =
            attendance::readClock(db::Connection::main(), clocks::driver(), port(row), number(row));
        lines << attendance::readingSummary(number(row), reading);
        if (reading.stoppedAnswering) clocks_->item(row, Online)->setCheckState(Qt::Unchecked);
    }
    msg::info(lines.isEmpty() ? QStringLiteral("没有在线的考勤机") : lines.join(u'\n'),
              QStringLiteral("读取数据"), this);
}

void TkaoqinsezhiFrm::setClockTime()
{
    // Both time actions need a current row; a row that is not online returns without any message.
    const int row = currentClock();
    if (row < 0) {
        msg::info(QStringLiteral("请选择考勤机"), QStringLiteral("提示信息"), this);
        return;
    }
    if (!online(row)) return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!clocks::driver().open(port(row), number(row))->setTime(now)) {
        msg::info(QStringLiteral("请选择考勤机"), QStringLiteral("提示信息"), this);
        return;
    }
    say(QStringLiteral("当前时间  ") + now.toString(kTimeFormat));
}

void TkaoqinsezhiFrm::readClockTime()
{
    const int row = currentClock();
    if (row < 0) {
        msg::info(QStringLiteral("请选择考勤即机"), QStringLiteral("提示信息"), this);
        return;
    }
    if (!online(row)) return;
    // The result is empty when the clock gives no time, which is handled just below.
    const auto when = clocks::driver().open(port(row), number(row))->readTime();
    if (!when) {
        msg::info(QStringLiteral("请选择考勤即机"), QStringLiteral("提示信息"), this);
        return;
    }
    say(QStringLiteral("考勤机时间  ") + when->toString(kTimeFormat));
}

void TkaoqinsezhiFrm::importFile(const QString& path)
{
    attendance::PunchFile file;
    QString error;
    if (!attendance::readPunchFile(path, &file, &error)) {
        msg::warning(QStringLiteral("无法读取文件：") + error, QStringLiteral("导入刷卡文件"),
                     this);
        return;
    }
    // The preview is taken from the file itself, before the parsed lines are checked.
    const QString preview = attendance::previewLines(path, kPreviewLines).join(u'\n');
    // Any bad line rejects the whole file. With 45 bad lines, 30 are listed, then "……共 45 行有误".
    if (!file.bad.isEmpty()) {
        QStringList lines;
        for (const attendance::BadPunchLine& bad :
             std::as_const(file.bad).first(qMin<qsizetype>(kListedBadLines, file.bad.size())))
            lines
                << QStringLiteral("第 %1 行：%2（%3）").arg(bad.lineNumber).arg(bad.text, bad.why);
        if (file.bad.size() > kListedBadLines)
            lines << QStringLiteral("……共 %1 行有误").arg(file.bad.size());
        msg::warning(
            QStringLiteral("文件中有 %1 行无法识别，没有导入任何记录，请改正后重新导入：\n")
                    .arg(file.bad.size()) +
                lines.join(u'\n'),
            QStringLiteral("导入刷卡文件"), this);
        return;
    }
    if (file.punches.isEmpty()) {
        msg::info(QStringLiteral("文件中没有刷卡记录"), QStringLiteral("导入刷卡文件"), this);
        return;
    }
    if (!msg::ask(QStringLiteral("文件开头：\n%1\n\n共 %2 条刷卡记录，是否导入？")
                      .arg(preview)
                      .arg(file.punches.size()),
                  QStringLiteral("导入刷卡文件"), this, true))
        return;
    procs::PunchCounts counts;
    // The store runs as a long job with progress; counts is reported only when the job ends Done.
    const longjob::Outcome outcome = longjob::run(
        QStringLiteral("正在导入刷卡记录……"),
        [&](const longjob::Progress& progress) {
            counts = attendance::storePunchFile(db::Connection::main(), file, progress);
        },
        this);
    if (outcome != longjob::Outcome::Done) return;
    msg::info(QStringLiteral("导入完成：新存入 %1 条，已存在 %2 条（重复的已跳过）")
                  .arg(counts.stored)
                  .arg(counts.alreadyPresent),
              QStringLiteral("导入刷卡文件"), this);
}

void TkaoqinsezhiFrm::fillPorts()
{
    // The grid is emptied and rebuilt from the port rows each time.
    portGrid_->setRowCount(0);
    db::Query q(
        QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = 'ACOM' ORDER BY typeid"));
    guarded([&] { q.exec(); }, this);
    while (q.next()) {
        const int row = portGrid_->rowCount();
        portGrid_->insertRow(row);
        auto* name = new QTableWidgetItem(q.value(1).toString());
        // The port's typeid is kept in the name cell's UserRole for savePorts; the name cell is
        // read-only, and the device cell stays editable.
        name->setData(Qt::UserRole, q.value(0).toInt());
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        portGrid_->setItem(row, 0, name);
        portGrid_->setItem(row, 1, new QTableWidgetItem(clocks::devicePath(q.value(0).toInt())));
    }
}

void TkaoqinsezhiFrm::savePorts()
{
    // Every row's device text is saved under its typeid, and the refill then shows the values as
    // stored.
    for (int row = 0; row < portGrid_->rowCount(); ++row)
        clocks::setDevicePath(portGrid_->item(row, 0)->data(Qt::UserRole).toInt(),
                              portGrid_->item(row, 1)->text());
    fillPorts();
    say(QStringLiteral("端口设置已保存"));
}

int TkaoqinsezhiFrm::currentClock() const
{
    const QModelIndex index = clockGrid_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

bool TkaoqinsezhiFrm::online(int row) const
{
    return clocks_->item(row, Online)->checkState() == Qt::Checked;
}

int TkaoqinsezhiFrm::port(int row) const
{
    // The port text is parsed as an integer, so text that is not a number gives 0.
    return clocks_->item(row, Port)->text().trimmed().toInt();
}

QString TkaoqinsezhiFrm::number(int row) const
{
    // The number cell is parsed to an integer and passed through clockNumberText: " 7 " becomes 7
    // before formatting.
    return clocks::clockNumberText(clocks_->item(row, Number)->text().trimmed().toInt());
}

void TkaoqinsezhiFrm::say(const QString& text)
{
    message_->setText(text);
}
