/*
 * Runs one SQLite file for the device dialect. execute and openCursor translate each statement
 * against the session's current schema. Record statements then run directly, while structure
 * changes go to ddl, which uses a plain ALTER, an index with a file-unique SQLite name, a two-step
 * rename for case-only changes, or a TableRebuilder rebuild. The shared EngineSession holds the
 * connection, schema and SQLite message; Impl keeps the path, the message callers read and the
 * depth of nested bulk transactions. Only CREATE DATABASE works before open succeeds, and close
 * and flush commit whatever transaction is open.
 */
#include "EngineDatabase.h"

#include "ConversionFunction.h"
#include "EngineError.h"
#include "EngineSession.h"
#include "EngineTypes.h"
#include "KeysetCursor.h"
#include "SnapshotCursor.h"
#include "SqlTranslator.h"
#include "TableRebuilder.h"
#include "TextCollation.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <sqlite3.h>

namespace {

// Bound on the names createIndex tries: the counter starts at 2, so at most 98 numbered variants
// follow the plain name, and the last one is used unchecked, leaving CREATE INDEX to report any
// clash.
const int maxIndexAttempts = 100;
// How long a statement waits for a file another program has locked.
const int defaultBusyTimeout = 5000;
// Marks files made by CREATE DATABASE ("DvNe").
const int applicationId = 0x44764e65;

// Shorthand for EngineTypes::quoted, used for every identifier this file places into SQL text.
QString q(const QString &name)
{
    return EngineTypes::quoted(name);
}

// Text indexes of files from earlier versions carry the engine's own collation, which other
// SQLite tools lack: they could not write, check, vacuum or restore such a file. Each such
// index is made again with NOCASE, all in one step or not at all.
int32_t repairIndexes(EngineSession &session)
{
    // names and statements stay in step: entry i of both comes from the same sqlite_master row.
    QStringList names;
    QStringList statements;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(session.db,
                           "SELECT name, sql FROM main.sqlite_master WHERE type = 'index' AND sql LIKE '%dvnocase%'",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
            statements.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
        }
    }
    // When the prepare fails, stmt stays null, the loop is skipped and nothing is repaired;
    // finalizing a null statement is a no-op in SQLite.
    sqlite3_finalize(stmt);
    // No such index, or a file opened read-only, returns Ok without writing anything.
    if (names.isEmpty() || session.readOnly)
        return EngineError::Ok;
    // Matches COLLATE, spaces and the name with an optional quote or bracket on each side,
    // case-insensitively, so both COLLATE "dvnocase" and collate [DvNoCase] become COLLATE NOCASE.
    static const QRegularExpression collate(QStringLiteral("COLLATE\\s+([\"'`\\[]?)dvnocase[\"'`\\]]?"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString sql = QStringLiteral("SAVEPOINT dv_repair;");
    for (int i = 0; i < names.size(); ++i) {
        QString index = statements.at(i);
        index.replace(collate, QStringLiteral("COLLATE NOCASE"));
        // Each index is dropped and its edited CREATE statement is run right after, all inside the
        // one savepoint, so a failure part-way can be undone as a whole.
        sql += QStringLiteral("DROP INDEX main.%1;%2;").arg(q(names.at(i)), index);
    }
    int32_t code = session.run(sql + QStringLiteral("RELEASE dv_repair"));
    // The failing statement's message is saved and put back, so the caller sees why the repair
    // failed rather than the outcome of the rollback.
    if (code) {
        const QString message = session.lastMessage;
        session.run(QStringLiteral("ROLLBACK TO dv_repair; RELEASE dv_repair"));
        session.lastMessage = message;
    }
    return code;
}

// A read transaction while a cursor opens, unless one is open already: the schema check
// and the keys see one state of the file, which is locked once, not once a statement.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3 *db)
        : m_db(db), m_own(sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
    {
    }
    ~ReadTransaction() { end(); }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    // Commits at most once, so the destructor does nothing after an explicit end().
    void end()
    {
        if (m_own)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_own = false;
    }

private:
    sqlite3 *m_db;
    bool m_own;
};

// A file that cannot be read is rejected. An empty file is accepted, since SQLite treats it as a
// new database. Any other file must start with the 16-byte SQLite header string, including its
// terminating zero.
bool looksLikeDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() == 0)
        return true;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

}

