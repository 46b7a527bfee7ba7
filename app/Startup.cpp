/*
 * Makes the start-up decisions of run in order. It chooses the database (the command line's, else
 * the first recent entry when LoadLast is 1), makes the path absolute and opens it, and puts a
 * command-line database at the head of the recent list. It then checks that the named table, query
 * or form exists and fills the request the main window reads. Query-variable handling lives in
 * file-level function objects shared by every Startup and set through setVariableHandling. Errors
 * go to the dialog service.
 */
#include "Startup.h"

#include "CDBConnection.h"
#include "DatabaseFile.h"
#include "DialogService.h"
#include "RecentList.h"
#include "Recordset.h"
#include "SettingsKey.h"
#include "Shell.h"
#include "SystemTables.h"

#include <QFileInfo>

namespace {

// Both stay empty until setVariableHandling is called; checkQuery tests each before use.
Startup::VariableCounter g_counter;
Startup::VariableAssigner g_assigner;

// Until the queries layer plugs in its scan, any "!" counts as a malformed variable, so a
// query that needs values is never run without them.
int countVariablesFallback(const QString &sql)
{
    return sql.contains(QLatin1Char('!')) ? -1 : 0;
}

// A name between double quotes in a statement, with inner quotes doubled.
QString quoted(const QString &text)
{
    // For example, ab"c becomes "ab""c", so a quote inside a name cannot end the literal early.
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

Startup::Startup(CDBConnection &connection)
    : m_connection(connection)
{
}

void Startup::setVariableHandling(VariableCounter counter, VariableAssigner assigner)
{
    g_counter = std::move(counter);
    g_assigner = std::move(assigner);
}

void Startup::storeProgramsPath()
{
    SettingsKey key;
    // Written on every call, so the stored folder follows the current environment.
    key.writeString(QStringLiteral("ProgramsPath"), Shell::applicationsFolder());
    key.close();
}

void Startup::applyBooleanTexts(CDBConnection &connection)
{
    SettingsKey key;
    // Missing settings give "True" and "False".
    const QString trueText = key.readString(QStringLiteral("TrueString"), QStringLiteral("True"));
    const QString falseText = key.readString(QStringLiteral("FalseString"), QStringLiteral("False"));
    key.close();
    connection.setBooleanTexts(trueText, falseText);
}

void Startup::shortcutError(const QString &text)
{
    DialogService::instance().messageBox(text, QStringLiteral("Shortcut Error!"), MsgIcon::Exclamation);
}

QString Startup::chooseDatabase(const CommandLine &commandLine) const
{
    if (commandLine.hasDatabase())
        return commandLine.databasePath();
    SettingsKey key(QStringLiteral("Recent"));
    QString path;
    // A missing LoadLast counts as 1; any other value leaves the path empty, so nothing opens and
    // no error is shown.
    if (key.readNumber(QStringLiteral("LoadLast"), 1) == 1)
        path = key.readString(QStringLiteral("1"), QString());
    key.close();
    return path;
}

void Startup::run(const CommandLine &commandLine)
{
    // Resetting both makes a second run on the same object start clean rather than keep the last
    // target.
    m_request = StartupRequest();
    m_hasForm = false;
    CommandLine line = commandLine;
    // A path typed relative to the current folder is kept whole, so it still names the
    // same file when shown or remembered.
    QString path = chooseDatabase(line);
    if (!path.isEmpty())
        path = QFileInfo(path).absoluteFilePath();
    bool reportMissing = false;

    // openDatabase runs only for a usable file, and only after it succeeds is the path recorded in
    // the request.
    if (!path.isEmpty() && DatabaseFile::isUsable(path) && openDatabase(path, line.hasDatabase())) {
        m_request.databasePath = path;
        // A database named on the command line (a shortcut, scripts/run) is one the user
        // works with: it heads the recent list like one opened from the File menu.
        if (line.hasDatabase()) {
            RecentList recent;
            recent.load();
            recent.add(path);
            recent.save();
        }
    } else {
        // The missing-file error is only for a command-line path that is not usable; an open
        // failure was already reported by openDatabase. Clearing the line keeps any target from
        // being checked against a database that is not open.
        reportMissing = line.hasDatabase() && !DatabaseFile::isUsable(path);
        line.clear();
    }

    QString sql;
    // A missing target drops only the target, so the database stays open and fillRequest sees the
    // line without it.
    if (line.mode() != CommandLine::NoMode && !checkTarget(line.mode(), line.name(), sql))
        line.dropTarget();
    fillRequest(line.mode(), line.name(), sql);

    if (reportMissing)
        shortcutError(QStringLiteral("DB does not exist!"));
}

bool Startup::openDatabase(const QString &path, bool fromCommandLine)
{
    if (!m_connection.open(path)) {
        // A file named on the command line that is not a database: say so. One from the
        // recent list fails silently.
        if (fromCommandLine) {
            DialogService::instance().messageBox(QStringLiteral("Cannot load database"),
                                                 QStringLiteral("Error!"), MsgIcon::Stop);
        }
        return false;
    }
    // The procs table that checkQuery reads is made sure of right after every successful open.
    SystemTables::ensureProcsTable(m_connection);
    return true;
}

bool Startup::hasRows(const QString &sql)
{
    Recordset rs(&m_connection);
    // A query that fails to open counts as having no rows.
    const bool found = rs.openQuietly(sql) && rs.recordCount() >= 1;
    rs.close();
    return found;
}

bool Startup::checkTarget(CommandLine::Mode mode, const QString &name, QString &sql)
{
    switch (mode) {
    case CommandLine::Form: return checkForm(name);
    case CommandLine::TableView:
    case CommandLine::SingleRecord: return checkTable(name);
    case CommandLine::Query: return checkQuery(name, sql);
    case CommandLine::NoMode: break;
    }
    return false;
}

bool Startup::checkForm(const QString &name)
{
    // The forms list table is looked up in MSysTables first; only if it exists is it searched for
    // the name, thanks to the short-circuit.
    const bool exists =
        hasRows(QStringLiteral("SELECT * FROM [MSysTables] WHERE [TableName] = \"dSysDorvaneFormsLst_DoNoEdit\""))
        && hasRows(QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName]=") + quoted(name));
    if (!exists)
        shortcutError(QStringLiteral("Form does not exist!"));
    return exists;
}

bool Startup::checkTable(const QString &name)
{
    if (hasRows(QStringLiteral("SELECT * FROM [MSysTables] WHERE [TableName]=") + quoted(name)))
        return true;
    shortcutError(QStringLiteral("Table does not exist!"));
    return false;
}

bool Startup::checkQuery(const QString &name, QString &sql)
{
    Recordset rs(&m_connection);
    // A failed lookup and an empty result give the same message.
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneProcs_DoNoEdit] WHERE [ProcName]=") + quoted(name))
        || rs.recordCount() < 1) {
        rs.close();
        shortcutError(QStringLiteral("Query does not exist!\nShortcut points to a query that no longer exists!"));
        return false;
    }
    // Only the first matching row's SQLText is used.
    rs.moveFirst();
    sql = rs.fieldText(QStringLiteral("SQLText"));
    rs.close();

