/*
 * Carries out the stored-query commands by pairing DialogService prompts with reads and writes
 * through QueryStore. openEditor puts the password check before the editor window. In newQuery and
 * editQuery, Cancel at the save prompt goes back into the editor, so the typed text is kept until
 * the user answers No or closes the editor. runSql is the shared run path: it counts the
 * variables, runs a writing statement directly, and otherwise opens the recordset itself or hands
 * it to the variable dialog. Two file-level function objects, when set, replace the editor window
 * and the variable dialog for every instance; when they are empty, the real dialogs are used.
 */
#include "QueryCommands.h"

#include "CDBConnection.h"
#include "ChangingStatement.h"
#include "DialogService.h"
#include "PasswordGuard.h"
#include "QueryEditorDialog.h"
#include "QueryStore.h"
#include "QueryVariables.h"
#include "Recordset.h"
#include "VariableDialog.h"

namespace {

// Process-wide; an empty function means the real QueryEditorDialog is shown.
QueryCommands::EditorRunner g_editorRunner;
// Process-wide; an empty function means VariableDialog::assign is used.
QueryCommands::VariableAssigner g_assigner;

// True only on OK, and only then is sql overwritten with the edited text; on Cancel the caller's
// sql is left as it was.
bool showEditor(CDBConnection &connection, QString &sql, QWidget *parent)
{
    if (g_editorRunner)
        return g_editorRunner(connection, sql, parent);
    QueryEditorDialog editor(connection, sql, parent);
    if (editor.exec() != QDialog::Accepted)
        return false;
    sql = editor.sql();
    return true;
}

bool assignVariables(CDBConnection &connection, Recordset &results, QString &sql, QWidget *parent)
{
    if (g_assigner)
        return g_assigner(connection, results, sql, parent);
    return VariableDialog::assign(connection, results, sql, parent);
}

} // namespace

void QueryCommands::setEditorRunner(EditorRunner runner)
{
    g_editorRunner = std::move(runner);
}

void QueryCommands::setVariableAssigner(VariableAssigner assigner)
{
    g_assigner = std::move(assigner);
}

QueryCommands::QueryCommands(CDBConnection &connection, QWidget *parent)
    : m_connection(connection)
    , m_parent(parent)
{
}

bool QueryCommands::openEditor(QString &sql)
{
    if (!PasswordGuard::check(m_connection, PasswordStore::Kind::QueryEditor))
        return false;
    return showEditor(m_connection, sql, m_parent);
}

bool QueryCommands::askNewName(QString &name)
{
    DialogService &dialogs = DialogService::instance();
    QueryStore store(m_connection);
    // Cleared so that the input box always opens empty, not on a name from an earlier attempt.
    name.clear();
    // Asks again until a name passes every check, or returns false when the input box is
    // cancelled.
    for (;;) {
        if (!dialogs.inputBox(QStringLiteral("Save Query As..."),
                              QStringLiteral("Enter a name for the query"), name))
            return false;
        name = name.trimmed();
        // A blank or whitespace-only entry asks again without any message.
        if (name.isEmpty())
            continue;
        if (name.contains(QLatin1Char('"'))) {
            dialogs.messageBox(QStringLiteral("The query name cannot contain quotation marks"),
                               QStringLiteral("Invalid character"));
            continue;
        }
        // Uses the one store made before the loop, so every attempt is checked against the same
        // connection.
        if (store.exists(name)) {
            dialogs.messageBox(
                QStringLiteral("A query with that name already exists!  Please enter another name."),
                QStringLiteral("Query already exists!"));
            continue;
        }
        return true;
    }
}

bool QueryCommands::newQuery(QString *savedName)
{
    DialogService &dialogs = DialogService::instance();
    QString sql;
    // Each pass reopens the editor on the text left by the last pass, so Cancel at the save prompt
    // loses nothing.
    for (;;) {
        // Ends on a refused password or on Cancel in the editor, with nothing saved.
        if (!openEditor(sql))
            return false;
        const MsgAnswer save = dialogs.messageBox(QStringLiteral("Save new query?"),
                                                  QStringLiteral("Save New Query?"), MsgIcon::None,
                                                  MsgButtons::YesNoCancel);
        if (save == MsgAnswer::No)
            return false;
        // Cancel, or any answer other than Yes or No, goes back to the editor.
        if (save != MsgAnswer::Yes)
            continue;
        // A name the store refuses (too long for the field) was told why and is asked
        // again; the SQL text is kept throughout.
        QString name;
        bool saved = false;
        // If the name prompt is cancelled, saved stays false and the loop returns to the editor
        // with the same SQL.
        while (!saved && askNewName(name))
            saved = QueryStore(m_connection).add(name, sql);
        if (!saved)
            continue;
        if (savedName)
            *savedName = name;
        return true;
    }
}

