/*
 * Replaces the message presenter with a recorder for the tests. Each FakeMessages installs itself
 * when it is constructed and puts the previous presenter back when it is destroyed, so instances
 * must be destroyed in the reverse order of their creation. Questions are answered from the
 * answers list. UnexpectedMessages records every box and fails the running test, and one of them
 * is installed at startup beneath any presenter a test makes.
 */
#include "support/fakemessages.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

// previous_ holds whatever presenter was active before, which may be the startup catch-all.
FakeMessages::FakeMessages() : previous_(msg::setPresenter(this)) {}

FakeMessages::~FakeMessages()
{
    msg::setPresenter(previous_);
}

void FakeMessages::show(QWidget*, const QString& caption, const QString& text, msg::Icon icon)
{
    shown.append({caption, text, icon, false, false});
}

bool FakeMessages::askYesNo(QWidget*, const QString& caption, const QString& text, msg::Icon icon,
                            bool defaultYes)
{
    shown.append({caption, text, icon, true, defaultYes});
    // Scripted answers are used first, in order. After that every question gets defaultAnswer,
    // which is false unless a test sets it.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

bool FakeMessages::contains(const QString& text) const
{
    return count(text) > 0;
}

int FakeMessages::count(const QString& text) const
{
    int n = 0;
    for (const Shown& s : shown)
        if (s.text == text) ++n;
    return n;
}

QStringList FakeMessages::texts() const
{
    QStringList list;
    for (const Shown& s : shown) list << s.text;
    return list;
}

void UnexpectedMessages::show(QWidget* parent, const QString& caption, const QString& text,
                              msg::Icon icon)
{
    FakeMessages::show(parent, caption, text, icon);
    // The box is recorded first, so its text is still kept when the test fails.
    fail(caption, text);
}

bool UnexpectedMessages::askYesNo(QWidget* parent, const QString& caption, const QString& text,
                                  msg::Icon icon, bool defaultYes)
{
    FakeMessages::askYesNo(parent, caption, text, icon, defaultYes);
    fail(caption, text);
    // A question no test expected is answered No.
    return false;
}

void UnexpectedMessages::fail(const QString& caption, const QString& text)
{
    const QByteArray what =
        QStringLiteral("unexpected message box \"%1\": %2").arg(caption, text).toUtf8();
    // Outside a test function (at exit, say) there is nothing to fail.
    if (!QTest::currentTestFunction()) {
        qWarning("%s", what.constData());
        return;
    }
    QTest::qFail(what.constData(), __FILE__, __LINE__);
}

namespace {

// No test program ever shows a real box: one would wait for a click that never comes.
void installCatchAll()
{
    // The static pointer is created once and never deleted. Building it installs it through the
    // FakeMessages constructor, and it stays in place for the life of the process.
    static UnexpectedMessages* catchAll = nullptr;
    if (!catchAll) catchAll = new UnexpectedMessages;
}

}  // namespace

// Qt runs this function when the QCoreApplication is constructed, so the catch-all is in place
// before any test function runs.
Q_COREAPP_STARTUP_FUNCTION(installCatchAll)
