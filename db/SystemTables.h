#pragma once

#include <QString>
#include <QStringList>

class CDBConnection;
class Recordset;

// The tables the program keeps inside every user database (form list, form objects,
// stored queries, column sizes): their schemas, creation, upgrades from older
// generations, and the rule that hides them from table lists.
class SystemTables {
public:
    static const QString kFormListTable;      // dSysDorvaneFormsLst_DoNoEdit
    static const QString kFormObjectTable;    // dSysDorvaneFormsObj_DoNoEdit
    static const QString kProcsTable;         // dSysDorvaneProcs_DoNoEdit
    static const QString kFieldsTable;        // MSysDORFields
    static const QString kLegacyFormListTable;
    static const QString kLegacyFormObjectTable;
    static const QString kLegacyProcsTable;

    static QString formListCreateSql();
    static QString formObjectCreateSql();
    static QString procsCreateSql();
    static QString fieldsCreateSql();
    static QStringList fieldsIndexSql();

    // Column names in their stored order.
    static QStringList formObjectColumns();
    static QStringList formListColumns();
    static QStringList procsColumns();

    // Creates the form list and form object tables, renaming tables of the older names
    // when they exist. Silent: a failure leaves the database as it was.
    static void ensureFormTables(CDBConnection &connection);
    // Creates the stored query table and copies in, once, the queries of a legacy
    // MSysProcs table (which stays as it is).
    static void ensureProcsTable(CDBConnection &connection);
    // Adds the columns of later generations to the form object table, given a recordset
    // open on it. True when columns were added: the recordset is then closed and the
    // caller opens it again.
    static bool upgradeFormObjects(Recordset &formObjects);
    // Puts the columns of the three form and query tables in their stored order, with a
    // wait window; shows an error for a table it cannot fix. True when all are in order.
    static bool fixColumnOrder(CDBConnection &connection);
    // Creates the column-size table and its two indexes; false when the table could not
    // be created (it exists already, or no database is open).
    static bool ensureFieldsTable(CDBConnection &connection);
    // Opens the column-size rows of one field of one table, creating the table when it
    // does not exist yet.
    static bool openFieldSize(Recordset &recordset, const QString &table, const QString &field);

    // Names that begin with "dsysdor" or "msys" in any case are never shown to the user.
    static bool isSystemTable(const QString &name);
    // The names of the user's tables, in the catalogue's order.
    static QStringList userTables(CDBConnection &connection);

private:
    static void ensureTable(CDBConnection &connection, const QString &table,
                            const QString &legacyTable, const QString &createSql);
    static bool columnsInOrder(CDBConnection &connection, const QString &table,
                               const QStringList &columns);
    static bool fixTableOrder(CDBConnection &connection, const QString &table,
                              const QStringList &columns, const QString &failure);
};
