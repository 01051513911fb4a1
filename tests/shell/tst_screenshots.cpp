// Renders the login dialog and the main window with its navigation window to PNG files
// (build/screenshots) and checks that Chinese captions are drawn with a font that has them.

#include "app/application.h"
#include "attendance/attendancerows.h"
#include "attendance/cleardate.h"
#include "attendance/datereport.h"
#include "attendance/deptban.h"
#include "attendance/kaoqincl.h"
#include "attendance/kaoqincx.h"
#include "attendance/kaoqindate.h"
#include "attendance/kaoqiner.h"
#include "attendance/kaoqinjilu.h"
#include "attendance/kaoqinrecoder.h"
#include "attendance/paiban.h"
#include "attendance/paibancx.h"
#include "attendance/personnelkq.h"
#include "attendance/rengongka.h"
#include "attendance/tinggong.h"
#include "attendance/waiqin.h"
#include "common/accountingperiod.h"
#include "common/appfont.h"
#include "common/db.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "cutting/printchuangciafrm.h"
#include "cutting/ticketrun.h"
#include "cutting/workid.h"
#include "maintenance/clearcountmakeid.h"
#include "maintenance/clearticket.h"
#include "maintenance/fbackupdate.h"
#include "maintenance/fbeifendate.h"
#include "maintenance/fmdaochu.h"
#include "orders/colorgroups.h"
#include "orders/insertzhidan.h"
#include "orders/worknamelist.h"
#include "orders/zhdanmingxi.h"
#include "payroll/datewage.h"
#include "payroll/editwage.h"
#include "payroll/fanmanage.h"
#include "payroll/fgongzihz.h"
#include "payroll/gongzilabel.h"
#include "payroll/gongzireprot.h"
#include "payroll/gzreport.h"
#include "payroll/jiangfa.h"
#include "payroll/jijiankq.h"
#include "payroll/pmfyl.h"
#include "payroll/sheetprints.h"
#include "payroll/shoufan.h"
#include "payroll/summaryprints.h"
#include "payroll/ygshuidian.h"
#include "payroll/zhiwutc.h"
#include "personnel/worker.h"
#include "piecework/barcodeform.h"
#include "piecework/caichuang.h"
#include "piecework/countfrm.h"
#include "piecework/feipiaocx.h"
#include "piecework/gozisee.h"
#include "piecework/workertime.h"
#include "production/caichuangfx.h"
#include "production/customexf.h"
#include "production/dayreport.h"
#include "production/dingdancb.h"
#include "production/dingdanfx.h"
#include "production/dingdangenzong.h"
#include "production/dingdantisheng.h"
#include "production/dingdanwf.h"
#include "production/dingdanwfh.h"
#include "production/frmwatch.h"
#include "production/makeiddetail.h"
#include "production/monthreport.h"
#include "production/mxjiankong.h"
#include "production/productctrl.h"
#include "production/reportparts.h"
#include "production/salecloth.h"
#include "production/sematj.h"
#include "production/store.h"
#include "production/wfmx.h"
#include "production/zuohuofenxi.h"
#include "production/zuohuotg.h"
#include "server/attendanceprocs.h"
#include "server/userprocs.h"
#include "shell/connectiondialog.h"
#include "shell/login.h"
#include "shell/maincai.h"
#include "shell/mainform.h"
#include "shell/setright.h"
#include "shell/sysinfo.h"
#include "shell/userfrm.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// Each slot opens a fresh database with testdb::openFresh(true) and builds its screens as locals
// in their own blocks, so each is destroyed before the next is built. It saves pictures, and some
// PDFs, into outDir_ and closes the main connection at its end. initTestCase must run before the
// rest, since it installs the font and sets outDir_.
class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chineseHasGlyphs();
    void loginAndMainWindow();
    void orderScreens();
    void cuttingScreens();
    void peopleAndPieceworkScreens();
    void reviewAndRoomScreens();
    void attendanceScreens();
    void payrollScreens();
    void paySheetScreens();
    void productionScreens();
    void documentScreens();
    void analysisScreens();
    void usersAndMaintenanceScreens();

