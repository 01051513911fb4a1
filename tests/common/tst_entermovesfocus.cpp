#include "common/entermovesfocus.h"

#include "common/db.h"
#include "support/fakemessages.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestEnterMovesFocus : public QObject {
    Q_OBJECT
private slots:
    void enterActsAsTab();
    void enterRunsTheControlsAction();
};

void TestEnterMovesFocus::enterActsAsTab()
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* first = new QLineEdit(&screen);
    auto* combo = new QComboBox(&screen);
    combo->setEditable(true);
    auto* disabled = new QLineEdit(&screen);
    disabled->setEnabled(false);
    auto* memo = new QPlainTextEdit(&screen);
    auto* own = new QLineEdit(&screen);
    own->setProperty("enterMovesFocus", false);
    auto* last = new QLineEdit(&screen);
    for (QWidget* w : std::initializer_list<QWidget*>{first, combo, disabled, memo, own, last})
        layout->addWidget(w);
    installEnterMovesFocus(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    struct Step {
        QWidget* from;
        QWidget* to;
    };
    // Disabled controls are skipped; a multi-line editor and a control that keeps its own Enter
    // do not move.
    const Step steps[] = {{first, combo}, {combo, memo}, {memo, memo}, {own, own}, {last, first}};
    for (const Step& s : steps) {
        s.from->setFocus();
        QTest::keyClick(s.from, Qt::Key_Return);
        QCOMPARE(screen.focusWidget(), s.to);
    }
    // The combo's text is kept, and Enter does not add it as an item.
    combo->setFocus();
    combo->setEditText(QStringLiteral("红色"));
    QTest::keyClick(combo, Qt::Key_Enter);
    QCOMPARE(combo->currentText(), QStringLiteral("红色"));
}

// onEnter: the action runs instead of the dialog's default button and instead of moving on, also
// when the screen installs Enter-moves-focus afterwards; a failing action shows its error.
void TestEnterMovesFocus::enterRunsTheControlsAction()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* number = new QLineEdit(&dialog);
    auto* next = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    ok->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{number, next, ok}) layout->addWidget(w);
    int runs = 0;
    int defaults = 0;
    bool fail = false;
    QObject::connect(ok, &QPushButton::clicked, [&defaults] { ++defaults; });
    onEnter(number, [&] {
        ++runs;
        if (fail) throw db::DbError(QStringLiteral("数据库操作失败"), db::ErrorCode::Other);
    });
    installEnterMovesFocus(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    FakeMessages boxes;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        number->setFocus();
        QTest::keyClick(number, key);
        QCOMPARE(dialog.focusWidget(), number);
    }
    QCOMPARE(runs, 2);
    QCOMPARE(defaults, 0);
    QVERIFY(boxes.shown.isEmpty());

    fail = true;
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(runs, 3);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("数据库操作失败")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(defaults, 0);
}

QTEST_MAIN(TestEnterMovesFocus)
#include "tst_entermovesfocus.moc"
