/*
 * Tests the program's bookkeeping tables inside a database: their exact CREATE texts, which table
 * names are hidden from users, creation that happens only once, and moving tables and rows from
 * the older MSys names to the newer names. It also covers adding later columns to the form object
 * table, repairing column order, and the field-size table with its indexes. Most tests set up a
 * TestDatabase in the state under study with raw SQL, call one SystemTables function, and read the
 * result back through db.columns, db.rows and the Recordset's type codes. Wait windows and message
 * boxes are caught by ScriptedDialogService.
 */
#include "EngineError.h"
#include "Recordset.h"
#include "ScriptedDialogService.h"
#include "Sqlite3Tool.h"
#include "SystemTables.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The names of the oldest layout checked here: the first 19 columns of the full form object table,
// FName up to ObjFntSt.
const QStringList kFirst19 = SystemTables::formObjectColumns().mid(0, 19);

// The CREATE text of a form object table with only some of its columns, as older
// generations of the program wrote it.
QString legacyObjectTable(const QString &table, int columnCount)
{
    const QString full = SystemTables::formObjectCreateSql();
    // Takes the text after the first opening parenthesis and drops the last character, the closing
    // one. Splitting on commas works because no column type here contains a comma. With 19 the
    // table ends at 'ObjFntSt' bit, and with 23 at 'ObjEv0' text.
    const QString body = full.mid(full.indexOf(QLatin1Char('(')) + 1).chopped(1);
    const QStringList definitions = body.split(QLatin1Char(',')).mid(0, columnCount);
    return QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, definitions.join(QLatin1Char(',')));
}

// Returns the numeric type code of every column in order, as strings for easy comparison, or an
// empty list when the table cannot be opened.
QStringList columnTypes(TestDatabase &db, const QString &table)
{
    Recordset rs(&db.connection());
    QStringList types;
    if (rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)))
        for (int i = 0; i < rs.fieldCount(); ++i)
            types << QString::number(rs.fieldType(i));
    return types;
}

} // namespace

TEST(SystemTables, CreateTextsAreExact)
{
    // The CREATE texts are compared character by character, including whether the table name is
    // bracketed and how each type is spelled.
    EXPECT_EQ(SystemTables::formListCreateSql(),
              QStringLiteral("CREATE TABLE [dSysDorvaneFormsLst_DoNoEdit] ('FName' varchar(255),"
                             "'Table' varchar(255),'FormCol' int,'Attrib' int)"));
    EXPECT_EQ(SystemTables::procsCreateSql(),
              QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)"));
    EXPECT_EQ(SystemTables::fieldsCreateSql(),
              QStringLiteral("CREATE TABLE [MSysDORFields] ('Name' varchar(255),'Table' varchar(255),'Size' Integer)"));
    EXPECT_EQ(SystemTables::formObjectCreateSql(),
              QStringLiteral(
                  "CREATE TABLE dSysDorvaneFormsObj_DoNoEdit ('FName' varchar(255),'Field' varchar(255),"
                  "'ObjType' varchar(15),'ObjCaption' text,'ObjTop' int,'ObjLeft' int,'ObjHeight' int,"
                  "'ObjWidth' int,'ObjLocked' bit,'ObjTag' text,'ObjTag2' text,'ObjBGc' int,'ObjFGc' int,"
                  "'ObjFntNm' text,'ObjFntSz' float,'ObjFntBl' bit,'ObjFntIt' bit,'ObjFntUn' bit,"
                  "'ObjFntSt' bit,'ObjVis' Smallint,'ObjEvName' text,'ObjOnClick' text,'ObjEv0' text,"
                  "'ObjOnLoadRecEv' text,'ObjOnPreSaveRecEv' text,'ObjOnPostSaveRecEv' text,"
                  "'ObjOnDblClickEv' text,'ObjOnGotFocus' text,'ObjOnLostFocus' text,"
                  "'ObjValidationRuleTest' text)"));
}

TEST(SystemTables, HidingRule)
{
    struct Row {
        const char *name;
        bool hidden;
    };
    // Per these rows, a name is hidden when it begins with dsysdor or msys in any case; shorter
    // prefixes, a prefix later in the name and the empty name stay visible.
    const Row rows[] = {
        {"dSysDorvaneFormsLst_DoNoEdit", true}, {"DSYSDORthing", true}, {"dsysdor", true},
        {"MSysDORFields", true}, {"msys", true}, {"MsYsTables", true}, {"msysx", true},
        {"msy", false}, {"dsysdo", false}, {"dsys", false}, {"Clients", false},
        {"my_msys", false}, {"", false}, {"dsysdrv", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SystemTables::isSystemTable(QString::fromLatin1(row.name)), row.hidden);
    }
}

