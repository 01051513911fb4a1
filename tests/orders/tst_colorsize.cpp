/*
 * Drives the colour and size dictionary screens and the colour-group and size-group screens
 * through their buttons and editors, then checks the database rows and the on-screen lists that
 * result. Every test starts from a fresh database that init fills with five colours, five sizes
 * and two sets in colortitle: 春款 with two members on each side, and 夏款 with none. Most tests take
 * a "which" column, either "colours" or "sizes". side() maps it to the table and column names that
 * the SQL helpers splice into their queries, so one test body covers both sides. Each test owns a
 * single screen through screen_, and cleanup destroys it before the connection closes.
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"
#include "orders/color.h"
#include "orders/colorgroups.h"
#include "orders/ma.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using db::Connection;
using db::Query;

namespace {

// The colour and size sides of the fixture: five dictionary entries, the set 春款 holding the
// first two, the set 夏款 holding none.
struct Side {
    // Table that holds the side's dictionary entries, spliced into SQL as the table name.
    const char* dictionary;
    // Column that joins a dictionary row to its rows in the member table.
    const char* key;
    // Column of the dictionary table that holds the entry's shown name, which tests match by.
    const char* name;
    // Table that links a set's kid in colortitle to dictionary keys.
    const char* members;
    // Entry names in the order init inserts them, so a position such as 2 means the third inserted
    // row on either side.
    QStringList entries;
};

// Returns one of two function-local statics, so the reference stays valid for the whole run.
const Side& side(const QString& which)
{
    static const Side colours{
        "color", "sysid", "colorname", "colorzu", {"红", "白", "黑", "蓝", "灰"}};
    static const Side sizes{"ma", "id", "ma", "mazu", {"S", "M", "L", "XL", "XXL"}};
    // Any string other than "colours" selects the sizes side.
    return which == QLatin1String("colours") ? colours : sizes;
}

// Reads column 0 of every row in order, which is how the tests see the names a list or grid shows.
QStringList shown(const RecordSet* rows)
{
    QStringList names;
    for (int i = 0; i < rows->rowCount(); ++i) names << rows->data(rows->index(i, 0)).toString();
    return names;
}

// "0 2" -> the first and third entries of the side.
QStringList entries(const Side& s, const QString& positions)
{
    QStringList names;
    // Because empty parts are skipped, an empty position string gives an empty list, which a case
    // uses for a side that shows nothing.
    for (const QString& p : positions.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        names << s.entries.at(p.toInt());
    return names;
}

// A closed editor is deleted once the deferred deletions run.
bool closed(const SetListScreen* screen)
{
    // Without this flush, an editor closed through a deferred deletion would still exist, and
    // openedEditor() would report it as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !screen->openedEditor();
}

void select(QTableView* grid, const RecordSet* rows, const QString& name)
{
    // Looks up the name's row in the shown order, not the dictionary order, so the current index
    // lands on the row that displays that name; a missing name fails with the name as the message.
    const int row = int(shown(rows).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    grid->setCurrentIndex(rows->index(row, 0));
}

}  // namespace

class TestColorSize : public QObject {
    Q_OBJECT
private slots:
    // Global data rows, so each test below runs once for every row that testdb supplies.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void dictionarySavesANewRow_data();
    void dictionarySavesANewRow();
    void dictionaryRefusals_data();
    void dictionaryRefusals();
    void dictionaryEditKeepsItsOwnName();
    void dictionaryDeleteLeavesTheSets_data();
    void dictionaryDeleteLeavesTheSets();
    void enterInTheColourNameSaves();

    void editorMovesMembers_data();
    void editorMovesMembers();
    void newSetStoresItsMembers_data();
    void newSetStoresItsMembers();
    void confirmRefusals_data();
    void confirmRefusals();
    void otherWorkstationMakesConfirmFail_data();
    void otherWorkstationMakesConfirmFail();
    void cancelDiscards_data();
    void cancelDiscards();
    void deleteLeavesTheMembers_data();
    void deleteLeavesTheMembers();

private:
    static void addSides();
    DictionaryScreen* dictionary(const QString& which);
    SetListScreen* sets(const QString& which);
    // The members of a set as names, in key order.
    QStringList stored(const Side& s, const QString& set);
    int count(const QString& table)
    {
        return Query(QStringLiteral("SELECT count(*) FROM ") + table).scalar().toInt();
    }
    void openSet(SetListScreen* screen, const QString& set);

    // Owns the screen under test; giving dictionary() or sets() a new screen destroys the previous
    // one.
    std::unique_ptr<QWidget> screen_;
};

void TestColorSize::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Each test gets a newly made database, so rows written by one test never reach the next.
    QVERIFY(db::TryConnect(testdb::freshDatabase(), QString()));
    for (const QString& which : {QStringLiteral("colours"), QStringLiteral("sizes")}) {
        const Side& s = side(which);
        for (int i = 0; i < s.entries.size(); ++i) {
            // Colours need both a code and a name, while sizes have only the name column.
            Query add(which == QLatin1String("colours")
                          ? QStringLiteral("INSERT INTO color(color, colorname) VALUES(:c, :n)")
                          : QStringLiteral("INSERT INTO ma(ma) VALUES(:n)"));
            if (which == QLatin1String("colours"))
                add.bind(QStringLiteral(":c"), QStringLiteral("0%1").arg(i + 1));
            add.bind(QStringLiteral(":n"), s.entries.at(i)).exec();
        }
    }
    // Colour sets and size sets share colortitle, so one 春款 row has members in both colorzu and
    // mazu, and colortitle holds 2 rows whichever side a test uses.
    Query(QStringLiteral(
              "INSERT INTO colortitle(kuangname, beizhu) VALUES('春款', '棉'), ('夏款', NULL)"))
        .exec();
    // Gives 春款 the colour members 红 and 白, entries 0 and 1, which the tests expect as its starting
    // members.
    Query(QStringLiteral(
              "INSERT INTO colorzu(kid, sysid) SELECT t.kid, c.sysid FROM colortitle t, color c "
              "WHERE t.kuangname='春款' AND c.colorname IN ('红', '白')"))
        .exec();
    // Gives 春款 the size members S and M, entries 0 and 1 on the sizes side.
    Query(QStringLiteral("INSERT INTO mazu(kid, id) SELECT t.kid, m.id FROM colortitle t, ma m "
                         "WHERE t.kuangname='春款' AND m.ma IN ('S', 'M')"))
        .exec();
}

void TestColorSize::cleanup()
{
    // The screen is destroyed first, while the main connection is still open, and the connection
    // is closed afterwards.
    screen_.reset();
    Connection::main().close();
}

void TestColorSize::addSides()
{
    // Adds the "which" column that side(), dictionary() and sets() read.
    QTest::addColumn<QString>("which");
}

DictionaryScreen* TestColorSize::dictionary(const QString& which)
{
    // The cast gives both branches of the conditional the same pointer type.
    DictionaryScreen* screen = which == QLatin1String("colours")
                                   ? static_cast<DictionaryScreen*>(new Tcolorfrm)
                                   : new Tmafrm;
    screen_.reset(screen);
    screen->show();
    return screen;
}

SetListScreen* TestColorSize::sets(const QString& which)
{
    SetListScreen* screen = which == QLatin1String("colours")
                                ? static_cast<SetListScreen*>(new Tyansezufrm)
                                : new Tchimafrm;
    screen_.reset(screen);
    screen->show();
    return screen;
}

QStringList TestColorSize::stored(const Side& s, const QString& set)
{
    // For the colours side this reads "SELECT d.colorname FROM colorzu z JOIN color d ON d.sysid =
    // z.sysid JOIN colortitle t ON t.kid = z.kid WHERE t.kuangname=:set ORDER BY d.sysid".
    Query q(QStringLiteral(
                "SELECT d.%1 FROM %2 z JOIN %3 d ON d.%4 = z.%4 JOIN colortitle t ON t.kid = z.kid "
                "WHERE t.kuangname=:set ORDER BY d.%4")
                .arg(QLatin1String(s.name), QLatin1String(s.members), QLatin1String(s.dictionary),
                     QLatin1String(s.key)));
    q.bind(QStringLiteral(":set"), set).exec();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

void TestColorSize::openSet(SetListScreen* screen, const QString& set)
{
    // Finds the set by its kuangname value, makes it the current row, and presses 明  细, which must
    // leave an editor open.
    const int row = screen->records()->findRow(QStringLiteral("kuangname"), set);
    QVERIFY(row >= 0);
    screen->editor()->setCurrentRow(row);
    screen->button(QStringLiteral("明  细"))->click();
    QVERIFY(screen->openedEditor());
}

// ---- colours and sizes ----------------------------------------------------------------------

void TestColorSize::dictionarySavesANewRow_data()
{
    addSides();
    QTest::addColumn<QStringList>("typed");  // into the boxes, in their order
    QTest::addColumn<QString>("where");
    // The colour name contains an apostrophe; the where clause doubles it, so the count also shows
    // that the text was stored unchanged.
    QTest::newRow("colour") << "colours" << QStringList{"09", "藏青 O'Neil"}
                            << "color='09' AND colorname='藏青 O''Neil'";
    QTest::newRow("size") << "sizes" << QStringList{"XXXL"} << "ma='XXXL'";
}

void TestColorSize::dictionarySavesANewRow()
{
    QFETCH(QString, which);
    QFETCH(QStringList, typed);
    QFETCH(QString, where);
    const Side& s = side(which);
    FakeMessages boxes;
    DictionaryScreen* screen = dictionary(which);
    // Saving is disabled in browse mode until 新 增 puts the screen into entry mode.
    QVERIFY(!screen->button(QStringLiteral("保 存"))->isEnabled());
    screen->button(QStringLiteral("新 增"))->click();
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);
    QVERIFY(!screen->button(QStringLiteral(" 删  除  "))->isEnabled());
    // Field names follow the order of the "typed" column, so typed[i] goes into fields[i].
    const QStringList fields =
        which == QLatin1String("colours") ? QStringList{"color", "colorname"} : QStringList{"ma"};
    for (int i = 0; i < fields.size(); ++i) screen->box(fields[i])->setText(typed[i]);
    screen->button(QStringLiteral("保 存"))->click();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                       .arg(QLatin1String(s.dictionary), where))
                 .scalar()
                 .toInt(),
             1);
    // The list is read again after a save, so it grows from five rows to six.
    QCOMPARE(screen->records()->size(), s.entries.size() + 1);
}

void TestColorSize::dictionaryRefusals_data()
{
    addSides();
    QTest::addColumn<QStringList>("typed");
    // A duplicate name gets a message box, while an empty or blank field stops the save silently.
    QTest::addColumn<QString>("message");  // empty: the save stops without a word
    QTest::newRow("colour name taken")
        << "colours" << QStringList{"09", "白"} << "该颜色已经重复，请重新输入";
    QTest::newRow("no colour code") << "colours" << QStringList{"", "紫"} << "";
    // A name of a single space counts as missing, like an empty one.
    QTest::newRow("no colour name") << "colours" << QStringList{"09", " "} << "";
    QTest::newRow("size taken") << "sizes" << QStringList{"M"} << "该码数已经重复，请重新输入";
    QTest::newRow("no size") << "sizes" << QStringList{""} << "";
}

void TestColorSize::dictionaryRefusals()
{
    QFETCH(QString, which);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    const Side& s = side(which);
    FakeMessages boxes;
    DictionaryScreen* screen = dictionary(which);
    screen->editor()->add();
    const QStringList fields =
        which == QLatin1String("colours") ? QStringList{"color", "colorname"} : QStringList{"ma"};
    for (int i = 0; i < fields.size(); ++i) screen->box(fields[i])->setText(typed[i]);
    screen->button(QStringLiteral("保 存"))->click();
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);  // the typed values stay
    // The last box still holds its typed text, which shows the entry was refused and not cleared.
    QCOMPARE(screen->box(fields.last())->text(), typed.last());
    // Still five rows, so no refused entry reached the table.
    QCOMPARE(count(QLatin1String(s.dictionary)), s.entries.size());
}

void TestColorSize::dictionaryEditKeepsItsOwnName()
{
    FakeMessages boxes;
    DictionaryScreen* screen = dictionary(QStringLiteral("colours"));
    // Row 1 is 白 because the list follows the fixture order.
    screen->editor()->setCurrentRow(1);  // 白
    screen->button(QStringLiteral("修  改"))->click();
    screen->box(QStringLiteral("color"))->setText(QStringLiteral("W1"));
    // Only the code changes while the name stays 白, so the duplicate-name check must not count the
    // row being edited against itself.
    QVERIFY(screen->editor()->save());
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(
        Query(QStringLiteral("SELECT color FROM color WHERE colorname='白'")).scalar().toString(),
        QStringLiteral("W1"));
}

void TestColorSize::dictionaryDeleteLeavesTheSets_data()
{
    addSides();
    QTest::newRow("colour") << "colours";
    QTest::newRow("size") << "sizes";
}

void TestColorSize::dictionaryDeleteLeavesTheSets()
{
    QFETCH(QString, which);
    const Side& s = side(which);
    FakeMessages boxes;
    // The first confirmation is answered no and the second yes, as the two clicks below expect.
    boxes.answers = {false, true};
    DictionaryScreen* screen = dictionary(which);
    // Row 0 is 红 or S, depending on the side.
    screen->editor()->setCurrentRow(0);  // a member of 春款
    screen->button(QStringLiteral(" 删  除  "))->click();
    // After the first click the question was asked and answered no, so the row count is unchanged.
    QCOMPARE(boxes.last(), QStringLiteral("是否要删除该记录?"));
    QCOMPARE(count(QLatin1String(s.dictionary)), s.entries.size());
    screen->button(QStringLiteral(" 删  除  "))->click();
    QCOMPARE(count(QLatin1String(s.dictionary)), s.entries.size() - 1);
    QCOMPARE(screen->records()->size(), s.entries.size() - 1);
    // The member table still has both 春款 rows, including the one pointing at the deleted entry, so
    // deleting from the dictionary leaves the member rows alone.
    QCOMPARE(count(QLatin1String(s.members)), 2);
}

void TestColorSize::enterInTheColourNameSaves()
{
    FakeMessages boxes;
    DictionaryScreen* screen = dictionary(QStringLiteral("colours"));
    // Key clicks and focus changes need the window to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->editor()->add();
    QLineEdit* code = screen->box(QStringLiteral("color"));
    QLineEdit* name = screen->box(QStringLiteral("colorname"));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("10"));
    // Return in the code box only moves focus to the name box; the screen stays in entry mode and
    // nothing is saved.
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(screen->focusWidget(), name);
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Entry);
    name->insert(QStringLiteral("紫"));  // key clicks carry Latin-1 only
    // Return in the name box saves the new row and puts the screen back into browse mode.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(screen->editor()->mode(), EditController::Mode::Browse);
    // count() splices its argument after FROM, so a table name followed by a WHERE clause also
    // works.
    QCOMPARE(count(QStringLiteral("color WHERE color='10' AND colorname='紫'")), 1);
}

// ---- colour groups and size groups ----------------------------------------------------------

void TestColorSize::editorMovesMembers_data()
{
    addSides();
    // "<n" selects entry n among the choices and presses <; "<<" and ">>" press those buttons with
    // no selection.
    QTest::addColumn<QStringList>("steps");  // ">1": select entry 1 among the members, press >
    QTest::addColumn<QString>("left");       // entries shown afterwards, by position
    QTest::addColumn<QString>("right");
    struct Case {
        const char* name;
        QStringList steps;
        const char* left;
        const char* right;
    };
    // Members keep the order they were added in, while choices return to dictionary order. For
    // example, ">> then < and <" moves all five to the choices, then adds 灰 (entry 4) and 白 (entry
    // 1), so the members read "4 1" and the choices read "0 2 3".
    const Case cases[] = {
        {"nothing", {}, "0 1", "2 3 4"},
        {"> on the second", {">1"}, "0", "1 2 3 4"},
        {"> on the first", {">0"}, "1", "0 2 3 4"},
        {"< on the fourth", {"<3"}, "0 1 3", "2 4"},
        {"<<", {"<<"}, "0 1 2 3 4", ""},
        {"<< then >", {"<<", ">0"}, "1 2 3 4", "0"},
        {">>", {">>"}, "", "0 1 2 3 4"},
        {">> then < and <", {">>", "<4", "<1"}, "4 1", "0 2 3"},
        {"< then > on it", {"<2", ">2"}, "0 1", "2 3 4"},
    };
    // Each case runs once for each side, giving eighteen rows per engine row.
    for (const char* which : {"colours", "sizes"})
        for (const Case& c : cases)
            QTest::addRow("%s: %s", which, c.name) << which << c.steps << c.left << c.right;
}

void TestColorSize::editorMovesMembers()
{
    QFETCH(QString, which);
    QFETCH(QStringList, steps);
    QFETCH(QString, left);
    QFETCH(QString, right);
    const Side& s = side(which);
    FakeMessages boxes;
    SetListScreen* screen = sets(which);
    openSet(screen, QStringLiteral("春款"));
    SetEditor* editor = screen->openedEditor();
    QCOMPARE(editor->nameBox()->text(), QStringLiteral("春款"));
    QCOMPARE(editor->remarkBox()->text(), QStringLiteral("棉"));
    // The editor opens with 春款's stored members, entries 0 and 1, and the other three entries as
    // choices.
    QCOMPARE(shown(editor->members()), entries(s, "0 1"));
    QCOMPARE(shown(editor->choices()), entries(s, "2 3 4"));

    for (const QString& step : steps) {
        if (step == QLatin1String("<<") || step == QLatin1String(">>")) {
            editor->button(step)->click();
            continue;
        }
        // The digit after the arrow is the entry's position in the side; step.left(1) is the
        // arrow, which is also the button's text.
        const QString name = s.entries.at(step.mid(1).toInt());
        if (step.startsWith(QLatin1Char('>')))
            select(editor->memberGrid(), editor->members(), name);
        else
            select(editor->choiceGrid(), editor->choices(), name);
        editor->button(step.left(1))->click();
    }
    QCOMPARE(shown(editor->members()), entries(s, left));
    QCOMPARE(shown(editor->choices()), entries(s, right));

    // 确定 stores exactly the members shown, and the list is read again.
    editor->button(QStringLiteral("确定"))->click();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    // A successful 确定 closes the editor, which closed() sees once the deferred deletion has run.
    QVERIFY(closed(screen));
    QStringList expected = entries(s, left);
    // stored() returns members in key order, but the editor lists them in the order they were
    // added, so the expected names are sorted by fixture position. For example, "4 1" becomes
    // entries 1 and 4.
    std::sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return s.entries.indexOf(a) < s.entries.indexOf(b);
    });
    QCOMPARE(stored(s, QStringLiteral("春款")), expected);
    // Still two sets, so 确定 on an existing set updates it and adds no new one.
    QCOMPARE(screen->records()->size(), 2);
}

void TestColorSize::newSetStoresItsMembers_data()
{
    addSides();
    QTest::addColumn<QString>("remark");
    QTest::newRow("colours") << "colours"
                             << "";
    QTest::newRow("sizes") << "sizes"
                           << "童装";
}

void TestColorSize::newSetStoresItsMembers()
{
    QFETCH(QString, which);
    QFETCH(QString, remark);
    const Side& s = side(which);
    FakeMessages boxes;
    SetListScreen* screen = sets(which);
    screen->button(QStringLiteral("新 增"))->click();
    SetEditor* editor = screen->openedEditor();
    QVERIFY(editor);
    QCOMPARE(editor->nameBox()->text(), QString());
    QCOMPARE(shown(editor->members()), QStringList());
    // A new set starts with no members, and all five entries appear as choices in fixture order.
    QCOMPARE(shown(editor->choices()), s.entries);
    editor->nameBox()->setText(QStringLiteral("秋款"));
    editor->remarkBox()->setText(remark);
    // Entry 2 is added before entry 0, but stored() reads in key order, so the expected result is
    // "0 2".
    select(editor->choiceGrid(), editor->choices(), s.entries.at(2));
    editor->button(QStringLiteral("<"))->click();
    select(editor->choiceGrid(), editor->choices(), s.entries.at(0));
    editor->button(QStringLiteral("<"))->click();
    QVERIFY(editor->confirm());
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(stored(s, QStringLiteral("秋款")), entries(s, "0 2"));
    Query set(QStringLiteral("SELECT kid, beizhu FROM colortitle WHERE kuangname='秋款'"));
    QVERIFY(set.exec().next());
    // An empty remark is stored as NULL, while 童装 is stored as text.
    QCOMPARE(set.value(1).isNull(), remark.isEmpty());
    QCOMPARE(set.text(QStringLiteral("beizhu")), remark);
    // The list shows the new set as the current one.
    QCOMPARE(screen->records()->size(), 3);
    QCOMPARE(screen->records()->text(screen->editor()->currentRow(), QStringLiteral("kuangname")),
             QStringLiteral("秋款"));
    // Two new member rows join the two that 春款 already had.
    QCOMPARE(count(QLatin1String(s.members)), 4);
}

void TestColorSize::confirmRefusals_data()
{
    addSides();
    // A set name opens that existing set before renaming it, while an empty one presses 新 增.
    QTest::addColumn<QString>("set");  // empty: a new set
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    for (const char* which : {"colours", "sizes"}) {
        QTest::addRow("%s: new set named like another", which) << which << ""
                                                               << "春款"
                                                               << "该组合已重复，请重新录入";
        QTest::addRow("%s: set renamed like another", which) << which << "夏款"
                                                             << "春款"
                                                             << "该组合已重复，请重新录入";
        // A blank name is refused without a message box.
        QTest::addRow("%s: no name", which) << which << ""
                                            << " "
                                            << "";
    }
}

void TestColorSize::confirmRefusals()
{
    QFETCH(QString, which);
    QFETCH(QString, set);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const Side& s = side(which);
    FakeMessages boxes;
    SetListScreen* screen = sets(which);
    if (set.isEmpty())
        screen->button(QStringLiteral("新 增"))->click();
    else
        openSet(screen, set);
    SetEditor* editor = screen->openedEditor();
    editor->nameBox()->setText(name);
    // Every choice is moved to the members first, so the assertions below can check that the
    // refused editor still holds them.
    editor->button(QStringLiteral("<<"))->click();
    editor->button(QStringLiteral("确定"))->click();
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Nothing is written, and the editor stays open with what was typed and chosen.
    QVERIFY(!closed(screen));
    QVERIFY(editor->isVisible());
    QCOMPARE(shown(editor->members()), s.entries);
    // No set row was added or renamed, and 春款 kept its two members.
    QCOMPARE(count(QStringLiteral("colortitle")), 2);
    QCOMPARE(count(QLatin1String(s.members)), 2);
    QCOMPARE(stored(s, QStringLiteral("春款")), entries(s, "0 1"));
}

void TestColorSize::otherWorkstationMakesConfirmFail_data()
{
    addSides();
    QTest::addColumn<bool>("deleteSet");  // else it gives the set the member being added
    for (const char* which : {"colours", "sizes"}) {
        QTest::addRow("%s: set deleted", which) << which << true;
        QTest::addRow("%s: member added", which) << which << false;
    }
}

void TestColorSize::otherWorkstationMakesConfirmFail()
{
    QFETCH(QString, which);
    QFETCH(bool, deleteSet);
    const Side& s = side(which);
    FakeMessages boxes;
    SetListScreen* screen = sets(which);
    openSet(screen, QStringLiteral("春款"));
    SetEditor* editor = screen->openedEditor();
    editor->nameBox()->setText(QStringLiteral("春款二"));
    // The change is made to 春款 directly in the database after the editor has loaded the set and
    // before confirm() runs.
    editor->button(QStringLiteral("<"))->click();  // the third entry
    if (deleteSet) {
        Query(QStringLiteral("DELETE FROM colortitle WHERE kuangname='春款'")).exec();
    } else {
        // For colours this inserts the (春款, 黑) row into colorzu by looking up 黑's sysid in color.
        Query(QStringLiteral("INSERT INTO %1(kid, %2) SELECT t.kid, d.%2 FROM colortitle t, %3 d "
                             "WHERE t.kuangname='春款' AND d.%4=:n")
                  .arg(QLatin1String(s.members), QLatin1String(s.key), QLatin1String(s.dictionary),
                       QLatin1String(s.name)))
            .bind(QStringLiteral(":n"), s.entries.at(2))
            .exec();
    }
    QVERIFY(!editor->confirm());
    // Both changes make the write fail with this one message, and the editor stays open.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("更新失败")});
    QVERIFY(!closed(screen));
    // The rename and the members go together or not at all.
    QCOMPARE(count(QStringLiteral("colortitle WHERE kuangname='春款二'")), 0);
    // A failed confirm writes neither the new name nor any member row: the deleted set's two
    // member rows remain, and in the other case only the row added by the direct insert joins the
    // original two.
    QCOMPARE(count(QLatin1String(s.members)), deleteSet ? 2 : 3);
}

void TestColorSize::cancelDiscards_data()
{
    addSides();
    QTest::newRow("colours") << "colours";
    QTest::newRow("sizes") << "sizes";
}

void TestColorSize::cancelDiscards()
{
    QFETCH(QString, which);
    const Side& s = side(which);
    SetListScreen* screen = sets(which);
    openSet(screen, QStringLiteral("春款"));
    SetEditor* editor = screen->openedEditor();
    editor->nameBox()->setText(QStringLiteral("改名"));
    editor->button(QStringLiteral(">>"))->click();
    // 取消 closes the editor even though the name and the members were changed.
    editor->button(QStringLiteral("取消"))->click();
    QVERIFY(closed(screen));
    // 春款 keeps its name and its two members, so nothing from the cancelled editor was written.
    QCOMPARE(stored(s, QStringLiteral("春款")), entries(s, "0 1"));
    QCOMPARE(count(QStringLiteral("colortitle WHERE kuangname='春款'")), 1);
}

void TestColorSize::deleteLeavesTheMembers_data()
{
    addSides();
    QTest::newRow("colours") << "colours";
    QTest::newRow("sizes") << "sizes";
}

void TestColorSize::deleteLeavesTheMembers()
{
    QFETCH(QString, which);
    FakeMessages boxes;
    // The first delete question is answered no and the second yes.
    boxes.answers = {false, true};
    SetListScreen* screen = sets(which);
    screen->editor()->setCurrentRow(0);  // 春款
    screen->button(QStringLiteral(" 删  除  "))->click();
    QCOMPARE(boxes.last(), QStringLiteral("是否要删除该记录?"));
    QCOMPARE(count(QStringLiteral("colortitle")), 2);
    screen->button(QStringLiteral(" 删  除  "))->click();
    QCOMPARE(count(QStringLiteral("colortitle WHERE kuangname='春款'")), 0);
    QCOMPARE(screen->records()->size(), 1);
    // Both member tables still hold 春款's two rows each after its colortitle row is gone.
    QCOMPARE(count(QStringLiteral("colorzu")), 2);
    QCOMPARE(count(QStringLiteral("mazu")), 2);
}

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is defined in
// this file.
QTEST_MAIN(TestColorSize)
#include "tst_colorsize.moc"
