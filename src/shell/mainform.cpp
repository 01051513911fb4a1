/*
 * Main window: an MDI area holding the navigation window and every opened screen, a menu bar built
 * from the menu entry table, a right-click menu on the MDI background and a five-panel status bar
 * with a clock. Menu items, navigation icons, the popup and openForm all end in trigger, which
 * checks isEntryUsable against the rights ApplyMenuRights loaded and then opens the screen or runs
 * a built-in action. The window registers itself as the screen host on construction and
 * unregisters on destruction; showChild and raiseChild place screens in MDI frames. Closing the
 * window and switching user both first close every frame except navigation, and stop if one
 * refuses.
 */
#include "shell/mainform.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screensize.h"
#include "shell/login.h"
#include "shell/maincai.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QUrl>

namespace {

const QString kMakerPage = QStringLiteral("https://ventrel.example/update");

// Starts the first listed calculator program found on the search path, detached so it runs on its
// own; when none is found nothing happens.
void startCalculator()
{
    const QStringList candidates = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                    QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                    QStringLiteral("xcalc")};
    for (const QString& program : candidates)
        if (!QStandardPaths::findExecutable(program).isEmpty()) {
            QProcess::startDetached(program, {});
            return;
        }
}

void openHelpFile()
{
    // The help file is looked for in the current directory, not the program folder, and is
    // silently skipped if absent.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("Ventrel.chm"));
    if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

Tmainfrm::Tmainfrm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainfrm"));
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(58, 110, 165));
    setCentralWidget(mdi_);
    buildMenu();
    buildPopupMenu();

    // Widths and texts pair by index; only panel 4 stretches, and panels 2, 3 and 4 are later
    // overwritten by tick and showForUser.
    const int widths[5] = {150, 200, 80, 150, 100};
    const QString texts[5] = {QStringLiteral("   Ventrel制衣行业管理系统"),
                              QStringLiteral("订单·裁床·菲票·计件·考勤·工资"),
                              QStringLiteral("   当前时间："), QStringLiteral("当前日期:"),
                              QStringLiteral("USER:")};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(texts[i], this);
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
    }
    // The clock panel updates every second, from before login onwards.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &Tmainfrm::tick);
    clock_->start();

    navigation_ = new Tmaincaifrm(this);
    navigation_->setParent(mdi_);  // owned from the start; shown in its frame after login
    navigation_->hide();
    // The destructor clears this registration again, so screens never reach a destroyed host.
    screens::setHost(this);
}

Tmainfrm::~Tmainfrm()
{
    screens::setHost(nullptr);
}

void Tmainfrm::buildMenu()
{
    const std::vector<QString>& tops = topMenuCaptions();
    for (const QString& caption : tops) {
        // Comparing addresses picks the last caption even if another has the same text.
        if (&caption == &tops.back()) {
            // 关闭系统(&Z): a menu-bar item that closes the main window.
            QAction* close = menuBar()->addAction(caption);
            connect(close, &QAction::triggered, this, &QWidget::close);
            continue;
        }
        // topMenus_ holds every top caption but the last, so an entry's top index counts only real
        // menus.
        topMenus_.push_back(menuBar()->addMenu(caption));
    }
    for (const MenuEntry& e : menuEntries()) {
        QMenu* container = topMenus_[static_cast<size_t>(e.top)];
        if (!e.parent.isEmpty()) {
            const Entry* parent = find(e.parent);
            // A parent caption that find cannot resolve leaves the entry in its top menu, so
            // entries must come after their parent in menuEntries.
            container = parent ? parent->submenu : container;
        }
        Entry item{&e, nullptr, nullptr, true};
        if (e.action == MenuAction::Submenu) {
            item.submenu = container->addMenu(e.caption);
            item.action = item.submenu->menuAction();
        } else {
            item.action = container->addAction(e.caption);
            // Each leaf runs through trigger, which checks rights again when it is clicked.
            connect(item.action, &QAction::triggered, this, [this, &e] { trigger(e); });
        }
        // Hidden entries still exist and can be reached through find, openEntry and openForm.
        item.action->setVisible(!e.hidden);
        entries_.push_back(item);
    }
}

const Tmainfrm::Entry* Tmainfrm::find(const QString& caption) const
{
    // An entry without a parent wins over nested ones of the same caption; among nested ones the
    // first in table order is kept.
    const Entry* thirdLevel = nullptr;
    for (const Entry& item : entries_) {
        if (item.entry->caption != caption) continue;
        if (item.entry->parent.isEmpty()) return &item;
        if (!thirdLevel) thirdLevel = &item;
    }
    return thirdLevel;
}

QAction* Tmainfrm::entryAction(const QString& caption) const
{
    const Entry* item = find(caption);
    return item ? item->action : nullptr;
}