TEST(SystemTables, UserTablesLeaveOutSystemTables)
{
    TestDatabase db;
    db.run({QStringLiteral("CREATE TABLE [Clients] ('A' int)"),
            QStringLiteral("CREATE TABLE [msy] ('A' int)"),
            QStringLiteral("CREATE TABLE [MSYSnotes] ('A' int)"),
            QStringLiteral("CREATE TABLE [DsysDorOwn] ('A' int)")});
    // The form and procs tables are created after the user tables, so userTables must skip them as
    // well as the two user-made tables that carry system prefixes.
    SystemTables::ensureFormTables(db.connection());
    SystemTables::ensureProcsTable(db.connection());
    QStringList tables = SystemTables::userTables(db.connection());
    // Sorted first, because the order userTables returns is not checked.
    tables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tables, (QStringList{QStringLiteral("Clients"), QStringLiteral("msy")}));
}

TEST(SystemTables, FormTablesAreCreatedOnce)
{
    TestDatabase db;
    SystemTables::ensureFormTables(db.connection());
    EXPECT_EQ(db.columns(SystemTables::kFormObjectTable), SystemTables::formObjectColumns());
    // The types follow the CREATE text: 202 for varchar, 203 for text, 3 for int, 11 for bit, 5
    // for float and 2 for Smallint, checked for the first 20 columns.
    EXPECT_EQ(columnTypes(db, SystemTables::kFormObjectTable).mid(0, 20),
              (QStringList{"202", "202", "202", "203", "3", "3", "3", "3", "11", "203", "203",
                           "3", "3", "203", "5", "11", "11", "11", "11", "2"}));
    EXPECT_EQ(db.columns(SystemTables::kFormListTable), SystemTables::formListColumns());

    db.run({QStringLiteral("INSERT INTO [dSysDorvaneFormsLst_DoNoEdit] ([FName]) VALUES (\"Main\")")});
    // A second call finds the tables already there and keeps the Main row.
    SystemTables::ensureFormTables(db.connection());
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]")),
              QStringList{QStringLiteral("Main")});
}

TEST(SystemTables, LegacyFormTablesAreRenamedNotCopied)
{
    TestDatabase db;
    // Builds both legacy form tables, with the object table holding only the oldest 19 columns,
    // plus three rows that must follow them.
    db.run({legacyObjectTable(QStringLiteral("MSysDORFormsObj"), 19),
            QStringLiteral("CREATE TABLE [MSysDORFormsLst] ('FName' varchar(255),'Table' varchar(255),"
                           "'FormCol' int,'Attrib' int)"),
            QStringLiteral("INSERT INTO [MSysDORFormsObj] ([FName],[Field]) VALUES (\"Main\", \"Name\")"),
            QStringLiteral("INSERT INTO [MSysDORFormsObj] ([FName],[Field]) VALUES (\"Main\", \"Age\")"),
            QStringLiteral("INSERT INTO [MSysDORFormsLst] ([FName],[Table]) VALUES (\"Main\", \"People\")")});
    SystemTables::ensureFormTables(db.connection());

    EXPECT_FALSE(db.tableExists(QStringLiteral("MSysDORFormsObj")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("MSysDORFormsLst")));
    // The new object table has the legacy 19 columns rather than the full set, which shows the old
    // table was renamed instead of copied into a fresh one; the rows arrive with it.
    EXPECT_EQ(db.columns(SystemTables::kFormObjectTable), kFirst19);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName],[Field] FROM [dSysDorvaneFormsObj_DoNoEdit] ORDER BY [Field]")),
              (QStringList{QStringLiteral("Main|Age"), QStringLiteral("Main|Name")}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName],[Table] FROM [dSysDorvaneFormsLst_DoNoEdit]")),
              QStringList{QStringLiteral("Main|People")});
}

