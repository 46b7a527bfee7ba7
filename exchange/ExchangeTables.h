#pragma once

#include "ExchangeFile.h"

#include <QString>
#include <QStringList>

class CDBConnection;

// The tables exchange files carry, with their columns in stored order.
class ExchangeTables {
public:
    enum class Table { FormList, FormObjects, Procs };
    enum class Found { No, Yes, CannotTell };

    static QString name(Table table);
    static QStringList columns(Table table);
    // "SELECT [c1],[c2],... FROM [table]": the columns in stored order, whatever else
    // the table holds.
    static QString selectSql(Table table);
    // The name between double quotes, inner double quotes doubled.
    static QString quoted(const QString &name);

    // Makes the form and query tables exist and brings the form object table up to the
    // current generation; with fixOrder also puts the columns in their stored order
    // (telling the user when that fails). False only when the order cannot be fixed.
    static bool prepare(CDBConnection &connection, bool fixOrder);

    // Whether a form (list row) or query of this name is stored.
    static Found find(CDBConnection &connection, ExchangeFile::Kind kind, const QString &name);
};