private:
    // Shows the screen at least this big and saves what it draws as NAME in the output folder.
    void saveScreen(QWidget& w, const char* name, QSize atLeast);

    // Absolute path of the folder every picture and PDF goes to; set once in initTestCase and
    // joined with each file name through QDir::filePath.
    QString outDir_;
};

// The size only grows, because expandedTo takes the larger value in each dimension: a 1200x400
// screen asked for at least 900x520 becomes 1200x520. Showing the window and waiting for it to be
// exposed come before grab, so the picture is of a laid-out, painted window. A failed QVERIFY here
// returns from this helper only; the calling slot goes on to its next screen.
void TestScreenshots::saveScreen(QWidget& w, const char* name, QSize atLeast)
{
    w.resize(w.size().expandedTo(atLeast));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grab().toImage().save(QDir(outDir_).filePath(QString::fromLatin1(name))));
}

// The font is installed and the screens registered before any slot builds a widget. The output
// folder sits one level above the program's folder, so a program in build/tests writes to
// build/screenshots; mkpath also succeeds when the folder already exists.
void TestScreenshots::initTestCase()
{
    installAppFont();
    app::registerAllScreens();
    outDir_ = QDir(QCoreApplication::applicationDirPath())
                  .absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(outDir_);
}

// Checks in three steps whether captions could fall back to a font without Chinese. The family
// actually resolved for songti(9) must list Simplified Chinese, two different characters must
// render differently, and every character of the sample string must be in the application font.
void TestScreenshots::chineseHasGlyphs()
{
    // 宋体 itself, or a substitute that is a Chinese font (not a Latin font with fallbacks).
    const QString family = QFontInfo(songti(9)).family();
    QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(family));
    // And a glyph differs from the missing-glyph box: two different characters draw differently.
    auto draw = [](QChar c) {
        // Renders one character in 16-point songti, centred on a white 32x32 image. If neither
        // character has a glyph, both images show the same missing-glyph box and compare equal,
        // which fails the check below.
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(songti(16));
        p.drawText(image.rect(), Qt::AlignCenter, QString(c));
        return image;
    };
    QVERIFY(draw(QChar(0x7528)) != draw(QChar(0x6237)));  // 用, 户
    // The application-wide font is checked apart from songti, because widgets that set no font of
    // their own draw with it; QFontMetrics::inFont reports whether it holds a glyph for each
    // character.
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    // A failure message names the missing character and the family the font resolved to.
    for (const QChar c : QStringLiteral("用户登陆系统导航裁单管理菲票"))
        QVERIFY2(metrics.inFont(c),
                 qPrintable(
                     QStringLiteral("no glyph for %1 in %2").arg(c).arg(QFontInfo(font).family())));
}

namespace {

// Distinct colours in the image: a blank or glyph-less rendering has very few.
int colourCount(const QImage& image)
{
    // Samples every second pixel in each direction, so a 1100x720 window reads 550x360 = 198000
    // pixels, and returns how many distinct RGB values they hold; an empty image gives 0.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return colours.size();
}

}  // namespace

