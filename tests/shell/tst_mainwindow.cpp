/*
 * Exercises the main window Tmainfrm and the screen registry after login. It covers menu entries
 * opening screens as MDI children or as application-modal windows, one instance per screen, the
 * navigation form, rights in menus and popups, the system-information screen, exit and switching
 * user. Each test gets a fresh database, main window and login dialog; cleanup closes other
 * top-level windows and runs deferred deletions before the connection is closed. Modal screens
 * block inside openEntry, so tests inspect and close them from zero-delay or polling timers.
 * Screen sizes are remembered in QSettings in test mode, and main gives the offscreen platform a
 * wide screen before the application starts.
 */
#include "app/application.h"
#include "common/db.h"
#include "common/menucatalog.h"
#include "common/screenregistry.h"
#include "common/session.h"
#include "cutting/workid.h"
#include "server/seed.h"
#include "server/userprocs.h"
#include "shell/login.h"
#include "shell/maincai.h"
#include "shell/mainform.h"
#include "shell/setright.h"
#include "shell/sysinfo.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using db::Connection;
using db::Query;

namespace {

// Counts widgets by object name across the whole application, so a second copy shows up even where
// findForm would return only one.
int instances(const QString& formName)
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == formName) ++n;
    return n;
}

// Modal screens block until closed: this closes one from inside its loop and tells whether it
// was seen open.
void closeWhenShown(QObject* context, const QString& formName, bool* seen)
{
    *seen = false;
    // A zero-delay timer fires on the first pass of an event loop; for a modal screen that is its
    // own loop, so the screen is seen while it is open. If the screen never opens, seen stays
    // false. The timer is dropped if context is destroyed first.
    QTimer::singleShot(0, context, [formName, seen] {
        if (QWidget* w = screens::findForm(formName)) {
            *seen = true;
            w->close();
        }
    });
}

// processEvents alone does not run deleteLater requests posted at the current loop level; sending
// DeferredDelete first removes closed windows and frames, and then the other pending events run.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void openingTwiceKeepsOneInstance();
    void siblingScreensStaySeparate();
    void entryWithoutScreenOpensNothing();
    void modalScreenBlocksTheMainWindow();
    void screenClosingItselfTakesItsFrame();
    void navigationFollowsMenuRights();
    void navigationCategories();
    void navigationCloseOnlyMinimises();
    void exitQuestion();
    void exitReleasesAnUnfinishedLot();
    void openFormAfterLogin();
    void childScreensOpenShowingTheirGrids();
    void resizedScreenReopensAtItsSize();
    void escapeClosesScreensWithoutACloseButton_data();
    void escapeClosesScreensWithoutACloseButton();
    void sysInfoRefusesBadClosingDay_data();
    void sysInfoRefusesBadClosingDay();
    void sysInfoSavesAndSaysSo();
    void sysInfoKeepsAnotherWorkstationsChange();
    void sysInfoPeriodFollowsTheClosingDay_data();
    void sysInfoPeriodFollowsTheClosingDay();
    void popupMenuEntries();
    void popupGovernedEntries_data();
    void popupGovernedEntries();
    void switchUser_data();
    void switchUser();

private:
    void loginAs(const QString& user, const QString& password);
    std::unique_ptr<Tmainfrm> main_;
    std::unique_ptr<Tloginfrm> login_;
};

// Stand-ins for screens that later subsystems bring.
class StubScreen : public QWidget {
public:
    StubScreen() { resize(200, 100); }
};

void TestMainWindow::initTestCase()
{
    // Remembered screen sizes go to a settings file of the test run, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Clears sizes left by earlier runs, which resizedScreenReopensAtItsSize would otherwise find.
    QSettings(QStringLiteral("ventrel"), QStringLiteral("screens")).clear();
    // The real screens are registered first; StubScreen is registered only for those of these
    // three form classes that have no real screen.
    app::registerAllScreens();
    for (const char* form : {"Tyansezufrm", "Tchimafrm", "Tbumenfrm"})
        if (!screens::isRegistered(QString::fromLatin1(form)))
            screens::registerScreen(QString::fromLatin1(form), [] { return new StubScreen; });
}

