/*
 * Tests the four name dictionaries (country, shengji, minzhu, zhongjiao), which share
 * NameDictionaryScreen, and the worker-type screen Tworktypefrm, each against a fresh database.
 * init seeds every dictionary with 中国 and with a name stored with blanks around it, and seeds
 * worktype with two types. The table-driven tests take each dictionary's table, column and
 * duplicate message from kDictionaries and put every dictionary through the same steps. A
 * FakeMessages created in init catches any box that no test expected, and cleanup fails the test
 * if it caught one.
 */
#include "common/db.h"
#include "common/recordset.h"
#include "personnel/country.h"
#include "personnel/mingzhu.h"
#include "personnel/shengji.h"
#include "personnel/worktype.h"
#include "personnel/zhongjiao.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// One entry per dictionary: its table, its name column, and the message shown when a name is
// already taken.
struct Dictionary {
    const char* table;
    const char* column;
    const char* duplicate;
};

// Any table other than the first three gets the zhongjiao screen, so callers must pass one of the
// tables in kDictionaries.
NameDictionaryScreen* makeScreen(const QString& table)
{
    if (table == QLatin1String("country")) return new Tcountryfrm;
    if (table == QLatin1String("shengji")) return new Tshengjifrm;
    if (table == QLatin1String("minzhu")) return new Tmingzhu;
    return new Tzhongjiaofrm;
}

// The table names here must be the ones makeScreen checks for; any other name would open the
// zhongjiao screen.
const Dictionary kDictionaries[] = {
    {"country", "country", "此国籍已经存在,请重新输入!"},
    {"shengji", "shengjiname", "此省籍已经存在,请重新输入!"},
    {"minzhu", "minzhuname", "此民族名已经存在,请重新输入!"},
    {"zhongjiao", "zhongjiaoname", "此宗教名已经存在,请重新输入!"},
};

}  // namespace

// The four name dictionaries and the worker types, driven through their buttons.
class TestNameDictionaries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void addsAndDeletesANameWithAQuote_data();
    void addsAndDeletesANameWithAQuote();
    void saveRefusals_data();
    void saveRefusals();
    void newClearsTheBoxAndLocksDelete();
    void deleteAnsweredNoKeepsTheName();

    void workerTypeAddedAndDeleted_data();
    void workerTypeAddedAndDeleted();
    void workerTypeTakenIsRefused_data();
    void workerTypeTakenIsRefused();
    void enterInTheTypeBoxSaves();

private:
    void openDictionary(const QString& table);
    void selectName(const QString& name);
    // With the defaults, 1=1 counts every row and nothing is bound. A non-null value is bound to
    // :v, so where must then contain :v.
    int count(const QString& table, const QString& where = QStringLiteral("1=1"),
              const QString& value = {})
    {
        Query q(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
        if (!value.isNull()) q.bind(QStringLiteral(":v"), value);
        return q.scalar().toInt();
    }

    // Created in init, it catches boxes raised while no test-level FakeMessages is alive, and
    // cleanup requires it to stay empty.
    std::unique_ptr<FakeMessages> unexpected_;
    std::unique_ptr<NameDictionaryScreen> dictionary_;
    std::unique_ptr<Tworktypefrm> types_;
};

void TestNameDictionaries::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<FakeMessages>();
    // If TryConnect fails, the test stops here, before any seed rows are written.
    QVERIFY(db::TryConnect(testdb::freshDatabase(), QString()));
    // The second seed name has a blank on each side, so typing 广东 tests whether stored names are
    // compared trimmed.
    for (const Dictionary& d : kDictionaries)
        Query(QStringLiteral("INSERT INTO %1(%2) VALUES('中国'), (' 广东 ')")
                  .arg(QLatin1String(d.table), QLatin1String(d.column)))
            .exec();
    Query(QStringLiteral("INSERT INTO worktype(typename) VALUES('计件'), ('计时')")).exec();
}

void TestNameDictionaries::cleanup()
{
    // The screens are destroyed before the connection is closed, and stray messages are checked
    // only after that.
    dictionary_.reset();
    types_.reset();
    Connection::main().close();
    // unexpected_ is null when init stopped before creating it. The texts it caught are joined
    // with | into the failure message.
    if (unexpected_)
        QVERIFY2(unexpected_->shown.isEmpty(),
                 qPrintable(unexpected_->texts().join(QLatin1Char('|'))));
    unexpected_.reset();
}