// Renders the login dialog with credentials typed in, logs in, and then renders the main window on
// its first navigation category, the system information window and the connection dialog. The
// login dialog is parented to the main window it logs into.
void TestScreenshots::loginAndMainWindow()
{
    testdb::openFresh(true);
    Tmainfrm main;
    Tloginfrm login(&main);
    login.show();
    // The fields are filled before the grab so the picture shows a completed login.
    login.userBox()->setEditText(QStringLiteral("admin"));
    login.passwordEdit()->setText(QStringLiteral("admin"));
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    const QImage loginImage = login.grab().toImage();
    QVERIFY(loginImage.save(QDir(outDir_).filePath(QStringLiteral("login.png"))));
    // More than 20 distinct colours rules out a blank or glyph-less picture; the larger main
    // window must show more than 50.
    QVERIFY(colourCount(loginImage) > 20);

    // Logging in calls btnokClick directly. The main window is then shown at a fixed 1100x720 with
    // showNormal, so its picture has the same size on every run.
    login.btnokClick();
    main.resize(1100, 720);
    main.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.navigation()->selectCategory(0);
    // Handling pending events after the category is chosen lets the navigation window redraw
    // before the grab.
    QCoreApplication::processEvents();
    const QImage mainImage = main.grab().toImage();
    QVERIFY(mainImage.save(QDir(outDir_).filePath(QStringLiteral("mainwindow.png"))));
    QVERIFY(colourCount(mainImage) > 50);

    TsysInfo info;
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QVERIFY(info.grab().toImage().save(QDir(outDir_).filePath(QStringLiteral("sysinfo.png"))));
    // The main connection is closed before the connection dialog is built, so that dialog is drawn
    // and checked with no database open.
    db::Connection::main().close();

    ConnectionDialog dialog(QStringLiteral(
        "Provider=PostgreSQL;Data Source=192.0.2.10:5432;Initial Catalog=ventrel;User ID=ventrel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().toImage().save(QDir(outDir_).filePath(QStringLiteral("connection.png"))));
    // Round trip: filled from the string it was given, the dialog returns the same text when
    // nothing is edited, so splitting it into fields and joining them back loses nothing.
    QCOMPARE(dialog.connectionString(),
             QStringLiteral("Provider=PostgreSQL;Data Source=192.0.2.10:5432;Initial "
                            "Catalog=ventrel;User ID=ventrel"));
}

// Unlike the other slots, this one keeps its own save helper at 900x520, which also requires more
// than 20 distinct colours in each picture; a failed check returns from the lambda only.
void TestScreenshots::orderScreens()
{
    testdb::openFresh(true);
    auto save = [this](QWidget& w, const char* name) {
        w.resize(w.size().expandedTo(QSize(900, 520)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage image = w.grab().toImage();
        QVERIFY(image.save(QDir(outDir_).filePath(QString::fromLatin1(name))));
        QVERIFY(colourCount(image) > 20);
    };
    {
        Tinsertzhidanfrm orders;
        save(orders, "orders.png");
        // The printed order list, as a PDF page to look at.
        QVERIFY(report::writePdf(report::layout(orders.orderReport()),
                                 QDir(outDir_).filePath(QStringLiteral("orders.pdf"))));
    }
    {
        // The key of order SH2601 is read from zhdan, so the breakdown screen opens on that
        // order's own row.
        const QVariant kid =
            db::Query(QStringLiteral("SELECT kid FROM zhdan WHERE makeid='SH2601'")).scalar();
        Tzhdanmingxifrm breakdown(QStringLiteral("SH2601"), kid, QStringLiteral("衬衫五色"));
        save(breakdown, "breakdown.png");
    }
    {
        // The process list is entered for SH2601 and filled by copying from XK2601. clearAll runs
        // only after the picture is saved, so the picture shows the copied list.
        Tworkidfrm processes;
        processes.makeidBox()->setText(QStringLiteral("SH2601"));
        processes.makeidEnter();
        processes.chooseCopyFrom(QStringLiteral("XK2601"));
        save(processes, "processlist.png");
        processes.clearAll();
    }
    {
        Tyansezufrm groups;
        save(groups, "colourgroups.png");
    }
    // Each slot closes the main connection when it is done, so the next slot's openFresh starts
    // with none open.
    db::Connection::main().close();
}

// Saves the lay records of JK2601 and the ticket screen for SH2601 with its PDF. It then draws the
// first ticket page as a label image at printer resolution.
void TestScreenshots::cuttingScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(900, 520));
    };
    {
        Tchafrm lay;
        lay.makeidBox()->setText(QStringLiteral("JK2601"));
        lay.acceptOrder();
        save(lay, "layrecords.png");
    }
    {
        // The tickets of a demo lot: the screen, a PDF, and the first strip at 203 dpi.
        Tprintchuangcia tickets;
        // Lining is chosen on the screen to match the Mode::Lining given to the Assembler below.
        tickets.liningButton()->setChecked(true);
        tickets.orderBox()->setText(QStringLiteral("SH2601"));
        tickets.toBox()->setText(QStringLiteral("1"));
        tickets.toEnter();
        save(tickets, "ticketscreen.png");
        QVERIFY(tickets.savePdf(QDir(outDir_).filePath(QStringLiteral("tickets.pdf"))));
        // The two print tables are read back as the left and right coupon lists that the Assembler
        // pairs into pages.
        const QList<tickets::Coupon> left =
            tickets::readPrintTable(db::Connection::main(), QStringLiteral("tempprintmakeid"));
        const QList<tickets::Coupon> right =
            tickets::readPrintTable(db::Connection::main(), QStringLiteral("tempprintmakeid1"));
        tickets::Assembler pages(left, right, 1, tickets::Mode::Lining);
        tickets::TicketPage page;
        // Only the first page is drawn, and next must produce at least one.
        QVERIFY(pages.next(&page));
        // 203 dots per inch over 25.4 mm per inch gives about 7.99 dots per mm. A 60 mm wide paper
        // becomes int(479.5) = 479 pixels, with the fraction cut off by the int conversion.
        const double dotsPerMm = 203 / 25.4;
        const QSizeF paper = tickets::paperFor(tickets::Layout::LotBarcode);
        QImage strip(QSize(int(paper.width() * dotsPerMm), int(paper.height() * dotsPerMm)),
                     QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter painter(&strip);
        // The same scale on both axes keeps the drawn page in proportion with the paper.
        report::renderPage(tickets::drawPage(page, tickets::Layout::LotBarcode), painter, dotsPerMm,
                           dotsPerMm);
        // Painting is ended before the image is saved, so nothing is still drawing into it.
        painter.end();
        QVERIFY(strip.save(QDir(outDir_).filePath(QStringLiteral("ticketstrip.png"))));
    }
    db::Connection::main().close();
}

// Saves the employee register, the barcode desk with its list as a PDF, and the manual entry
// screen, all at least 980x640.
void TestScreenshots::peopleAndPieceworkScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 640));
    };
    {
        Tworkerfrm register_;
        save(register_, "employees.png");
    }
    {
        // A desk after two scans of the demo coupons.
        Tbarcodefrm desk;
        desk.personnelidBox()->setText(QStringLiteral("1012"));
        desk.personnelidEnter();
        // The coupon scanned is the lowest barcode printed for XK2601, so every run scans the same
        // one.
        const QString code =
            db::Query(
                QStringLiteral(
                    "SELECT barcode FROM printout WHERE makeid='XK2601' ORDER BY barcode LIMIT 1"))
                .scalar()
                .toString();
        desk.barcodeBox()->setText(code);
        desk.barcodeEnter();
        save(desk, "barcodeentry.png");
        // listDocument goes to writePdf as it is, without the report::layout step the list reports
        // elsewhere take.
        QVERIFY(report::writePdf(desk.listDocument(),
                                 QDir(outDir_).filePath(QStringLiteral("piecework.pdf"))));
    }
    {
        Tcountfrm manual;
        save(manual, "manualentry.png");
    }
    db::Connection::main().close();
}

