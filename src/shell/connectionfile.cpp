/*
 * Decides which connection file a run reads and where it writes a new one. standardPlaces gathers
 * the folders: the program's own, the user's config and data folders under the platform's standard
 * locations, and a system folder taken from an environment variable or a fixed default. besideOnly
 * builds a set holding only a program folder. candidates orders the folders by whether the run is
 * a build tree, find reads the first file that exists and opens, and the other functions derive
 * the write place, relative-path bases and the local-database offer from the same Places and Found
 * values.
 */
#include "shell/connectionfile.h"

#include "common/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

namespace connectionfile {

namespace {

const QString kFileName = QStringLiteral("configdata.txt");
const QString kFolder = QStringLiteral("ventrel");

// Returns the program's subfolder in a standard location, or an empty string when the platform
// reports none; an empty folder later drops that place from the candidates.
QString subFolder(QStandardPaths::StandardLocation location)
{
    const QString base = QStandardPaths::writableLocation(location);
    return base.isEmpty() ? QString() : QDir(base).filePath(kFolder);
}

}  // namespace

Places standardPlaces()
{
    Places p;
    p.programDir = db::programDir();
    // A CMakeCache.txt beside the executable marks a build tree, which puts the beside-program
    // file first in candidates and makes it the write place.
    p.buildTree = QFileInfo::exists(QDir(p.programDir).filePath(QStringLiteral("CMakeCache.txt")));
    p.userDir = subFolder(QStandardPaths::GenericConfigLocation);
    // An unset or empty variable falls back to the fixed folder, so systemDir is never empty here.
    const QString systemDir = qEnvironmentVariable("VENTREL_SYSTEM_CONFIG_DIR");
    p.systemDir = systemDir.isEmpty() ? QStringLiteral("/etc/ventrel") : systemDir;
    p.dataDir = subFolder(QStandardPaths::GenericDataLocation);
    return p;
}

// userDir, systemDir and dataDir stay empty, so candidates yields at most the file in dir, and
// buildTree makes that file the write place as well.
Places besideOnly(const QString& dir)
{
    Places p;
    p.programDir = dir;
    p.buildTree = true;
    return p;
}

QString filePath(const Places& places, Place place)
{
    QString dir;
    switch (place) {
        case Place::BesideProgram:
            dir = places.programDir;
            break;
        case Place::User:
            dir = places.userDir;
            break;
        case Place::System:
            dir = places.systemDir;
            break;
        case Place::None:
            break;
    }
    // Place::None and any empty folder give an empty path, which callers treat as no file.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(kFileName);
}

std::vector<std::pair<Place, QString>> candidates(const Places& places)
{
    // Installed, the user's file is tried before the system-wide one, so a user's own file wins
    // over the administrator's.
    const std::vector<Place> order =
        places.buildTree ? std::vector{Place::BesideProgram, Place::User, Place::System}
                         : std::vector{Place::User, Place::System, Place::BesideProgram};
    std::vector<std::pair<Place, QString>> result;
    for (Place place : order) {
        const QString path = filePath(places, place);
        // Places with an empty folder are left out, so the result holds zero to three entries.
        if (!path.isEmpty()) result.emplace_back(place, path);
    }
    return result;
}

Found find(const Places& places)
{
    Found found;
    for (const auto& [place, path] : candidates(places)) {
        QFile file(path);
        if (!file.exists()) continue;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning("connection file %s skipped: %s", qPrintable(path),
                     qPrintable(file.errorString()));
            // Unreadable paths are collected so offersLocalDatabase can refuse to offer a database
            // while one of them exists.
            found.unreadable << path;
            continue;
        }
        // Splitting on newlines and dropping trailing blank pieces removes the newline write
        // appends: "abc\n\n" splits to abc, "", "" and becomes abc.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        found.place = place;
        found.path = path;
        found.text = lines.join(QLatin1Char('\n'));
        // The first readable file ends the search even if its text is empty.
        return found;
    }
    // With no readable file, place stays None and path and text stay empty.
    return found;
}

Place writePlace(const Places& places)
{
    // With no user folder, an installed program also writes beside the program.
    return places.buildTree || places.userDir.isEmpty() ? Place::BesideProgram : Place::User;
}

QString relativeBase(const Places& places, Place place)
{
    // Beside the program, a relative name stays beside it; an installed program's folder holds
    // no data, so the user's and the system-wide files name files in the user's data folder.
    if (place == Place::BesideProgram || places.dataDir.isEmpty()) return places.programDir;
    return places.dataDir;
}

bool offersLocalDatabase(const Places& places, const Found& found)
{
    // A file that is there but cannot be read is the administrator's to mend: a local
    // database would hide it.
    return !places.buildTree && found.place == Place::None && found.unreadable.isEmpty() &&
           !places.dataDir.isEmpty();
}

QString commandLineBase(const Places& places, const QString& currentDir)
{
    return places.buildTree ? places.programDir : currentDir;
}

QString localDatabasePath(const Places& places)
{
    // Meaningful only when dataDir is non-empty, which offersLocalDatabase requires.
    return QDir(places.dataDir).filePath(QStringLiteral("ventrel.db"));
}

bool write(const QString& path, const QString& text, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("无法建立文件夹 %1").arg(dir);
        return false;
    }
    // QSaveFile writes a temporary file and replaces the target on commit, so a failed write
    // normally leaves the old file intact.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);  // a read-only folder with a writable file
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    // One trailing newline is added; find strips it again on reading.
    file.write(text.toUtf8() + '\n');
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace connectionfile