struct EngineDatabase::Impl {
    std::shared_ptr<EngineSession> session;
    QString path;
    // The message callers read; result copies session->lastMessage into it only on failure.
    QString lastMessage;
    // Counts nested beginBulk calls; only the outermost call issues BEGIN, and only the matching
    // last commitBulk commits.
    int bulkDepth = 0;
    int busyTimeout = defaultBusyTimeout;

    // Records its own message and passes the code through, so callers can write return fail(...).
    int32_t fail(int32_t code, const QString &message)
    {
        lastMessage = message;
        return code;
    }
    // A nonzero code takes the session's message; on success lastMessage is left as it was.
    int32_t result(int32_t code)
    {
        if (code && session)
            lastMessage = session->lastMessage;
        return code;
    }
    // The statement in SQLite's terms, against the current schema.
    SqlStatement translate(const QString &sql)
    {
        // Without an open database the translator sees a default schema, which holds only the
        // catalogue tables, so CREATE DATABASE still translates.
        static const EngineSchema noSchema;
        const bool open = session && session->isOpen();
        if (open)
            session->refreshIfChanged();
        return SqlTranslator(open ? session->schema : noSchema).translate(sql);
    }
    int32_t createDatabase(const QString &path);
    int32_t run(const SqlStatement &st);
    int32_t ddl(const SqlStatement &st);
    int32_t createIndex(const SqlStatement &st);
    int32_t renameTable(const SqlStatement &st);
    int32_t renameColumn(const SqlStatement &st);
    int32_t rebuild(const SqlStatement &st);
    int32_t commit();
    static QString unusedName(const QString &prefix, const std::function<bool(const QString &)> &taken);
    bool tableLike(const QString &name) const;
};

EngineDatabase::EngineDatabase()
    : d(new Impl)
{
    // Memory statistics take a global lock on every allocation SQLite makes, and nothing
    // here reads them. Only possible before SQLite starts; later it is refused, harmlessly.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
}

EngineDatabase::~EngineDatabase()
{
    // close commits any open transaction before the connection ends.
    close();
}

