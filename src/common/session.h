#pragma once
// Who is logged in at this workstation: set by the login, read by the screens that must know
// (the rights screen protects the user's own rights, the backup log names who made a backup).

#include <QString>

namespace session {

QString userName();  // empty before the first login
void setUserName(const QString& name);

}  // namespace session
