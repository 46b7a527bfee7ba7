#pragma once

#include <QString>

#include <functional>

class CDBConnection;
class QWidget;
class Recordset;

// The Queries page's commands on stored queries: new, edit, rename and run, with every
// prompt and message. The editor and the variable dialog are windows; tests replace
// them with scripted functions.
class QueryCommands {
public:
    // Shows the query editor on sql; true on OK with the edited text in sql.
    using EditorRunner = std::function<bool(CDBConnection &connection, QString &sql, QWidget *parent)>;
    // Asks for the variables' values and runs the substituted SQL on the recordset;
    // true on OK with sql substituted and the recordset open on it.
    using VariableAssigner =
        std::function<bool(CDBConnection &connection, Recordset &results, QString &sql, QWidget *parent)>;
    static void setEditorRunner(EditorRunner runner);
    static void setVariableAssigner(VariableAssigner assigner);

    QueryCommands(CDBConnection &connection, QWidget *parent = nullptr);

    // The editor behind its password check; false on Cancel or a refused password.
    bool openEditor(QString &sql);

    // True when a query was saved; name receives its name.
    bool newQuery(QString *name = nullptr);
    // True when the changed text was saved.
    bool editQuery(const QString &name);
    // True when the new name was stored (the list label may change).
    bool renameQuery(const QString &oldName, const QString &newLabel);
    // Runs the stored query's SQL (asking for variables) on the results recordset;
    // true with the SQL that is now open in sql.
    bool runQuery(const QString &name, Recordset &results, QString &sql);

    // Checks the variables and opens the recordset on the SQL, asking for the
    // variables' values first when there are any. sql receives the SQL that ran. A
    // statement that writes (INSERT, UPDATE, DELETE, a change of structure) runs once and
    // says what it did; then there is nothing to show and the result is false.
    static bool runSql(CDBConnection &connection, Recordset &results, QString &sql,
                       QWidget *parent = nullptr);

private:
    bool askNewName(QString &name);

    CDBConnection &m_connection;
    QWidget *m_parent;
};
