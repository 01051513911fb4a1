#pragma once
// Start-up: opening the one database connection from configdata.txt (see connectionfile.h for
// where it is looked for), asking for a new connection string until one connects or the user
// gives up. An installed program that finds no file offers to create a local database first.

#include "shell/connectionfile.h"

#include <QString>
#include <functional>

class QWidget;

namespace startup {

// Shows the connection dialog with an initial text and returns the string built in it, or
// the initial text unchanged when the user cancels.
using ConnectionDialogFn = std::function<QString(const QString& initial)>;

QString configFilePath(const QString& dir = QString());

// The connection procedure over the files of places. Returns true when the process connection
// is open and usable; false when the program must end.
bool connectDatabase(const ConnectionDialogFn& dialog, const connectionfile::Places& places);
// The same with the file beside a program in dir (a build tree); an empty dir means this
// process's own places.
bool connectDatabase(const ConnectionDialogFn& dialog, const QString& dir = QString());

// After the connection opened: is the database's schema one this program can use? An older
// one is upgraded when the user agrees.
bool ensureUsableSchema();

}  // namespace startup
