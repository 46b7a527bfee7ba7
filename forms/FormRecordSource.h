#pragma once

#include <QString>

#include <functional>

class CDBConnection;
class Recordset;

// The record source of a form: "Table: name", "Query: name" or "SQL  : statement" made
// into the SELECT the form runs on, with query variables asked for, and opened. Every
// failure is told to the user in the form's own words.
class FormRecordSource {
public:
    enum class Result { Opened, Failed, Cancelled };
    enum class Kind { Table, Query, Sql, Unknown };

    // Asks for the values of the SQL's !..! variables; on OK the SQL holds the values and
    // the recordset is open on it.
    using VariablePrompt = std::function<bool(CDBConnection &connection, Recordset &records, QString &sql)>;

    static Kind kindOf(const QString &source);
    // The table or query name, or the statement: the text from the eighth character on.
    static QString nameOf(const QString &source);

    // Resolves the source and opens records on its SQL (sql receives it). Without
    // allowVariables a source with variables fails.
    static Result open(CDBConnection &connection, const QString &source, bool allowVariables,
                       const VariablePrompt &prompt, Recordset &records, QString &sql);

    static QString errorTitle() { return QStringLiteral("Form Source Error"); }
};