// The screens of piece-wage review and of room and hourly work, on the demo factory's data.
void TestScreenshots::reviewAndRoomScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 640));
    };
    {
        // The review covers the first to the last day of one month, and query must succeed before
        // the picture is taken.
        Tgoziseefrm review;
        review.fromBox()->setDate(QDate(2026, 12, 1));
        review.toBox()->setDate(QDate(2026, 12, 31));
        QVERIFY(review.query());
        save(review, "wagereview.png");
    }
    {
        Tfeipiaocxfrm lookup;
        // The coupon looked up is the first countmakeid row with a barcode, ordered by bill, so
        // the lookup is the same on every run.
        lookup.barcodeBox()->setText(
            db::Query(QStringLiteral("SELECT barcode FROM countmakeid WHERE barcode IS NOT NULL "
                                     "ORDER BY bill LIMIT 1"))
                .scalar()
                .toString());
        lookup.btnqueryClick();
        save(lookup, "couponlookup.png");
    }
    {
        Tcaichuang points;
        save(points, "cuttingroompoints.png");
    }
    {
        Tworkertime hours;
        save(hours, "hourlywork.png");
    }
    db::Connection::main().close();
}

// The attendance screens on the demo factory's shifts, schedules and punches of the previous
// accounting period.
void TestScreenshots::attendanceScreens()
{
    // Every date range comes from the previous accounting period, computed once. The screens
    // before processAttendance show inputs, and the reports after it read what processing stored.
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 640));
    };
    const Period previous = PreviousAccountingPeriod();
    {
        TpaibanFrm shifts;
        save(shifts, "shifts.png");
    }
    {
        Tdeptbanfrm scheduling;
        save(scheduling, "scheduling.png");
    }
    {
        Tpaibancxfrm schedule;
        schedule.deptBox()->setCurrentText(QStringLiteral("车缝部"));
        schedule.fromBox()->setDate(previous.start);
        schedule.toBox()->setDate(previous.end);
        QVERIFY(schedule.deptQuery());
        save(schedule, "schedulequery.png");
    }
    {
        Trengongkafrm manual;
        save(manual, "manualpunches.png");
    }
    {
        Tkaoqinrecoderfrm raw;
        raw.deptBox()->setCurrentText(QStringLiteral("裁床部"));
        raw.fromBox()->setDate(previous.start);
        raw.toBox()->setDate(previous.end);
        QVERIFY(raw.deptQuery());
        save(raw, "rawpunches.png");
        // The printed raw records, as a PDF page to look at.
        QVERIFY(report::writePdf(report::layout(raw.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("rawpunches.pdf"))));
    }
    {
        // Dates two to four days after the period's start, all departments: three days of card
        // records.
        TkaoqinjiluFrm daily;
        daily.byDatesButton()->setChecked(true);
        daily.fromBox()->setDate(previous.start.addDays(2));
        daily.toBox()->setDate(previous.start.addDays(4));
        daily.allDeptsBox()->setChecked(true);
        QVERIFY(daily.deptQuery());
        save(daily, "iccardquery.png");
    }
    {
        TkaoqinclFrm month;
        save(month, "monthprocessing.png");
    }
    {
        Twaiqinfrm exceptions;
        exceptions.setKind(QStringLiteral("10"));
        exceptions.fromBox()->setDate(previous.start);
        exceptions.toBox()->setDate(previous.end);
        QVERIFY(exceptions.query());
        save(exceptions, "overtime.png");
        QVERIFY(report::writePdf(report::layout(exceptions.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("overtime.pdf"))));
    }
    {
        TtinggongFrm stoppages;
        stoppages.stoppageButton()->setChecked(true);
        stoppages.fromBox()->setDate(previous.start);
        stoppages.toBox()->setDate(previous.end);
        QVERIFY(stoppages.query());
        save(stoppages, "stoppages.png");
    }
    {
        Tkaoqinerfrm rest;
        save(rest, "restallowance.png");
    }
    // The reports read what processing stored: the previous period, processed.
    procs::processAttendance(db::Connection::main(), previous.start.startOfDay(),
                             QDateTime(previous.end, QTime(23, 59, 59)));
    // The employee shown by both personal reports is the lowest personnel number in kqslot, read
    // after processing has filled it.
    const QString someone =
        db::Query(QStringLiteral("SELECT personnelid FROM kqslot ORDER BY personnelid LIMIT 1"))
            .scalar()
            .toString();
    {
        Tdatereportfrm day;
        day.dateBox()->setDate(previous.start.addDays(3));
        QVERIFY(day.query());
        save(day, "dayreport.png");
    }
    {
        Tkaoqindatefrm days;
        days.fromBox()->setDate(previous.start);
        days.toBox()->setDate(previous.end);
        // The employee is looked up from the typed number before the query runs; the monthly
        // screen below does the same.
        days.numberBox()->setText(someone);
        days.lookUpEmployee();
        QVERIFY(days.query());
        save(days, "personaldays.png");
    }
    {
        Tpersonnelkqfrm monthly;
        monthly.fromBox()->setDate(previous.start);
        monthly.toBox()->setDate(previous.end);
        monthly.numberBox()->setText(someone);
        monthly.lookUpEmployee();
        QVERIFY(monthly.query());
        save(monthly, "personalmonth.png");
        // The printed month is built from the screen's rows and the totals procs::attendanceTotals
        // computes from those same rows, and is dated today.
        QVERIFY(report::writePdf(report::layout(attendancerows::personalMonthReport(
                                     monthly.rows(), procs::attendanceTotals(monthly.rows()),
                                     companyName(), QDate::currentDate())),
                                 QDir(outDir_).filePath(QStringLiteral("personalmonth.pdf"))));
    }
    {
        Tkaoqincxfrm overview;
        overview.fromBox()->setDate(previous.start);
        overview.toBox()->setDate(previous.end);
        overview.deptBox()->setCurrentIndex(0);
        QVERIFY(overview.query());
        save(overview, "comprehensive.png");
    }
    {
        Tcleardatefrm clearing;
        save(clearing, "clearing.png");
    }
    db::Connection::main().close();
}

