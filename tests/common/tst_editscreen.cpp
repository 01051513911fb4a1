/*
 * Checks EditScreen through a small customer screen declared on it, with buttons, three fields, a
 * list query and an extra print button. The tests cover the grid headings, when editors and
 * buttons are enabled, where buttons go, and the required and unique checks. They also cover a
 * save that meets another workstation's change, Enter moving between fields, and the screen
 * staying usable after a statement fails. init connects the main connection and other_ to a fresh
 * database, stores the customers 甲 and 乙, and shows a new screen. Two hooks on the screen let a
 * test act just before rows are written and when print is clicked.
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/editscreen.h"
#include "common/recordset.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using db::Connection;
using db::Query;

namespace {

// These messages are used both in the field declarations and in what the tests expect the boxes to
// show.
const QString kTaken = QStringLiteral("该客户已经存在");
const QString kNoPhone = QStringLiteral("请输入电话");

// A small customer screen on the base: the name unique, the telephone required, Enter in the
// contact saving.
class CustomerScreen : public EditScreen {
public:
    CustomerScreen() : EditScreen(QStringLiteral("customerscreen"), QStringLiteral("客户"), nullptr)
    {
        setButtons({{Role::Add, QStringLiteral("新  增")},
                    {Role::Edit, QStringLiteral("修  改")},
                    {Role::Remove, QStringLiteral("删  除")},
                    {Role::Save, QStringLiteral("保  存")},
                    {Role::Cancel, QStringLiteral("取  消")},
                    {Role::Close, QStringLiteral("关  闭")}});
        setTable(QStringLiteral("customer"), QStringLiteral("custid"), Key::Assigned);
        // Its maxLength of 50 reaches the editor box, and its unique message is what a duplicate
        // name shows.
        addField({.column = QStringLiteral("customer"),
                  .caption = QStringLiteral("客户："),
                  .unique = kTaken,
                  .maxLength = 50});
        addField({.column = QStringLiteral("telphone"),
                  .caption = QStringLiteral("电话："),
                  .required = true,
                  .requiredMessage = kNoPhone});
        addField({.column = QStringLiteral("man"),
                  .caption = QStringLiteral("联系人："),
                  .savesOnEnter = true});
        // Runs after the checks, just before the rows are written.
        setCheck([this](int, bool) {
            if (beforeWrite) beforeWrite();
            return QString();
        });
        // The print button is placed before the Close button, so it sits between 取  消 and 关  闭.
        addExtraButton(
            QStringLiteral("打  印"), [this] { print(); }, button(Role::Close));
        setList(QStringLiteral("SELECT * FROM customer ORDER BY custid"));
        // After this, the list holds both stored customers and the boxes show the first one by
        // custid, 甲.
        FormShow();
    }

    // Empty unless a test sets it, for example to insert a row through another connection between
    // the check and the write.
    std::function<void()> beforeWrite;
    std::function<void()> print;
};

}  // namespace

class TestEditScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void declaredFieldsMakeTheGrid();
    void extraButtonRunsGuarded();
    void requiredFieldStopsTheSave_data();
    void requiredFieldStopsTheSave();
    void uniqueFieldRefusesADuplicate_data();
    void uniqueFieldRefusesADuplicate();
    void conflictingSaveWritesNothing_data();
    void conflictingSaveWritesNothing();
    void enterMovesOnAndTheSaveFieldSaves();
    void failingStatementLeavesTheScreenUsable_data();
    void failingStatementLeavesTheScreenUsable();

private:
    // Starts editing: a new row, or the row of 甲.
    void startEditing(bool isNew);
    // Sets the text straight into the box, with no key events.
    void type(const QString& column, const QString& text) { screen_->box(column)->setText(text); }
    void save() { screen_->button(QStringLiteral("保  存"))->click(); }
    // value is bound as :v only when it is not null; the default {} is a null QString, so where
    // must then hold no :v.
    int count(const QString& where, const QString& value = {})
    {
        Query q(QStringLiteral("SELECT count(*) FROM customer WHERE ") + where);
        if (!value.isNull()) q.bind(QStringLiteral(":v"), value);
        return q.scalar().toInt();
    }
    EditController::Mode mode() const { return screen_->editor()->mode(); }

    // A second connection that plays another workstation changing the data while the screen edits
    // it.
    Connection other_{QStringLiteral("other-workstation")};
    // Held by pointer so that cleanup can destroy the screen before the connections close.
    std::unique_ptr<CustomerScreen> screen_;
};

void TestEditScreen::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    const QString text = testdb::freshDatabase();
    QVERIFY(db::TryConnect(text, QString()));
    QString error;
    QVERIFY2(other_.open(*db::parseConnectionString(text, QString()).settings, &error),
             qPrintable(error));
    Query(QStringLiteral("INSERT INTO customer(customer, telphone, man) VALUES('甲', '1', 'a'), "
                         "('乙', '2', 'b')"))
        .exec();
    screen_ = std::make_unique<CustomerScreen>();
    screen_->show();
}

void TestEditScreen::cleanup()
{
    // The screen goes first, while the connections it may use are still open.
    screen_.reset();
    other_.close();
    Connection::main().close();
}

void TestEditScreen::startEditing(bool isNew)
{
    if (isNew) {
        screen_->button(EditScreen::Role::Add)->click();
    } else {
        // Selects the 甲 row through the record set, then clicks Edit.
        screen_->editor()->setCurrentRow(
            screen_->records()->findRow(QStringLiteral("customer"), QStringLiteral("甲")));
        screen_->button(EditScreen::Role::Edit)->click();
    }
    // Both ways in must leave the editor in Entry mode.
    QCOMPARE(mode(), EditController::Mode::Entry);
}

// Each field is declared once: its grid column comes from its caption; the panel holds the
// editors, enabled while editing only; roles and captions find the same buttons.
void TestEditScreen::declaredFieldsMakeTheGrid()
{
    const RecordSet* rows = screen_->records();
    QStringList headings;
    for (int c = 0; c < rows->columnCount(); ++c)
        headings << rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headings, (QStringList{"客户", "电话", "联系人"}));
    QCOMPARE(rows->size(), 2);
    QCOMPARE(screen_->box(QStringLiteral("customer"))->text(), QStringLiteral("甲"));
    // In Browse mode the editors and Save are disabled.
    QVERIFY(!screen_->box(QStringLiteral("customer"))->isEnabled());
    QCOMPARE(screen_->box(QStringLiteral("customer"))->maxLength(), 50);
    QCOMPARE(screen_->button(EditScreen::Role::Save), screen_->button(QStringLiteral("保  存")));
    QVERIFY(!screen_->button(EditScreen::Role::Save)->isEnabled());
    startEditing(true);
    QVERIFY(screen_->box(QStringLiteral("customer"))->isEnabled());
    QVERIFY(screen_->button(EditScreen::Role::Save)->isEnabled());
    // In Entry mode they are enabled and Add is disabled.
    QVERIFY(!screen_->button(EditScreen::Role::Add)->isEnabled());
}

// A screen's own button sits where it was placed and runs guarded: a failing statement shows its
// error and the screen goes on.
void TestEditScreen::extraButtonRunsGuarded()
{
    QStringList captions;
    // The first item of the screen's layout holds the row of buttons.
    QLayout* tools = screen_->layout()->itemAt(0)->layout();
    for (int i = 0; i < tools->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(tools->itemAt(i)->widget())) captions << b->text();
    QCOMPARE(captions,
             (QStringList{"新  增", "修  改", "删  除", "保  存", "取  消", "打  印", "关  闭"}));
    FakeMessages boxes;
    int printed = 0;
    // The hook runs a query that fails. The click must report it in one Critical box, and editing
    // must still start afterwards.
    screen_->print = [&printed] {
        ++printed;
        Query(QStringLiteral("SELECT nosuchcolumn FROM customer")).exec();
    };
    screen_->button(QStringLiteral("打  印"))->click();
    QCOMPARE(printed, 1);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().icon, msg::Icon::Critical);
    startEditing(true);  // the screen goes on
}

void TestEditScreen::requiredFieldStopsTheSave_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::newRow("empty") << "" << kNoPhone;
    // Blanks alone count as an empty telephone.
    QTest::newRow("blanks only") << "   " << kNoPhone;
    QTest::newRow("given") << "88"
                           << "";
}

void TestEditScreen::requiredFieldStopsTheSave()
{
    QFETCH(QString, phone);
    QFETCH(QString, message);
    FakeMessages boxes;
    startEditing(true);
    type(QStringLiteral("customer"), QStringLiteral("丙"));
    type(QStringLiteral("telphone"), phone);
    save();
    // An empty expected message means the save should succeed and leave Browse mode with the row
    // written.
    const bool saved = message.isEmpty();
    QCOMPARE(boxes.texts(), saved ? QStringList() : QStringList{message});
    QCOMPARE(mode(), saved ? EditController::Mode::Browse : EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("customer='丙'")), saved ? 1 : 0);
    // A refused save keeps the typed text in the boxes.
    if (!saved) QCOMPARE(screen_->box(QStringLiteral("customer"))->text(), QStringLiteral("丙"));
}

void TestEditScreen::uniqueFieldRefusesADuplicate_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storedMeanwhile");  // by another workstation, after the check
    QTest::addColumn<bool>("refused");
    QTest::newRow("new row, name taken") << true << "乙" << false << true;
    QTest::newRow("new row, name stored meanwhile") << true << "丙" << true << true;
    QTest::newRow("new row, free name") << true << "丙" << false << false;
    QTest::newRow("changed row, name taken") << false << "乙" << false << true;
    QTest::newRow("changed row, name stored meanwhile") << false << "丙" << true << true;
    QTest::newRow("changed row keeps its own name") << false << "甲" << false << false;
}

void TestEditScreen::uniqueFieldRefusesADuplicate()
{
    QFETCH(bool, isNew);
    QFETCH(QString, name);
    QFETCH(bool, storedMeanwhile);
    QFETCH(bool, refused);
    FakeMessages boxes;
    // With this set, other_ stores the same name after the screen's checks but before its write,
    // so the refusal has to come at write time and still show kTaken.
    if (storedMeanwhile)
        screen_->beforeWrite = [this, name] {
            Query(QStringLiteral("INSERT INTO customer(customer) VALUES(:v)"), other_)
                .bind(QStringLiteral(":v"), name)
                .exec();
        };
    startEditing(isNew);
    type(QStringLiteral("customer"), name);
    type(QStringLiteral("telphone"), QStringLiteral("77"));
    save();
    QCOMPARE(boxes.texts(), refused ? QStringList{kTaken} : QStringList());
    QCOMPARE(mode(), refused ? EditController::Mode::Entry : EditController::Mode::Browse);
    // Exactly one row has the name in every case: the existing 乙, the row stored meanwhile, the
    // saved row, or 甲 kept under its own name.
    QCOMPARE(count(QStringLiteral("customer=:v"), name), 1);
    QCOMPARE(count(QStringLiteral("telphone='77'")), refused ? 0 : 1);
    // The edited 甲 row is neither duplicated nor lost.
    if (!isNew) QCOMPARE(count(QStringLiteral("customer='甲'")), 1);  // kept or saved once
}

void TestEditScreen::conflictingSaveWritesNothing_data()
{
    QTest::addColumn<QString>("elsewhere");  // run by another workstation on 甲 while it is edited
    QTest::addColumn<int>("rowsLeft");
    // other_ changes or deletes 甲 after editing has started and before the save.
    QTest::newRow("same field changed")
        << "UPDATE customer SET telphone='9' WHERE customer='甲'" << 1;
    QTest::newRow("row deleted") << "DELETE FROM customer WHERE customer='甲'" << 0;
}

void TestEditScreen::conflictingSaveWritesNothing()
{
    QFETCH(QString, elsewhere);
    QFETCH(int, rowsLeft);
    FakeMessages boxes;
    startEditing(false);
    Query(elsewhere, other_).exec();
    type(QStringLiteral("telphone"), QStringLiteral("5"));
    type(QStringLiteral("man"), QStringLiteral("mine"));
    save();
    // The save must show the conflict message, stay in Entry mode and write none of the typed
    // values.
    QCOMPARE(boxes.texts(), QStringList{RecordSet::conflictMessage()});
    QCOMPARE(mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("customer='甲'")), rowsLeft);
    QCOMPARE(count(QStringLiteral("telphone='5' OR man='mine'")), 0);
    // 乙 is untouched, so the total is rowsLeft + 1; after the delete that is 0 + 1.
    QCOMPARE(count(QStringLiteral("1=1")), rowsLeft + 1);
}

void TestEditScreen::enterMovesOnAndTheSaveFieldSaves()
{
    FakeMessages boxes;
    // Key events need the window exposed and active before they can reach the focused box.
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    screen_->activateWindow();
    startEditing(true);
    QLineEdit* name = screen_->box(QStringLiteral("customer"));
    QLineEdit* phone = screen_->box(QStringLiteral("telphone"));
    QLineEdit* contact = screen_->box(QStringLiteral("man"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Acme"));
    // Return in an ordinary field moves focus to the next box; the next steps show Enter does the
    // same, without saving.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(screen_->focusWidget(), phone);
    QTest::keyClicks(phone, QStringLiteral("123"));
    QTest::keyClick(phone, Qt::Key_Enter);
    QCOMPARE(screen_->focusWidget(), contact);
    QCOMPARE(mode(), EditController::Mode::Entry);
    QTest::keyClicks(contact, QStringLiteral("Li"));
    // Return in the field declared savesOnEnter saves the row, shows no box and goes back to
    // Browse mode.
    QTest::keyClick(contact, Qt::Key_Return);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(mode(), EditController::Mode::Browse);
    QCOMPARE(count(QStringLiteral("customer='Acme' AND telphone='123' AND man='Li'")), 1);
}

void TestEditScreen::failingStatementLeavesTheScreenUsable_data()
{
    QTest::addColumn<QString>("name");      // typed for the new row
    QTest::addColumn<QString>("breakIt");   // run by another workstation before the save
    QTest::addColumn<QString>("mendIt");    // run by it afterwards
    QTest::addColumn<QString>("nameThen");  // typed before saving again
    QTest::newRow("row refused by the database") << ""
                                                 << ""
                                                 << ""
                                                 << "丙";  // the name may not be NULL
    QTest::newRow("table gone meanwhile") << "丙"
                                          << "ALTER TABLE customer RENAME TO customer_away"
                                          << "ALTER TABLE customer_away RENAME TO customer"
                                          << "丙";
}

void TestEditScreen::failingStatementLeavesTheScreenUsable()
{
    QFETCH(QString, name);
    QFETCH(QString, breakIt);
    QFETCH(QString, mendIt);
    QFETCH(QString, nameThen);
    FakeMessages boxes;
    startEditing(true);
    type(QStringLiteral("customer"), name);
    type(QStringLiteral("telphone"), QStringLiteral("66"));
    if (!breakIt.isEmpty()) Query(breakIt, other_).exec();
    // The save fails, either on the empty name or on the renamed table. It must show one Critical
    // box captioned 错误, stay in Entry mode and keep the typed telephone.
    save();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().icon, msg::Icon::Critical);
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("错误"));
    QCOMPARE(mode(), EditController::Mode::Entry);
    QCOMPARE(screen_->box(QStringLiteral("telphone"))->text(), QStringLiteral("66"));

    // Once the table is back and a name is typed, the same entry saves, and the list holds three
    // rows: 甲, 乙 and 丙.
    if (!mendIt.isEmpty()) Query(mendIt, other_).exec();
    boxes.clear();
    type(QStringLiteral("customer"), nameThen);
    save();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(mode(), EditController::Mode::Browse);
    QCOMPARE(count(QStringLiteral("customer=:v AND telphone='66'"), nameThen), 1);
    QCOMPARE(screen_->records()->size(), 3);
}

QTEST_MAIN(TestEditScreen)
#include "tst_editscreen.moc"
