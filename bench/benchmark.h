#pragma once
// The benchmark program's frame: named figures, each measured several times and reported as
// the median, one line "name value unit". Figures measured on a database run once per engine
// and are named "sqlite.NAME" / "postgresql.NAME".

#include <QString>
#include <functional>
#include <vector>

namespace db {
class Connection;
class Dialect;
}  // namespace db

namespace bench {

struct Context {
    QString engine;            // "sqlite" or "postgresql"; empty for engine-free figures
    QString connectionString;  // a demo database of that engine, created for the run
    QString scratchDir;        // a directory for files of the run
};

struct Figure {
    QString name;
    QString unit;
    bool perEngine;
    int runs;
    // Returns one measurement.
    std::function<double(const Context&)> measure;
};

// Each subsystem adds its figures here.
void addFigure(Figure figure);
const std::vector<Figure>& figures();

// The folder of the SQLite fixtures kept from run to run (created): build/bench-fixtures for a
// benchmark run from its build tree, else bench-fixtures in the user's cache folder (an
// installed program's folder is not writable).
QString fixtureDir();
// The client program: the one beside the benchmark, else the ventrel found on PATH; empty when
// there is none.
QString clientProgram();

// Opens the database of this connection string as the main connection, or ends the program.
void openMain(const QString& connectionString);
// A fixture kept from run to run, as a connection string: fixtureDir()/FILE on SQLite,
// the database PGDATABASE on the run's PostgreSQL server. When it is missing it is created and
// fill builds its rows on the open main connection; one of an older schema is upgraded first.
QString keptFixture(const Context& c, const QString& sqliteFile, const QString& pgDatabase,
                    const std::function<void(db::Connection&)>& fill);

// Helpers of the fixtures' set-based builds.
// Runs one statement (no values to bind) on c.
void run(db::Connection& c, const QString& sql);
// The numbers 0 … count − 1 as a derived table "g(i)".
QString numbersTable(const db::Dialect& d, qint64 count);
// Runs fill with the indexes the schema made on table dropped, and makes them again afterwards:
// millions of rows go in faster without them.
void withoutIndexes(db::Connection& c, const QString& table, const std::function<void()>& fill);

// Milliseconds elapsed while fn runs.
double timeMs(const std::function<void()>& fn);

void registerShellFigures();
void registerOrderFigures();
void registerCuttingFigures();
void registerTicketFigures();
void registerPieceworkFigures();
void registerPersonnelFigures();
void registerReviewFigures();
void registerScheduleFigures();
void registerPunchFigures();
void registerAttendanceFigures();
void registerPayInputFigures();
void registerMealFigures();
void registerPayFigures();
void registerProgressFigures();
void registerLogisticsFigures();
void registerBackupFigures();
void registerFullBackupFigures();

// The database of 10 million coupons (built once and kept), as a connection string.
QString couponFixture(const Context& c);

}  // namespace bench