// The pay inputs of the demo factory.
void TestScreenshots::payrollScreens()
{
    // Most pay-input screens are saved as they open; only the basic-wage sheet and the meal query
    // are driven first.
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 640));
    };
    {
        Tgongzilabelfrm items;
        save(items, "wageitems.png");
        QVERIFY(report::writePdf(report::layout(items.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("wageitems.pdf"))));
    }
    {
        Tzhiwutcfrm commission;
        save(commission, "commission.png");
    }
    {
        Tjiangfafrm rewards;
        save(rewards, "rewards.png");
        QVERIFY(report::writePdf(report::layout(rewards.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("rewards.pdf"))));
    }
    {
        payroll::Tfylgongzihuizongfrm basicWages;
        // A new sheet is started and its batch panel opened before the grab, so the picture shows
        // both.
        basicWages.newSheet();
        basicWages.showBatchPanel();
        save(basicWages, "basicwages.png");
    }
    {
        payroll::Tygshuidianfrm utilities;
        save(utilities, "utilities.png");
    }
    {
        payroll::Tshoufanfrm meals;
        save(meals, "mealsettings.png");
    }
    {
        const Period previous = PreviousAccountingPeriod();
        payroll::Tfanmanagefrm query;
        // The meal query covers all departments over the previous accounting period.
        query.kindBox()->setCurrentIndex(payroll::Tfanmanagefrm::AllDepartments);
        query.fromBox()->setDate(previous.start);
        query.toBox()->setDate(previous.end);
        QVERIFY(query.query());
        save(query, "mealquery.png");
        QVERIFY(report::writePdf(report::layout(query.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("mealquery.pdf"))));
    }
    db::Connection::main().close();
}