void TestMainWindow::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    main_ = std::make_unique<Tmainfrm>();
    login_ = std::make_unique<Tloginfrm>(main_.get());
}

// Closes every other top-level window, leaving the two owned here and the navigation form. The
// widgets are freed and deferred deletions run before the connection closes, so nothing still open
// uses it.
void TestMainWindow::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_.get() && w != login_.get() && w->objectName() != QLatin1String("maincaifrm"))
            w->close();
    login_.reset();
    main_.reset();
    settle();
    Connection::main().close();
}

void TestMainWindow::loginAs(const QString& user, const QString& password)
{
    login_->show();
    login_->userBox()->setEditText(user);
    login_->passwordEdit()->setText(password);
    login_->btnokClick();
    // Fails the test if the login is not accepted.
    QCOMPARE(login_->result(), int(QDialog::Accepted));
}

void TestMainWindow::openingTwiceKeepsOneInstance()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // Triggering the menu action and calling openEntry both open the screen; a second trigger
    // brings the existing screen to the front instead of making another.
    QVERIFY(!FormExists(QStringLiteral("sysInfo")));
    main_->entryAction(QStringLiteral("系统信息"))->trigger();
    QVERIFY(FormExists(QStringLiteral("sysInfo")));
    QWidget* first = screens::findForm(QStringLiteral("sysInfo"));
    // Another window in front, then the entry again.
    main_->entryAction(QStringLiteral("版本说明"))->trigger();
    QVERIFY(main_->mdiArea()->activeSubWindow()->widget() != first);
    main_->entryAction(QStringLiteral("系统信息"))->trigger();
    QCOMPARE(instances(QStringLiteral("sysInfo")), 1);
    QCOMPARE(main_->mdiArea()->activeSubWindow()->widget(), first);
    // Closed, it can be opened again.
    main_->mdiArea()->activeSubWindow()->close();
    // settle runs the deferred deletion, after which FormExists is false and the entry opens a new
    // single instance.
    settle();
    QVERIFY(!FormExists(QStringLiteral("sysInfo")));
    main_->openEntry(QStringLiteral("系统信息"));
    QCOMPARE(instances(QStringLiteral("sysInfo")), 1);
}

// Two screens opened alternately stay one instance each, and the one opened last is active.
void TestMainWindow::siblingScreensStaySeparate()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    main_->openEntry(QStringLiteral("尺码组资料"));
    main_->openEntry(QStringLiteral("颜色组资料"));
    main_->openEntry(QStringLiteral("尺码组资料"));
    main_->openEntry(QStringLiteral("颜色组资料"));
    QCOMPARE(instances(QStringLiteral("chimafrm")), 1);
    QCOMPARE(instances(QStringLiteral("yansezufrm")), 1);
    QCOMPARE(main_->mdiArea()->activeSubWindow()->widget()->objectName(),
             QStringLiteral("yansezufrm"));
}

void TestMainWindow::entryWithoutScreenOpensNothing()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    FakeMessages boxes;
    // These entries have no screen: opening them adds no subwindow and shows no box. The hidden
    // entry's action still exists for entryAction.
    const int before = int(main_->mdiArea()->subWindowList().size());
    for (const char* caption : {"物料订单", "系统日志", "字典定义"})
        main_->openEntry(QString::fromUtf8(caption));
    QCOMPARE(int(main_->mdiArea()->subWindowList().size()), before);
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(!main_->entryAction(QStringLiteral("字典定义"))->isVisible());  // hidden but present
}

