#include "common/errorlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace errorlog {

namespace {

QString overridePath;
constexpr qint64 kMaxSize = 1024 * 1024;

// Beside a program run from its build tree; an installed program (even one run by root, who can
// write /usr/bin) keeps its log in the user's data folder.
QString defaultPath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QFileInfo dir(programDir.path());
    if (dir.isWritable() && programDir.exists(QStringLiteral("CMakeCache.txt")))
        return programDir.filePath("ventrel.log");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    return QDir(data).filePath("ventrel.log");
}

void keepSmall(const QString& file)
{
    QFileInfo info(file);
    if (!info.exists() || info.size() < kMaxSize) return;
    const QString old = file + QStringLiteral(".1");
    QFile::remove(old);
    QFile::rename(file, old);
}

}  // namespace

QString path()
{
    return overridePath.isEmpty() ? defaultPath() : overridePath;
}

void setPath(const QString& p)
{
    overridePath = p;
}

void write(const QString& what, const QString& details)
{
    const QString file = path();
    keepSmall(file);
    QFile out(file);
    if (!out.open(QIODevice::Append | QIODevice::Text)) return;  // nowhere to log: go on
    QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                    QLatin1Char(' ') + what.simplified() + QLatin1Char('\n');
    if (!details.isEmpty()) {
        for (const QString& line : details.split(QLatin1Char('\n')))
            entry += QStringLiteral("    ") + line + QLatin1Char('\n');
    }
    out.write(entry.toUtf8());
}

}  // namespace errorlog
