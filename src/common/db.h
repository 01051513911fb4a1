#pragma once
// Database layer: the process's one connection, statements with bound named parameters,
// the RAII transaction guard and the value conventions (dates as text, money with 4 decimals).

#include "common/connectionstring.h"
#include "common/dialect.h"
#include "common/money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <vector>

namespace db {

// What kind of failure a DbError is, so callers decide by code and never by message text.
enum class ErrorCode {
    Other,           // anything else (a missing table, a syntax error, a full disk)
    DuplicateKey,    // a unique key is taken (perhaps by another workstation just now)
    Conflict,        // another workstation changed or deleted the row being saved
    Constraint,      // a check, not-null or foreign-key rule of the database refused the write
    ConnectionLost,  // the server went away: restart, network, idle time-out
    Busy,            // the database stayed locked by another workstation past the busy wait
    Refused,         // a procedure refused the action by a rule of its own; message() says why
    InUse,           // a procedure found the record being worked on at another workstation
};

// A failed statement or a refused procedure. message() is what the user is shown, in Chinese;
// details() carries the driver's own text and the statement, for the 详细信息 button and the log.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, ErrorCode code = ErrorCode::Other,
                     const QString& details = QString())
        : std::runtime_error(message.toStdString()),
          message_(message),
          details_(details),
          code_(code)
    {
    }
    const QString& message() const { return message_; }
    const QString& details() const { return details_; }
    ErrorCode code() const { return code_; }
    bool isUniqueViolation() const { return code_ == ErrorCode::DuplicateKey; }
    bool isConnectionLost() const { return code_ == ErrorCode::ConnectionLost; }

private:
    QString message_;
    QString details_;
    ErrorCode code_;
};

// The user's text for a failure of this kind (connection lost, duplicate, ...).
QString userMessage(ErrorCode code);

class Connection {
public:
    // The one connection of the program, shared by every screen.
    static Connection& main();

    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes whatever was open, then opens these settings. On failure returns false and
    // puts the driver's message into *error.
    // A missing SQLite file is an error unless createMissingFile is set.
    bool open(const ConnectionSettings& settings, QString* error, bool createMissingFile = false);
    void close();
    bool isOpen() const;

    // A statement found the server gone. The next statement outside a transaction reconnects
    // first; statements of a transaction that was open when it went fail with ConnectionLost
    // until that transaction has ended, since the server rolled it back.
    bool isLost() const { return lost_; }
    // Opens the same settings again and re-creates the temporary work tables (empty). Returns
    // false with the driver's text in *error when the server cannot be reached. Refused while a
    // transaction of the old connection is still open.
    bool reconnect(QString* error = nullptr);
    // Counts reconnections, so an object that holds server-side state can tell it is gone.
    int generation() const { return generation_; }

    // What was opened last (a full backup works on a connection of its own to the same place).
    const ConnectionSettings& settings() const { return settings_; }
    Engine engine() const { return dialect_.engine(); }
    const Dialect& dialect() const { return dialect_; }
    QSqlDatabase handle() const;
    const QString& name() const { return name_; }

    // Plain statement without parameters (DDL, pragmas). Throws DbError.
    void execute(const QString& sql);

    // (Re)creates a temporary work table of this connection; other connections never see it.
    // The table is re-created, empty, after a reconnection.
    void createTempTable(const QString& name, const QString& portableColumns);
    void dropTempTable(const QString& name);

    bool tableExists(const QString& table);

    // Turns a failed statement into a DbError of the right code, and notes a lost connection.
    DbError failure(const QSqlError& error, const QString& sql);
    // Reconnects first when the connection was lost and no transaction is open; throws
    // ConnectionLost when it cannot.
    void ensureUsable();

private:
    friend class Transaction;
    bool setUpSession(QString* error);
    QString name_;
    Dialect dialect_{Engine::SQLite};
    ConnectionSettings settings_;
    int transactionDepth_ = 0;
    bool lost_ = false;
    int generation_ = 0;
    QList<QPair<QString, QString>> tempTables_;  // name, portable columns
    // Statements that failed inside a transaction. PostgreSQL refuses to deallocate them until
    // the transaction has been rolled back, so they are freed only then.
    std::vector<QSqlQuery> failedStatements_;
    void releaseFailedStatements() { failedStatements_.clear(); }
    friend class Query;
};

// Opens the process connection from a connection string. On failure shows the error's own
// text in a box captioned "错误" and returns false. Never throws.
// A relative SQLite path is resolved against baseDir, by default the program's directory.
bool TryConnect(const QString& connectionString, const QString& baseDir = QString());
QString programDir();

// A statement with named parameters (":a"). Values are always bound, never spliced.
class Query {
public:
    explicit Query(const QString& sql, Connection& connection = Connection::main());

    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const QString& name, const QString& value) { return bind(name, QVariant(value)); }
    Query& bind(const QString& name, const char* value)
    {
        return bind(name, QString::fromUtf8(value));
    }
    Query& bind(const QString& name, int value) { return bind(name, QVariant(value)); }
    // Binds the next "?" of a statement written with positional placeholders (never mixed with
    // named ones). Statements with thousands of values (multi-row inserts) use these: looking a
    // name up costs time in proportion to the number of names.
    Query& add(const QVariant& value);
    Query& bind(const QString& name, bool value) { return bind(name, QVariant(value ? 1 : 0)); }
    Query& bind(const QString& name, const QDate& value);
    Query& bind(const QString& name, const QDateTime& value);
    Query& bind(const QString& name, Money value)
    {
        return bind(name, QVariant(value.storageText()));
    }

    // Runs the statement. Throws DbError with the database's text on failure.
    Query& exec();
    // Runs a statement with positional placeholders once for each row of values, prepared once.
    // On SQLite this is the fastest way to write many rows. Throws DbError on failure (the rows
    // before the failing one are written: run it in a transaction).
    Query& execEach(const QList<QVariantList>& rows);
    bool next() { return query_.next(); }
    QVariant value(int column) const { return query_.value(column); }
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    int toInt(const QString& column) const { return value(column).toInt(); }
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    Money money(const QString& column) const { return Money::fromVariant(value(column)); }
    int rowsAffected() const { return query_.numRowsAffected(); }
    QSqlQuery& raw() { return query_; }

    // Convenience: first column of the first row, or an invalid QVariant when no row.
    QVariant scalar();

private:
    // Throws the failure of the statement just run.
    [[noreturn]] void fail();

    Connection& connection_;
    QString sql_;
    QSqlQuery query_;
    int generation_;
    QList<QPair<QString, QVariant>> bindings_;
};

// Rolls back unless commit() was called. Nested guards become savepoints.
class Transaction {
public:
    // Writes: SQLite takes the database's write lock at once, so two writers queue at the start
    // rather than fail half-way. Reads: one consistent view of the database for several
    // statements (temporary tables may still be written), without holding off other
    // workstations' writes.
    enum Purpose { Writes, Reads };
    explicit Transaction(Connection& connection = Connection::main(), Purpose purpose = Writes);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    int level_;
    int generation_;
    bool done_ = false;
};

// Runs before every statement of every connection, with its text; it may throw a DbError or act
// on the server. For tests that make statements fail at chosen points; empty in the program.
using StatementHook = std::function<void(const QString& sql)>;
void setStatementHook(StatementHook hook);

// Date conventions: dates travel as "YYYY-MM-DD", date-times as "YYYY-MM-DD HH:MM:SS".
QString dateText(const QDate& date);
QString dateTimeText(const QDateTime& dateTime);
QDate toDate(const QVariant& value);
QDateTime toDateTime(const QVariant& value);

}  // namespace db