void TestMainWindow::modalScreenBlocksTheMainWindow()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // Looked at and closed from inside the modal loop; openEntry returns only after that.
    bool seen = false;
    // Runs inside the modal loop that openEntry starts. The screen must be its own window,
    // application-modal, with the main window as parent. Closing it ends the loop, so by the time
    // openEntry returns the form is gone.
    QTimer::singleShot(0, this, [&] {
        QWidget* screen = screens::findForm(QStringLiteral("bumenfrm"));
        seen = screen && screen->isWindow() && screen->windowModality() == Qt::ApplicationModal &&
               screen->parentWidget() == main_.get();
        if (screen) screen->close();
    });
    main_->openEntry(QStringLiteral("部门设定"));
    QVERIFY(seen);
    QVERIFY(!FormExists(QStringLiteral("bumenfrm")));
}

void TestMainWindow::screenClosingItselfTakesItsFrame()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    const int before = int(main_->mdiArea()->subWindowList().size());
    main_->openEntry(QStringLiteral("系统信息"));
    QWidget* screen = screens::findForm(QStringLiteral("sysInfo"));
    QCOMPARE(int(main_->mdiArea()->subWindowList().size()), before + 1);
    // Minimised, it still exists.
    auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    frame->showMinimized();
    QVERIFY(FormExists(QStringLiteral("sysInfo")));
    main_->openEntry(QStringLiteral("系统信息"));
    QCOMPARE(instances(QStringLiteral("sysInfo")), 1);
    QVERIFY(!frame->isMinimized());
    // Its own 取消 closes it, frame and all; FormExists forgets it at once.
    screen->close();
    QVERIFY(!FormExists(QStringLiteral("sysInfo")));
    // FormExists forgets the screen at once, but its frame leaves subWindowList only after
    // deferred deletions have run; the count is checked after two settle rounds.
    settle();
    settle();
    QCOMPARE(int(main_->mdiArea()->subWindowList().size()), before);
}

void TestMainWindow::navigationFollowsMenuRights()
{
    // User c may use everything but 部门设定; the 部门管理 icon is expected to open bumenfrm, which needs
    // that right.
    seed::addUser(Connection::main(), QStringLiteral("c"), QStringLiteral("pw"), true);
    Query(QStringLiteral("UPDATE setright SET wetheruse=0 WHERE username='c' AND viewname=:v"))
        .bind(QStringLiteral(":v"), QStringLiteral("部门设定"))
        .exec();
    loginAs(QStringLiteral("c"), QStringLiteral("pw"));
    Tmaincaifrm* nav = main_->navigation();
    nav->selectCategory(0);  // 裁单管理
    FakeMessages boxes;
    bool seen = false;
    closeWhenShown(this, QStringLiteral("bumenfrm"), &seen);
    nav->clickIcon(QStringLiteral("部门管理"));
    // Lets the zero-delay timer fire even though no modal loop started; the screen is absent, so
    // seen stays false.
    QCoreApplication::processEvents();
    QVERIFY(!seen);
    QVERIFY(boxes.shown.isEmpty());              // nothing happens, nothing is said
    nav->selectCategory(6);                      // 系统维护
    nav->clickIcon(QStringLiteral("用户管理"));  // allowed: the screen opens, nothing is said
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(FormExists(QStringLiteral("userfrm")));

    // The same icon for a user who may use it.
    seed::addUser(Connection::main(), QStringLiteral("d"), QStringLiteral("pw"), true);
    // A new login dialog on the same main window; nav is reused, so its icons now follow d's
    // rights.
    login_ = std::make_unique<Tloginfrm>(main_.get());
    loginAs(QStringLiteral("d"), QStringLiteral("pw"));
    nav->selectCategory(0);
    closeWhenShown(this, QStringLiteral("bumenfrm"), &seen);
    nav->clickIcon(QStringLiteral("部门管理"));
    QVERIFY(seen);
}

