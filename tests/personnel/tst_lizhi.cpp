/*
 * Drives the screen of employees who have left, Tlizhifrm, against a fresh test database that init
 * seeds with three employees. Only E02 is marked as left (zaizhi=1), and E02 also gets personal
 * details, education, work history and a transfer. Each test builds a new screen, works its boxes
 * and buttons through QTest or direct calls, and then checks both the widgets and the personnel
 * rows. A FakeMessages object catches the message boxes: it records each text and answers
 * questions from a preset list or a default. cleanup destroys the screen before it closes the main
 * connection.
 */
#include "common/db.h"
#include "common/recordset.h"
#include "personnel/checkyuangong.h"
#include "personnel/lizhi.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

// The screen of employees who have left, driven the way the personnel clerk uses it.
class TestLeaving : public QObject {
    Q_OBJECT
private slots:
    // Every test below runs once for each row that testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void listsOnlyThoseWhoLeft();
    void showsTheRecordReadOnly();
    void lookUp_data();
    void lookUp();
    void markOrCancel_data();
    void markOrCancel();
    void leavingAndComingBackShowInTheRegisterQuery();
    void unknownNumberIsRefused_data();
    void unknownNumberIsRefused();
    void printedListShowsTheDateOfLeaving();

private:
    QStringList listed() const;
    void typeChinese(QWidget* w, const QString& text);
    // Held here so that cleanup can destroy the screen before it closes the connection.
    std::unique_ptr<Tlizhifrm> screen_;
};

void TestLeaving::init()
{
    QString why;
    // When no database is available, the test is skipped with the reason testdb gives, and none of
    // the seeding below runs.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES('车工')")).exec();
    // The generated id of the single position is read back and bound as :p, so E01 and E02 get a
    // position whose name 车工 can appear in zhiweiname.
    const int position = Query(QStringLiteral("SELECT zhiweiid FROM zhiwei")).scalar().toInt();
    // E'03 and O'Brien contain quotes so that lookups and updates are exercised with such values.
    // E03 has no position, phone or address and, like E01, is still in service (zaizhi=0,
    // lizhidate NULL).
    Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, kardNO, deptid, "
                         "deptname, type, zhiweiid, "
                         "worktime, telphone, address, hunyin, zaizhi, lizhidate) VALUES "
                         "('E01', '张三', 'K01', 'D1', '车缝部', '计件', :p, '2024-01-10', "
                         "'555-1', '东街1号', '1', 0, NULL), "
                         "('E02', '李四', 'K02', 'D2', '裁床部', '计时', :p, '2023-05-02', "
                         "'555-2', '西街2号', '2', 1, '2024-03-01'), "
                         "('E''03', 'O''Brien', 'K03', 'D1', '车缝部', '计件', NULL, '2024-01-12', "
                         "NULL, NULL, NULL, 0, NULL)"))
        .bind(QStringLiteral(":p"), position)
        .exec();
    // Personal details are keyed by the numeric id of E02's row, while education, history and
    // transfers use the employee number. Only E02 gets a personlabel row, which the empty-field
    // checks for E01 rely on.
    const int li =
        Query(QStringLiteral("SELECT id FROM personnel WHERE personnelid='E02'")).scalar().toInt();
    Query(QStringLiteral(
              "INSERT INTO personlabel(personid, mobile, bood, guanxi, pepo, chinalan, beizhu) "
              "VALUES(:a, '13800000000', 'AB', '2', '王芳', 1, '曾任组长')"))
        .bind(QStringLiteral(":a"), li)
        .exec();
    // E01 also gets an education row, so switching employees must replace the education grid
    // rather than keep E02's row.
    Query(QStringLiteral("INSERT INTO xueli(personnelid, yeardate, type) VALUES('E02', '2010', "
                         "'高中'), ('E01', '2012', '大学')"))
        .exec();
    Query(QStringLiteral(
              "INSERT INTO job(personnelid, yeardate, type) VALUES('E02', '2015', '制衣厂')"))
        .exec();
    Query(QStringLiteral("INSERT INTO diaodong(personid, dtime, bwork, hwork, season, shehe) "
                         "VALUES('E02', '2023-09-01', '车工', '组长', '升职', '刘经理')"))
        .exec();
    // The screen is created only after the seed rows exist, because the first checks expect it to
    // list them without a refresh.
    screen_ = std::make_unique<Tlizhifrm>();
    screen_->show();
}

void TestLeaving::cleanup()
{
    // The screen is destroyed first, then the connection it was built on is closed.
    screen_.reset();
    Connection::main().close();
}

