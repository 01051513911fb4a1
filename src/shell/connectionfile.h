#pragma once
// Where the connection file configdata.txt is looked for, and where a new connection string is
// written. A program run from its build tree keeps the file beside itself (./run.sh puts it
// there); an installed program reads the user's file, then the system-wide one an administrator
// rolls out to every workstation, and writes the user's file.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace connectionfile {

enum class Place { None, BesideProgram, User, System };

struct Places {
    QString programDir;
    // The program runs where it was built: the file beside it comes first and is the one written.
    bool buildTree = false;
    QString userDir;    // $XDG_CONFIG_HOME/ventrel
    QString systemDir;  // /etc/ventrel, or VENTREL_SYSTEM_CONFIG_DIR
    QString dataDir;    // $XDG_DATA_HOME/ventrel: the local database, relative SQLite paths
};

// The places of this process. A build tree is a program folder holding CMakeCache.txt.
Places standardPlaces();
// Only the file beside a program in dir, which is treated as a build tree.
Places besideOnly(const QString& dir);

QString filePath(const Places& places, Place place);

// The files in the order they are tried; a folder left empty is no candidate.
std::vector<std::pair<Place, QString>> candidates(const Places& places);

struct Found {
    Place place = Place::None;
    QString path;
    QString text;  // trailing blank lines removed
    QStringList unreadable;
};

// The first candidate that exists and can be read. Files that exist but cannot be read are
// skipped, each with a warning in the log.
Found find(const Places& places);

// Where a new connection string goes: beside the program in a build tree, else the user's file.
Place writePlace(const Places& places);

// The folder a relative SQLite path in the file of that place is taken from.
QString relativeBase(const Places& places, Place place);

// An installed program that found no connection file, and skipped none as unreadable, offers to
// create a local database.
bool offersLocalDatabase(const Places& places, const Found& found);
QString localDatabasePath(const Places& places);

// The folder a relative SQLite path given on the command line is taken from: the program's
// folder in a build tree (./run.sh keeps its databases there), else the current directory, as
// any command-line program does.
QString commandLineBase(const Places& places, const QString& currentDir);

// Writes text as the file's one line, creating its folder; false with error when it cannot.
bool write(const QString& path, const QString& text, QString* error);

}  // namespace connectionfile