bool Tmainfrm::isEntryUsable(const QString& caption) const
{
    const Entry* item = find(caption);
    if (!item || !item->allowed) return false;
    // ApplyMenuRights changes allowed only on entries without a parent, so a nested entry's
    // usability is decided by its chain of parents.
    return item->entry->parent.isEmpty() || isEntryUsable(item->entry->parent);
}

void Tmainfrm::ApplyMenuRights(const QString& user)
{
    // Every login starts from all entries enabled, as the program does at start.
    for (const Entry& item : entries_)
        if (item.entry->parent.isEmpty()) {
            // allowed is changed through a const reference, so it must be a mutable member of
            // Entry.
            item.allowed = true;
            item.action->setEnabled(true);
            if (item.submenu) item.submenu->setEnabled(true);
        }
    // Rows name entries by caption: a caption not in the menu is ignored, and when several rows
    // name one caption the last one read wins.
    db::Query q(
        QStringLiteral("SELECT viewname, wetheruse FROM setright WHERE username=:mingcheng"));
    q.bind(QStringLiteral(":mingcheng"), user).exec();
    while (q.next()) {
        const QString viewname = q.value(0).toString();
        // Any non-zero value allows the entry.
        const bool allowed = q.value(1).toInt() != 0;
        for (const Entry& item : entries_)
            if (item.entry->parent.isEmpty() && item.entry->caption == viewname) {
                item.allowed = allowed;
                item.action->setEnabled(allowed);
                if (item.submenu) item.submenu->setEnabled(allowed);
            }
    }
}