void TestMainWindow::navigationCategories()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    Tmaincaifrm* nav = main_->navigation();
    QVERIFY(nav->isVisible());
    // Logged in as admin, the navigation starts on page 6. Category numbers are not page numbers:
    // category 1 shows page 2, and category 5 highlights its button but keeps the current page.
    QCOMPARE(nav->currentPage(), 6);
    nav->selectCategory(1);  // 菲票管理
    QCOMPARE(nav->currentPage(), 2);
    // The selected button gets its category colour with white text; the others go back to
    // kDefaultButtonColour.
    QVERIFY(nav->categoryButton(1)->styleSheet().contains(QColor(0, 102, 151).name()));
    QVERIFY(nav->categoryButton(1)->styleSheet().contains(QStringLiteral("color: white")));
    QVERIFY(
        nav->categoryButton(0)->styleSheet().contains(Tmaincaifrm::kDefaultButtonColour.name()));
    nav->selectCategory(5);  // 售饭管理: highlighted, page unchanged
    QCOMPARE(nav->currentPage(), 2);
    QVERIFY(nav->categoryButton(5)->styleSheet().contains(QColor(64, 0, 128).name()));
    QVERIFY(
        nav->categoryButton(1)->styleSheet().contains(Tmaincaifrm::kDefaultButtonColour.name()));
    // Every icon names a menu entry that exists (or none).
    for (const NavIconSpec& icon : navIcons())
        QVERIFY2(icon.menuEntry.isEmpty() || main_->entryAction(icon.menuEntry),
                 qPrintable(icon.caption));
}

void TestMainWindow::navigationCloseOnlyMinimises()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    Tmaincaifrm* nav = main_->navigation();
    // The navigation form lives in an MDI frame; closing that frame only minimises it, and the
    // same navigation object stays in use.
    auto* frame = qobject_cast<QMdiSubWindow*>(nav->parentWidget());
    QVERIFY(frame);
    frame->close();
    settle();
    QVERIFY(main_->navigation() == nav);
    QVERIFY(frame->isMinimized());
}

void TestMainWindow::exitQuestion()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    main_->openEntry(QStringLiteral("系统信息"));
    FakeMessages boxes;
    // The first answer, No, refuses the close: close returns false and the window and its screens
    // stay. The second answer, Yes, lets it close. The question defaults to No.
    boxes.answers = {false, true};
    QVERIFY(!main_->close());
    QCOMPARE(boxes.last(), QStringLiteral("确实要退出Ventrel系统吗"));
    QVERIFY(!boxes.shown.last().defaultYes);
    QVERIFY(main_->isVisible());
    QVERIFY(FormExists(QStringLiteral("sysInfo")));
    QVERIFY(main_->close());
}

void TestMainWindow::exitReleasesAnUnfinishedLot()
{
    // A worktotal row for order E1 lets the laying screen accept that order.
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('E1', 1, 1)"))
        .exec();
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // Filling in the screen and entering a count writes one row to work for the order in progress.
    main_->openEntry(QStringLiteral("录入拉布记录"));
    auto* lay = qobject_cast<Tchafrm*>(screens::findForm(QStringLiteral("chafrm")));
    QVERIFY(lay);
    FakeMessages boxes;
    lay->makeidBox()->setText(QStringLiteral("E1"));
    lay->acceptOrder();
    lay->bedBox()->setText(QStringLiteral("1"));
    lay->totalBox()->setText(QStringLiteral("10"));
    lay->sizesBox()->setText(QStringLiteral("1"));
    lay->sizeNameBox(0)->setText(QStringLiteral("M"));
    lay->btnbuildClick();
    lay->colorBox()->setText(QStringLiteral("红"));
    lay->countBox(0)->setText(QStringLiteral("10"));
    lay->countEnter(0);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM work")).scalar().toInt(), 1);
    // Yes to the exit question; closing the main window then deletes that work row.
    boxes.answers = {true};
    QVERIFY(main_->close());
    // The order is free again for the other workstations.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM work")).scalar().toInt(), 0);
}