int32_t EngineDatabase::open(const QString &path)
{
    // The previous file is closed first, its transaction committed, so a failed open leaves no
    // database open at all.
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return d->fail(EngineError::Fail, QStringLiteral("No such file: %1").arg(path));
    if (!info.isFile())
        return d->fail(EngineError::Fail, QStringLiteral("Not a file: %1").arg(path));
    if (!looksLikeDatabase(path))
        return d->fail(EngineError::Fail, QStringLiteral("Not a database file: %1").arg(path));

    auto session = std::make_shared<EngineSession>();
    // Read-only follows the file's permissions; run then refuses every structure change with
    // AccessDenied.
    session->readOnly = !info.isWritable();
    const int flags = (session->readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    // Stored before the check because sqlite3_open_v2 may hand back a handle even on failure, and
    // the error text is read from it.
    session->db = db;
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
        session->close();
        return d->fail(EngineError::Fail, message);
    }
    sqlite3_extended_result_codes(db, 1);
    // Another program briefly reading or writing the file makes a statement wait, not fail.
    sqlite3_busy_timeout(db, d->busyTimeout);
    // A quoted name that is no column must be an error, never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Registered before any statement, so schema reads and queries that name the collation or the
    // function can run.
    TextCollation::install(db);
    ConversionFunction::install(db);
    // Reading the schema fails on a file that only looks like a database.
    int32_t code = session->run(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    if (code) {
        const QString message = session->lastMessage;
        session->close();
        return d->fail(EngineError::Fail, message);
    }
    // A file that cannot be repaired still opens: the engine has its collation.
    repairIndexes(*session);
    // The schema is loaded after the repair, so it reflects any rewritten indexes.
    code = session->refresh();
    if (code) {
        const QString message = session->lastMessage;
        session->close();
        return d->fail(EngineError::Fail, message);
    }
    // Only a fully checked session becomes current; each failure path above closes its own
    // session, and d->session was already reset by close().
    d->session = session;
    d->path = path;
    d->lastMessage.clear();
    return EngineError::Ok;
}

void EngineDatabase::close()
{
    if (d->session) {
        // Pending writes are committed rather than lost; a commit failure lands in lastMessage,
        // since close returns nothing.
        if (d->session->isOpen())
            d->commit();
        d->session->close();
    }
    // Reset so a later beginBulk on a new file issues its own BEGIN.
    d->bulkDepth = 0;
    d->session.reset();
    d->path.clear();
}

bool EngineDatabase::isOpen() const
{
    return d->session && d->session->isOpen();
}

QString EngineDatabase::path() const
{
    return d->path;
}

void EngineDatabase::setBusyTimeout(int milliseconds)
{
    // Kept for later opens as well as applied to the open connection.
    d->busyTimeout = milliseconds;
    if (isOpen())
        sqlite3_busy_timeout(d->session->db, milliseconds);
}

QString EngineDatabase::lastMessage() const
{
    return d->lastMessage;
}

int32_t EngineDatabase::execute(const QString &sql)
{
    const SqlStatement st = d->translate(sql);
    if (st.code)
        return d->fail(st.code, st.message);
    // Handled before the open check: it makes a new file and neither needs nor touches the current
    // one.
    if (st.kind == SqlStatement::CreateDatabase)
        return d->createDatabase(st.path);
    if (!isOpen())
        return d->fail(EngineError::Fail, QStringLiteral("No database is open"));
    // Cleared so a statement that succeeds leaves no stale message.
    d->lastMessage.clear();
    d->session->skipChecks(false);
    return d->run(st);
}

EngineDatabase::StatementKind EngineDatabase::statementKind(const QString &sql)
{
    // Translates without running; translate may still reload the schema. For example, an ALTER
    // TABLE reaches the default branch as StructureChange.
    const SqlStatement st = d->translate(sql);
    if (st.code)
        return StatementKind::Invalid;
    switch (st.kind) {
    case SqlStatement::Select:
        return StatementKind::Query;
    case SqlStatement::Insert:
    case SqlStatement::Update:
    case SqlStatement::Delete:
        return StatementKind::RecordChange;
    case SqlStatement::Invalid:
        return StatementKind::Invalid;
    default:
        return StatementKind::StructureChange;
    }
}

int EngineDatabase::changedRecords() const
{
    // sqlite3_changes counts the rows of the most recent INSERT, UPDATE or DELETE on this
    // connection; with no database it is 0.
    return isOpen() ? sqlite3_changes(d->session->db) : 0;
}

std::unique_ptr<EngineCursor> EngineDatabase::openCursor(const QString &sql, int32_t *code)
{
    // A null code pointer is allowed; the result then goes to a local, and only lastMessage shows
    // a failure.
    int32_t ignored = 0;
    if (!code)
        code = &ignored;
    if (!isOpen()) {
        *code = d->fail(EngineError::Fail, QStringLiteral("No database is open"));
        return nullptr;
    }
    d->lastMessage.clear();
    ReadTransaction read(d->session->db);
    const SqlStatement st = d->translate(sql);
    if (st.code) {
        *code = d->fail(st.code, st.message);
        return nullptr;
    }
    if (st.kind != SqlStatement::Select) {
        // Like the device engine, a statement without rows runs and gives no cursor.
        read.end();
        *code = execute(sql);
        return nullptr;
    }
    // Updatable statements get a KeysetCursor sharing the session; others get a SnapshotCursor
    // over the translated SQL with its declared types.
    std::unique_ptr<EngineCursor> cursor = st.updatable ? KeysetCursor::open(d->session, st, code)
                                                        : SnapshotCursor::open(d->session, st.sql, code, st.declaredTypes);
    d->result(*code);
    // Why a table opened read-only.
    if (!*code)
        d->lastMessage = st.message;
    return cursor;
}

int32_t EngineDatabase::beginBulk()
{
    if (!isOpen())
        return d->fail(EngineError::Fail, QStringLiteral("No database is open"));
    // Only depth 0 issues BEGIN: begin, begin, commit, commit runs one BEGIN and one COMMIT, at
    // the second commitBulk. A failed BEGIN leaves the depth at 0.
    if (d->bulkDepth == 0) {
        const int32_t code = d->session->run(QStringLiteral("BEGIN"));
        if (code)
            return d->result(code);
    }
    ++d->bulkDepth;
    return EngineError::Ok;
}

int32_t EngineDatabase::commitBulk()
{
    // Outside bulk mode this does nothing, so a transaction left open by a failed COMMIT is ended
    // only by rollbackBulk, flush or close.
    if (!isOpen() || d->bulkDepth == 0)
        return EngineError::Ok;
    if (d->bulkDepth > 1) {
        --d->bulkDepth;
        return EngineError::Ok;
    }
    return d->commit();
}

// Ends the open transaction. SQLite keeps a transaction whose COMMIT failed (another
// program reading the file, a full disk) open: it is rolled back, so that nothing later
// joins it unseen, and the failure is reported.
int32_t EngineDatabase::Impl::commit()
{
    // Zeroed first, so even a failed commit ends bulk mode.
    bulkDepth = 0;
    session->skipChecks(false);
    // Autocommit on means no transaction is open, so there is nothing to commit.
    if (sqlite3_get_autocommit(session->db))
        return EngineError::Ok;
    const int32_t code = session->run(QStringLiteral("COMMIT"));
    if (!code)
        return EngineError::Ok;
    const QString reason = session->lastMessage;
    // Checked again because SQLite may already have rolled the transaction back itself after some
    // errors.
    if (!sqlite3_get_autocommit(session->db))
        session->run(QStringLiteral("ROLLBACK"));
    // Reloaded because the rollback may also have undone structure changes.
    session->refresh();
    return fail(code, QStringLiteral("The changes could not be saved (%1); they were undone").arg(reason));
}

void EngineDatabase::rollbackBulk()
{
    // A COMMIT that failed (a reader holding the file) leaves its transaction open.
    if (!isOpen() || (d->bulkDepth == 0 && sqlite3_get_autocommit(d->session->db)))
        return;
    // Runs even at depth 0 when a transaction is still open, which is how the one left by a failed
    // commit is ended.
    d->bulkDepth = 0;
    d->session->skipChecks(false);
    d->session->run(QStringLiteral("ROLLBACK"));
    d->session->refresh();
}

bool EngineDatabase::skipTypeChecks(const QString &table)
{
    if (!isOpen())
        return false;
    const EngineTable *t = d->session->schema.table(table);
    // The engine's own checks are named dv_...; a table with any other CHECK keeps them all.
    if (!t || t->isView || t->isCatalogue || !t->engineChecksOnly)
        return false;
    // Set on the shared session, which the cursors also hold; it stays on until restoreTypeChecks.
    d->session->trustCursorWrites = true;
    return true;
}

void EngineDatabase::restoreTypeChecks()
{
    if (!isOpen())
        return;
    d->session->trustCursorWrites = false;
    d->session->skipChecks(false);
}

int32_t EngineDatabase::flush()
{
    if (!isOpen())
        return EngineError::Ok;
    // A failed commit returns before the checkpoint, with its message already set.
    if (const int32_t code = d->commit())
        return code;
    // A checkpoint writes to the file, so read-only files stop after the commit.
    if (d->session->readOnly)
        return EngineError::Ok;
    // TRUNCATE copies the write-ahead log into the database file and empties the log; on a file
    // not in WAL mode it does nothing.
    return d->result(d->session->run(QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)")));
}

int32_t EngineDatabase::Impl::createDatabase(const QString &file)
{
    const QFileInfo info(file);
    // An existing file is refused, so nothing is overwritten.
    if (info.exists())
        return fail(EngineError::Fail, QStringLiteral("The file exists: %1").arg(file));
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // A separate connection, opened only long enough to set the application id and then closed;
    // the current database stays open.
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, QStringLiteral("PRAGMA application_id = %1").arg(applicationId).toUtf8().constData(),
                          nullptr, nullptr, nullptr);
    // Read before sqlite3_close, after which the handle and its message are gone.
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot create");
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // A failed creation removes the partial file, so a retry does not hit "file exists".
        QFile::remove(file);
        return fail(EngineError::Fail, message);
    }
    return EngineError::Ok;
}