bool QueryCommands::editQuery(const QString &name)
{
    DialogService &dialogs = DialogService::instance();
    QString original;
    if (!QueryStore(m_connection).sqlText(name, original)) {
        dialogs.messageBox(QStringLiteral("Error updating query"), QStringLiteral("Error!"));
        return false;
    }
    QString sql = original;
    for (;;) {
        // Unchanged text ends the command like a cancel, with no save prompt. This includes an
        // edit that ends up identical to the stored text.
        if (!openEditor(sql) || sql == original)
            return false;
        const MsgAnswer save = dialogs.messageBox(QStringLiteral("Save changes made to query?"),
                                                  QStringLiteral("Save changes?"), MsgIcon::None,
                                                  MsgButtons::YesNoCancel);
        if (save == MsgAnswer::No)
            return false;
        if (save != MsgAnswer::Yes)
            continue;
        // A failed update shows its message and ends the command; there is no retry.
        if (!QueryStore(m_connection).updateText(name, sql)) {
            dialogs.messageBox(QStringLiteral("Error updating query"), QStringLiteral("Error!"));
            return false;
        }
        return true;
    }
}

bool QueryCommands::renameQuery(const QString &oldName, const QString &newLabel)
{
    DialogService &dialogs = DialogService::instance();
    const QString name = newLabel.trimmed();
    // An empty label, or one equal to the old name, is not a rename: the result is false and no
    // message is shown.
    if (name.isEmpty() || name == oldName)
        return false;
    if (name.contains(QLatin1Char('"'))) {
        dialogs.messageBox(
            QStringLiteral("Illegal name!  Name cannot contain the \" (quotation) character"),
            QStringLiteral("Error!"));
        return false;
    }
    QueryStore store(m_connection);
    // A change of case only is the same query under its new spelling.
    if (name.compare(oldName, Qt::CaseInsensitive) != 0 && store.exists(name)) {
        dialogs.messageBox(
            QStringLiteral("A query with that name already exists. Please use a different name."),
            QStringLiteral("Query name error"));
        return false;
    }
    // Reached for a new name, or for a change of case only (for example "Sales" to "SALES"), which
    // skips the exists check.
    if (!store.rename(oldName, name)) {
        dialogs.messageBox(QStringLiteral("Error renaming query"), QStringLiteral("Error!"));
        return false;
    }
    return true;
}

bool QueryCommands::runQuery(const QString &name, Recordset &results, QString &sql)
{
    // sql is overwritten with the stored text before the run; the variable dialog may substitute
    // it further.
    if (!QueryStore(m_connection).sqlText(name, sql)) {
        DialogService::instance().messageBox(QStringLiteral("Could not load the query."),
                                             QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    return runSql(m_connection, results, sql, m_parent);
}

bool QueryCommands::runSql(CDBConnection &connection, Recordset &results, QString &sql,
                           QWidget *parent)
{
    // Negative when the variable names are faulty; zero when there are no variables.
    const int variables = QueryVariables::count(sql);
    if (variables < 0) {
        DialogService::instance().messageBox(
            QStringLiteral("The SQL query contains variables. However there are errors in the "
                           "variable names.  Please check over the variables."),
            QStringLiteral("Variable Errors"));
        return false;
    }
    if (variables == 0) {
        // Closed first, so that rows from an earlier run are not left open when the new statement
        // writes or fails to open.
        results.close();
        // A statement that writes runs once and is not shown: there are no rows.
        if (ChangingStatement::isChanging(connection, sql)) {
            ChangingStatement::run(connection, sql);
            return false;
        }
        // The recordset's own open result becomes the command's result.
        return results.openOrReport(sql);
    }
    // The dialog runs a writing statement itself and leaves the recordset closed.
    return assignVariables(connection, results, sql, parent) && results.isOpen();
}
