#pragma once
// Users and their menu rights: adding, deleting, renaming, passwords, and the rights rows.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace procs {

inline const QString kRightsAdmin = QStringLiteral("权限管理"),
                     kUsersAdmin = QStringLiteral("用户管理");

QStringList userNames(db::Connection& c);  // ORDER BY username
void addUser(db::Connection& c, const QString& name, const QString& password);
void deleteUser(db::Connection& c, const QString& name, const QString& currentUser);
void renameUser(db::Connection& c, const QString& oldName, const QString& newName,
                const QString& currentUser);

enum class PasswordChange { Done, UnknownUser, WrongPassword };
PasswordChange changePassword(db::Connection& c, const QString& name, const QString& oldPassword,
                              const QString& newPassword);

struct MenuRight {
    QString viewname;
    bool allowed = false;
};
QList<MenuRight> rightsOf(db::Connection& c, const QString& name, int modelid);  // catalogue order
void saveRights(db::Connection& c, const QString& name, const QList<MenuRight>& changed);
int adminCount(db::Connection& c);       // users who may open both 权限管理 and 用户管理
void completeRights(db::Connection& c);  // catalogue entries missing for a user

}  // namespace procs
