/*
 * Wraps Qt SQL for the program's SQLite or PostgreSQL database. Connection owns one named
 * QSqlDatabase and its session settings, Query runs one statement with bound values, and
 * Transaction nests BEGIN and savepoints on the Connection's depth counter. Each failure becomes a
 * DbError whose code comes from classify and whose message comes from userMessage, with the
 * driver's text and the statement as details. A failure classed as a lost connection marks the
 * Connection lost. Outside a transaction, the next statement then reconnects, raises the
 * generation so that older Query objects rebuild their handles, and recreates the temporary tables
 * recorded by createTempTable.
 */
#include "common/db.h"

#include "common/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>

namespace db {

namespace {

QString errorText(const QSqlError& error)
{
    // The server's text is preferred, and the driver's text is added only when it is not already
    // part of it, so the same message is not shown twice.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text += QLatin1Char('\n') + error.driverText();
    return text;
}

// Messages of libpq and the server when the connection itself is gone. libpq reports a dropped
// socket without an SQLSTATE, so its texts are the only sign.
bool looksLikeLostConnection(const QSqlError& error)
{
    // The SQLSTATE is checked first; the texts below catch failures that carry none.
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return true;
    static const char* const signs[] = {
        "server closed the connection",   "no connection to the server",
        "terminating connection",         "could not receive data from server",
        "could not send data to server",  "connection to server",
        "SSL connection has been closed", "connection not open",
    };
    const QString text = error.databaseText() + QLatin1Char('\n') + error.driverText();
    for (const char* sign : signs)
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
    return false;
}

ErrorCode classify(const Dialect& dialect, const QSqlError& error)
{
    // A unique violation is recognised by the dialect before any engine-specific code, so it is
    // reported as DuplicateKey, never as a general Constraint.
    if (dialect.isUniqueViolation(error)) return ErrorCode::DuplicateKey;
    const QString state = error.nativeErrorCode();
    if (dialect.isSQLite()) {
        // Extended result codes keep the primary code in the low byte: 5 busy, 6 locked,
        // 19 constraint; 10 (I/O error) and 14 (cannot open) mean the file went away.
        const int code = state.toInt() & 0xff;
        if (code == 5 || code == 6) return ErrorCode::Busy;
        if (code == 19) return ErrorCode::Constraint;
        if (code == 10 || code == 14) return ErrorCode::ConnectionLost;
        if (error.databaseText().contains(QLatin1String("constraint failed")))
            return ErrorCode::Constraint;
        if (error.databaseText().contains(QLatin1String("database is locked")))
            return ErrorCode::Busy;
        return ErrorCode::Other;
    }
    // For PostgreSQL, a lost connection is tested before the constraint and busy states, so the
    // lost flag is always set when the texts match.
    if (looksLikeLostConnection(error)) return ErrorCode::ConnectionLost;
    if (state.startsWith(QLatin1String("23"))) return ErrorCode::Constraint;
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") ||
        state == QLatin1String("55P03"))
        return ErrorCode::Busy;
    return ErrorCode::Other;
}

QVariant toBindable(const QVariant& value)
{
    // Values are sent in the forms the database stores: booleans as 1 or 0, dates as yyyy-MM-dd,
    // times as yyyy-MM-dd HH:mm:ss, an invalid date or time as a null string, and Money as its
    // storage text.
    switch (value.typeId()) {
        case QMetaType::Bool:
            return QVariant(value.toBool() ? 1 : 0);
        case QMetaType::QDate:
            return value.toDate().isValid() ? QVariant(dateText(value.toDate()))
                                            : QVariant(QMetaType::fromType<QString>());
        case QMetaType::QDateTime:
            return value.toDateTime().isValid() ? QVariant(dateTimeText(value.toDateTime()))
                                                : QVariant(QMetaType::fromType<QString>());
        default:
            if (value.typeId() == qMetaTypeId<Money>())
                return QVariant(value.value<Money>().storageText());
            return value;
    }
}

StatementHook statementHook;

void beforeStatement(const QString& sql)
{
    // execute, exec and execEach each call this with the statement text just before it runs; an
    // empty hook does nothing.
    if (statementHook) statementHook(sql);
}

}  // namespace

