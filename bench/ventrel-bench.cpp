// ventrel-bench [--engine sqlite|postgresql|both] [--pg "connection string"] [--filter TEXT]
//               [--list]
// (--filter keeps the figures whose name contains the text, or one of its |-separated parts;
// --list prints the names of the figures that would run, and runs none)
// Prints one line per figure: "name value unit", the median of several runs, with their
// spread "(min … max, n runs)".

#include "benchmark.h"

#include "app/application.h"
#include "common/appfont.h"
#include "common/db.h"
#include "server/dbadmin.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Takes a copy so the caller's values stay as they are for figureLine's min and max. An odd count
// takes the middle value, an even count averages the two middle ones: {10, 12, 20, 30} gives 16.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "name median unit", and the spread of several runs: "(min … max, n runs)".
QString figureLine(const QString& name, const std::vector<double>& values, const QString& unit)
{
    // One decimal throughout: runs of 12.34, 15.0 and 13.1 ms print "name 13.1 ms (12.3 … 15.0, 3
    // runs)"; a single run prints no spread.
    QString line =
        name + QLatin1Char(' ') + QString::number(median(values), 'f', 1) + QLatin1Char(' ') + unit;
    if (values.size() > 1) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        line += QStringLiteral(" (%1 … %2, %3 runs)")
                    .arg(QString::number(*low, 'f', 1), QString::number(*high, 'f', 1))
                    .arg(values.size());
    }
    return line;
}

// A fresh demo database for the run: a SQLite file, or a new database on the given server.
QString demoDatabase(const QString& engine, const QString& pg, const QString& dir,
                     QString* dropName)
{
    // The SQLite database is bench.db in the engine's scratch folder and goes with it. The
    // PostgreSQL one takes the --pg settings with the database renamed after the process id, so
    // two benchmarks on one server don't meet, and the name is handed back for dropDatabase. The
    // true passed to createDatabase is the flag --demo sets for ventrel --create-database.
    QString text;
    if (engine == QLatin1String("sqlite")) {
        text = QStringLiteral("Provider=SQLite;Data Source=%1/bench.db").arg(dir);
    } else {
        db::ParsedConnection parsed = db::parseConnectionString(pg, dir);
        if (!parsed.settings) qFatal("--pg: %s", qPrintable(parsed.error));
        parsed.settings->database =
            QStringLiteral("ventrel_bench_%1").arg(QCoreApplication::applicationPid());
        *dropName = parsed.settings->database;
        text = db::buildConnectionString(*parsed.settings);
    }
    QString error;
    if (!dbadmin::createDatabase(text, true, &error, dir))
        qFatal("cannot create the benchmark database: %s", qPrintable(error));
    return text;
}

