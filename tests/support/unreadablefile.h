#pragma once
// Test helper: turns an existing file into one that exists and cannot be read.

#include <QDir>
#include <QFile>
#include <QString>

namespace testfiles {

// No permissions, or, for root (who reads any file), a folder in the file's place. False when
// neither could be done.
inline bool makeUnreadable(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return true;
    probe.close();
    return QFile::remove(path) && QDir().mkpath(path);
}

}  // namespace testfiles