void TestMainWindow::openFormAfterLogin()
{
    // User e has every right but 版本说明. openForm takes a form name and honours rights: sysInfo
    // opens, aboutsoftfrm is refused with a box and not opened, and an unknown name returns false.
    seed::addUser(Connection::main(), QStringLiteral("e"), QStringLiteral("pw"), true);
    Query(QStringLiteral("UPDATE setright SET wetheruse=0 WHERE username='e' AND viewname=:v"))
        .bind(QStringLiteral(":v"), QStringLiteral("版本说明"))
        .exec();
    loginAs(QStringLiteral("e"), QStringLiteral("pw"));
    FakeMessages boxes;
    QVERIFY(main_->openForm(QStringLiteral("sysInfo")));
    QVERIFY(FormExists(QStringLiteral("sysInfo")));
    QVERIFY(!main_->openForm(QStringLiteral("aboutsoftfrm")));
    QCOMPARE(boxes.last(), QStringLiteral("你没有使用该功能的权限！"));
    QVERIFY(!main_->openForm(QStringLiteral("nosuchfrm")));
    QVERIFY(!FormExists(QStringLiteral("aboutsoftfrm")));
}

// Each child screen opens wide enough for every column of its grids, when the main window has
// the room.
void TestMainWindow::childScreensOpenShowingTheirGrids()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // The window is shown at 1900 by 1100 so that child screens have room to open at their full
    // width.
    main_->resize(1900, 1100);
    main_->show();
    settle();
    UnexpectedMessages boxes;
    for (const MenuEntry& e : menuEntries()) {
        // Only registered screens that open as MDI children are checked; open may still return
        // null, and those are skipped.
        if (e.action != MenuAction::Screen || e.mode != OpenMode::Child ||
            !screens::isRegistered(e.formClass))
            continue;
        QWidget* screen = screens::open(e.formClass, OpenMode::Child);
        if (!screen) continue;
        settle();
        for (QTableView* view : screen->findChildren<QTableView*>()) {
            if (!view->isVisible()) continue;
            // The header length is the total width of all columns. A two-pixel margin is allowed,
            // and a screen whose frame is at least as wide as the MDI viewport passes anyway.
            const int columns = view->horizontalHeader()->length();
            // Where the main window is too narrow, the screen takes all of its width.
            const bool fullWidth =
                screen->parentWidget()->width() >= main_->mdiArea()->viewport()->width();
            QVERIFY2(columns <= view->viewport()->width() + 2 || fullWidth,
                     qPrintable(QStringLiteral("%1: columns %2 px in a %3 px grid")
                                    .arg(e.caption)
                                    .arg(columns)
                                    .arg(view->viewport()->width())));
        }
        // Each screen is closed and deleted before the next one opens.
        screen->close();
        settle();
    }
}

void TestMainWindow::resizedScreenReopensAtItsSize()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    main_->resize(1600, 1000);
    main_->show();
    settle();
    QWidget* screen = screens::open(QStringLiteral("TsysInfo"), OpenMode::Child);
    QVERIFY(screen);
    settle();
    // Growing the frame by 57 by 33 pixels grows the screen by the same amount; after closing and
    // reopening, the screen comes back at that size from the remembered settings.
    const QSize wanted = screen->size() + QSize(57, 33);
    screen->parentWidget()->resize(screen->parentWidget()->size() + QSize(57, 33));
    settle();
    QCOMPARE(screen->size(), wanted);
    screen->close();
    settle();
    screen = screens::open(QStringLiteral("TsysInfo"), OpenMode::Child);
    QVERIFY(screen);
    settle();
    QCOMPARE(screen->size(), wanted);
    screen->close();
    settle();
}

void TestMainWindow::escapeClosesScreensWithoutACloseButton_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<bool>("modal");
    // Three child screens and one modal screen; none has a close button, so Esc must close each.
    QTest::newRow("调动、离职") << "Tlizhifrm" << false;
    QTest::newRow("工序工价查询") << "Tworkpricefrm" << false;
    QTest::newRow("菲票手工录入") << "Tcountfrm" << false;
    QTest::newRow("a modal screen") << "Tzhiweifrm" << true;
}