QStringList TestLeaving::listed() const
{
    QStringList ids;
    for (int i = 0; i < screen_->list()->size(); ++i)
        ids << screen_->list()->text(i, QStringLiteral("personnelid"));
    ids.sort();  // the order of the list depends on the engine's collation
    return ids;
}

// QTest::keyClicks cannot type Chinese characters; each one goes as a key event of its own.
void TestLeaving::typeChinese(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void TestLeaving::listsOnlyThoseWhoLeft()
{
    QCOMPARE(screen_->windowTitle(), QStringLiteral("离职员工档案"));
    QCOMPARE(listed(), QStringList{QStringLiteral("E02")});
    // On opening, the date box holds today. That is the leaving date btnaddClick stores when the
    // box is left alone, as leavingAndComingBackShowInTheRegisterQuery checks.
    QCOMPARE(screen_->dateBox()->date(), QDate::currentDate());
    // If button() finds no button with that caption, QVERIFY2 reports the caption.
    for (const char* caption : {"增加离职", "取消离职", "离职员工打印"})
        QVERIFY2(screen_->button(QString::fromUtf8(caption)), caption);
}

void TestLeaving::showsTheRecordReadOnly()
{
    // The first listed row is current on opening, so its fields are filled without any click.
    QCOMPARE(screen_->grid()->currentIndex().row(), 0);
    QCOMPARE(screen_->field(QStringLiteral("personnelname"))->text(), QStringLiteral("李四"));
    QCOMPARE(screen_->field(QStringLiteral("kardNO"))->text(), QStringLiteral("K02"));
    QCOMPARE(screen_->field(QStringLiteral("deptname"))->text(), QStringLiteral("裁床部"));
    QCOMPARE(screen_->field(QStringLiteral("zhiweiname"))->text(), QStringLiteral("车工"));
    // hunyin is stored as the code '2' and must appear as 已婚.
    QCOMPARE(screen_->field(QStringLiteral("hunyinname"))->text(), QStringLiteral("已婚"));
    QCOMPARE(screen_->field(QStringLiteral("worktime"))->text(), QStringLiteral("2023-05-02"));
    QCOMPARE(screen_->field(QStringLiteral("lizhidate"))->text(), QStringLiteral("2024-03-01"));
    QVERIFY(screen_->checkBox(QStringLiteral("zaizhi"))->isChecked());
    // The record is display-only: the text fields are read-only and, below, the checkboxes are
    // disabled.
    QVERIFY(screen_->field(QStringLiteral("personnelname"))->isReadOnly());
    // Personal details, with the dictionary names of the stored codes.
    QCOMPARE(screen_->field(QStringLiteral("mobile"))->text(), QStringLiteral("13800000000"));
    QCOMPARE(screen_->field(QStringLiteral("boodname"))->text(), QStringLiteral("AB型"));
    QCOMPARE(screen_->field(QStringLiteral("guanxiname"))->text(), QStringLiteral("配偶"));
    QCOMPARE(screen_->field(QStringLiteral("pepo"))->text(), QStringLiteral("王芳"));
    QVERIFY(screen_->checkBox(QStringLiteral("chinalan"))->isChecked());
    QVERIFY(!screen_->checkBox(QStringLiteral("Englishlan"))->isChecked());
    QVERIFY(!screen_->checkBox(QStringLiteral("chinalan"))->isEnabled());
    QCOMPARE(screen_->remarksBox()->toPlainText(), QStringLiteral("曾任组长"));
    // Only this employee's education, work history and transfers.
    QCOMPARE(screen_->educationGrid()->rowCount(), 1);
    // Column 1 holds the type. Only E02's 高中 appears, not E01's 大学.
    QCOMPARE(screen_->educationGrid()->item(0, 1)->text(), QStringLiteral("高中"));
    QCOMPARE(screen_->historyGrid()->rowCount(), 1);
    QCOMPARE(screen_->historyGrid()->item(0, 1)->text(), QStringLiteral("制衣厂"));
    QCOMPARE(screen_->transferGrid()->rowCount(), 1);
    // Column 0 holds the transfer date and column 2 the new post (hwork).
    QCOMPARE(screen_->transferGrid()->item(0, 0)->text(), QStringLiteral("2023-09-01"));
    QCOMPARE(screen_->transferGrid()->item(0, 2)->text(), QStringLiteral("组长"));

    // An employee without a personal-details row shows empty fields, not the last one's.
    Query(QStringLiteral("UPDATE personnel SET zaizhi=1 WHERE personnelid='E01'")).exec();
    // FormShow reloads the list after E01 is marked as left. E01 then comes first and becomes
    // current, which tests that the fields E02 had filled are cleared.
    screen_->FormShow();
    QCOMPARE(listed(), (QStringList{QStringLiteral("E01"), QStringLiteral("E02")}));
    QCOMPARE(screen_->field(QStringLiteral("personnelname"))->text(), QStringLiteral("张三"));
    QCOMPARE(screen_->field(QStringLiteral("mobile"))->text(), QString());
    QVERIFY(!screen_->checkBox(QStringLiteral("chinalan"))->isChecked());
    QCOMPARE(screen_->remarksBox()->toPlainText(), QString());
    QCOMPARE(screen_->educationGrid()->rowCount(), 1);
    QCOMPARE(screen_->educationGrid()->item(0, 1)->text(), QStringLiteral("大学"));
    // E01 has no diaodong row, so the transfer grid must be emptied rather than keep E02's
    // transfer.
    QCOMPARE(screen_->transferGrid()->rowCount(), 0);
    // Selecting a row by itself refills the fields; no FormShow is needed.
    screen_->grid()->selectRow(1);
    QCOMPARE(screen_->field(QStringLiteral("personnelname"))->text(), QStringLiteral("李四"));
}

void TestLeaving::lookUp_data()
{
    QTest::addColumn<QString>("number");  // typed into 员工编号
    QTest::addColumn<QString>("name");    // typed into 员工姓名
    QTest::addColumn<bool>("enterInName");
    QTest::addColumn<QString>("foundNumber");
    QTest::addColumn<QString>("foundName");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message");
    // Each row types into one box or the other and presses Return in the box chosen by
    // enterInName. The found columns give what the three top boxes hold afterwards, and message is
    // compared with the last box shown.
    QTest::newRow("number") << "E01"
                            << "" << false << "E01"
                            << "张三"
                            << "K01"
                            << "";
    // The lookup ignores the blanks around " E02 ". The check trims the number box, so it does not
    // matter whether the box keeps them.
    QTest::newRow("number trimmed") << " E02 "
                                    << "" << false << "E02"
                                    << "李四"
                                    << "K02"
                                    << "";
    QTest::newRow("number with a quote") << "E'03"
                                         << "" << false << "E'03"
                                         << "O'Brien"
                                         << "K03"
                                         << "";
    QTest::newRow("name with the number empty") << ""
                                                << "张三" << true << "E01"
                                                << "张三"
                                                << "K01"
                                                << "";
    QTest::newRow("name with a quote") << ""
                                       << "O'Brien" << true << "E'03"
                                       << "O'Brien"
                                       << "K03"
                                       << "";
    // An unknown number stays in its box, a message naming it is shown, and name and card stay
    // empty.
    QTest::newRow("unknown number") << "X9"
                                    << "" << false << "X9"
                                    << ""
                                    << ""
                                    << "没有员工号为 X9 的员工";
    // For an unknown name, the typed name stays in its box and the number box ends empty.
    QTest::newRow("unknown name") << ""
                                  << "某某" << true << ""
                                  << "某某"
                                  << ""
                                  << "没有姓名为 某某 的员工";
}

void TestLeaving::lookUp()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(bool, enterInName);
    QFETCH(QString, foundNumber);
    QFETCH(QString, foundName);
    QFETCH(QString, card);
    QFETCH(QString, message);
    // Created before any typing, so a box raised by typing or by Return is recorded here.
    FakeMessages boxes;
    QTest::keyClicks(screen_->numberBox(), number);
    typeChinese(screen_->nameBox(), name);
    // Confirms that typeChinese delivered every character before Return is pressed.
    QCOMPARE(screen_->nameBox()->text(), name);
    QTest::keyClick(enterInName ? screen_->nameBox() : screen_->numberBox(), Qt::Key_Return);
    QCOMPARE(boxes.last(), message);
    QCOMPARE(screen_->numberBox()->text().trimmed(), foundNumber);
    QCOMPARE(screen_->nameBox()->text(), foundName);
    QCOMPARE(screen_->cardBox()->text(), card);
}

