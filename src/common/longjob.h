#pragma once
// Long jobs: month processing, pay summaries, generating big lots. A job is a procedure that
// writes in several set-based steps; it reports between steps through a Progress callback, and
// run() shows that in a progress dialog with 取消, all in one transaction. Cancelling rolls the
// whole job back, so nothing of a stopped job stays written; an error rolls back too and is then
// shown in the standard error box.
//
// How a job and the screens share the one database connection: the job runs on the GUI thread,
// on the program's connection, the same one the screens use, so the temporary work tables the
// screen filled are visible to the job and nothing waits on a second connection's locks. Between
// steps the progress callback lets the event loop run, so the dialog repaints and its 取消 is
// read; the dialog is application-modal, so no keyboard or mouse input reaches any other window
// and no other screen can start a database action meanwhile. A statement is never interrupted:
// cancel takes effect at the next step, so a job's steps should be a few seconds at most.
// Timers and other events still run between steps; anything they would do with the database
// checks running() first and leaves it for later.
//
// A procedure that takes a Progress calls checkpoint() between its steps; the procedure itself
// stays usable without a dialog (an empty Progress reports nowhere and never stops).

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace db {
class Connection;
}

namespace longjob {

// done of total steps are finished and step is what runs next. Returns false to stop the job.
using Progress = std::function<bool(int done, int total, const QString& step)>;

// Thrown where a job stops because its progress callback said so. Its transactions roll back on
// the way out.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

// Reports progress (when there is a callback) and throws Cancelled when the callback says stop.
void checkpoint(const Progress& progress, int done, int total, const QString& step);

enum class Outcome { Done, Cancelled, Failed };

// Runs job in one transaction of connection with a progress dialog showing text. Done: the job
// finished and was committed. Cancelled: the user pressed 取消 (or Esc) and everything was rolled
// back, with no message. Failed: the job threw, everything was rolled back, and the error's text
// was shown in the standard error box; also when another job is running.
Outcome run(const QString& text, const std::function<void(const Progress&)>& job,
            QWidget* parent = nullptr);
Outcome run(const QString& text, const std::function<void(const Progress&)>& job, QWidget* parent,
            db::Connection& connection);

// True while a job runs: timers and other non-input events that would use the database wait.
bool running();

}  // namespace longjob
