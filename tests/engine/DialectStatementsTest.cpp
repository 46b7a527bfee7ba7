// Every statement text the program sends, run in the order a session would send them, with
// the code (and for SELECTs the row count) each must give.

#include "TempDatabase.h"

#include "EngineError.h"

#include <gtest/gtest.h>

namespace {

// One statement of the session, with the engine code it must return: 0 for success, otherwise an
// EngineError value.
struct Case {
    const char *sql;
    int32_t code;
    int rows; // SELECT: expected row count; -1: not checked
};

// The full 30-column form object table in one statement. Only the second test runs it; the session
// instead builds the same columns from the older 19-column table plus 11 ALTER TABLE ADDs.
const char *const formObjectTable =
    "CREATE TABLE dSysDorvaneFormsObj_DoNoEdit ('FName' varchar(255),'Field' varchar(255),"
    "'ObjType' varchar(15),'ObjCaption' text,'ObjTop' int,'ObjLeft' int,'ObjHeight' int,"
    "'ObjWidth' int,'ObjLocked' bit,'ObjTag' text,'ObjTag2' text,'ObjBGc' int,'ObjFGc' int,"
    "'ObjFntNm' text,'ObjFntSz' float,'ObjFntBl' bit,'ObjFntIt' bit,'ObjFntUn' bit,"
    "'ObjFntSt' bit,'ObjVis' Smallint,'ObjEvName' text,'ObjOnClick' text,'ObjEv0' text,"
    "'ObjOnLoadRecEv' text,'ObjOnPreSaveRecEv' text,'ObjOnPostSaveRecEv' text,"
    "'ObjOnDblClickEv' text,'ObjOnGotFocus' text,'ObjOnLostFocus' text,'ObjValidationRuleTest' text)";

// An old form object table: the first 19 columns only.
const char *const oldFormObjectTable =
    "CREATE TABLE [MSysDORFormsObj] ('FName' varchar(255),'Field' varchar(255),"
    "'ObjType' varchar(15),'ObjCaption' text,'ObjTop' int,'ObjLeft' int,'ObjHeight' int,"
    "'ObjWidth' int,'ObjLocked' bit,'ObjTag' text,'ObjTag2' text,'ObjBGc' int,'ObjFGc' int,"
    "'ObjFntNm' text,'ObjFntSz' float,'ObjFntBl' bit,'ObjFntIt' bit,'ObjFntUn' bit,'ObjFntSt' bit)";

// Run strictly in this order, because each case depends on the tables and rows left by the ones
// before it. For example, the first MsysTables query expects 5 rows: people, the procs table, the
// two renamed form tables and MSysDORFields. The people table holds 4 rows until ID 3 is deleted
// and 3 rows after. The MOVE statements spell the list table's name with a different case, and
// text comparisons such as "PEOPLE" and "main" still match one row each. So names and compared
// values are expected to match without regard to case.
const Case sessionCases[] = {
    // A user table and its rows.
    {"CREATE TABLE [people] ('ID' int,'Name' varchar(20),'City' text,'Born' datetime,'Member' bit,'Score' float)", 0, -1},
    {"INSERT INTO [people] ([ID],[Name],[City],[Born],[Member],[Score]) VALUES (1,\"Ann\",\"Oslo\",#1/5/1990#,True,2.5)", 0, -1},
    {"INSERT INTO [people] ([ID],[Name],[City],[Born],[Member],[Score]) VALUES (2,\"bob\",\"Lyon\",\"1985-03-01\",0,10)", 0, -1},
    {"INSERT INTO [people] ([ID],[Name],[City],[Member]) VALUES (3,\"Émile\",\"Zürich\",-1)", 0, -1},
    {"INSERT INTO [people] VALUES (4,\"Ole \"\"O\"\" Berg\",\"Oslo\",NULL,\"False\",-1.25)", 0, -1},
    // Start-up: the legacy tables, the system tables and their upgrades.
    {"SELECT * FROM dSysDorvaneProcs_DoNoEdit", EngineError::NoSuchTable, -1},
    {"CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)", 0, -1},
    {"SELECT * FROM MSysProcs", EngineError::NoSuchTable, -1},
    {"SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit]", EngineError::NoSuchTable, -1},
    {oldFormObjectTable, 0, -1},
    {"CREATE TABLE [MSysDORFormsLst] ('FName' varchar(255),'Table' varchar(255),'FormCol' int,'Attrib' int)", 0, -1},
    {"INSERT INTO [MSysDORFormsLst] ([FName],[Table]) VALUES (\"Main\",\"Table: people\")", 0, -1},
    {"SELECT [FName] FROM [MSysDORFormsObj]", 0, 0},
    {"ALTER TABLE [MSysDORFormsObj] TO [dSysDorvaneFormsObj_DoNoEdit]", 0, -1},
    {"SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]", EngineError::NoSuchTable, -1},
    {"SELECT [FName] FROM [MSysDORFormsLst]", 0, 1},
    {"ALTER TABLE [MSysDORFormsLst] TO [dSysDorvaneFormsLst_DoNoEdit]", 0, -1},
    {"SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]", 0, 1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjVis' Smallint", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjEvName' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnClick' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjEv0' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnLoadRecEv' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnPreSaveRecEv' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnPostSaveRecEv' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnDblClickEv' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnGotFocus' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjOnLostFocus' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjValidationRuleTest' Text", 0, -1},
    {"ALTER TABLE 'dSysDorvaneFormsObj_DoNoEdit' ADD 'ObjVis' Smallint", EngineError::DuplicateField, -1},
    {"CREATE TABLE [MSysDORFields] ('Name' varchar(255),'Table' varchar(255),'Size' Integer)", 0, -1},
    {"CREATE Index 'MSysDORFieldsField' on MSysDORFields ('Table')", 0, -1},
    {"CREATE Index 'MSysDORFieldsName' on MSysDORFields ('Name')", 0, -1},
    {"CREATE Index 'MSysDORFieldsName' on MSysDORFields ('Name')", EngineError::IndexExists, -1},
    // Column order repair: from the second-to-last column down to the first.
    {"ALTER TABLE [dSysDorvaneFormsLSt_DoNoEdit] MOVE [Table] BEFORE [FormCol]", 0, -1},
    {"ALTER TABLE [dSysDorvaneFormsLSt_DoNoEdit] MOVE [FName] BEFORE [Table]", 0, -1},
    {"ALTER TABLE [dSysDorvaneProcs_DoNoEdit] MOVE [ProcName] BEFORE [SQLText]", 0, -1},
    // Table lists, shortcuts and form sources.
    {"SELECT * FROM MsysTables", 0, 5},
    {"SELECT * FROM MsysTables ORDER BY TableName", 0, 5},
    {"SELECT [TableName] FROM MSysTables", 0, 5},
    {"SELECT * FROM [MSysTables] WHERE [TableName] = \"dSysDorvaneFormsLst_DoNoEdit\"", 0, 1},
    {"SELECT * FROM [MSysTables] WHERE [TableName]=\"PEOPLE\"", 0, 1},
    {"SELECT [TableName] FROM [MSysTables] WHERE [TableName] = \"people\"", 0, 1},
    {"SELECT * FROM MSysTables WHERE [TableName] = \"nobody\"", 0, 0},
    {"SELECT * FROM MSysTables WHERE [TableName] = 'people'", 0, 1},
    {"SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName]=\"Main\"", 0, 1},
    {"SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE Fname = \"main\"", 0, 1},
    {"SELECT [Table] FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName] = \"Main\"", 0, 1},
    {"SELECT [FName],[Table] FROM [dSysDorvaneFormsLst_DoNoEdit]", 0, 1},
    {"SELECT * FROM [people]", 0, 4},
    // Forms: save, load, passwords, delete.
    {"INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName],[ObjType],[ObjEvName],[ObjTag]) VALUES (\"Main\",\"fprop\",\"\",\"x\")", 0, -1},
    {"INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName],[ObjType],[ObjEvName]) VALUES (\"Main\",\"text\",\"b\")", 0, -1},
    {"INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName],[ObjType],[ObjEvName]) VALUES (\"Main\",\"label\",\"A\")", 0, -1},
    {"SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE FName =\"Main\" AND ObjType = \"fprop\"", 0, 1},
    {"SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE FName =\"Main\" AND ObjType <> \"fprop\" ORDER BY [objEvName] ASC", 0, 2},
    {"SELECT * FROM dSysDorvaneFormsLst_DoNoEdit  WHERE FName =\"Main\"", 0, 1},
    {"SELECT [ObjTag], [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = '__#vc#_Ucwtru'", 0, 0},
    {"SELECT [ObjTag2], [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = '__#vc#_Ucwtru'", 0, 0},
    {"SELECT [ObjTag] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = '__#vc#_Ucwtru'", 0, 0},
    {"DELETE FROM dSysDorvaneFormsObj_DoNoEdit WHERE [FName] =\"Main\"", 0, -1},
    {"SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] =\"Main\"", 0, 0},
    {"DELETE FROM dSysDorvaneFormsLst_DoNoEdit WHERE [FName] =\"Main\"", 0, -1},
    // Stored queries.
    {"INSERT INTO [dSysDorvaneProcs_DoNoEdit] VALUES (\"Oslo people\",\"SELECT * FROM [people] WHERE [City] = \"\"Oslo\"\"\")", 0, -1},
    {"SELECT * FROM [dSysDorvaneProcs_DoNoEdit]", 0, 1},
    {"SELECT [ProcName] FROM dSysDorvaneProcs_DoNoEdit", 0, 1},
    {"SELECT ProcName FROM [dSysDorvaneProcs_DoNoEdit] WHERE ProcName = \"oslo PEOPLE\"", 0, 1},
    {"SELECT * FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = \"Oslo people\"", 0, 1},
    {"SELECT * FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = 'say \"hi\"'", 0, 0},
    {"SELECT [SQLText] FROM [dSysDorvaneProcs_DoNoEdit] WHERE [ProcName] = \"Oslo people\"", 0, 1},
    {"SELECT * FROM [dSysDorvaneProcs_DoNoEdit] WHERE [ProcName]=\"Oslo people\"", 0, 1},
    {"SELECT ProcName FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = \"Oslo people\"", 0, 1},
    {"SELECT * FROM [people] WHERE [City] = \"Oslo\"", 0, 2},
    // Column widths.
    {"SELECT * FROM MSysDORFields WHERE [Name]= \"City\" AND [Table]= \"people\"", 0, 0},
    {"INSERT INTO [MSysDORFields] VALUES (\"City\",\"people\",1500)", 0, -1},
    {"SELECT * FROM MSysDORFields WHERE [Name]= \"city\" AND [Table]= \"People\"", 0, 1},
    {"UPDATE [MSysDORFields] SET [Size] = 1800 WHERE [Name] = \"City\"", 0, -1},
    // Filters and sorts of the table view.
    {"SELECT * FROM [people] WHERE ('Name' = \"ann\")", 0, 1},
    {"SELECT * FROM [people] WHERE ('Name' <> \"ann\")", 0, 3},
    {"SELECT * FROM [people] WHERE ('ID' > \"1\")", 0, 3},
    {"SELECT * FROM [people] WHERE ('ID' >= \"2\") and ('ID' < \"4\")", 0, 2},
    {"SELECT * FROM [people] WHERE ('ID' <= \"1\") or ('Name' LIKE \"%o%\")", 0, 3},
    {"SELECT * FROM [people] WHERE ('Name' LIKE \"a%\")", 0, 1},
    {"SELECT * FROM [people] WHERE ('Name' LIKE \"%B\")", 0, 1},
    {"SELECT * FROM [people] WHERE ('Name' NOT LIKE \"%o%\")", 0, 2},
    {"SELECT * FROM [people] WHERE ('Name' NOT LIKE \"é%\")", 0, 3},
    {"SELECT * FROM [people] WHERE ('Name' = \"Ole \"\"O\"\" Berg\")", 0, 1},
    {"SELECT * FROM [people] WHERE ('Born' > \"1986-01-01\")", 0, 1},
    {"SELECT * FROM [people] WHERE ('Member' = \"True\")", 0, 2},
    {"SELECT * FROM [people] WHERE ('ID' = \"one\")", EngineError::TypeConversion, -1},
    {"SELECT * FROM [people] ORDER BY [Name] ASC", 0, 4},
    {"SELECT * FROM [people] ORDER BY [City] DESC, [Name] ASC", 0, 4},
    {"SELECT * FROM [people] WHERE ('City' = \"oslo\") ORDER BY [Name] DESC", 0, 2},
    // Query builder output and event-code lookups.
    {"SELECT [Name], [City] FROM [people]  WHERE ([Name] LIKE \"A%\" AND ([City] =\"Oslo\")) OR ([ID] >3) ORDER BY [Name], [City] DESC", 0, 2},
    {"SELECT  *  FROM [people]  WHERE ([Born] >#1/1/1980#) AND ([Member] = True)", 0, 1},
    {"SELECT  *  FROM [people]  WHERE ([Score] >2 AND [Score] <=10)", 0, 2},
    {"SELECT * FROM [people] WHERE [Name] =\"bob\"", 0, 1},
    {"SELECT * FROM [people] WHERE [ID] =\"3\"", 0, 1},
    {"SELECT count(*) FROM [people]", 0, 1},
    {"SELECT [City], count(*) FROM [people] GROUP BY [City]", 0, 3},
    {"UPDATE [people] SET [City] = \"Bergen\" WHERE [ID] =\"3\"", 0, -1},
    {"DELETE FROM [people] WHERE [ID] =\"3\"", 0, -1},
    {"SELECT * FROM [people]", 0, 3},
    // CSV import.
    {"CREATE TABLE [DOR_ImportData_ERRORS] ('CSVLine' int,'ReadValue' Text, 'ColumnNumber' int,'ErrorDescription' varchar(255))", 0, -1},
    {"SELECT * FROM [DOR_ImportData_ERRORS]", 0, 0},
    {"DROP TABLE [DOR_ImportData_ERRORS]", 0, -1},
    {"CREATE TABLE [imported] ('Field1' text,'Field2' text,'Field3' text)", 0, -1},
    {"Select * FROM [imported]", 0, 0},
    // Databases and tables page.
    {"CREATE TABLE [Contacts] ('Field1' text)", 0, -1},
    {"CREATE TABLE [contacts] ('Field1' text)", EngineError::TableExists, -1},
    {"CREATE TABLE [my.table] ('Field1' text)", EngineError::Syntax, -1},
    {"ALTER TABLE [Contacts] TO [Friends]", 0, -1},
    {"ALTER TABLE [Friends] TO [people]", EngineError::TableExists, -1},
    {"DROP TABLE [Friends]", 0, -1},
    {"DROP TABLE [Friends]", EngineError::NoSuchTable, -1},
    // Table designer.
    {"SELECT * FROM MSysTables WHERE [TableName] = 'people'", 0, 1},
    {"ALTER TABLE [people] ADD [Field1] Text BEFORE [City]", 0, -1},
    {"ALTER TABLE [people] RENAME [Field1] TO [Notes]", 0, -1},
    {"ALTER TABLE [people] RENAME [Notes] TO [Name]", EngineError::DuplicateField, -1},
    {"ALTER TABLE [people] RENAME [Notes] TO [No?tes]", EngineError::Syntax, -1},
    {"ALTER TABLE [people] MOVE [Notes] BEFORE [Name]", 0, -1},
    {"ALTER TABLE [people] MOVE [Notes] BEFORE [Born]", 0, -1},
    {"ALTER TABLE [people] MOVE [Notes]", 0, -1},
    {"ALTER TABLE [people] DROP [Notes]", 0, -1},
    {"ALTER TABLE [people] DROP [Notes]", EngineError::NoSuchColumn, -1},
    {"CREATE INDEX 'Name' on 'people' ('Name' Desc)", 0, -1},
    {"SELECT * FROM MSysIndexes WHERE TableID = 1 AND IndexName ='Name'", 0, 1},
    {"SELECT * FROM MSysFields WHERE TableID = 1 AND FieldName = 'Name'", 0, 1},
    {"SELECT * FROM MSysIndexes WHERE TableID = 1 AND FieldID = 2", 0, 1},
    {"DROP INDEX 'people'.'Name'", 0, -1},
    {"DROP INDEX 'people'.'Name'", EngineError::NoSuchIndex, -1},
    {"CREATE INDEX 'Name' on 'people' ('Name' )", 0, -1},
    {"CREATE INDEX 'City' on 'people' ('City' )", 0, -1},
    {"CREATE INDEX 'Born' on 'people' ('Born' Desc)", 0, -1},
    {"CREATE INDEX 'ID' on 'people' ('ID' )", 0, -1},
    {"CREATE INDEX 'Score' on 'people' ('Score' )", EngineError::Fail, -1},
    {"ALTER TABLE [people] RENAME [Name] TO [Name_TEMP_00_NDORI1]", 0, -1},
    {"ALTER TABLE [people] ADD [Name] Varchar(3) BEFORE [City]", 0, -1},
    {"UPDATE [people] SET [Name] = \"Annette\" WHERE [ID] = 1", EngineError::TooLong, -1},
    {"UPDATE [people] SET [Name] = \"Ann\" WHERE [ID] = 1", 0, -1},
    {"ALTER TABLE [people] DROP [Name_TEMP_00_NDORI1]", 0, -1},
    {"ALTER TABLE [people] ADD [F2] Integer", 0, -1},
    {"ALTER TABLE [people] ADD [F3] Smallint BEFORE [F2]", 0, -1},
    {"ALTER TABLE [people] ADD [F4] Float", 0, -1},
    {"ALTER TABLE [people] ADD [F5] Datetime", 0, -1},
    {"ALTER TABLE [people] ADD [F6] Bit", 0, -1},
    {"ALTER TABLE [people] ADD [F7] Varbinary(16)", 0, -1},
    {"ALTER TABLE [people] ADD [F8] Long Varbinary", 0, -1},
    {"ALTER TABLE [people] ADD [F9] Varchar(0)", EngineError::Syntax, -1},
    {"ALTER TABLE [people] ADD [F9] Wombat", EngineError::Syntax, -1},
    {"SELECT * FROM [people] WHERE [Name] = \"ann\"", 0, 1},
};

// gtest builds a new fixture for each test, so each test gets its own TempDatabase.
class DialectStatements : public ::testing::Test {
protected:
    TempDatabase temp;
};

// Sends every case through the same entry points the program uses, then checks the columns and
// values the session has left behind.
TEST_F(DialectStatements, SessionOfStatementsGivesTheExpectedCodesAndRows)
{
    // An ASSERT failure ends the loop at the first mismatch. Later cases would otherwise run
    // against a state they do not expect.
    for (const Case &c : sessionCases) {
        const QString sql = QString::fromUtf8(c.sql);
        // Puts the statement text into every failure message raised inside this iteration.
        SCOPED_TRACE(c.sql);
        // The prefix test ignores case, so "Select * FROM [imported]" also goes through a cursor.
        // Only a cursor gives the row count; other statements go through exec, which returns the
        // code.
        if (sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
            int32_t code = -1;
            std::unique_ptr<EngineCursor> cursor = temp.db().openCursor(sql, &code);
            // On a mismatch, the engine's last message is printed next to the codes.
            ASSERT_EQ(code, c.code) << temp.db().lastMessage().toStdString();
            // A row count of -1 skips both checks. A SELECT expected to fail therefore never needs
            // a cursor object.
            if (c.rows >= 0) {
                ASSERT_TRUE(cursor);
                EXPECT_EQ(cursor->recordCount(), c.rows);
            }
        } else {
            // Non-SELECT statements are checked by their returned code alone.
            ASSERT_EQ(temp.exec(sql), c.code) << temp.db().lastMessage().toStdString();
        }
    }
    // The repaired system tables are in their expected order.
    EXPECT_EQ(temp.fields(QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit]")),
              QStringList({"FName", "Table", "FormCol", "Attrib"}));
    // The 19 columns of the old table plus the 11 added by ALTER TABLE make 30. The repeated
    // ObjVis ADD fails with DuplicateField and adds nothing.
    EXPECT_EQ(temp.fields(QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit]")).size(), 30);
    // The order follows from the designer steps. Notes is added, renamed, moved and then dropped.
    // Name is replaced in the same position before City. F2 is appended, F3 is inserted before it,
    // F4 to F8 are appended, and both F9 statements fail.
    EXPECT_EQ(temp.fields(QStringLiteral("SELECT * FROM [people]")),
              QStringList({"ID", "Name", "City", "Born", "Member", "Score", "F3", "F2", "F4", "F5", "F6", "F7", "F8"}));
    // The replacement Name column starts empty, and only ID 1 is set. "Annette" is rejected as
    // TooLong by the Varchar(3) column, while "Ann" fits. Rows 2 and 4 therefore read as null, and
    // row 3 was deleted earlier.
    EXPECT_EQ(temp.rows(QStringLiteral("SELECT [Name] FROM [people] ORDER BY [ID]")),
              QStringList({"Ann", "<null>", "<null>"}));
}

// Checks what the field catalogue records for the full form object table when it is created in one
// statement.
TEST_F(DialectStatements, CreateTableTextOfTheFormObjectTableKeepsTypesAndSizes)
{
    // The table is created in an empty database, so no earlier statement affects its catalogue
    // rows.
    ASSERT_EQ(temp.exec(QString::fromUtf8(formObjectTable)), 0);
    // Field IDs count columns from 1 in declaration order. So 1, 3, 4, 5, 9, 15 and 20 pick FName,
    // ObjType, ObjCaption, ObjTop, ObjLocked, ObjFntSz and ObjVis, one column of each declared
    // type.
    const QStringList rows = temp.rows(QStringLiteral(
        "SELECT [FieldName], [FieldType], [FieldSize] FROM MSysFields WHERE [FieldID] IN (1, 3, 4, 5, 9, 15, 20) ORDER BY [FieldID]"));
    // Each row reads as name, type code and size joined by '|'. The varchar columns keep their
    // declared sizes of 255 and 15, text reports 32000, and the other types report fixed sizes.
    EXPECT_EQ(rows, QStringList({"FName|202|255", "ObjType|202|15", "ObjCaption|203|32000", "ObjTop|3|4",
                                 "ObjLocked|11|2", "ObjFntSz|5|8", "ObjVis|2|2"}));
}

}
