/*
 * Creates, renames, extends and reorders the program's own tables inside a user database, sending
 * SQL through CDBConnection and probing for tables by opening short-lived Recordsets quietly. A
 * table counts as present only when a SELECT on it opens, so a probe that fails for any reason
 * leads to the rename or create path. The create-SQL builders supply each schema, and the shared
 * column-name lists drive both the stored-order check and its repair. Most execute results are
 * ignored: only the order repair shows messages, and only ensureFieldsTable reports whether
 * creation succeeded.
 */
#include "SystemTables.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineError.h"
#include "Recordset.h"
#include "WaitWindow.h"

#include <QSet>

const QString SystemTables::kFormListTable = QStringLiteral("dSysDorvaneFormsLst_DoNoEdit");
const QString SystemTables::kFormObjectTable = QStringLiteral("dSysDorvaneFormsObj_DoNoEdit");
const QString SystemTables::kProcsTable = QStringLiteral("dSysDorvaneProcs_DoNoEdit");
const QString SystemTables::kFieldsTable = QStringLiteral("MSysDORFields");
const QString SystemTables::kLegacyFormListTable = QStringLiteral("MSysDORFormsLst");
const QString SystemTables::kLegacyFormObjectTable = QStringLiteral("MSysDORFormsObj");
const QString SystemTables::kLegacyProcsTable = QStringLiteral("MSysProcs");

namespace {

// One column definition: the name and the SQL type text, pasted verbatim into CREATE and ALTER
// statements.
struct Column {
    const char *name;
    const char *type;
};

// The full form object schema in stored order; formObjectCreateSql and formObjectColumns both read
// it, so a change here alters both the created table and the order check.
const Column kFormObjectColumns[] = {
    {"FName", "varchar(255)"}, {"Field", "varchar(255)"}, {"ObjType", "varchar(15)"},
    {"ObjCaption", "text"}, {"ObjTop", "int"}, {"ObjLeft", "int"}, {"ObjHeight", "int"},
    {"ObjWidth", "int"}, {"ObjLocked", "bit"}, {"ObjTag", "text"}, {"ObjTag2", "text"},
    {"ObjBGc", "int"}, {"ObjFGc", "int"}, {"ObjFntNm", "text"}, {"ObjFntSz", "float"},
    {"ObjFntBl", "bit"}, {"ObjFntIt", "bit"}, {"ObjFntUn", "bit"}, {"ObjFntSt", "bit"},
    {"ObjVis", "Smallint"}, {"ObjEvName", "text"}, {"ObjOnClick", "text"}, {"ObjEv0", "text"},
    {"ObjOnLoadRecEv", "text"}, {"ObjOnPreSaveRecEv", "text"}, {"ObjOnPostSaveRecEv", "text"},
    {"ObjOnDblClickEv", "text"}, {"ObjOnGotFocus", "text"}, {"ObjOnLostFocus", "text"},
    {"ObjValidationRuleTest", "text"},
};

// The columns each later schema generation added, in the order they are added.
const Column kVisibilityColumns[] = {
    {"ObjVis", "Smallint"}, {"ObjEvName", "Text"}, {"ObjOnClick", "Text"}, {"ObjEv0", "Text"}};
// Its first name, ObjOnLoadRecEv, is the column upgradeFormObjects probes to decide whether this
// group is present.
const Column kEventColumns[] = {
    {"ObjOnLoadRecEv", "Text"}, {"ObjOnPreSaveRecEv", "Text"}, {"ObjOnPostSaveRecEv", "Text"},
    {"ObjOnDblClickEv", "Text"}, {"ObjOnGotFocus", "Text"}, {"ObjOnLostFocus", "Text"},
    {"ObjValidationRuleTest", "Text"}};

// The order repair names the form list so; table names are compared without case.
const QString kFormListOrderName = QStringLiteral("dSysDorvaneFormsLSt_DoNoEdit");

// Wraps text in double quotes and doubles any quote inside, so the text ab"c becomes "ab""c".
QString quoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A probe only: the recordset is destroyed on return, so nothing stays open afterwards.
bool opens(CDBConnection &connection, const QString &sql)
{
    Recordset probe(&connection);
    return probe.openQuietly(sql);
}

template <std::size_t N>
void addColumns(CDBConnection &connection, const Column (&columns)[N])
{
    // Sends one ALTER per column in array order; the results are not checked.
    for (const Column &column : columns)
        connection.execute(QStringLiteral("ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD '%1' %2")
                               .arg(QLatin1String(column.name), QLatin1String(column.type)));
}

} // namespace

QString SystemTables::formListCreateSql()
{
    return QStringLiteral("CREATE TABLE [dSysDorvaneFormsLst_DoNoEdit] ('FName' varchar(255),"
                          "'Table' varchar(255),'FormCol' int,'Attrib' int)");
}

