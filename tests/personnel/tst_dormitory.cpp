/*
 * Checks the stay register Tzhushufrm and the housing list Tzhufangfrm against a seeded personnel
 * table and one stay. init adds five employees whose zaizhi, roomid and roomlie values decide who
 * is housed. It also adds one zhusu row for E02 from 2024-03-01 with biao 1. The stay tests open
 * stays_, enter data through its buttons and boxes, then read zhusu back. Any message box outside
 * a test's own FakeMessages lands in unexpected_ and fails cleanup.
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"
#include "personnel/zhufang.h"
#include "personnel/zhushu.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// Gives the display text of each column in the row, as the grid shows it.
QStringList gridRow(const RecordSet* rows, int row)
{
    QStringList list;
    for (int c = 0; c < rows->columnCount(); ++c)
        list << rows->data(rows->index(row, c)).toString();
    return list;
}

}  // namespace

// 住宿登记 and 住房查询.
class TestDormitory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void stayIsStored_data();
    void stayIsStored();
    void stayNeedsANumberOrADate();
    void stayShowsTheEmployee();
    void stayDeleteAsksFirst();
    void occupancyIsSetInThePanel_data();
    void occupancyIsSetInThePanel();
    void occupancyListsOnlyHousedEmployeesInService();

private:
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    std::unique_ptr<FakeMessages> unexpected_;
    // The open stay screen, destroyed in cleanup before the connection closes.
    std::unique_ptr<Tzhushufrm> stays_;
};

void TestDormitory::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<FakeMessages>();
    QVERIFY(db::TryConnect(testdb::freshDatabase(), QString()));
    // E03 has zaizhi 1, E02 lacks a roomlie and E04 lacks a roomid. Only E01 and E05 qualify for
    // the housing list.
    Query(QStringLiteral(
              "INSERT INTO personnel(personnelid, personnelname, deptname, zaizhi, roomid, "
              "roomlie) VALUES "
              "('E01', '张三', '车缝', 0, '101', '1'), ('E02', '李四', '裁床', 0, '101', NULL), "
              "('E03', '王五', '车缝', 1, '102', '2'), ('E04', '赵六', '包装', 0, NULL, '3'), "
              "('E05', '钱七', '包装', 0, '102', '1')"))
        .exec();
    // This one stay is the register's first row, and its biao of 1 marks E02 as living there.
    Query(QStringLiteral(
              "INSERT INTO zhusu(personnelid, begtime, biao) VALUES('E02', '2024-03-01', 1)"))
        .exec();
}

void TestDormitory::cleanup()
{
    stays_.reset();
    Connection::main().close();
    if (unexpected_)
        QVERIFY2(unexpected_->shown.isEmpty(),
                 qPrintable(unexpected_->texts().join(QLatin1Char('|'))));
    unexpected_.reset();
}

void TestDormitory::stayIsStored_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("in");
    QTest::addColumn<QString>("where");
    // The where clauses check what reaches zhusu: dates left unset are stored as NULL, and so is
    // an empty number.
    QTest::newRow("number, no dates")
        << "E01" << QDate() << "personnelid='E01' AND begtime IS NULL AND endtime IS NULL";
    QTest::newRow("number and moving-in date")
        << "E01" << QDate(2024, 5, 6)
        << "personnelid='E01' AND begtime IS NOT NULL AND endtime IS NULL";
    QTest::newRow("date, no number")
        << "" << QDate(2024, 5, 6) << "personnelid IS NULL AND begtime IS NOT NULL";
}

void TestDormitory::stayIsStored()
{
    QFETCH(QString, number);
    QFETCH(QDate, in);
    QFETCH(QString, where);
    stays_ = std::make_unique<Tzhushufrm>();
    stays_->show();
    stays_->button(QStringLiteral("增加登记"))->click();
    stays_->numberBox()->setText(number);
    // Rows without a date leave the moving-in box as it opened, which must store NULL.
    if (in.isValid()) stays_->inBox()->setDate(in);
    stays_->button(QStringLiteral("保  存"))->click();
    QCOMPARE(stays_->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhusu WHERE ") + where), 1);
    // The stored date reads back through db::toDate as the day entered.
    if (in.isValid())
        QCOMPARE(
            db::toDate(Query(QStringLiteral("SELECT begtime FROM zhusu WHERE ") + where).scalar()),
            in);
    // The list holds the seeded stay plus the new one.
    QCOMPARE(stays_->records()->size(), 2);
}

void TestDormitory::stayNeedsANumberOrADate()
{
    stays_ = std::make_unique<Tzhushufrm>();
    stays_->show();
    FakeMessages boxes;
    stays_->button(QStringLiteral("增加登记"))->click();
    stays_->outBox()->setDate(QDate(2024, 6, 1));  // a moving-out date alone is not enough
    stays_->button(QStringLiteral("保  存"))->click();
    // Only a number or a moving-in date lets the save through. Otherwise one message appears, and
    // the screen stays in Entry.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请输入资料")});
    QCOMPARE(stays_->editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhusu")), 1);
}

void TestDormitory::stayShowsTheEmployee()
{
    stays_ = std::make_unique<Tzhushufrm>();
    stays_->show();
    // Row 0 is the seeded stay: number, name and moving-in date, then an empty moving-out date.
    // The last column has no text because it shows its state as a check box.
    QCOMPARE(gridRow(stays_->records(), 0),
             (QStringList{QStringLiteral("E02"), QStringLiteral("李四"),
                          QStringLiteral("2024-03-01"), QString(), QString()}));
    // Name and department are looked up from personnel for the current row.
    QCOMPARE(stays_->nameBox()->text(), QStringLiteral("李四"));
    QCOMPARE(stays_->deptBox()->text(), QStringLiteral("裁床"));
    stays_->button(QStringLiteral("增加登记"))->click();
    QVERIFY(stays_->nameBox()->text().isEmpty());
    // Typing a number fills name and department at once, and an unknown number clears them.
    stays_->numberBox()->setText(QStringLiteral("E05"));
    QCOMPARE(stays_->nameBox()->text(), QStringLiteral("钱七"));
    QCOMPARE(stays_->deptBox()->text(), QStringLiteral("包装"));
    stays_->numberBox()->setText(QStringLiteral("E99"));
    QVERIFY(stays_->nameBox()->text().isEmpty());
}

void TestDormitory::stayDeleteAsksFirst()
{
    stays_ = std::make_unique<Tzhushufrm>();
    stays_->show();
    FakeMessages boxes;
    // No to the first question keeps the row. Yes to the second deletes it and empties the list.
    boxes.answers = {false, true};
    stays_->button(QStringLiteral("删除记录"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否要删除该记录")});
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhusu")), 1);
    stays_->button(QStringLiteral("删除记录"))->click();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhusu")), 0);
    QCOMPARE(stays_->records()->size(), 0);
    // Forgets the boxes shown so far, so the next check sees only the third click.
    boxes.clear();
    stays_->button(QStringLiteral("删除记录"))->click();  // an empty list asks nothing
    QVERIFY(boxes.shown.isEmpty());
}

void TestDormitory::occupancyIsSetInThePanel_data()
{
    QTest::addColumn<bool>("adding");  // else 修改登记 of E02, who lives there
    QTest::addColumn<bool>("living");
    QTest::newRow("new stay, living there") << true << true;
    QTest::newRow("new stay, not yet") << true << false;
    QTest::newRow("moved out") << false << false;
    QTest::newRow("still living there") << false << true;
}

void TestDormitory::occupancyIsSetInThePanel()
{
    QFETCH(bool, adding);
    QFETCH(bool, living);
    stays_ = std::make_unique<Tzhushufrm>();
    stays_->show();
    // Adding uses E01, who has no stay yet. Editing changes E02's seeded stay, the current row.
    const QString number = adding ? QStringLiteral("E01") : QStringLiteral("E02");
    QVERIFY(stays_->livingBox()->isChecked());   // E02's stay, shown on opening
    QVERIFY(!stays_->livingBox()->isEnabled());  // browsing
    if (adding) {
        stays_->button(QStringLiteral("增加登记"))->click();
        QVERIFY(!stays_->livingBox()->isChecked());
        stays_->numberBox()->setText(number);
    } else {
        stays_->button(QStringLiteral("修改登记"))->click();
    }
    // The box can be changed only in Entry mode.
    QVERIFY(stays_->livingBox()->isEnabled());
    stays_->livingBox()->setChecked(living);
    stays_->button(QStringLiteral("保  存"))->click();
    QCOMPARE(stays_->editor()->mode(), EditController::Mode::Browse);
    // biao stores the box as 1 or 0.
    QCOMPARE(Query(QStringLiteral("SELECT biao FROM zhusu WHERE personnelid=:p"))
                 .bind(QStringLiteral(":p"), number)
                 .scalar()
                 .toInt(),
             living ? 1 : 0);
    // The grid's check box shows it.
    RecordSet* rows = stays_->records();
    const int row = rows->findRow(QStringLiteral("personnelid"), number);
    QVERIFY(row >= 0);
    // Column 4 reports the same state through CheckStateRole.
    QCOMPARE(rows->data(rows->index(row, 4), Qt::CheckStateRole).toInt(),
             int(living ? Qt::Checked : Qt::Unchecked));
}

void TestDormitory::occupancyListsOnlyHousedEmployeesInService()
{
    Tzhufangfrm screen;
    screen.show();
    QCOMPARE(screen.records()->size(), 0);  // nothing before 查询
    screen.button(QStringLiteral("查  询"))->click();
    // Only E01 and E05 qualify, with E01 in room 101 listed before E05 in 102.
    QCOMPARE(screen.records()->size(), 2);
    QCOMPARE(gridRow(screen.records(), 0),
             (QStringList{QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("E01"),
                          QStringLiteral("张三")}));
    QCOMPARE(gridRow(screen.records(), 1),
             (QStringList{QStringLiteral("102"), QStringLiteral("1"), QStringLiteral("E05"),
                          QStringLiteral("钱七")}));
}

QTEST_MAIN(TestDormitory)
#include "tst_dormitory.moc"