int32_t EngineDatabase::Impl::run(const SqlStatement &st)
{
    // Record statements run directly; everything else is a structure change, refused on a
    // read-only file before it starts.
    switch (st.kind) {
    case SqlStatement::Select:
    case SqlStatement::Insert:
    case SqlStatement::Update:
    case SqlStatement::Delete:
        return result(session->run(st.sql));
    default:
        break;
    }
    if (session->readOnly)
        return fail(EngineError::AccessDenied, QStringLiteral("The database is read-only"));
    const int32_t code = ddl(st);
    // The schema and catalogue follow every DDL statement, failed or not.
    session->refresh();
    // Only creating, dropping or renaming a table changes the kept table order.
    const bool tablesChanged = st.kind == SqlStatement::CreateTable || st.kind == SqlStatement::DropTable
        || st.kind == SqlStatement::RenameTable;
    // The order table is rewritten inside one savepoint, so its DELETE and INSERT apply together
    // or not at all.
    if (!code && tablesChanged && session->schema.keepsOrder()) {
        // Best effort: a failure leaves the previous order, which the tables still follow.
        const QStringList order = session->schema.orderStatements();
        if (!order.isEmpty()
            && session->run(QStringLiteral("SAVEPOINT dv_order; %1; RELEASE dv_order").arg(order.join(QLatin1String("; ")))))
            session->run(QStringLiteral("ROLLBACK TO dv_order; RELEASE dv_order"));
    }
    // execute cleared lastMessage, so a nonempty one here was set by fail inside ddl and is kept;
    // otherwise the session's message is taken. Success returns 0.
    return code ? (lastMessage.isEmpty() ? result(code) : code) : code;
}