TEST(SystemTables, LegacyQueriesAreCopiedOnceAndKept)
{
    TestDatabase db;
    // Sets up a legacy procs table, one of whose names holds doubled quotes, and a new procs table
    // that already has a kept entry with its own text.
    db.run({QStringLiteral("CREATE TABLE [MSysProcs] ('Name' varchar(60),'Text' text)"),
            QStringLiteral("INSERT INTO [MSysProcs] VALUES (\"Adults\", \"SELECT * FROM [People] WHERE [Age] >= 18\")"),
            QStringLiteral("INSERT INTO [MSysProcs] VALUES (\"Say \"\"hi\"\"\", \"SELECT 1\")"),
            QStringLiteral("INSERT INTO [MSysProcs] VALUES (\"Kept\", \"SELECT 2\")"),
            SystemTables::procsCreateSql(),
            QStringLiteral("INSERT INTO [dSysDorvaneProcs_DoNoEdit] VALUES (\"kept\", \"mine\")")});
    const QStringList legacyBefore = db.rows(QStringLiteral("SELECT * FROM [MSysProcs]"));

    // Three reopen-and-ensure rounds must copy the legacy queries only once, with no duplicate
    // rows.
    for (int open = 0; open < 3; ++open) {
        db.reopen();
        SystemTables::ensureProcsTable(db.connection());
    }
    // The legacy Kept is not added beside the existing kept, whose text stays mine. The quoted
    // name arrives as Say "hi", and the legacy table itself is left unchanged.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM [dSysDorvaneProcs_DoNoEdit] ORDER BY [ProcName]")),
              (QStringList{QStringLiteral("Adults|SELECT * FROM [People] WHERE [Age] >= 18"),
                           QStringLiteral("kept|mine"), QStringLiteral("Say \"hi\"|SELECT 1")}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM [MSysProcs]")), legacyBefore);
}

TEST(SystemTables, ProcsTableIsCreatedWithoutLegacyTable)
{
    TestDatabase db;
    SystemTables::ensureProcsTable(db.connection());
    EXPECT_EQ(db.columns(SystemTables::kProcsTable), SystemTables::procsColumns());
    // Without a legacy table, the procs table gets a varchar column and a text column, codes 202
    // and 203.
    EXPECT_EQ(columnTypes(db, SystemTables::kProcsTable), (QStringList{"202", "203"}));
}

TEST(SystemTables, FormObjectsGainLaterColumnsInTwoSteps)
{
    const QStringList all = SystemTables::formObjectColumns();
    // From either older column count, 19 or 23, the upgrade must reach the full 30 columns.
    for (int start : {19, 23}) {
        SCOPED_TRACE(start);
        TestDatabase db;
        db.run({legacyObjectTable(SystemTables::kFormObjectTable, start),
                QStringLiteral("INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName],[ObjTop]) VALUES (\"F\", 120)")});
        Recordset rs(&db.connection());
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit]")));
        // A successful upgrade returns true and closes the recordset passed in, so that recordset
        // must be reopened before further use.
        EXPECT_TRUE(SystemTables::upgradeFormObjects(rs));
        EXPECT_FALSE(rs.isOpen());
        EXPECT_EQ(db.columns(SystemTables::kFormObjectTable), all);
        // Columns 20 to 30 are ObjVis as a small integer and ten text columns, and the existing
        // row keeps its ObjTop of 120.
        EXPECT_EQ(columnTypes(db, SystemTables::kFormObjectTable).mid(19),
                  (QStringList{"2", "203", "203", "203", "203", "203", "203", "203", "203", "203", "203"}));
        EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName],[ObjTop] FROM [dSysDorvaneFormsObj_DoNoEdit]")),
                  QStringList{QStringLiteral("F|120")});

        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit]")));
        // On an up-to-date table the upgrade returns false and leaves the recordset open.
        EXPECT_FALSE(SystemTables::upgradeFormObjects(rs));
        EXPECT_TRUE(rs.isOpen());
    }
}