void TestNameDictionaries::openDictionary(const QString& table)
{
    dictionary_.reset(makeScreen(table));
    dictionary_->show();
}

void TestNameDictionaries::selectName(const QString& name)
{
    // indexOf gives -1 when the name is not listed, and QVERIFY2 then reports the name.
    const int row = int(dictionary_->names().indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    QTableView* grid = dictionary_->grid();
    // Making the row current is enough to load its name into the box, as the tests check right
    // after.
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void TestNameDictionaries::addsAndDeletesANameWithAQuote_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    for (const Dictionary& d : kDictionaries)
        QTest::newRow(d.table) << QString::fromLatin1(d.table) << QString::fromLatin1(d.column);
}

void TestNameDictionaries::addsAndDeletesANameWithAQuote()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    // A name with a quote and a non-ASCII letter, typed key by key with two blanks before it and
    // one after.
    const QString name = QStringLiteral("Côte d'Ivoire");
    openDictionary(table);
    FakeMessages boxes;
    boxes.answers = {true};
    dictionary_->button(QStringLiteral("新 增"))->click();
    for (const QChar ch : QStringLiteral("  ") + name + QStringLiteral(" "))
        QTest::sendKeyEvent(QTest::Click, dictionary_->nameBox(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    dictionary_->button(QStringLiteral("保 存"))->click();
    // Any message at all would mean the save was refused.
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    // Stored exactly once, without the blanks typed around it.
    QCOMPARE(count(table, column + QStringLiteral("=:v"), name), 1);
    QVERIFY(dictionary_->names().contains(name));
    // After a save, the name box is locked again and delete is enabled.
    QVERIFY(!dictionary_->nameBox()->isEnabled());
    QVERIFY(dictionary_->button(QStringLiteral("删 除"))->isEnabled());

    selectName(name);
    QCOMPARE(dictionary_->nameBox()->text(), name);
    dictionary_->button(QStringLiteral("删 除"))->click();
    // One answer was queued, so the delete confirmation gets yes.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否要删除该条记录?将会影响员工的数据")});
    QCOMPARE(count(table, column + QStringLiteral("=:v"), name), 0);
    // 2 is the number of seeded rows.
    QCOMPARE(count(table), 2);  // only that one went
    QVERIFY(!dictionary_->names().contains(name));
}

void TestNameDictionaries::saveRefusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("pressNew");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("boxStaysOpen");
    for (const Dictionary& d : kDictionaries) {
        const QString t = QString::fromLatin1(d.table);
        const QString dup = QString::fromUtf8(d.duplicate);
        // Each dictionary gets five rows. The first three must be refused as duplicates with the
        // box left open for correction; the last two must be refused as bad input with the box
        // locked.
        QTest::addRow("%s: same name", d.table) << t << true << "中国" << dup << true;
        // Blanks around a name do not make it another name, whichever side has them.
        QTest::addRow("%s: blanks around an existing name", d.table)
            << t << true << " 中国  " << dup << true;
        // The typed 广东 matches the seeded " 广东 ", so both sides must be compared trimmed.
        QTest::addRow("%s: existing name stored with blanks", d.table)
            << t << true << "广东" << dup << true;
        QTest::addRow("%s: only blanks", d.table) << t << true << "   "
                                                  << "输入信息有误,请重新输入!" << false;
        // Without 新增 the screen is not in entry, and the empty text is refused as bad input.
        QTest::addRow("%s: without 新增", d.table) << t << false << ""
                                                   << "输入信息有误,请重新输入!" << false;
    }
}

void TestNameDictionaries::saveRefusals()
{
    QFETCH(QString, table);
    QFETCH(bool, pressNew);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, boxStaysOpen);
    openDictionary(table);
    FakeMessages boxes;
    if (pressNew) dictionary_->button(QStringLiteral("新 增"))->click();
    dictionary_->nameBox()->setText(typed);
    dictionary_->button(QStringLiteral("保 存"))->click();
    QCOMPARE(boxes.texts(), QStringList{message});
    // Every refusal uses the same caption.
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("信息提示"));
    // Nothing was added to the two seeded rows.
    QCOMPARE(count(table), 2);
    QCOMPARE(dictionary_->nameBox()->isEnabled(), boxStaysOpen);
    QCOMPARE(dictionary_->button(QStringLiteral("删 除"))->isEnabled(), !boxStaysOpen);
}