int32_t EngineDatabase::Impl::ddl(const SqlStatement &st)
{
    switch (st.kind) {
    case SqlStatement::CreateTable:
    case SqlStatement::DropTable:
    case SqlStatement::DropIndex:
        return result(session->run(st.sql));
    case SqlStatement::CreateIndex:
        return createIndex(st);
    case SqlStatement::RenameTable:
        return renameTable(st);
    case SqlStatement::RenameColumn:
        return renameColumn(st);
    case SqlStatement::AddColumn:
        // Appending at the end fits ALTER TABLE ADD COLUMN with the type's check clause; a place
        // before another column needs a full rebuild, since SQLite only appends.
        if (st.before.isEmpty()) {
            return result(session->run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3%4")
                                           .arg(q(st.table), q(st.column.name), st.column.declaredType,
                                                EngineTypes::checkClause(q(st.column.name), st.column.type,
                                                                         st.column.size))));
        }
        return rebuild(st);
    case SqlStatement::DropColumn:
    case SqlStatement::MoveColumn:
        return rebuild(st);
    default:
        return fail(EngineError::Syntax, QStringLiteral("Not a statement"));
    }
}

int32_t EngineDatabase::Impl::createIndex(const SqlStatement &st)
{
    // SQLite index names are unique over the file, the dialect's only within a table.
    QString sqliteName = st.table + QLatin1Char('.') + st.name;
    for (int i = 2; i < maxIndexAttempts && tableLike(sqliteName); ++i)
        sqliteName = st.table + QLatin1Char('~') + QString::number(i) + QLatin1Char('.') + st.name;
    // NOCASE, which every SQLite tool has, so that other programs can still write the file;
    // the engine's own collation decides comparisons (see SqlTranslator::narrowEquality).
    QString key = q(st.column.name);
    // Only text keys get NOCASE; DESC is appended after the collation.
    if (EngineTypes::isText(st.column.type))
        key += QStringLiteral(" COLLATE NOCASE");
    if (st.descending)
        key += QStringLiteral(" DESC");
    return result(session->run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                   .arg(st.unique ? QStringLiteral("UNIQUE ") : QString(), q(sqliteName),
                                        q(st.table), key)));
}

// prefix, or prefix_2, prefix_3... whichever is not taken.
QString EngineDatabase::Impl::unusedName(const QString &prefix, const std::function<bool(const QString &)> &taken)
{
    QString name = prefix;
    // taken must turn false for some name, as the loop has no bound. With t and t_2 taken, prefix
    // t gives t_3.
    for (int i = 2; taken(name); ++i)
        name = prefix + QLatin1Char('_') + QString::number(i);
    return name;
}