// The pay of the demo factory's previous accounting period: the summary, the pay sheet, the
// daily wage and the check of piece work against attendance.
void TestScreenshots::paySheetScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 640));
    };
    const Period previous = PreviousAccountingPeriod();
    {
        // The summary window is shown before its inputs are set and is closed at the end of the
        // block. It is saved twice: on the summary, then on the closing tab.
        payroll::Tgongzihz summary;
        summary.show();
        summary.moveAll(true);
        summary.fromBox()->setDate(previous.start);
        summary.toBox()->setDate(previous.end);
        // runSummary fills earnings(), which, with the period's dates, makes the summary PDF.
        summary.runSummary();
        save(summary, "wagesummary.png");
        QVERIFY(report::writePdf(report::layout(payroll::summaryReport(
                                     summary.earnings(), previous.start, previous.end)),
                                 QDir(outDir_).filePath(QStringLiteral("wagesummary.pdf"))));
        summary.tabs()->setCurrentIndex(payroll::Tgongzihz::ClosingTab);
        save(summary, "monthclosing.png");
        summary.close();
    }
    {
        payroll::Tgongzireprotfrm choice;
        save(choice, "paymonth.png");
    }
    {
        // The pay sheet is built for the previous period, and load(0) must succeed.
        payroll::Tgzreportfrm sheet(previous);
        QVERIFY(sheet.load(0));
        save(sheet, "paysheet.png");
        QVERIFY(report::writePdf(report::layout(payroll::sheetReport(
                                     sheet.rows(), false, companyName(), QDate::currentDate())),
                                 QDir(outDir_).filePath(QStringLiteral("paysheet.pdf"))));
        // The wage editor and the cover page are made only when the sheet has rows, and both use
        // its first row.
        if (!sheet.rows().isEmpty()) {
            payroll::Teditwagefrm edit(sheet.rows().first());
            save(edit, "editwage.png");
            QVERIFY(report::writePdf(payroll::coverPage(sheet.rows().first()),
                                     QDir(outDir_).filePath(QStringLiteral("paycover.pdf"))));
        }
    }
    {
        payroll::Tdatewagefrm daily;
        daily.fromBox()->setDate(previous.start);
        daily.toBox()->setDate(previous.end);
        daily.allBox()->setChecked(true);
        QVERIFY(daily.query());
        save(daily, "dailywage.png");
    }
    {
        payroll::Tjijiankqfrm check;
        check.fromBox()->setDate(previous.start);
        check.toBox()->setDate(previous.end);
        QVERIFY(check.query());
        save(check, "piececheck.png");
        QVERIFY(report::writePdf(report::layout(check.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("piececheck.pdf"))));
    }
    db::Connection::main().close();
}