void TestMainWindow::escapeClosesScreensWithoutACloseButton()
{
    QFETCH(QString, formClass);
    QFETCH(bool, modal);
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    main_->show();
    settle();
    const QString form = formNameOf(formClass);
    bool seen = false;
    // Esc goes to the screen once it is up; a modal one is up only inside its own loop.
    QTimer poll;
    // Polled every 20 ms because screens::open does not return for a modal screen until it closes,
    // so only a timer can reach it; seen limits Esc to a single press.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* w = screens::findForm(form);
        if (!w || seen) return;
        seen = true;
        w->activateWindow();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    poll.start();
    screens::open(formClass, modal ? OpenMode::Modal : OpenMode::Child);
    // QTRY_VERIFY keeps the event loop running until the condition holds or its timeout ends.
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!FormExists(form));
}

void TestMainWindow::sysInfoRefusesBadClosingDay_data()
{
    QTest::addColumn<QString>("day");
    // 0 and 31 are out of range and letters are not a day; days up to 30 are accepted, as the
    // period test shows.
    QTest::newRow("31") << "31";
    QTest::newRow("0") << "0";
    QTest::newRow("letters") << "abc";
}

void TestMainWindow::sysInfoRefusesBadClosingDay()
{
    QFETCH(QString, day);
    TsysInfo screen;
    screen.show();
    FakeMessages boxes;
    screen.field(QStringLiteral("setdate"))->setText(day);
    // setdateExit checks the day as if the field were left and shows the error.
    screen.setdateExit();
    QCOMPARE(boxes.last(), QStringLiteral("输入的结帐日有误"));
    screen.field(QStringLiteral("company"))->setText(QStringLiteral("新名字"));
    boxes.clear();
    // Saving with a bad day is refused too: there is no success box, the same error starts the
    // last message, and neither the day nor the company changes from the seeded 25 and company
    // name.
    screen.btnokClick();
    QVERIFY(!boxes.contains(QStringLiteral("保存成功")));
    QVERIFY(boxes.last().startsWith(QStringLiteral("输入的结帐日有误")));
    QCOMPARE(Query(QStringLiteral("SELECT setdate FROM sysInfo")).scalar().toInt(), 25);
    QCOMPARE(Query(QStringLiteral("SELECT company FROM sysInfo")).scalar().toString(),
             QStringLiteral("Ventrel制衣厂"));
}

void TestMainWindow::sysInfoSavesAndSaysSo()
{
    TsysInfo screen;
    FakeMessages boxes;
    // Saving with nothing changed shows nothing.
    screen.btnokClick();  // nothing changed
    QVERIFY(boxes.shown.isEmpty());
    screen.field(QStringLiteral("setdate"))->setText(QStringLiteral("30"));
    // The apostrophe checks that the text reaches the database unchanged.
    screen.field(QStringLiteral("company"))->setText(QStringLiteral("华南制衣 O'Neil"));
    screen.btnokClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(Query(QStringLiteral("SELECT setdate FROM sysInfo")).scalar().toInt(), 30);
    QCOMPARE(Query(QStringLiteral("SELECT company FROM sysInfo")).scalar().toString(),
             QStringLiteral("华南制衣 O'Neil"));
    // Saving updates the single row rather than adding one.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sysInfo")).scalar().toInt(), 1);

    // An empty table: the first save creates the row.
    Query(QStringLiteral("DELETE FROM sysInfo")).exec();
    TsysInfo empty;
    empty.field(QStringLiteral("company"))->setText(QStringLiteral("新厂"));
    empty.field(QStringLiteral("setdate"))->setText(QStringLiteral("26"));
    boxes.clear();
    empty.btnokClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(Query(QStringLiteral("SELECT setdate FROM sysInfo")).scalar().toInt(), 26);
}

