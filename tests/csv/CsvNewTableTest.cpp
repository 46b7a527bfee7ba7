/*
 * Tests importing CSV files into newly created tables and the menu commands that wrap CSV import
 * and export. Each test first queues scripted answers on m_dialogs in the exact order the code
 * under test will ask its questions. It then runs CsvImporter, CsvCommands or ResultsPage against
 * the fixture's m_connection. Finally it checks the created table's columns and rows, and the
 * messages and prompts the dialog service recorded. A queue that is out of step with the questions
 * makes the wrong answer land on the wrong prompt.
 */
#include "CsvCommands.h"
#include "CsvImporter.h"

#include "CsvFixture.h"
#include "EngineTypes.h"
#include "ResultsPage.h"

namespace {

// Expected title of the table-name input prompt, matched exactly against each recorded Input
// prompt.
const QString kNameTitle = QStringLiteral("Import CVS table name");
const QString kNamePrompt = QStringLiteral(
    "Enter the name of the table to be created, where the imported data will be stored.");
// Recorded messages join title and text with '|', so this is the header question's title "Field
// names?" followed by its body.
const QString kNewHeaderQuestion = QStringLiteral(
    "Field names?|If the first line of the CSV file contains field names, they will be used "
    "as the field names in the generated table.\n\nDoes the first line of the CSV file "
    "contain the field names?");

class CsvNewTableTest : public CsvFixture {
protected:
    // Every call writes to the same new.csv, so a later call replaces the bytes an earlier import
    // read.
    QString file(const QByteArray &bytes)
    {
        const QString name = path(QStringLiteral("new.csv"));
        writeBytes(name, bytes);
        return name;
    }
};

TEST_F(CsvNewTableTest, HeaderNamesTheColumnsAndTheNameIsAskedUntilItWorks)
{
    // Pre-creating [taken] makes the second name attempt hit the duplicate-name error.
    run({QStringLiteral("CREATE TABLE [taken] ('x' int)")});
    // Answers are consumed in order: the header question, then each name attempt followed by an Ok
    // that dismisses the error it causes.
    m_dialogs.answerMessage(MsgAnswer::Yes); // names in the first line
    m_dialogs.answerInput(QString());        // empty
    m_dialogs.answerMessage(MsgAnswer::Ok);
    m_dialogs.answerInput(QStringLiteral("taken"));
    m_dialogs.answerMessage(MsgAnswer::Ok);
    m_dialogs.answerInput(QStringLiteral("bad.name"));
    m_dialogs.answerMessage(MsgAnswer::Ok);
    // Surrounding spaces are trimmed, so the table is created as "people".
    m_dialogs.answerInput(QStringLiteral("  people  "));
    // This Ok dismisses the closing summary, which here reports one error rather than success.
    m_dialogs.answerMessage(MsgAnswer::Ok); // success
    CsvImporter importer{CsvImporter::Options()};
    ASSERT_TRUE(importer.importNewTable(
        file("\nName, Age ,\"Home town\"\n\"Smith, J\",42,\"Caf\xC3\xA9\"\nLee,7\n"), &m_connection));
    EXPECT_EQ(importer.createdTable(), QStringLiteral("people"));
    EXPECT_EQ(columns(QStringLiteral("people")),
              QStringList({QStringLiteral("Name"), QStringLiteral("Age"), QStringLiteral("Home town")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [people]")),
              QStringList({QStringLiteral("Smith, J|42|Caf\u00e9"), QStringLiteral("Lee|7|")}));
    EXPECT_EQ(m_dialogs.messages(),
              QStringList({kNewHeaderQuestion,
                           QStringLiteral("Error!|Please enter a Table Name"),
                           QStringLiteral("Error!|A Table with than name already exists!"),
                           QStringLiteral("Error!|Error in Table Name! Table name cannot contain "
                                          "the following characters: ` . ! \u2019 [ ] \" * ?"),
                           QStringLiteral("Errors in import|2 records were imported however 1 "
                                          "errors occured. Dorvane created a table called "
                                          "DOR_ImportData_ERRORS, where the CSVLine field "
                                          "contains the line number where the error occurred. "
                                          "You may delete this table when you are finished "
                                          "with it.")}));
    // Only Input prompts are kept, as title|text plus the prompt's first item, which holds its
    // default text.
    QStringList inputs;
    QStringList defaults;
    for (const auto &p : m_dialogs.prompts())
        if (p.kind == ScriptedDialogService::Kind::Input) {
            inputs << p.title + QLatin1Char('|') + p.text;
            defaults << p.items.value(0);
        }
    // One name prompt for each of the four attempts, all with the same title and text.
    EXPECT_EQ(inputs, QStringList(4, kNameTitle + QLatin1Char('|') + kNamePrompt));
    EXPECT_EQ(defaults.first(), QStringLiteral("Type Table Name Here"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [CSVLine] FROM [DOR_ImportData_ERRORS]")),
              QStringList({QStringLiteral("4")}));
}

TEST_F(CsvNewTableTest, WithoutNamesColumnsAreNumberedAndCappedAtTheFieldLimit)
{
    // Builds a single line of 260 values, "0,1,...,259".
    QByteArray wide;
    for (int i = 0; i < 260; ++i)
        wide += (i ? "," : "") + QByteArray::number(i);
    CsvImporter::Options options;
    options.interactive = false;
    options.showSummary = false;
    // With NoHeader, columns are named Field1, Field2, ... from the width of the first line.
    options.header = CsvImporter::NoHeader;
    CsvImporter importer(options);
    // The first line "a,b" fixes two columns, so the 260-value second line keeps only 0 and 1.
    ASSERT_TRUE(importer.importNewTable(file("a,b\n" + wide + "\n"), &m_connection,
                                        QStringLiteral("wide")));
    EXPECT_EQ(columns(QStringLiteral("wide")), QStringList({QStringLiteral("Field1"), QStringLiteral("Field2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [wide]")),
              QStringList({QStringLiteral("a|b"), QStringLiteral("0|1")}));

    CsvImporter second(options);
    // Here the first line itself has 260 values, so the column count is capped at kMaxColumns, and
    // the last name, Field255, shows where the cap falls.
    ASSERT_TRUE(second.importNewTable(file(wide + "\n"), &m_connection, QStringLiteral("wider")));
    const QStringList names = columns(QStringLiteral("wider"));
    ASSERT_EQ(names.size(), CsvImporter::kMaxColumns);
    EXPECT_EQ(names.last(), QStringLiteral("Field255"));
    EXPECT_EQ(second.importedCount(), 1);
    // The single row is still imported, but it is counted as an error because the values past
    // Field255 are dropped.
    EXPECT_EQ(second.errorCount(), 1); // the values past the last field

    // Without a window a name that cannot be used fails at once.
    CsvImporter third(options);
    // "wide" already exists from the first import, and a non-interactive import returns false
    // instead of prompting for another name.
    EXPECT_FALSE(third.importNewTable(file("x\n"), &m_connection, QStringLiteral("wide")));
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

TEST_F(CsvNewTableTest, HeaderCellsAreMadeUsableNames)
{
    CsvImporter::Options options;
    options.interactive = false;
    options.showSummary = false;
    options.header = CsvImporter::HasHeader;
    CsvImporter importer(options);
    // Empty cells take their positional name (Field2), '.' becomes '_', and the apostrophe becomes
    // '_'. "ID" clashes case-insensitively with "id", so it becomes "ID2".
    ASSERT_TRUE(importer.importNewTable(file("id,,note,unit.price,ID,\"it's\"\n1,2,3,4,5,6\n"),
                                        &m_connection, QStringLiteral("t")));
    EXPECT_EQ(columns(QStringLiteral("t")),
              QStringList({QStringLiteral("id"), QStringLiteral("Field2"), QStringLiteral("note"),
                           QStringLiteral("unit_price"), QStringLiteral("ID2"), QStringLiteral("it_s")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")), QStringList({QStringLiteral("1|2|3|4|5|6")}));
}

// Cells no field could be named by are cut or cleaned, so the table is made at once with
// the name given (nothing is asked again).
TEST_F(CsvNewTableTest, HeaderCellsTooLongOrWithControlCharactersAreCutOrCleaned)
{
    const QString longName(200, QLatin1Char('n'));
    // Two 200-character names that differ only past the 200th character, control characters, a
    // reserved-looking name, and a quoted cell that carries a NUL appended next.
    QString header = longName + QLatin1Char(',') + longName + QStringLiteral("x,tab\x01" "bell\x07,sqlite_master,\"nul");
    header += QChar(0);
    header += QStringLiteral("end\"\n1,2,3,4,5\n");
    m_dialogs.answerMessage(MsgAnswer::Yes); // first line holds names
    m_dialogs.answerInput(QStringLiteral("imported"));
    m_dialogs.answerMessage(MsgAnswer::Ok);
    CsvImporter importer{CsvImporter::Options()};
    // A single name answer is enough, because every header cell is turned into a usable field name
    // without asking again.
    ASSERT_TRUE(importer.importNewTable(file(header.toUtf8()), &m_connection));
    const QStringList names = columns(QStringLiteral("imported"));
    ASSERT_EQ(names.size(), 5);
    for (const QString &name : names)
        EXPECT_TRUE(EngineTypes::isValidName(name)) << name.toStdString();
    // The first name is a cut-down prefix of the long cell.
    EXPECT_TRUE(longName.startsWith(names.at(0)));
    // Both long cells are cut, yet the two names still differ case-insensitively even though they
    // share the same 200-character prefix.
    EXPECT_NE(names.at(0).toLower(), names.at(1).toLower());
    // Control characters and NUL become '_', and sqlite_master gets a leading '_'.
    EXPECT_EQ(names.mid(2), QStringList({QStringLiteral("tab_bell_"), QStringLiteral("_sqlite_master"),
                                         QStringLiteral("nul_end")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [imported]")), QStringList({QStringLiteral("1|2|3|4|5")}));
    // Zero pending answers proves the header question, the name and the summary were each asked
    // once.
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
}

TEST_F(CsvNewTableTest, CancellingTheNameStopsWithoutATable)
{
    // No answers the header question, then the name prompt is cancelled.
    m_dialogs.answerMessage(MsgAnswer::No);
    m_dialogs.cancelInput();
    CsvImporter importer{CsvImporter::Options()};
    EXPECT_FALSE(importer.importNewTable(file("1,2\n"), &m_connection));
    EXPECT_TRUE(importer.createdTable().isEmpty());
    // Cancelling leaves neither the target table nor the error table behind.
    EXPECT_FALSE(tableExists(CsvImporter::kErrorTable));
}

class CsvCommandsTest : public CsvFixture {};

TEST_F(CsvCommandsTest, MenuCommandsAskForTheFileAndReportFailure)
{
    // The double-quoted "x" is a string literal, so column b holds the text x.
    run({QStringLiteral("CREATE TABLE [t] ('a' int,'b' text)"),
         QStringLiteral("INSERT INTO [t] ([a],[b]) VALUES (1,\"x\")")});
    const QString out = path(QStringLiteral("out.csv"));

    // Export: file dialog, header question, success.
    m_dialogs.answerFile(out);
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(CsvCommands::exportResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));
    // Text values are quoted and numbers are not, and the header line comes first.
    EXPECT_EQ(unicodeText(out), QStringLiteral("a,b\n1,\"x\"\n"));
    const auto &save = m_dialogs.prompts().first();
    EXPECT_EQ(save.kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(save.title, QStringLiteral("DOR - Export to CSV"));
    // The filter is a '|'-separated list of description/pattern pairs ending in "||".
    EXPECT_EQ(save.filter, QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt||"));

    // Export cancelled at the overwrite question.
    m_dialogs.clear();
    m_dialogs.answerFile(out);
    // Now that out.csv exists, the second message is the overwrite question; Cancel aborts and the
    // Ok dismisses the failure message.
    m_dialogs.answerMessage(MsgAnswer::Cancel);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    EXPECT_FALSE(CsvCommands::exportResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));
    EXPECT_EQ(m_dialogs.messages().last(), QStringLiteral("Error!|Table data not exported."));

    // Cancelling the file dialog does nothing more.
    m_dialogs.clear();
    // An empty path stands for a cancelled file dialog; no message answers are queued after it.
    m_dialogs.answerFile(QString());
    EXPECT_FALSE(CsvCommands::exportResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));
    m_dialogs.clear();
    m_dialogs.answerFile(QString());
    EXPECT_FALSE(CsvCommands::importIntoResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));

    // Import the exported file back, skipping its header.
    m_dialogs.clear();
    m_dialogs.answerFile(out);
    // Yes skips the exported header line, so only the "1,x" row is appended and the table ends up
    // with two identical rows.
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(CsvCommands::importIntoResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")),
              QStringList({QStringLiteral("1|x"), QStringLiteral("1|x")}));
    const auto &open = m_dialogs.prompts().first();
    EXPECT_EQ(open.title, QStringLiteral("DOR - Import from CSV"));
    // The import filter additionally offers All files.
    EXPECT_EQ(open.filter, QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt|"
                                          "All files (*.*)|*.*||"));

    // A missing file: the open error, then the command's own message.
    m_dialogs.clear();
    // A file that does not exist produces two messages, each answered with Ok.
    m_dialogs.answerFile(path(QStringLiteral("gone.csv")));
    m_dialogs.answerMessage(MsgAnswer::Ok);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    EXPECT_FALSE(CsvCommands::importIntoResults(&m_connection, QStringLiteral("SELECT * FROM [t]")));
    EXPECT_EQ(m_dialogs.messages().last(), QStringLiteral("Error!|Data not imported."));
}

TEST_F(CsvCommandsTest, NewTableCommandAsksFirst)
{
    // No at the opening question stops before any file dialog, so it is the only message recorded.
    m_dialogs.answerMessage(MsgAnswer::No);
    QString created;
    EXPECT_FALSE(CsvCommands::importNewTable(&m_connection, &created));
    EXPECT_EQ(m_dialogs.messages(), QStringList({QStringLiteral("Continue?|") + CsvCommands::kNewTableQuestion}));

    const QString in = path(QStringLiteral("in.csv"));
    writeBytes(in, "k,v\n1,2\n");
    m_dialogs.clear();
    // Continue, choose the file, confirm the header, name the table "kv", then dismiss the success
    // summary.
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerFile(in);
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerInput(QStringLiteral("kv"));
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(CsvCommands::importNewTable(&m_connection, &created));
    EXPECT_EQ(created, QStringLiteral("kv"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [kv]")), QStringList({QStringLiteral("1|2")}));
    EXPECT_EQ(m_dialogs.messages().last(),
              QStringLiteral("Success!|Successfully imported 1 records from the CSV file."));
}

} // namespace

namespace {

TEST_F(CsvCommandsTest, ResultsPageMenuImportsExportsAndMovesToTheEnd)
{
    run({QStringLiteral("CREATE TABLE [t] ('a' int)"),
         QStringLiteral("INSERT INTO [t] ([a]) VALUES (1)")});
    // The page shows the query's rows under the title "t"; runCommand drives its CSV menu
    // commands.
    ResultsPage page(m_connection);
    page.showSql(QStringLiteral("SELECT * FROM [t]"), QStringLiteral("t"));
    const QString in = path(QStringLiteral("in.csv"));
    writeBytes(in, "2\n3\n");
    m_dialogs.answerFile(in);
    // No to the header question imports both lines "2" and "3" as rows.
    m_dialogs.answerMessage(MsgAnswer::No);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    page.runCommand(ResultsPage::CmdImportCsv);
    EXPECT_EQ(page.recordCount(), 3);
    // After the import the page is on the last record: index 2 of 3 (0-based).
    EXPECT_EQ(page.currentRecord(), 2);

    const QString out = path(QStringLiteral("out.csv"));
    m_dialogs.clear();
    m_dialogs.answerFile(out);
    // No here writes no header line, so the file holds only the three values.
    m_dialogs.answerMessage(MsgAnswer::No);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    page.runCommand(ResultsPage::CmdExportCsv);
    EXPECT_EQ(unicodeText(out), QStringLiteral("1\n2\n3\n"));
}

} // namespace
