#include "server/fullbackup.h"

#include "common/db.h"

namespace {

[[noreturn]] void notYet()
{
    throw db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

namespace fullbackup {

int majorOfVersionText(const QString& /*text*/)
{
    notYet();
}

std::optional<PgTools> findPgTools(int /*serverMajor*/, const QString& /*configuredDir*/,
                                   QString* /*why*/)
{
    notYet();
}

Done backup(const db::ConnectionSettings& /*s*/, const QString& /*path*/, const Progress& /*p*/,
            const QString& /*pgBinDir*/)
{
    notYet();
}

void restore(const QString& /*path*/, const db::ConnectionSettings& /*s*/, Replace /*replace*/,
             QString* /*keptAs*/, const Progress& /*p*/, const QString& /*pgBinDir*/)
{
    notYet();
}

}  // namespace fullbackup

namespace procs {

void logBackup(db::Connection& /*c*/, const QString& /*addr*/, const QString& /*dataname*/,
               const QString& /*engine*/, qint64 /*bytes*/, const QString& /*user*/)
{
    notYet();
}

}  // namespace procs
