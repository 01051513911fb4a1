#include "common/session.h"

namespace session {

namespace {

// Only the GUI thread logs in and reads it.
QString& current()
{
    static QString name;
    return name;
}

}  // namespace

QString userName()
{
    return current();
}

void setUserName(const QString& name)
{
    current() = name;
}

}  // namespace session