void setStatementHook(StatementHook hook)
{
    statementHook = std::move(hook);
}

QString userMessage(ErrorCode code)
{
    switch (code) {
        case ErrorCode::ConnectionLost:
            return QStringLiteral(
                "与数据库服务器的连接已断开，刚才的操作没有完成。\n"
                "请检查网络和数据库服务器，然后点“重试”重新连接，或稍后再操作；"
                "连接恢复后请重做刚才的操作。");
        case ErrorCode::DuplicateKey:
            return QStringLiteral("该记录已经存在（可能刚由其他工作站录入），没有保存。");
        case ErrorCode::Conflict:
            return QStringLiteral("该记录已被其他用户修改或删除，没有保存。请刷新后重新操作。");
        case ErrorCode::Constraint:
            return QStringLiteral(
                "数据不符合数据库的规则（必填项为空或引用的记录不存在），没有保存。");
        case ErrorCode::Busy:
            return QStringLiteral("数据库正忙（其他工作站正在写入），操作没有完成，请稍后重试。");
        case ErrorCode::Refused:
        // Refused, InUse and Other share the general message below.
        case ErrorCode::InUse:
        case ErrorCode::Other:
            break;
    }
    return QStringLiteral(
        "数据库操作失败，操作没有完成。\n"
        "如果再次出现，请把“详细信息”中的内容告诉系统管理员。");
}

// ---- Connection ----

Connection& Connection::main()
{
    // Never destroyed: Qt's registry of connections may be gone by the time static objects die.
    // The program closes it before it ends.
    static Connection* connection = new Connection(QStringLiteral("ventrel"));
    return *connection;
}

Connection::Connection(const QString& name) : name_(name) {}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::handle() const
{
    // Passing false keeps this lookup from opening the connection.
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(name_) && handle().isOpen();
}