void Tmainfrm::showForUser(const QString& user)
{
    panels_[4]->setText(QStringLiteral("USER:") + user);
    // The workstation's short date format; a workstation left in the C locale gets the Chinese one.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::Chinese, QLocale::China);
    panels_[3]->setText(QStringLiteral("当前日期:") +
                        locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    guarded(
        [this] {
            db::Query q(QStringLiteral("SELECT company FROM sysInfo LIMIT 1"));
            q.exec();
            // With no sysInfo row the window title is empty.
            setWindowTitle(q.next() ? q.value(0).toString() : QString());
        },
        this);
    showMaximized();
    // The navigation window is put back in its frame at each login, which also restores it if
    // minimised.
    navigation_->showInFrame();
}

QString Tmainfrm::statusText(int panel) const
{
    // Out-of-range panels give an empty string instead of reading past panels_.
    return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

void Tmainfrm::tick()
{
    panels_[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void Tmainfrm::trigger(const MenuEntry& e)
{
    // Rights are checked here so the menu, popup, icon and openForm paths all obey them.
    if (!isEntryUsable(e.caption)) return;
    switch (e.action) {
        case MenuAction::Screen:
            // When screens does not report the class as registered, a message names the caption
            // and nothing opens.
            if (!screens::isRegistered(e.formClass)) {
                msg::info(QStringLiteral("“%1”功能尚未提供。").arg(e.caption),
                          QStringLiteral("提示"), this);
                break;
            }
            screens::open(e.formClass, e.mode);
            break;
        case MenuAction::Calculator:
            startCalculator();
            break;
        case MenuAction::HelpFile:
            openHelpFile();
            break;
        case MenuAction::WebPage:
            QDesktopServices::openUrl(QUrl(kMakerPage));
            break;
        case MenuAction::None:
        case MenuAction::Submenu:
            break;
    }
}

void Tmainfrm::openEntry(const QString& caption)
{
    // An unknown caption does nothing and shows no message.
    if (const Entry* item = find(caption)) trigger(*item->entry);
}

bool Tmainfrm::openForm(const QString& formName)
{
    // The form name ("sysInfo") or the class name ("TsysInfo").
    const MenuEntry* e = screens::entryForForm(formName);
    // Retries with formNameOf applied to the given name, so either spelling finds the same entry.
    if (!e) e = screens::entryForForm(formNameOf(formName));
    if (!e) {
        // A screen offered only by another screen has no menu entry: it opens as a child.
        const QString formClass =
            formName.startsWith(QLatin1Char('T')) ? formName : QStringLiteral("T") + formName;
        if (screens::isRegistered(formClass)) {
            screens::open(formClass, OpenMode::Child);
            return true;
        }
    }
    if (!e || !screens::isRegistered(e->formClass)) {
        msg::warning(QStringLiteral("没有名为 %1 的功能窗口。").arg(formName),
                     QStringLiteral("提示"), this);
        return false;
    }
    // This check gives an explicit refusal; trigger alone would return silently.
    if (!isEntryUsable(e->caption)) {
        msg::error(QStringLiteral("你没有使用该功能的权限！"), QStringLiteral("错误"), this);
        return false;
    }
    trigger(*e);
    return true;
}

void Tmainfrm::showChild(QWidget* screen)
{
    QMdiSubWindow* sub = mdi_->addSubWindow(screen);
    // The frame is deleted when closed; the destroyed connection below covers a screen that closes
    // itself.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    // A screen that closes itself (its 关闭 or 取消 button) takes its frame along.
    connect(screen, &QObject::destroyed, sub, [sub] {
        sub->hide();
        sub->deleteLater();
    });
    // The viewport size is read first so openingSize works from the room actually available.
    const QSize available = mdi_->viewport()->size();
    const QSize opened = screens::openingSize(screen, available);
    screen->show();
    sub->show();
    // The frame's own border and title come on top of the screen's size.
    const QSize frame = sub->size() - screen->size();
    const QSize room = available.expandedTo(QSize(200, 120));
    // The room is at least 200x120 and caps the frame: a screen opened at 900x600 with a 10x30
    // frame in an 800x500 viewport gets 800x500.
    sub->resize((opened + frame).boundedTo(room));
    // A grid's columns are known for sure only once shown.
    screens::widenForGrids(sub, screen, room.width());
    mdi_->setActiveSubWindow(sub);
}

bool Tmainfrm::raiseChild(QWidget* screen)
{
    const auto subs = mdi_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (sub->widget() != screen) continue;
        // A minimised frame is restored first; otherwise it would stay minimised when raised.
        if (sub->isMinimized()) sub->showNormal();
        sub->show();
        mdi_->setActiveSubWindow(sub);
        sub->raise();
        return true;
    }
    return false;
}

void Tmainfrm::closeEvent(QCloseEvent* event)
{
    // Declining keeps the program running and every screen open.
    if (!msg::ask(QStringLiteral("确实要退出Ventrel系统吗"), QStringLiteral("询问"), this)) {
        event->ignore();
        return;
    }
    // Each open screen closes the way its own 关闭 does, so it can release what it holds (the
    // lay-record screen frees its order) or keep the program open when it has unsaved work.
    const auto subs = mdi_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (sub->widget() == navigation_) continue;  // the navigation window only minimises
        // A refusing screen cancels the whole exit; screens closed before it stay closed.
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Screens opened as windows of their own end with the program.
    QCoreApplication::quit();
}

void Tmainfrm::buildPopupMenu()
{
    popup_ = new QMenu(this);
    for (const QString& caption : {QStringLiteral("用户管理"), QStringLiteral("权限管理")})
        popup_->addAction(caption, this, [this, caption] { openFromPopup(caption); });
    // Shown but always disabled.
    popup_->addAction(QStringLiteral("导入数据库"))->setEnabled(false);
    // Not a governed entry: anyone may export.
    popup_->addAction(QStringLiteral("导出Excel表"), this, [this] {
        const QString formClass = QStringLiteral("Tdaochufrm");
        if (screens::isRegistered(formClass))
            screens::open(formClass, OpenMode::Window);
        else
            msg::info(QStringLiteral("“导出Excel表”功能尚未提供。"), QStringLiteral("提示"), this);
    });
    popup_->addAction(QStringLiteral("更换用户登陆"), this, [this] { switchUser(); });
    mdi_->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup is placed at the click point, mapped from viewport to screen coordinates.
    connect(mdi_->viewport(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(mdi_->viewport()->mapToGlobal(at)); });
}

void Tmainfrm::openFromPopup(const QString& caption)
{
    // Checked here to show a refusal; openEntry alone would do nothing without a message.
    if (!isEntryUsable(caption)) {
        msg::error(QStringLiteral("你没有使用该功能的权限！"), QStringLiteral("错误"), this);
        return;
    }
    openEntry(caption);
}

bool Tmainfrm::switchUser()
{
    // The next user never sees the screens of the last one. Each closes as its own 关闭 does, so
    // one with unsaved work can refuse, and then nothing changes.
    const auto subs = mdi_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (sub->widget() == navigation_) continue;
        if (!sub->close()) return false;
    }
    // Next, visible top-level windows that are direct children, such as screens opened as windows
    // of their own, are closed too; the switch dialog is skipped.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* window : children) {
        if (!window->isWindow() || !window->isVisible() || window == switchDialog_) continue;
        if (!window->close()) return false;
    }
    // The main window stays hidden until a login in the dialog calls showForUser, which shows it
    // maximised again.
    hide();
    if (!switchDialog_) {
        // Made only when none is held; this window is its main window, so its login applies rights
        // and shows this window again.
        switchDialog_ = new Tloginfrm(this);
        switchDialog_->setAttribute(Qt::WA_DeleteOnClose);
        // 取消 asks the exit question; Yes rejects and the program ends.
        connect(switchDialog_, &QDialog::rejected, QCoreApplication::instance(),
                &QCoreApplication::quit);
    }
    // Shown with show rather than exec, so switchUser returns true at once.
    switchDialog_->setModal(false);
    switchDialog_->show();
    switchDialog_->raise();
    switchDialog_->activateWindow();
    return true;
}

Tloginfrm* Tmainfrm::switchDialog() const
{
    return switchDialog_;
}
