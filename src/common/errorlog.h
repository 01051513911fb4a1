#pragma once
// The program's log of failures: what the user was shown and the driver's own text, one entry
// per failure, in ventrel.log beside the program (or in the user's data folder when the
// program's folder cannot be written). The file is kept small: past 1 MB the old half goes.

#include <QString>

namespace errorlog {

void write(const QString& what, const QString& details = QString());
QString path();
// Where the log goes instead (tests); empty restores the default.
void setPath(const QString& path);

}  // namespace errorlog
