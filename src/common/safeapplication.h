#pragma once
// The program's application object. Any error that escapes an event handler (a button, a key,
// a timer) is caught here as a last resort: logged, shown, and the program goes on, instead of
// ending with std::terminate.

#include <QApplication>
#include <functional>

class SafeApplication : public QApplication {
public:
    SafeApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// The same catch for code that dispatches an event itself (tests): runs the dispatch guarded.
bool notifyGuarded(const std::function<bool()>& dispatch);