void TestScreenshots::productionScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 600));
    };
    {
        production::Tproductcrtlfrm progress;
        // The order box is set only after show has filled it. findText gives -1 when SH2601 is
        // absent, which leaves the box with no current item.
        progress.show();  // loads the orders
        // The shirts: partly sewn, one process behind the others.
        progress.orderBox()->setCurrentIndex(
            progress.orderBox()->findText(QStringLiteral("SH2601")));
        save(progress, "progress.png");
        QVERIFY(report::writePdf(report::layout(progress.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("progress.pdf"))));
        // groupStats returns the monitor as a QPointer, which becomes null if the window is
        // deleted. The monitor must exist to be saved, and it is closed before the progress
        // screen.
        QPointer<production::Tmxjiankong> monitor = progress.groupStats();
        QVERIFY(monitor);
        saveScreen(*monitor, "progressmonitor.png", QSize(720, 460));
        monitor->close();
        progress.close();
    }
    {
        production::Tfrmwatch watch;
        QVERIFY(watch.query());
        save(watch, "monitor.png");
        // The watch screen's several reports are joined into one PDF.
        QVERIFY(report::writePdf(production::joinedReports(watch.printReports()),
                                 QDir(outDir_).filePath(QStringLiteral("monitor.pdf"))));
    }
    {
        production::Tsematj colours;
        // The trousers: their first lot collected by coupon.
        colours.makeidBox()->setText(QStringLiteral("XK2601"));
        // The lots are refilled from the typed order number before the query reads them.
        colours.refillLots();
        colours.query();
        save(colours, "coloursizes.png");
        QVERIFY(report::writePdf(production::joinedReports(colours.reports()),
                                 QDir(outDir_).filePath(QStringLiteral("coloursizes.pdf"))));
    }
    {
        production::Tcaichuangfxfrm analysis;
        analysis.showOrder(QStringLiteral("SH2601"));
        save(analysis, "cuttinganalysis.png");
    }
    db::Connection::main().close();
}

void TestScreenshots::documentScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 600));
    };
    {
        production::Tdingdanwffrm outsourcing;  // the newest document is current
        save(outsourcing, "outsourcing.png");
        // The unique_ptr takes the window makeMatrix returns and deletes it at the end of this
        // block; its slip and the outsourcing list each go to their own PDF.
        std::unique_ptr<production::Twfmxfrm> matrix(outsourcing.makeMatrix());
        QVERIFY(matrix);
        saveScreen(*matrix, "outsourcingmatrix.png", QSize(520, 300));
        QVERIFY(report::writePdf(report::layout(matrix->slip()),
                                 QDir(outDir_).filePath(QStringLiteral("outsourcingslip.pdf"))));
        QVERIFY(report::writePdf(report::layout(outsourcing.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("outsourcing.pdf"))));
    }
    {
        production::Tdingdanwfhfrm returns;
        save(returns, "outsourcingreturns.png");
    }
    {
        production::Tstorefrm warehouse;
        save(warehouse, "warehouse.png");
    }
    {
        production::Tsaleclothfrm shipments;
        save(shipments, "shipments.png");
        QVERIFY(report::writePdf(report::layout(shipments.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("shipments.pdf"))));
    }
    {
        production::TzuohuotgFrm monthly;  // the accounting period
        QVERIFY(monthly.query());
        save(monthly, "monthlyshipments.png");
    }
    db::Connection::main().close();
}