void TestLeaving::markOrCancel_data()
{
    // yes answers the confirmation. zaizhi and lizhidate give the stored row afterwards, where an
    // empty lizhidate means NULL, and listed is the screen's sorted list.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("zaizhi");
    QTest::addColumn<QString>("lizhidate");  // as stored afterwards, date part
    QTest::addColumn<QStringList>("listed");
    // Marking stores the date box's 2024-05-20 as lizhidate and adds E01 to the list.
    QTest::newRow("mark, yes") << "增加离职"
                               << "E01" << true << "是否要增加离职" << 1 << "2024-05-20"
                               << QStringList{"E01", "E02"};
    QTest::newRow("mark, no") << "增加离职"
                              << "E01" << false << "是否要增加离职" << 0 << ""
                              << QStringList{"E02"};
    // listed() sorts by code unit, and ' (0x27) comes before 0 (0x30), so E'03 sorts ahead of E02.
    QTest::newRow("mark a number with a quote")
        << "增加离职"
        << "E'03" << true << "是否要增加离职" << 1 << "2024-05-20" << QStringList{"E'03", "E02"};
    // Cancelling sets zaizhi back to 0 and lizhidate to NULL, which leaves nobody listed.
    QTest::newRow("cancel, yes") << "取消离职"
                                 << "E02" << true << "是否要取消离职" << 0 << "" << QStringList{};
    // Answering No keeps E02's stored 2024-03-01.
    QTest::newRow("cancel, no") << "取消离职"
                                << "E02" << false << "是否要取消离职" << 1 << "2024-03-01"
                                << QStringList{"E02"};
}