    // Counts below 0 are malformed, 0 means none and above 0 means values are needed. With the
    // fallback, any "!" gives -1 and the query is refused.
    const int variables = g_counter ? g_counter(sql) : countVariablesFallback(sql);
    // Variables with no assigner installed are reported as variable errors too, so such a query
    // never runs unfilled.
    if (variables < 0 || (variables > 0 && !g_assigner)) {
        DialogService::instance().messageBox(
            QStringLiteral("SQL Query Invalid!\nThe SQL query of the query (%1) that the shortcut points to "
                           "contains variables. However there are errors in the variable names.  "
                           "Please check over the variables.").arg(name),
            QStringLiteral("Variable Errors"), MsgIcon::Exclamation);
        return false;
    }
    if (variables > 0)
        return g_assigner(sql);

    // The statement is opened only to see that it runs, then closed at once.
    Recordset test(&m_connection);
    const bool opens = test.openQuietly(sql);
    test.close();
    if (!opens) {
        shortcutError(QStringLiteral("SQL Query Invalid!\nThe SQL query of the query (%1) that the shortcut "
                                     "points to contains errors!").arg(name));
    }
    return opens;
}

void Startup::fillRequest(CommandLine::Mode mode, const QString &name, const QString &sql)
{
    switch (mode) {
    case CommandLine::TableView:
    case CommandLine::SingleRecord:
        m_request.tableName = name;
        // For example, table Orders gives "SELECT * FROM [Orders]", also kept as the unfiltered
        // source.
        m_request.sourceSql = QStringLiteral("SELECT * FROM [%1]").arg(name);
        m_request.unfilteredSql = m_request.sourceSql;
        m_request.startPage = 1;
        m_request.singleRecord = mode == CommandLine::SingleRecord;
        // The view mode follows StartupRequest's scale: 2 for single-record, 1 for table view.
        m_request.viewMode = m_request.singleRecord ? 2 : 1;
        break;
    case CommandLine::Query:
        m_request.sourceSql = sql;
        m_request.unfilteredSql = sql;
        m_request.startPage = 1;
        break;
    case CommandLine::Form:
        m_form = FormRequest();
        m_form.formName = name;
        m_hasForm = true;
        // A form request sets page 3, the Forms page, for whenever the main window shows.
        m_request.startPage = 3;
        break;
    case CommandLine::NoMode:
        break;
    }
}