// Connects with the --pg string as given, so to the database it names rather than the benchmark
// one, which PostgreSQL won't drop while connected to it. When that connection fails the benchmark
// database stays.
void dropDatabase(const QString& pg, const QString& name)
{
    db::Connection admin(QStringLiteral("bench-admin"));
    QString error;
    if (admin.open(*db::parseConnectionString(pg, QString()).settings, &error))
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is built, since the platform plugin is chosen there.
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installAppFont();
    app::registerAllScreens();

    QString engineChoice;
    QString pg;
    QString filter;
    bool listOnly = false;
    const char* usage =
        "usage: ventrel-bench [--engine sqlite|postgresql|both] [--pg STRING] "
        "[--filter TEXT] [--list]\n";
    // An option that needs a value, given last without one, falls through to the usage error and
    // exit code 2, like any unknown argument.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--engine") && i + 1 < args.size())
            engineChoice = args[++i];
        else if (a == QLatin1String("--pg") && i + 1 < args.size())
            pg = args[++i];
        else if (a == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (a == QLatin1String("--list"))
            listOnly = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    // With no --engine, SQLite alone, or both engines once a --pg string is given.
    if (engineChoice.isEmpty())
        engineChoice = pg.isEmpty() ? QStringLiteral("sqlite") : QStringLiteral("both");
    QStringList engines;
    // "both" lists sqlite before postgresql, so SQLite's figures print first; any other word
    // leaves the list empty and ends with "unknown engine".
    if (engineChoice == QLatin1String("sqlite") || engineChoice == QLatin1String("both"))
        engines << QStringLiteral("sqlite");
    if (engineChoice == QLatin1String("postgresql") || engineChoice == QLatin1String("both")) {
        if (pg.isEmpty()) {
            std::fprintf(stderr, "--engine %s needs --pg \"Provider=PostgreSQL;...\"\n",
                         qPrintable(engineChoice));
            return 2;
        }
        engines << QStringLiteral("postgresql");
    }
    if (engines.isEmpty()) {
        std::fprintf(stderr, "unknown engine: %s\n", qPrintable(engineChoice));
        return 2;
    }

    bench::registerShellFigures();
    bench::registerOrderFigures();
    bench::registerCuttingFigures();
    bench::registerTicketFigures();
    bench::registerPieceworkFigures();
    bench::registerPersonnelFigures();
    bench::registerReviewFigures();
    bench::registerScheduleFigures();
    bench::registerPunchFigures();
    bench::registerAttendanceFigures();
    bench::registerPayInputFigures();
    bench::registerMealFigures();
    bench::registerPayFigures();
    bench::registerProgressFigures();
    bench::registerLogisticsFigures();
    bench::registerBackupFigures();
    bench::registerFullBackupFigures();

    // An empty --filter splits into one empty string, which every name contains, so all figures
    // match; "ticket|schedule" keeps names containing either part.
    const QStringList wanted = filter.split(QLatin1Char('|'));
    const auto matches = [&wanted](const QString& name) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&name](const QString& part) { return name.contains(part); });
    };
    QTextStream out(stdout);
    // Per-engine figures are listed once per engine under "engine.name", and the filter sees that
    // prefixed name, so --filter sqlite. lists SQLite's figures only.
    if (listOnly) {
        for (const bench::Figure& f : bench::figures()) {
            QStringList names;
            if (!f.perEngine) names << f.name;
            for (const QString& engine : engines)
                if (f.perEngine) names << engine + QLatin1Char('.') + f.name;
            for (const QString& name : names)
                if (matches(name)) out << name << ' ' << f.unit << Qt::endl;
        }
        return 0;
    }
    QTemporaryDir scratch;
    for (const QString& engine : engines) {
        // An engine none of whose figures pass the filter gets no database, so nothing is created
        // on the server for it.
        bool any = false;
        for (const bench::Figure& f : bench::figures())
            any = any || (f.perEngine && matches(engine + QLatin1Char('.') + f.name));
        if (!any) continue;
        const QString dir = scratch.filePath(engine);
        QDir().mkpath(dir);
        QString dropName;
        bench::Context context{engine, demoDatabase(engine, pg, dir, &dropName), dir};
        QHash<QString, double> results;
        for (const bench::Figure& f : bench::figures()) {
            const QString name = f.perEngine ? engine + QLatin1Char('.') + f.name : f.name;
            if (!f.perEngine || !matches(name)) continue;
            std::vector<double> values;
            // All runs of all figures use this one database, so rows a figure leaves behind are
            // there for its later runs and for the figures after it.
            for (int i = 0; i < f.runs; ++i) values.push_back(f.measure(context));
            // Stored under the bare name so the ratio below finds them for either engine: 3,000 ms
            // over 1,500 ms prints "sqlite.generate_lot_24000_ratio 2.00 x".
            results.insert(f.name, median(values));
            out << figureLine(name, values, f.unit) << Qt::endl;
        }
        // Generation against the plain insert of the same rows.
        if (results.contains(QStringLiteral("generate_lot_24000")) &&
            results.contains(QStringLiteral("bulk_insert_24000")))
            out << engine << ".generate_lot_24000_ratio "
                << QString::number(results.value(QStringLiteral("generate_lot_24000")) /
                                       results.value(QStringLiteral("bulk_insert_24000")),
                                   'f', 2)
                << " x" << Qt::endl;
        // Only PostgreSQL sets dropName; the SQLite file is removed with the scratch folder when
        // main returns.
        if (!dropName.isEmpty()) dropDatabase(pg, dropName);
    }
    // Figures that aren't per engine run after every engine, with an empty engine and connection
    // string and only the scratch root.
    for (const bench::Figure& f : bench::figures()) {
        if (f.perEngine || !matches(f.name)) continue;
        std::vector<double> values;
        for (int i = 0; i < f.runs; ++i)
            values.push_back(f.measure(bench::Context{{}, {}, scratch.path()}));
        out << figureLine(f.name, values, f.unit) << Qt::endl;
    }
    return 0;
}
