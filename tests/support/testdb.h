#pragma once
// Every database test runs on both engines: SQLite in a temporary directory always, and
// PostgreSQL when VENTREL_TEST_PG names a server (test.sh starts one). Each test gets a fresh
// database.
//
// Use in a Qt Test class:
//   void initTestCase_data() { testdb::addEngineRows(); }
//   void init() { QString why; if (!testdb::available(&why)) QSKIP(qPrintable(why)); }
//
// A created database (with or without the demo factory) is built once per program and engine
// as a template; each test gets a copy of it (a file copy on SQLite, CREATE DATABASE … TEMPLATE
// on PostgreSQL). PostgreSQL databases are named with kPostgresPrefix, dropped once the test
// that made them is over (when the next test makes its own) and all of them when the program
// ends. Those a crashed program left behind are dropped by the next program that starts.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testdb {

// Every PostgreSQL database the tests create starts with this: "vtst_<owner>_<what>".
inline constexpr char kPostgresPrefix[] = "vtst_";

void addEngineRows();
QString currentEngine();  // "sqlite" or "postgresql", from the global data row
bool available(QString* why);

// A connection string to a new empty database of the current engine. SQLite files live in a
// temporary directory kept until the end of the test program; PostgreSQL databases are created
// on the test server.
QString freshEmptyDatabase();
// The same, already created at the current version with the base (and demo) data.
QString freshDatabase(bool demo = false);
// Creates a fresh database and opens it as the process connection.
void openFresh(bool demo = false);

// A directory that outlives the test function (removed at exit).
QString scratchDir();

// Drops the PostgreSQL test databases of programs that died before dropping their own. Every
// program does it when it first reaches the server.
void dropAbandonedDatabases();

}  // namespace testdb