void Connection::close()
{
    if (!QSqlDatabase::contains(name_)) return;
    // The local handle goes out of scope before removeDatabase, because Qt warns when a connection
    // is removed while copies of its handle are still alive.
    failedStatements_.clear();
    {
        QSqlDatabase db = handle();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    // Depth, the lost flag and the recorded temporary tables are reset, so a later open starts
    // from a fresh session.
    transactionDepth_ = 0;
    lost_ = false;
    tempTables_.clear();
}

bool Connection::open(const ConnectionSettings& s, QString* error, bool createMissingFile)
{
    close();
    settings_ = s;
    dialect_ = Dialect(s.engine);
    QSqlDatabase db;
    if (s.engine == Engine::SQLite) {
        // Only SQLite checks that the file exists; with createMissingFile the driver creates the
        // file when it opens.
        if (!createMissingFile && !QFileInfo::exists(s.file)) {
            if (error) *error = QStringLiteral("数据库文件不存在：%1").arg(s.file);
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(s.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    // HighPrecision returns numeric columns as text, so amounts reach Money without floating-point
    // rounding.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        if (error) *error = errorText(db.lastError());
        // The local handle is emptied before close, so removeDatabase runs with no copy of it held
        // here.
        db = QSqlDatabase();
        close();
        return false;
    }
    if (!setUpSession(error)) {
        close();
        return false;
    }
    return true;
}

bool Connection::setUpSession(QString* error)
{
    try {
        if (dialect_.isSQLite()) {
            // Proves the file is a database and sets the modes several workstations need.
            execute(QStringLiteral("PRAGMA journal_mode=WAL"));
            execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // 64 MB of page cache (the default is 2 MB): the indexes of tables with millions of
            // rows (piece-rate records, punches) stay in memory while rows are added to them.
            execute(QStringLiteral("PRAGMA cache_size=-65536"));
        } else {
            execute(QStringLiteral("SET client_min_messages TO WARNING"));
            // The server's "now" (row defaults, the card history) in the workstation's time
            // zone, as the time clocks and SQLite's localtime keep it. A zone the server does
            // not know leaves the server's own.
            const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
            if (!zone.isEmpty()) {
                try {
                    // The inner catch keeps a rejected zone from failing the whole session setup.
                    Query(QStringLiteral("SELECT set_config('TimeZone', :z, false)"), *this)
                        .bind(QStringLiteral(":z"), zone)
                        .exec();
                } catch (const DbError&) {
                }
            }
        }
    } catch (const DbError& e) {
        // The driver's details are preferred over the general user message, because the caller
        // shows this text as the reason the open failed.
        if (error) *error = e.details().isEmpty() ? e.message() : e.details();
        return false;
    }
    return true;
}

bool Connection::reconnect(QString* error)
{
    // Reconnecting is refused inside a transaction, because the new session would not carry that
    // transaction on.
    if (transactionDepth_ > 0) {
        if (error) *error = QStringLiteral("事务尚未结束，不能重新连接。");
        return false;
    }
    if (!QSqlDatabase::contains(name_)) {
        if (error) *error = QStringLiteral("没有打开的数据库连接。");
        return false;
    }
    releaseFailedStatements();
    QSqlDatabase db = handle();
    db.close();
    // lost_ is set before opening, so a failed open leaves the connection marked lost and the next
    // statement tries again through ensureUsable.
    lost_ = true;
    if (!db.open()) {
        if (error) *error = errorText(db.lastError());
        return false;
    }
    lost_ = false;
    // A higher generation makes each Query created earlier replace its statement handle before its
    // next run.
    ++generation_;
    if (!setUpSession(error)) {
        lost_ = true;
        return false;
    }
    // The server dropped the work tables with the old session; the screens that use them
    // expect them to exist.
    try {
        // The tables are recreated empty; rows held before the loss are gone.
        for (const auto& [table, columns] : std::as_const(tempTables_))
            execute(dialect_.createTempTable(table, columns));
    } catch (const DbError& e) {
        if (error) *error = e.details().isEmpty() ? e.message() : e.details();
        return false;
    }
    return true;
}

void Connection::ensureUsable()
{
    // Does nothing until a failure has marked the connection lost. Inside a transaction it throws
    // at once; otherwise it reconnects and throws ConnectionLost, with the reason as details, when
    // that fails.
    if (!lost_) return;
    if (transactionDepth_ > 0)
        throw DbError(userMessage(ErrorCode::ConnectionLost), ErrorCode::ConnectionLost,
                      QStringLiteral("连接在事务中断开，服务器已回滚该事务。"));
    QString why;
    if (!reconnect(&why))
        throw DbError(userMessage(ErrorCode::ConnectionLost), ErrorCode::ConnectionLost, why);
}

DbError Connection::failure(const QSqlError& error, const QString& sql)
{
    // The error is built but not thrown, so that Query::fail can set its statement aside before
    // throwing.
    const ErrorCode code = classify(dialect_, error);
    if (code == ErrorCode::ConnectionLost) lost_ = true;
    QString details = errorText(error);
    if (!sql.isEmpty()) details += QStringLiteral("\n\n语句：") + sql.simplified();
    return DbError(userMessage(code), code, details);
}

void Connection::execute(const QString& sql)
{
    ensureUsable();
    beforeStatement(sql);
    QSqlQuery q(handle());
    if (!q.exec(sql)) throw failure(q.lastError(), sql);
}

void Connection::createTempTable(const QString& name, const QString& portableColumns)
{
    // Dropping first, both on the server and from the record, keeps each name recorded once when a
    // table is created again.
    dropTempTable(name);
    execute(dialect_.createTempTable(name, portableColumns));
    tempTables_.append({name, portableColumns});
}

void Connection::dropTempTable(const QString& name)
{
    // The loop runs backwards so that removeAt does not skip entries; names are compared without
    // regard to case.
    for (qsizetype i = tempTables_.size() - 1; i >= 0; --i)
        if (tempTables_[i].first.compare(name, Qt::CaseInsensitive) == 0) tempTables_.removeAt(i);
    execute(dialect_.dropTempTable(name));
}

bool Connection::tableExists(const QString& table)
{
    if (dialect_.isSQLite()) {
        // For SQLite, names compare without regard to case and views count as tables. For
        // PostgreSQL, only the current schema is searched, with the name lower-cased as unquoted
        // identifiers are stored.
        Query q(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                               "AND lower(name)=lower(:t)"),
                *this);
        return q.bind(QStringLiteral(":t"), table).exec().next();
    }
    Query q(QStringLiteral("SELECT 1 FROM information_schema.tables "
                           "WHERE table_schema=current_schema() AND table_name=lower(:t)"),
            *this);
    return q.bind(QStringLiteral(":t"), table).exec().next();
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

bool TryConnect(const QString& connectionString, const QString& baseDir)
{
    // The main connection is closed first, so a failed attempt leaves nothing open; a parse error
    // or an open error is shown to the user, and false is returned.
    Connection::main().close();
    const ParsedConnection parsed =
        parseConnectionString(connectionString, baseDir.isEmpty() ? programDir() : baseDir);
    QString error = parsed.error;
    if (parsed.settings && Connection::main().open(*parsed.settings, &error)) return true;
    msg::error(error, QStringLiteral("错误"));
    return false;
}

// ---- Query ----

Query::Query(const QString& sql, Connection& connection)
    : connection_(connection),
      sql_(sql),
      query_(connection.handle()),
      generation_(connection.generation())
{
    // Forward-only: each result can be read once, front to back.
    query_.setForwardOnly(true);
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    // A name without ':' gets one, so bind("id", …) and bind(":id", …) fill the same placeholder.
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    bindings_.append({key, toBindable(value)});
    return *this;
}

Query& Query::add(const QVariant& value)
{
    // Positional values are kept in order with an empty key and passed with addBindValue when exec
    // runs; they may be mixed with named ones.
    bindings_.append({QString(), toBindable(value)});
    return *this;
}

Query& Query::bind(const QString& name, const QDate& value)
{
    return bind(name, QVariant(value));
}

Query& Query::bind(const QString& name, const QDateTime& value)
{
    return bind(name, QVariant(value));
}

Query& Query::execEach(const QList<QVariantList>& rows)
{
    // Prepares once and runs the statement for each row, binding that row's values by position;
    // values given through bind or add are not used here. A failing row throws and leaves the
    // earlier rows executed.
    connection_.ensureUsable();
    if (generation_ != connection_.generation()) {
        query_ = QSqlQuery(connection_.handle());
        query_.setForwardOnly(true);
        generation_ = connection_.generation();
    }
    beforeStatement(sql_);
    if (!query_.prepare(sql_)) fail();
    for (const QVariantList& row : rows) {
        for (int k = 0; k < row.size(); ++k) query_.bindValue(k, toBindable(row[k]));
        if (!query_.exec()) fail();
    }
    return *this;
}

Query& Query::exec()
{
    connection_.ensureUsable();
    if (generation_ != connection_.generation()) {
        // Made before a reconnection: its statement handle belongs to the old session.
        query_ = QSqlQuery(connection_.handle());
        query_.setForwardOnly(true);
        generation_ = connection_.generation();
    }
    beforeStatement(sql_);
    bool ok;
    // Without bindings the text runs directly, with no prepare step.
    if (bindings_.isEmpty()) {
        ok = query_.exec(sql_);
    } else {
        ok = query_.prepare(sql_);
        if (ok) {
            for (const auto& [key, value] : std::as_const(bindings_)) {
                if (key.isEmpty())
                    query_.addBindValue(value);
                else
                    query_.bindValue(key, value);
            }
            ok = query_.exec();
        }
    }
    if (!ok) fail();
    return *this;
}

void Query::fail()
{
    const DbError error = connection_.failure(query_.lastError(), sql_);
    // Inside a PostgreSQL transaction, the failed statement is moved into the connection's list
    // and replaced by a fresh handle; the Transaction destructor calls releaseFailedStatements
    // after rolling back.
    if (connection_.transactionDepth_ > 0 && !connection_.dialect().isSQLite()) {
        connection_.failedStatements_.push_back(std::move(query_));
        query_ = QSqlQuery(connection_.handle());
        query_.setForwardOnly(true);
    }
    throw error;
}

QVariant Query::value(const QString& column) const
{
    const int index = query_.record().indexOf(column);
    // A column missing from the result throws with the column and statement named, rather than
    // returning an empty value.
    if (index < 0)
        throw DbError(userMessage(ErrorCode::Other), ErrorCode::Other,
                      QStringLiteral("结果中没有列 %1\n\n语句：%2").arg(column, sql_.simplified()));
    return query_.value(index);
}

QDate Query::date(const QString& column) const
{
    return toDate(value(column));
}

QDateTime Query::dateTime(const QString& column) const
{
    return toDateTime(value(column));
}

QVariant Query::scalar()
{
    exec();
    // A result with no row gives an invalid QVariant, which closingDay takes to mean an empty
    // table.
    return next() ? value(0) : QVariant();
}

// ---- Transaction ----

Transaction::Transaction(Connection& connection, Purpose purpose)
    : connection_(connection),
      level_(connection.transactionDepth_),
      generation_(connection.generation())
{
    const bool sqlite = connection_.dialect().isSQLite();
    // Only the outermost Transaction sends BEGIN. For Reads, SQLite gets a plain BEGIN and
    // PostgreSQL gets REPEATABLE READ, so every read sees one snapshot. Writes start with BEGIN
    // IMMEDIATE on SQLite, taking the write lock at once. Nested transactions use savepoints named
    // by depth: sp_1, sp_2 and so on.
    if (level_ == 0 && purpose == Reads)
        connection_.execute(sqlite ? QStringLiteral("BEGIN")
                                   : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
    else if (level_ == 0)
        connection_.execute(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        connection_.execute(QStringLiteral("SAVEPOINT sp_%1").arg(level_));
    // The depth rises only after the statement succeeds; if BEGIN throws, the constructor fails
    // and no destructor runs, so the count stays right.
    ++connection_.transactionDepth_;
}

Transaction::~Transaction()
{
    // A committed transaction has already lowered the depth.
    if (done_) return;
    --connection_.transactionDepth_;
    // A lost connection took the transaction with it: the server has rolled it back.
    if (connection_.isLost() || generation_ != connection_.generation()) return;
    try {
        // A nested level rolls back to its savepoint and then releases it, leaving the outer
        // transaction open and usable.
        if (level_ == 0) {
            connection_.execute(QStringLiteral("ROLLBACK"));
        } else {
            connection_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp_%1").arg(level_));
            connection_.execute(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(level_));
        }
        connection_.releaseFailedStatements();
    } catch (const DbError&) {
        // The connection may be gone; nothing more can be undone from here.
    }
}

void Transaction::commit()
{
    if (done_) return;
    // A COMMIT that throws does so before done_ is set, so the destructor still lowers the depth
    // and tries a rollback.
    if (level_ == 0)
        connection_.execute(QStringLiteral("COMMIT"));
    else
        connection_.execute(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(level_));
    done_ = true;
    --connection_.transactionDepth_;
}

// ---- dates ----

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeText(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDate toDate(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    // Other text is read from its first ten characters, so "2024-03-05 08:00:00" gives 5 March
    // 2024; text in any other form gives an invalid date.
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    // An ISO 'T' separator is accepted, so "2024-03-05T08:30:00" reads as 08:30. Ten characters or
    // fewer are read as a date at midnight; longer text is cut to 19 characters, dropping
    // fractions and any zone.
    const QString text = value.toString().replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.size() <= 10)
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay();
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace db