void TestLeaving::markOrCancel()
{
    QFETCH(QString, button);
    QFETCH(QString, number);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(int, zaizhi);
    QFETCH(QString, lizhidate);
    QFETCH(QStringList, listed);
    screen_->numberBox()->setText(number);
    // numberEnter() runs the same lookup as Return in the number box and fills name and card, so
    // the last checks can see whether they were cleared or kept.
    screen_->numberEnter();
    // Set after the lookup and before the click; the mark rows expect this date to be stored.
    screen_->dateBox()->setDate(QDate(2024, 5, 20));
    FakeMessages boxes;
    // One answer, for the single question the button asks.
    boxes.answers = {yes};
    QTest::mouseClick(screen_->button(button), Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, question);
    QVERIFY(boxes.shown[0].question);
    Query q(QStringLiteral("SELECT zaizhi, lizhidate FROM personnel WHERE personnelid=:a"));
    q.bind(QStringLiteral(":a"), number).exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), zaizhi);
    // An empty expected date stands for NULL. Otherwise the next line compares the date part, and
    // an empty string there becomes an invalid QDate on the expected side.
    QCOMPARE(q.value(1).isNull(), lizhidate.isEmpty());
    QCOMPARE(db::toDate(q.value(1)), QDate::fromString(lizhidate, QStringLiteral("yyyy-MM-dd")));
    // this-> selects the helper method rather than the fetched local variable of the same name.
    QCOMPARE(this->listed(), listed);
    // Done: the top fields are cleared; answered No: they stay.
    QCOMPARE(screen_->numberBox()->text().isEmpty(), yes);
    QCOMPARE(screen_->cardBox()->text().isEmpty(), yes);
    QCOMPARE(screen_->nameBox()->text().isEmpty(), yes);
}

void TestLeaving::leavingAndComingBackShowInTheRegisterQuery()
{
    // E01 joined on 2024-01-10, which lies inside January 2024. Before any change, E01 is
    // therefore found in service and not among those who left.
    EmployeeFilter inService;
    inService.from = QDate(2024, 1, 1);
    inService.to = QDate(2024, 1, 31);
    inService.personnelid = QStringLiteral("E01");
    EmployeeFilter left = inService;
    left.inService = false;
    QVERIFY(employeeQuery(inService).next());
    QVERIFY(!employeeQuery(left).next());

    FakeMessages boxes;
    boxes.defaultAnswer = true;
    // Only the number is set, with no lookup, so marking works from the typed number alone. The
    // date box still holds today.
    screen_->numberBox()->setText(QStringLiteral("E01"));
    screen_->btnaddClick();
    QVERIFY(!employeeQuery(inService).next());
    Query found = employeeQuery(left);
    QVERIFY(found.next());
    QCOMPARE(found.text(QStringLiteral("personnelname")), QStringLiteral("张三"));
    QCOMPARE(db::toDate(found.value(QStringLiteral("lizhidate"))), QDate::currentDate());

    // The number is typed again because a completed action clears the top boxes.
    screen_->numberBox()->setText(QStringLiteral("E01"));
    screen_->btncancelClick();
    QVERIFY(employeeQuery(inService).next());
    QVERIFY(!employeeQuery(left).next());
    // defaultAnswer said yes to both questions, and each button asked exactly one.
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("是否要增加离职"), QStringLiteral("是否要取消离职")}));
}