void TestScreenshots::analysisScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(980, 600));
    };
    {
        production::Tzuohuofenxifrm shipping;
        QVERIFY(shipping.query());
        save(shipping, "shippinganalysis.png");
    }
    {
        production::Tdingdantishengfrm due;
        due.show();  // fills itself when shown
        save(due, "ordersdue.png");
    }
    {
        production::Tdingdanfxfrm analysis;
        analysis.orderBox()->setText(QStringLiteral("SH2601"));
        analysis.allDeptsBox()->setChecked(true);
        QVERIFY(analysis.query());
        save(analysis, "orderanalysis.png");
    }
    {
        production::Tcustomexffrm customer;
        // Customer orders from two months back, for one named customer.
        customer.fromBox()->setDate(QDate::currentDate().addMonths(-2));
        customer.customerBox()->setText(QStringLiteral("华联服饰贸易有限公司"));
        QVERIFY(customer.query());
        save(customer, "customerorders.png");
    }
    {
        production::Tdayreportfrm day;  // today: the demo has records of today
        QVERIFY(day.query());
        save(day, "dayreport.png");
        QVERIFY(report::writePdf(report::layout(day.listReport()),
                                 QDir(outDir_).filePath(QStringLiteral("dayreport.pdf"))));
        // showDetail may give no window, so the detail is saved and closed only when the QPointer
        // is non-null.
        QPointer<production::Tmakeiddetailfrm> detail = day.showDetail();
        if (detail) {
            saveScreen(*detail, "outputdetail.png", QSize(720, 460));
            detail->close();
        }
    }
    {
        production::Tmonthreportfrm month;
        QVERIFY(month.query());
        save(month, "monthreport.png");
    }
    {
        production::Tdingdangenzongfrm tracking;
        QVERIFY(tracking.query());
        save(tracking, "ordertracking.png");
    }
    {
        production::Tdingdancbfrm cost;
        QVERIFY(cost.query());
        save(cost, "ordercost.png");
        QVERIFY(report::writePdf(production::joinedReports(cost.printReports()),
                                 QDir(outDir_).filePath(QStringLiteral("ordercost.pdf"))));
    }
    db::Connection::main().close();
}

void TestScreenshots::usersAndMaintenanceScreens()
{
    testdb::openFresh(true);
    const auto save = [this](QWidget& w, const char* name) {
        saveScreen(w, name, QSize(760, 480));
    };
    {
        // The extra user is added before the user screen is built.
        procs::addUser(db::Connection::main(), QStringLiteral("张三"), QStringLiteral("pw"));
        Tuserfrm users;
        save(users, "users.png");
        Tsetrightfrm rights;
        rights.tabs()->setCurrentIndex(5);  // 考勤设置
        save(rights, "rights.png");
    }
    {
        Tbackupdate months(QDate::currentDate().addMonths(2));  // the demo's months listed
        save(months, "monthbackup.png");
    }
    {
        Tclearcountmakeidfrm pieceWork;
        save(pieceWork, "clearpiecework.png");
        Tclearticketfrm tickets;
        save(tickets, "cleartickets.png");
    }
    {
        Tbeifendate backup;
        // A backup path is typed so the picture shows a filled path box.
        backup.pathBox()->setText(QStringLiteral("D:/备份/ventrel-20261213.db"));
        save(backup, "fullbackup.png");
    }
    {
        Tdaochufrm exportScreen;
        // The lay-record export is chosen by clicking its button before the lay order and bed
        // boxes are filled.
        exportScreen.choiceButton(Tdaochufrm::LayRecord)->click();
        exportScreen.layOrderBox()->setText(QStringLiteral("0012"));
        exportScreen.bedBox()->setText(QStringLiteral("1"));
        save(exportScreen, "export.png");
    }
    db::Connection::main().close();
}

// QTEST_MAIN supplies main and the application the widgets need; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
