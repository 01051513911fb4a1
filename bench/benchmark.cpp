#include "benchmark.h"

#include "common/connectionstring.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace bench {

namespace {
std::vector<Figure>& list()
{
    static std::vector<Figure> all;
    return all;
}
}  // namespace

void addFigure(Figure figure)
{
    list().push_back(std::move(figure));
}

const std::vector<Figure>& figures()
{
    return list();
}

void openMain(const QString& connectionString)
{
    if (!db::TryConnect(connectionString, QString()))
        qFatal("cannot open %s", qPrintable(connectionString));
}

QString keptFixture(const Context& c, const QString& sqliteFile, const QString& pgDatabase)
{
    if (c.engine == QLatin1String("sqlite")) {
        const QString dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-fixtures"));
        QDir().mkpath(dir);
        return QStringLiteral("Provider=SQLite;Data Source=%1/%2").arg(dir, sqliteFile);
    }
    db::ConnectionSettings s = *db::parseConnectionString(c.connectionString, QString()).settings;
    s.database = pgDatabase;
    return db::buildConnectionString(s);
}

double timeMs(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace bench