QString SystemTables::formObjectCreateSql()
{
    // Each column becomes 'name' type, so the statement begins 'FName' varchar(255),'Field'
    // varchar(255).
    QStringList definitions;
    for (const Column &column : kFormObjectColumns)
        definitions << QStringLiteral("'%1' %2").arg(QLatin1String(column.name),
                                                     QLatin1String(column.type));
    return QStringLiteral("CREATE TABLE dSysDorvaneFormsObj_DoNoEdit (")
        + definitions.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString SystemTables::procsCreateSql()
{
    return QStringLiteral(
        "CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)");
}

QString SystemTables::fieldsCreateSql()
{
    return QStringLiteral(
        "CREATE TABLE [MSysDORFields] ('Name' varchar(255),'Table' varchar(255),'Size' Integer)");
}

QStringList SystemTables::fieldsIndexSql()
{
    return {QStringLiteral("CREATE Index 'MSysDORFieldsField' on MSysDORFields ('Table')"),
            QStringLiteral("CREATE Index 'MSysDORFieldsName' on MSysDORFields ('Name')")};
}

QStringList SystemTables::formObjectColumns()
{
    QStringList names;
    for (const Column &column : kFormObjectColumns)
        names << QLatin1String(column.name);
    return names;
}

QStringList SystemTables::formListColumns()
{
    return {QStringLiteral("FName"), QStringLiteral("Table"), QStringLiteral("FormCol"),
            QStringLiteral("Attrib")};
}

QStringList SystemTables::procsColumns()
{
    return {QStringLiteral("ProcName"), QStringLiteral("SQLText")};
}

void SystemTables::ensureTable(CDBConnection &connection, const QString &table,
                               const QString &legacyTable, const QString &createSql)
{
    // The probe selects FName, so a table that lacks that column is treated as absent as well.
    if (opens(connection, QStringLiteral("SELECT [FName] FROM [%1]").arg(table)))
        return;
    // A legacy table with FName is renamed in place and keeps its rows; a new table is created
    // only when neither name opens.
    if (opens(connection, QStringLiteral("SELECT [FName] FROM [%1]").arg(legacyTable)))
        connection.execute(QStringLiteral("ALTER TABLE [%1] TO [%2]").arg(legacyTable, table));
    else
        connection.execute(createSql);
}

void SystemTables::ensureFormTables(CDBConnection &connection)
{
    // Form objects are handled before the form list, and each decision is independent, so one
    // table may be renamed while the other is created.
    ensureTable(connection, kFormObjectTable, kLegacyFormObjectTable, formObjectCreateSql());
    ensureTable(connection, kFormListTable, kLegacyFormListTable, formListCreateSql());
}

void SystemTables::ensureProcsTable(CDBConnection &connection)
{
    // Unlike ensureTable, this probe selects every column and creates the table without first
    // looking for a legacy one.
    if (!opens(connection, QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")))
        connection.execute(procsCreateSql());

    Recordset legacy(&connection);
    // Nothing is copied when the legacy table is missing, empty or narrower than two columns; its
    // first column is read as the name and its second as the SQL text.
    if (!legacy.openQuietly(QStringLiteral("SELECT * FROM MSysProcs"))
        || legacy.recordCount() == 0 || legacy.fieldCount() < 2)
        return;
    Recordset procs(&connection);
    if (!procs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")))
        return;

    // Names compare as the engine compares them, without case. The name column holds
    // at most 31 characters, so a longer legacy name is looked up as it is stored;
    // otherwise it would be copied again at every open.
    const int nameSize = procs.fieldDefinedSize(0) > 0 ? procs.fieldDefinedSize(0) : 31;
    QSet<QString> known;
    // Existing names are collected case-folded, so MyProc and MYPROC count as one.
    for (bool more = procs.moveFirst(); more && !procs.isEof(); more = procs.moveNext())
        known.insert(procs.fieldText(0).toCaseFolded());

    for (bool more = legacy.moveFirst(); more && !legacy.isEof(); more = legacy.moveNext()) {
        const QString name = legacy.fieldText(0).left(nameSize);
        if (known.contains(name.toCaseFolded()))
            continue;
        // A failed addNew skips this row but does not stop the copy.
        if (!procs.addNew())
            continue;
        // Quiet conversion cuts text instead of failing. If either assignment or the write fails,
        // the pending row is cancelled so that the next addNew starts clean. A name joins known
        // only after a successful update, which also stops duplicates inside the legacy table
        // itself.
        if (procs.setField(0, name, false) && procs.setField(1, legacy.fieldText(1), false)
            && procs.update())
            known.insert(name.toCaseFolded());
        else
            procs.cancelUpdate();
    }
}

bool SystemTables::upgradeFormObjects(Recordset &formObjects)
{
    if (!formObjects.isOpen())
        return false;
    CDBConnection *connection = formObjects.connection();
    // Each group is detected by its first column: ObjVis for the visibility columns and
    // ObjOnLoadRecEv for the event columns.
    const bool hasVisibility = formObjects.fieldIndex(QStringLiteral("ObjVis")) >= 0;
    const bool hasEvents = formObjects.fieldIndex(QStringLiteral("ObjOnLoadRecEv")) >= 0;
    if (hasVisibility && hasEvents)
        return false;
    // Closed before any ALTER runs; after a true return the caller reopens it to see the added
    // columns.
    formObjects.close();
    if (!hasVisibility)
        addColumns(*connection, kVisibilityColumns);
    if (!hasEvents)
        addColumns(*connection, kEventColumns);
    return true;
}

bool SystemTables::columnsInOrder(CDBConnection &connection, const QString &table,
                                  const QStringList &columns)
{
    Recordset check(&connection);
    // The check fails when the table does not open or has fewer columns than listed. Extra
    // trailing columns are allowed, because only the first columns.size() names are compared.
    if (!check.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table))
        || check.fieldCount() < columns.size())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        if (check.fieldName(i).compare(columns.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

bool SystemTables::fixTableOrder(CDBConnection &connection, const QString &table,
                                 const QStringList &columns, const QString &failure)
{
    if (columnsInOrder(connection, table, columns))
        return true;
    {
        // The wait window lives only in this block, so it is gone before the order is checked
        // again or an error is shown.
        std::unique_ptr<WaitWindow> wait = DialogService::instance().showWait(
            QStringLiteral("Please Wait"), QStringLiteral("Preparing for import/export..."));
        // Works backwards from the second-to-last column, moving each before its successor. With
        // A, B, C it moves B before C, then A before B, leaving the three adjacent and in order;
        // the second check decides whether that was enough.
        for (int i = columns.size() - 2; i >= 0; --i)
            connection.execute(QStringLiteral("ALTER TABLE [%1] MOVE [%2] BEFORE [%3]")
                                   .arg(table, columns.at(i), columns.at(i + 1)));
    }
    if (columnsInOrder(connection, table, columns))
        return true;
    DialogService::instance().messageBox(failure, QStringLiteral("Error"), MsgIcon::Stop);
    return false;
}

bool SystemTables::fixColumnOrder(CDBConnection &connection)
{
    const bool objects = fixTableOrder(
        connection, kFormObjectTable, formObjectColumns(),
        QStringLiteral("Cannot set proper order in form table. Please try exporting/importing again."));
    const bool list = fixTableOrder(
        connection, kFormListOrderName, formListColumns(),
        QStringLiteral("Cannot set proper order in form lst table. Please try exporting/importing again."));
    const bool procs = fixTableOrder(
        connection, kProcsTable, procsColumns(),
        QStringLiteral("Cannot set proper order in procs table. Please try exporting/importing again."));
    // All three tables are attempted even after an earlier failure, so each failing table gets its
    // own message.
    return objects && list && procs;
}

bool SystemTables::ensureFieldsTable(CDBConnection &connection)
{
    // A failed CREATE, such as when the table already exists, skips the indexes; the index results
    // are not checked.
    if (connection.execute(fieldsCreateSql()) != EngineError::Ok)
        return false;
    for (const QString &sql : fieldsIndexSql())
        connection.execute(sql);
    return true;
}

bool SystemTables::openFieldSize(Recordset &recordset, const QString &table,
                                 const QString &field)
{
    // Both values go through quoted, so a name that contains a double quote still forms a single
    // literal.
    const QString sql = QStringLiteral("SELECT * FROM MSysDORFields WHERE [Name]= %1 AND [Table]= %2")
                            .arg(quoted(field), quoted(table));
    if (recordset.openQuietly(sql))
        return true;
    // Only a missing table leads to creation; any other failure, or a recordset without a
    // connection, returns false at once.
    if (recordset.lastError() != EngineError::NoSuchTable || !recordset.connection())
        return false;
    ensureFieldsTable(*recordset.connection());
    // Retried once after creation, whatever ensureFieldsTable returned.
    return recordset.openQuietly(sql);
}

bool SystemTables::isSystemTable(const QString &name)
{
    // Only prefixes are compared, and left on a short name gives the whole name, so "msy" is not a
    // system table while "MSYSX" is.
    return name.left(7).compare(QLatin1String("dsysdor"), Qt::CaseInsensitive) == 0
        || name.left(4).compare(QLatin1String("msys"), Qt::CaseInsensitive) == 0;
}

QStringList SystemTables::userTables(CDBConnection &connection)
{
    QStringList names;
    Recordset catalogue(&connection);
    // The catalogue's first column is taken as the table name; when the catalogue cannot be opened
    // the list is empty.
    if (!catalogue.openQuietly(QStringLiteral("SELECT * FROM MsysTables")))
        return names;
    for (bool more = catalogue.moveFirst(); more && !catalogue.isEof(); more = catalogue.moveNext()) {
        const QString name = catalogue.fieldText(0);
        if (!isSystemTable(name))
            names << name;
    }
    return names;
}