void TestMainWindow::sysInfoPeriodFollowsTheClosingDay_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("period");  // empty: not a closing day, nothing to save
    // The period is built from the trimmed day: " 7 " gives 每月7日. A day out of range, letters or
    // nothing leaves it empty, and then nothing is saved.
    QTest::newRow("10") << "10"
                        << "每月10日";
    QTest::newRow("blanks around") << " 7 "
                                   << "每月7日";
    QTest::newRow("30") << "30"
                        << "每月30日";
    QTest::newRow("31") << "31"
                        << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMainWindow::sysInfoPeriodFollowsTheClosingDay()
{
    QFETCH(QString, day);
    QFETCH(QString, period);
    TsysInfo screen;
    QLineEdit* shown = screen.field(QStringLiteral("caiwuqi"));
    QCOMPARE(shown->text(), QStringLiteral("每月25日"));  // the stored day, read on opening
    FakeMessages boxes;
    // Setting the text updates the period field at once, before any save.
    screen.field(QStringLiteral("setdate"))->setText(day);
    QCOMPARE(shown->text(), period);
    if (period.isEmpty()) return;
    screen.btnokClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(Query(QStringLiteral("SELECT caiwuqi FROM sysInfo")).scalar().toString(), period);
    QCOMPARE(shown->text(), period);
    // A screen opened after saving reads the period back from the database.
    TsysInfo reopened;
    QCOMPARE(reopened.field(QStringLiteral("caiwuqi"))->text(), period);
}

void TestMainWindow::sysInfoKeepsAnotherWorkstationsChange()
{
    // The screen reads the row when it is built, and the update after that acts as a change from
    // another workstation. Saving is then refused with a message naming other workstations, and
    // that change is kept.
    TsysInfo screen;
    Query(QStringLiteral("UPDATE sysInfo SET company='elsewhere'")).exec();
    FakeMessages boxes;
    screen.field(QStringLiteral("faren"))->setText(QStringLiteral("张三"));
    screen.btnokClick();
    QVERIFY(!boxes.contains(QStringLiteral("保存成功")));
    QVERIFY(boxes.last().contains(QStringLiteral("其他工作站")));
    QCOMPARE(Query(QStringLiteral("SELECT company FROM sysInfo")).scalar().toString(),
             QStringLiteral("elsewhere"));
}

void TestMainWindow::popupMenuEntries()
{
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    QStringList captions;
    QStringList disabled;
    for (QAction* a : main_->popupMenu()->actions()) {
        captions << a->text();
        if (!a->isEnabled()) disabled << a->text();
    }
    // The captions must match exactly and in order; only the database import is disabled. The MDI
    // viewport's context-menu policy must be CustomContextMenu.
    QCOMPARE(captions,
             (QStringList{"用户管理", "权限管理", "导入数据库", "导出Excel表", "更换用户登陆"}));
    QCOMPARE(disabled, QStringList{QStringLiteral("导入数据库")});
    QCOMPARE(main_->mdiArea()->viewport()->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestMainWindow::popupGovernedEntries_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("form");
    // Each governed popup entry is tried once allowed and once refused.
    QTest::newRow("用户管理 allowed") << "用户管理" << true << "userfrm";
    QTest::newRow("用户管理 refused") << "用户管理" << false << "userfrm";
    QTest::newRow("权限管理 allowed") << "权限管理" << true << "setrightfrm";
    QTest::newRow("权限管理 refused") << "权限管理" << false << "setrightfrm";
}

void TestMainWindow::popupGovernedEntries()
{
    QFETCH(QString, caption);
    QFETCH(bool, allowed);
    QFETCH(QString, form);
    seed::addUser(Connection::main(), QStringLiteral("p"), QStringLiteral("pw"), true);
    // saveRights gives p the right under test, allowed or refused as the row says.
    procs::saveRights(Connection::main(), QStringLiteral("p"), {{caption, allowed}});
    loginAs(QStringLiteral("p"), QStringLiteral("pw"));
    FakeMessages boxes;
    for (QAction* a : main_->popupMenu()->actions())
        if (a->text() == caption) a->trigger();
    QCOMPARE(FormExists(form), allowed);
    // An allowed entry opens its screen without a box; a refused one shows a single critical box
    // with the no-permission text and the error caption.
    if (allowed) {
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你没有使用该功能的权限！")});
        QCOMPARE(boxes.shown.first().caption, QStringLiteral("错误"));
        QCOMPARE(boxes.shown.first().icon, msg::Icon::Critical);
    }
}

void TestMainWindow::switchUser_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("login as a") << "login";
    QTest::newRow("a screen refuses to close") << "refused";
    QTest::newRow("cancel and leave") << "cancel";
}

