#include "benchmark.h"

#include "common/connectionstring.h"
#include "common/db.h"
#include "server/dbadmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>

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

QString keptFixture(const Context& c, const QString& sqliteFile, const QString& pgDatabase,
                    const std::function<void(db::Connection&)>& fill)
{
    static QHash<QString, QString> ready;
    const QString key = c.engine + QLatin1Char('/') + sqliteFile;
    if (ready.contains(key)) return ready.value(key);
    QString text;
    if (c.engine == QLatin1String("sqlite")) {
        const QString dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-fixtures"));
        QDir().mkpath(dir);
        text = QStringLiteral("Provider=SQLite;Data Source=%1/%2").arg(dir, sqliteFile);
    } else {
        db::ConnectionSettings s =
            *db::parseConnectionString(c.connectionString, QString()).settings;
        s.database = pgDatabase;
        text = db::buildConnectionString(s);
    }
    QString error;
    if (dbadmin::createDatabase(text, false, &error, QString())) {
        openMain(text);
        fill(db::Connection::main());
        db::Connection::main().close();
    } else if (!error.contains(QStringLiteral("已经存在")) &&
               !error.contains(QStringLiteral("已有数据表"))) {
        qFatal("fixture: %s", qPrintable(error));
    } else if (!dbadmin::upgradeDatabase(text, &error)) {
        qFatal("fixture upgrade: %s", qPrintable(error));
    }
    ready.insert(key, text);
    return text;
}

double timeMs(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace bench
