#pragma once

#include <QString>

// What the command line asks the main window to show, and the main window's state that
// must survive while a form runs on its own (it is handed back when the window closes).
struct StartupRequest {
    int startPage = 0;            // 0 Dbase, 1 Results, 2 Queries, 3 Forms
    QString databasePath;
    QString sourceSql;
    QString unfilteredSql;
    QString tableName;
    bool singleRecord = false;
    int viewMode = 1;             // Results page: 1 table view, 2 single-record view
    int formsRow = -1;            // last selected row of the Forms page
    int queriesRow = -1;          // last selected row of the Queries page
    int formObjectIndex = -1;
};