// Whether any object of the file (an index or trigger too) has this name.
bool EngineDatabase::Impl::tableLike(const QString &name) const
{
    sqlite3_stmt *stmt = nullptr;
    bool found = false;
    // NOCASE because SQLite object names clash regardless of case.
    if (sqlite3_prepare_v2(session->db, "SELECT 1 FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE", -1, &stmt,
                           nullptr)
        == SQLITE_OK) {
        const QByteArray utf8 = name.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, so utf8 only has to live until the bind.
        sqlite3_bind_text(stmt, 1, utf8.constData(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

int32_t EngineDatabase::Impl::renameTable(const SqlStatement &st)
{
    // An exact match needs no work; any difference in case goes through the temporary name.
    if (st.table == st.newName)
        return EngineError::Ok;
    int32_t code = 0;
    if (st.table.compare(st.newName, Qt::CaseInsensitive) == 0) {
        // SQLite refuses a rename that only changes case; go through a temporary name.
        const QString temp = unusedName(QStringLiteral("dv_rename_") + st.table, [this](const QString &name) {
            // The temporary name must be free both in the schema, which also covers the catalogue
            // names, and among the file's objects.
            return session->schema.table(name) != nullptr || tableLike(name);
        });
        code = session->run(QStringLiteral("SAVEPOINT dv_rename; ALTER TABLE %1 RENAME TO %2; "
                                           "ALTER TABLE %2 RENAME TO %3; RELEASE dv_rename")
                                .arg(q(st.table), q(temp), q(st.newName)));
        // Both renames share one savepoint; on failure ROLLBACK TO puts the old name back.
        if (code)
            session->run(QStringLiteral("ROLLBACK TO dv_rename; RELEASE dv_rename"));
    } else {
        code = session->run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(st.table), q(st.newName)));
    }
    if (code)
        return result(code);
    // The table's id moves to the new name, so after the reload in run it keeps its TableID and
    // its place among the tables.
    session->schema.renameId(st.table, st.newName);
    return EngineError::Ok;
}

int32_t EngineDatabase::Impl::renameColumn(const SqlStatement &st)
{
    if (st.name == st.newName)
        return EngineError::Ok;
    if (st.name.compare(st.newName, Qt::CaseInsensitive) == 0) {
        const EngineTable *table = session->schema.table(st.table);
        const QString temp = unusedName(QStringLiteral("dv_rename_") + st.name, [table](const QString &name) {
            // Checked only against this table's columns; when the table is unknown every name
            // counts as free and the ALTER reports the missing table.
            return table && table->column(name) != nullptr;
        });
        const int32_t code = session->run(
            QStringLiteral("SAVEPOINT dv_rename; ALTER TABLE %1 RENAME COLUMN %2 TO %3; "
                           "ALTER TABLE %1 RENAME COLUMN %3 TO %4; RELEASE dv_rename")
                .arg(q(st.table), q(st.name), q(temp), q(st.newName)));
        if (code)
            session->run(QStringLiteral("ROLLBACK TO dv_rename; RELEASE dv_rename"));
        return result(code);
    }
    return result(session->run(
        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(q(st.table), q(st.name), q(st.newName))));
}

int32_t EngineDatabase::Impl::rebuild(const SqlStatement &st)
{
    // A view or a catalogue table would also be found here; TableRebuilder decides what happens to
    // it.
    const EngineTable *table = session->schema.table(st.table);
    if (!table)
        return fail(EngineError::NoSuchTable, QStringLiteral("No table %1").arg(st.table));
    TableRebuilder rebuilder(*session, *table);
    QVector<TableRebuilder::Column> columns = rebuilder.currentColumns();
    auto find = [&](const QString &name) {
        for (int i = 0; i < columns.size(); ++i) {
            // Column names match case-insensitively, as the schema lookups do.
            if (columns.at(i).def.name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    TableRebuilder::Column moved;
    if (st.kind == SqlStatement::AddColumn) {
        moved = TableRebuilder::Column{st.column, QString()};
    } else {
        const int from = find(st.name);
        if (from < 0)
            return fail(EngineError::NoSuchColumn, QStringLiteral("No field %1").arg(st.name));
        // The column is taken out of the list, so the later insertion puts it back only once.
        moved = columns.takeAt(from);
        if (st.kind == SqlStatement::DropColumn)
            return result(rebuilder.dropColumn(moved.def.name));
    }
    // A fresh copy to compare against, since columns has been changed.
    const QVector<TableRebuilder::Column> before = rebuilder.currentColumns();
    // Without BEFORE the column goes last. For a,b,c with MOVE c BEFORE a, c is taken out, a is at
    // 0, giving c,a,b, which differs and is rebuilt; MOVE a BEFORE b gives a,b,c again and returns
    // Ok without a rebuild.
    const int to = st.before.isEmpty() ? columns.size() : find(st.before);
    if (to < 0) // MOVE f BEFORE f: nothing moves
        return EngineError::Ok;
    columns.insert(to, moved);
    // An added column always makes the sizes differ, so it is always rebuilt.
    bool same = columns.size() == before.size();
    for (int i = 0; same && i < columns.size(); ++i)
        same = columns.at(i).def.name == before.at(i).def.name;
    if (same)
        return EngineError::Ok;
    return result(rebuilder.rebuild(columns));
}