TEST(SystemTables, ColumnOrderIsRepairedWithAWaitWindow)
{
    TestDatabase db;
    // The form object table with its columns reversed, the procs table swapped, the
    // form list in order.
    const QString full = SystemTables::formObjectCreateSql();
    // Parses the same way as legacyObjectTable but keeps all 30 definitions, which are then
    // reversed so that nearly every column is out of place.
    QStringList definitions =
        full.mid(full.indexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(','));
    std::reverse(definitions.begin(), definitions.end());
    db.run({QStringLiteral("CREATE TABLE [dSysDorvaneFormsObj_DoNoEdit] (%1)")
                .arg(definitions.join(QLatin1Char(','))),
            QStringLiteral("INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName],[ObjTop],[ObjOnGotFocus])"
                           " VALUES (\"F\", 7, \"beep()\")"),
            SystemTables::formListCreateSql(),
            QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('SQLText' text,'ProcName' varchar(31))"),
            QStringLiteral("INSERT INTO [dSysDorvaneProcs_DoNoEdit] ([ProcName],[SQLText]) VALUES (\"Q\", \"SELECT 1\")")});
    ScriptedDialogService dialogs;
    // Two wait windows appear, matching the two tables that are out of order; the form list,
    // already in order, adds none.
    EXPECT_TRUE(SystemTables::fixColumnOrder(db.connection()));
    ASSERT_EQ(dialogs.prompts().size(), 2);
    for (const ScriptedDialogService::Prompt &prompt : dialogs.prompts()) {
        EXPECT_EQ(prompt.kind, ScriptedDialogService::Kind::Wait);
        EXPECT_EQ(prompt.title, QStringLiteral("Please Wait"));
        EXPECT_EQ(prompt.text, QStringLiteral("Preparing for import/export..."));
    }
    EXPECT_EQ(db.columns(SystemTables::kFormObjectTable), SystemTables::formObjectColumns());
    // The row survives the repair, with each value still under its own column name.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName],[ObjTop],[ObjOnGotFocus] FROM [dSysDorvaneFormsObj_DoNoEdit]")),
              QStringList{QStringLiteral("F|7|beep()")});
    EXPECT_EQ(db.columns(SystemTables::kProcsTable), SystemTables::procsColumns());
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM [dSysDorvaneProcs_DoNoEdit]")),
              QStringList{QStringLiteral("Q|SELECT 1")});

    // In order now: nothing is shown.
    dialogs.clear();
    // A second run finds every table in order and shows no window.
    EXPECT_TRUE(SystemTables::fixColumnOrder(db.connection()));
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST(SystemTables, ColumnOrderThatCannotBeRepairedIsReported)
{
    TestDatabase db;
    SystemTables::ensureFormTables(db.connection());
    // This procs table has a Query column instead of SQLText, so a column is missing rather than
    // misplaced and no reordering can match the expected list.
    db.run({QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'Query' text)")});
    ScriptedDialogService dialogs;
    dialogs.answerMessage();
    // The failure is reported in a Stop box, and the function returns false.
    EXPECT_FALSE(SystemTables::fixColumnOrder(db.connection()));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Error|Cannot set proper order in procs table. "
                                         "Please try exporting/importing again.")});
    EXPECT_EQ(dialogs.prompts().last().icon, MsgIcon::Stop);
}

TEST(SystemTables, FieldSizeTableIsCreatedOnFirstUse)
{
    TestDatabase db;
    Recordset rs(&db.connection());
    // The field name contains double quotes, and the lookup below still finds the row stored under
    // it.
    const QString field = QStringLiteral("Say \"when\"");
    // The first call creates the field-size table and its two indexes, which are listed in
    // MSysIndexes, and opens an empty result.
    ASSERT_TRUE(SystemTables::openFieldSize(rs, QStringLiteral("People"), field));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(db.columns(SystemTables::kFieldsTable),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Table"), QStringLiteral("Size")}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [IndexName] FROM [MSysIndexes] ORDER BY [IndexName]")),
              (QStringList{QStringLiteral("MSysDORFieldsField"), QStringLiteral("MSysDORFieldsName")}));

    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(QStringLiteral("Name"), field));
    ASSERT_TRUE(rs.setField(QStringLiteral("Table"), QStringLiteral("People")));
    ASSERT_TRUE(rs.setField(QStringLiteral("Size"), QStringLiteral("1500")));
    ASSERT_TRUE(rs.update());
    // The table name matches regardless of case, while a different field name finds nothing.
    ASSERT_TRUE(SystemTables::openFieldSize(rs, QStringLiteral("people"), field));
    EXPECT_EQ(rs.recordCount(), 1);
    ASSERT_TRUE(SystemTables::openFieldSize(rs, QStringLiteral("People"), QStringLiteral("Other")));
    EXPECT_EQ(rs.recordCount(), 0);
}

// Viewing a table makes the field-size table; other SQLite tools must still write the file.
TEST(SystemTables, FieldsTableLeavesTheFileWritableByOtherTools)
{
    TestDatabase db;
    ASSERT_TRUE(SystemTables::ensureFieldsTable(db.connection()));
    // The connection is closed first, leaving the file to the external tool alone; the check
    // expects that tool to return a non-empty result for the insert.
    db.connection().close();
    EXPECT_FALSE(Sqlite3Tool::writeCheckVacuumDumpRestore(
                     db.path(), {QStringLiteral("INSERT INTO MSysDORFields VALUES ('Name', 'People', 40)")})
                     .isEmpty());
}