void TestNameDictionaries::newClearsTheBoxAndLocksDelete()
{
    openDictionary(QStringLiteral("country"));
    // Opening leaves the box locked until 新增 is pressed.
    QVERIFY(!dictionary_->nameBox()->isEnabled());
    selectName(QStringLiteral("中国"));
    QCOMPARE(dictionary_->nameBox()->text(), QStringLiteral("中国"));
    dictionary_->button(QStringLiteral("新 增"))->click();
    QVERIFY(dictionary_->nameBox()->isEnabled());
    QVERIFY(dictionary_->nameBox()->text().isEmpty());
    QVERIFY(!dictionary_->button(QStringLiteral("删 除"))->isEnabled());
}

void TestNameDictionaries::deleteAnsweredNoKeepsTheName()
{
    openDictionary(QStringLiteral("minzhu"));
    FakeMessages boxes;
    // The queued answer is No.
    boxes.answers = {false};
    selectName(QStringLiteral("中国"));
    dictionary_->button(QStringLiteral("删 除"))->click();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(count(QStringLiteral("minzhu")), 2);
    QCOMPARE(dictionary_->names().size(), 2);
}

void TestNameDictionaries::workerTypeAddedAndDeleted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "包装"
                           << "包装";
    // The blanks around the name are trimmed, but the inner blank and the quotes are kept.
    QTest::newRow("quote and blanks") << " 'A' 班 "
                                      << "'A' 班";
}

void TestNameDictionaries::workerTypeAddedAndDeleted()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    types_ = std::make_unique<Tworktypefrm>();
    types_->show();
    FakeMessages boxes;
    boxes.answers = {true};
    // This screen's captions contain three spaces where the dictionaries have one, and button()
    // needs the exact text.
    types_->button(QStringLiteral("新   增"))->click();
    types_->nameBox()->setText(typed);
    types_->button(QStringLiteral("保   存"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("类型添加成功！")});
    QCOMPARE(count(QStringLiteral("worktype"), QStringLiteral("typename=:v"), stored), 1);
    // Three rows are the two seeded types plus the new one, and the box is cleared after the save.
    QCOMPARE(types_->records()->size(), 3);
    QVERIFY(types_->nameBox()->text().isEmpty());

    const int row = types_->records()->findRow(QStringLiteral("typename"), stored);
    QVERIFY(row >= 0);
    const QModelIndex cell = types_->grid()->model()->index(row, 0);
    // A real click on the cell's centre, sent through the viewport, loads the type into the box.
    QTest::mouseClick(types_->grid()->viewport(), Qt::LeftButton, {},
                      types_->grid()->visualRect(cell).center());
    QCOMPARE(types_->nameBox()->text(), stored);
    boxes.clear();
    types_->button(QStringLiteral("删   除"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否要删除该记录，将会影响员工的数据")});
    QCOMPARE(count(QStringLiteral("worktype"), QStringLiteral("typename=:v"), stored), 0);
    QCOMPARE(count(QStringLiteral("worktype")), 2);
    QCOMPARE(types_->records()->size(), 2);
    QVERIFY(types_->nameBox()->text().isEmpty());
}

void TestNameDictionaries::workerTypeTakenIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("same") << "计件";
    QTest::newRow("with blanks") << " 计件 ";
}

void TestNameDictionaries::workerTypeTakenIsRefused()
{
    QFETCH(QString, typed);
    types_ = std::make_unique<Tworktypefrm>();
    types_->show();
    FakeMessages boxes;
    // No 新增 is pressed: this screen saves straight from the box.
    types_->nameBox()->setText(typed);
    types_->button(QStringLiteral("保   存"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("此类型已经存在请重新输入")});
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("信息提示"));
    // The taken text is left selected, blanks included, so it can be typed over.
    QCOMPARE(types_->nameBox()->selectedText(), typed);
    QCOMPARE(count(QStringLiteral("worktype")), 2);
    QCOMPARE(types_->records()->size(), 2);
}

void TestNameDictionaries::enterInTheTypeBoxSaves()
{
    types_ = std::make_unique<Tworktypefrm>();
    types_->show();
    FakeMessages boxes;
    types_->nameBox()->setText(QStringLiteral("车位"));
    // Return in the box saves, just as the button does.
    QTest::keyClick(types_->nameBox(), Qt::Key_Return);
    QCOMPARE(boxes.last(), QStringLiteral("类型添加成功！"));
    QCOMPARE(
        count(QStringLiteral("worktype"), QStringLiteral("typename=:v"), QStringLiteral("车位")),
        1);
}

QTEST_MAIN(TestNameDictionaries)
#include "tst_namedictionaries.moc"
