#pragma once

#include <QString>

class CDBConnection;

// SQL typed where rows are expected (Show/Edit SQL Source, Test Query, Run Query) may be
// a statement that writes instead: an INSERT, UPDATE, DELETE or a change of structure.
// Such a statement runs once, through the connection, and the user is told what it did;
// it is never opened as a recordset, which would run it and then report a failure.
class ChangingStatement {
public:
    static const QString kTitle;

    // Whether the SQL writes rather than returns rows.
    static bool isChanging(CDBConnection &connection, const QString &sql);
    // Runs it and says what it did ("n records affected"), or reports the engine's error.
    // True when it ran.
    static bool run(CDBConnection &connection, const QString &sql);
};
