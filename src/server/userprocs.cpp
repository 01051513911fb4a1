#include "server/userprocs.h"

#include "common/db.h"

namespace procs {

namespace {

[[noreturn]] void notYet()
{
    throw db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

QStringList userNames(db::Connection& /*c*/)
{
    notYet();
}

void addUser(db::Connection& /*c*/, const QString& /*name*/, const QString& /*password*/)
{
    notYet();
}

void deleteUser(db::Connection& /*c*/, const QString& /*name*/, const QString& /*currentUser*/)
{
    notYet();
}

void renameUser(db::Connection& /*c*/, const QString& /*oldName*/, const QString& /*newName*/,
                const QString& /*currentUser*/)
{
    notYet();
}

PasswordChange changePassword(db::Connection& /*c*/, const QString& /*name*/,
                              const QString& /*oldPassword*/, const QString& /*newPassword*/)
{
    notYet();
}

QList<MenuRight> rightsOf(db::Connection& /*c*/, const QString& /*name*/, int /*modelid*/)
{
    notYet();
}

void saveRights(db::Connection& /*c*/, const QString& /*name*/, const QList<MenuRight>& /*changed*/)
{
    notYet();
}

int adminCount(db::Connection& /*c*/)
{
    notYet();
}

void completeRights(db::Connection& /*c*/)
{
    notYet();
}

}  // namespace procs