void TestMainWindow::switchUser()
{
    QFETCH(QString, ending);
    seed::addUser(Connection::main(), QStringLiteral("a"), QStringLiteral("pw"), false);
    procs::saveRights(Connection::main(), QStringLiteral("a"),
                      {{QStringLiteral("订单录入"), true}});
    loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    QVERIFY(main_->openForm(QStringLiteral("sysInfo")));
    FakeMessages boxes;
    if (ending == QLatin1String("refused")) {
        // Pending rights that cannot be saved: the last administrator clearing their own right.
        QVERIFY(main_->openForm(QStringLiteral("setrightfrm")));
        auto* rights =
            qobject_cast<Tsetrightfrm*>(screens::findForm(QStringLiteral("setrightfrm")));
        QVERIFY(rights);
        // Selects admin in the user grid, then unchecks the admin right in the first rights grid.
        for (int r = 0; r < rights->userGrid()->rowCount(); ++r)
            if (rights->userGrid()->item(r, 0)->text() == QLatin1String("admin"))
                rights->userGrid()->setCurrentCell(r, 0);
        QTableWidget* grid = rights->rightsGrid(0);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == procs::kRightsAdmin)
                grid->item(r, 1)->setCheckState(Qt::Unchecked);
        QVERIFY(rights->hasPendingEdits());
        // Both questions are answered Yes, yet the save still fails. So switchUser returns false,
        // the screens stay, no login dialog is made and admin stays signed in.
        boxes.answers = {true, true};
        QVERIFY(!main_->switchUser());
        QVERIFY(FormExists(QStringLiteral("setrightfrm")));
        QVERIFY(main_->isVisible());
        QVERIFY(!main_->switchDialog());
        QCOMPARE(session::userName(), QStringLiteral("admin"));
        return;
    }
    // Switching closes the open screens, hides the main window and shows a non-modal login dialog,
    // reached through switchDialog.
    QVERIFY(main_->switchUser());
    settle();
    QVERIFY(!FormExists(QStringLiteral("sysInfo")));
    QVERIFY(!main_->isVisible());
    Tloginfrm* dialog = main_->switchDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    // Cancelling asks the exit question, and Yes rejects the dialog.
    if (ending == QLatin1String("cancel")) {
        bool rejected = false;
        connect(dialog, &QDialog::rejected, this, [&rejected] { rejected = true; });
        boxes.answers = {true};
        dialog->btncancelClick();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("确实要退出Ventrel系统吗")});
        QVERIFY(rejected);
        return;
    }
    // Logging in as a shows the main window with a's rights: seeded all false, then only 订单录入
    // allowed.
    dialog->userBox()->setEditText(QStringLiteral("a"));
    dialog->passwordEdit()->setText(QStringLiteral("pw"));
    dialog->btnokClick();
    QVERIFY(main_->isVisible());
    QCOMPARE(main_->statusText(4), QStringLiteral("USER:a"));
    QCOMPARE(session::userName(), QStringLiteral("a"));
    QVERIFY(main_->isEntryUsable(QStringLiteral("订单录入")));
    QVERIFY(!main_->isEntryUsable(QStringLiteral("用户管理")));
}

// A custom main because the offscreen platform must be given its screen before QApplication
// exists. The file describes one 1920 by 1080 screen at 96 dpi and is used only when
// QT_QPA_PLATFORM is exactly offscreen. dir lives until main returns, so the file stays for the
// whole run.
int main(int argc, char** argv)
{
    // A screen of a workstation's size, so screens open as wide as they want to.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens":[{"name":"wide","x":0,"y":0,"width":1920,"height":1080,)"
                   R"("logicalDpiX":96,"logicalDpiY":96}]})");
    file.close();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