void TestLeaving::unknownNumberIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("mark") << "增加离职";
    QTest::newRow("cancel") << "取消离职";
}

void TestLeaving::unknownNumberIsRefused()
{
    QFETCH(QString, button);
    // The number of employees marked as left before the click; each refusal below must leave it
    // unchanged.
    const QString before =
        Query(QStringLiteral("SELECT count(*) FROM personnel WHERE zaizhi=1")).scalar().toString();
    FakeMessages boxes;
    boxes.defaultAnswer = true;
    // X'9 is unknown and contains a quote, so the refusal message must show it unaltered.
    screen_->numberBox()->setText(QStringLiteral("X'9"));
    QTest::mouseClick(screen_->button(button), Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("没有员工号为 X'9 的员工"));
    // The refusal is a plain message, not a question, so no answer is consumed.
    QVERIFY(!boxes.shown[0].question);
    QCOMPARE(screen_->numberBox()->text(), QStringLiteral("X'9"));  // left for correcting
    QCOMPARE(
        Query(QStringLiteral("SELECT count(*) FROM personnel WHERE zaizhi=1")).scalar().toString(),
        before);

    // Nothing typed: nothing asked, nothing changed.
    boxes.clear();
    // boxes.clear() above drops the first message, so only the prompt for an empty number is
    // compared.
    screen_->numberBox()->clear();
    QTest::mouseClick(screen_->button(button), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请输入员工编号")});
    QCOMPARE(
        Query(QStringLiteral("SELECT count(*) FROM personnel WHERE zaizhi=1")).scalar().toString(),
        before);
}

void TestLeaving::printedListShowsTheDateOfLeaving()
{
    // E01 becomes a leaver dated 2024-04-02, and FormShow reloads, so the report holds two rows
    // with different leaving dates.
    Query(QStringLiteral(
              "UPDATE personnel SET zaizhi=1, lizhidate='2024-04-02' WHERE personnelid='E01'"))
        .exec();
    screen_->FormShow();
    const report::ListReport r = screen_->leavingReport();
    QCOMPARE(r.title, QStringLiteral("员工资料表"));
    // 6.35 mm is a quarter inch.
    QCOMPARE(r.titlePointSize, 18.0);
    QCOMPARE(r.marginMm, 6.35);
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{QStringLiteral("员工ID"), QStringLiteral("员工名称"),
                                    QStringLiteral("所属部门"), QStringLiteral("所属类型"),
                                    QStringLiteral("离职时间"), QStringLiteral("联系电话"),
                                    QStringLiteral("地址"), QStringLiteral("是否离职")}));
    QCOMPARE(r.rows.size(), 2);
    // The fifth column is lizhidate rather than worktime, and zaizhi prints as True.
    QCOMPARE(r.rows[0], (QStringList{QStringLiteral("E01"), QStringLiteral("张三"),
                                     QStringLiteral("车缝部"), QStringLiteral("计件"),
                                     QStringLiteral("2024-04-02"), QStringLiteral("555-1"),
                                     QStringLiteral("东街1号"), QStringLiteral("True")}));
    QCOMPARE(r.rows[1][4], QStringLiteral("2024-03-01"));

    const report::Document doc = screen_->leavingDocument();
    // 215.9 by 279.4 mm is US Letter.
    QCOMPARE(doc.paperMm, QSizeF(215.9, 279.4));
    QVERIFY(!doc.pages.isEmpty());
    const QStringList texts = doc.pages[0].texts();
    QVERIFY(texts.contains(QStringLiteral("员工资料表")));
    QVERIFY(texts.contains(QStringLiteral("离职时间")));
    QVERIFY(!texts.contains(QStringLiteral("入厂时间")));
    QVERIFY(texts.contains(QStringLiteral("2024-04-02")));
    QVERIFY(!texts.contains(QStringLiteral("2024-01-10")));  // the joining date is not printed
    // Every text item holding the title must be 18 point, bold and placed inside the left margin.
    for (const report::Item& item : doc.pages[0].items)
        if (item.kind == report::Item::Text && item.text == QStringLiteral("员工资料表")) {
            QCOMPARE(item.style.pointSize, 18.0);
            QVERIFY(item.style.bold);
            QVERIFY(item.rect.left() >= 6.35);
        }
}

QTEST_MAIN(TestLeaving)
#include "tst_lizhi.moc"
