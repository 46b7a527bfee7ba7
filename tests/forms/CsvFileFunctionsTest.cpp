/*
 * Drives the CSV export and import functions and _copyfile through event code run by
 * FormFunctionsFixture, checking each parameter error message, the value left in $1, the files
 * written and the rows imported. SetUp opens the People form and puts the path of people.csv,
 * inside the fixture's temporary folder, into $2, so every case names that file through $2.
 * contents() reads back what an export wrote, write() lays down input files, and allowFiles() has
 * to run before any case that writes a file.
 */
#include "FormFunctionsFixture.h"

#include "CodePermission.h"

#include <QDir>
#include <QFile>

namespace {

class CsvFileFunctionsTest : public FormFunctionsFixture {
protected:
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        // ASSERT_TRUE in SetUp stops the test before any case runs against a form that did not
        // open.
        ASSERT_TRUE(openPeople());
        // The file does not exist yet; a test either writes it as import input or creates it by
        // exporting.
        csv = files.filePath("people.csv");
        ScriptVariables::set(u"2", csv);
    }
    // The text of a file: UTF-16 after a byte-order mark (as new CSV files are written),
    // else 8-bit.
    static QString contents(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened yields a marker text instead of an empty string, so an
        // expectation on contents tells a missing file from an empty one.
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        const QByteArray bytes = file.readAll();
        // FF FE is the little-endian UTF-16 byte-order mark; its two bytes are skipped and the
        // remaining length is halved, so an odd trailing byte is dropped. Example: 10 bytes give
        // (10 - 2) / 2 = 4 characters.
        if (bytes.startsWith("\xFF\xFE"))
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        // Without the mark each byte becomes one character, which reads an ASCII export as
        // written.
        return QString::fromLatin1(bytes);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // ASSERT_TRUE in a void helper only returns from the helper; the calling test carries on,
        // and its later expectations show the failure.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The code of this database may write files from now on.
    void allowFiles() { CodePermission::setAlwaysAllowed(CodePermission::Reach::ChangeFiles, db.path(), true); }

    QString csv;
};

TEST_F(CsvFileFunctionsTest, ExportChecksItsParametersAndWritesTheRecords)
{
    // Grants file writing to the database's code before any export runs; the import test, which
    // only reads a file, makes no such grant.
    allowFiles();
    // The first four cases each fail on one parameter: an ifFileExists of 4, an exportFieldNames
    // of " 3 " (the message shows it trimmed), a table the statement cannot find, and a
    // two-character separator. The fifth uses an empty separator and quote and expects 1.
    check({
        {"$1 = _exporttocsv(\"SELECT * FROM [People]\", $2, 0, 4, 1, \"\", \"\")",
         "!Error in '_exporttocsv' function. 'ifFileExists' parameter value \"4\" is invalid. Must be one of 0, 1, 2 "
         "or 3."},
        {"$1 = _exporttocsv(\"SELECT * FROM [People]\", $2, 0, 1, \" 3 \", \"\", \"\")",
         "!Error in '_exporttocsv' function. 'exportFieldNames' parameter value \"3\" is invalid. Must be one of 0, 1 "
         "or 2."},
        {"$1 = _exporttocsv(\"SELECT * FROM [Nowhere]\", $2, 0, 1, 1, \"\", \"\")",
         "!Error in '_exporttocsv' function. Error in SQL statment parameter. Please check the SQL command."},
        {"$1 = _exporttocsv(\"SELECT * FROM [People]\", $2, 0, 1, 1, \";;\", \"\")",
         "!Error in '_exporttocsv' function. 'separator' parameter value \";;\" is invalid. Must be one character."},
        {"$1 = _exporttocsv(\"SELECT [ID], [Name] FROM [People] ORDER BY [ID]\", $2, 0, 1, 1, \"\", \"\")", "1"},
    });
    // Empty separator and quote arguments fall back to a comma and a double quote; the header row
    // lists the selected columns, text values are quoted and numbers are not.
    EXPECT_EQ(contents(csv), "ID,Name\n1,\"Ann\"\n2,\"Bruno\"\n3,\"Carla\"\n");
    // Appended, without the header, with a separator and quote of its own.
    check({"$1 = _exporttocsv(\"SELECT [ID], [Name] FROM [People] WHERE [ID] = 2\", $2, 0, 2, 2, \";\", \"'\")", "1"});
    // The four earlier lines are kept and the new line follows them, so ifFileExists 2 appended
    // and exportFieldNames 2 left out the header.
    EXPECT_EQ(contents(csv), "ID,Name\n1,\"Ann\"\n2,\"Bruno\"\n3,\"Carla\"\n2;'Bruno'\n");
    // Asking is the user's business only when the messages are on.
    check({"$1 = _exporttocsv(\"People\", $2, 0, 0, 0, \"\", \"\")", "1"});
}

TEST_F(CsvFileFunctionsTest, ImportIntoTheTableOfAnSqlOrIntoANewTable)
{
    // Source for the imports: a header naming ID, Name and City, then two rows with quoted text.
    write(csv, "ID,Name,City\n7,\"Gil\",\"Bonn\"\n8,\"Hal\",\"Metz\"\n");
    // The first three cases each break one rule: a showSuccessMessage of 2, a non-numeric
    // logImportErrors, and a statement on a missing table. Then the file goes into People through
    // a SELECT that names the columns, and into a new table Guests. A path that does not exist
    // returns 0 without an error box.
    check({
        {"$1 = _importfromcsv(\"People\", $2, 2, 0, 1)",
         "!Error in '_importfromcsv' function. 'showSuccessMessage' parameter value \"2\" is invalid. Must be 0, 1."},
        {"$1 = _importfromcsv(\"People\", $2, 0, \"yes\", 1)",
         "!Error in '_importfromcsv' function. 'logImportErrors' parameter value \"yes\" is invalid. Must be 0, 1."},
        {"$1 = _importfromcsv(\"SELECT * FROM [Nowhere]\", $2, 0, 0, 1)",
         "!Error in '_importfromcsv' function. Error in SQL statment parameter. Please check the SQL command."},
        {"$1 = _importfromcsv(\"SELECT [ID], [Name], [City] FROM [People]\", $2, 0, 0, 1)", "1"},
        {"$1 = _importnewfromcsv(\"Guests\", $2, 0, 0, 1)", "1"},
        {"$1 = _importfromcsv(\"People\", $2 + \".none\", 0, 0, 1)", "0"},
    });
    // Rows 7 and 8 appear exactly once, so the three refused calls and the missing-file call added
    // nothing to People.
    EXPECT_EQ(db.rows("SELECT [ID], [Name], [City] FROM [People] WHERE [ID] > 5 ORDER BY [ID]"),
              QStringList({"7|Gil|Bonn", "8|Hal|Metz"}));
    // The new table holds both data rows with the columns in the header's order.
    EXPECT_EQ(db.rows("SELECT * FROM [Guests]"), QStringList({"7|Gil|Bonn", "8|Hal|Metz"}));

    // The success message when asked for.
    dialogs.clear();
    // Gives the dialog stub an answer for the success box this run shows.
    dialogs.answerMessage();
    // With showSuccessMessage 1 the run still ends with status 0, and the box counts the two data
    // rows, not the header.
    EXPECT_EQ(run("$1 = _importfromcsv(\"SELECT [ID], [Name], [City] FROM [People]\", $2, 1, 0, 1)"), 0);
    EXPECT_EQ(dialogs.messages(), QStringList{"Success!|Successfully imported 2 records from the CSV file."});
}

TEST_F(CsvFileFunctionsTest, CopyFileChecksReplacesWholeAndNeverOverwritesTheDatabase)
{
    allowFiles();
    const QString source = files.filePath("a.txt");
    const QString target = files.filePath("b.txt");
    write(source, "new text");
    ScriptVariables::set(u"3", source);
    ScriptVariables::set(u"4", target);
    // $5 reaches the source through a "/./" step, so it differs from $3 as text but names the same
    // file; the fourth case expects the two to be compared as files.
    ScriptVariables::set(u"5", files.path() + "/./a.txt");
    // Parameters 3 to 5 are checked in turn: a mode of 3, a messages flag of 2 and an empty fifth
    // argument each stop the run with an error box.
    check({
        {"$1 = _copyfile($3, $4, 3, 0, 0)", "!Error in '_copyfile' function. Parameter 3 must be 2, 1 or 0"},
        {"$1 = _copyfile($3, $4, 1, 2, 0)", "!Error in '_copyfile' function. Parameter 4 must be 1 or 0"},
        {"$1 = _copyfile($3, $4, 1, 0, \"\")", "!Error in '_copyfile' function. Parameter 5 must be 1 or 0"},
        {"$1 = _copyfile($3, $5, 1, 0, 0)",
         "!Error in '_copyfile' function. Source file and destination file cannot be the same!"},
        {"$1 = _copyfile($3, $4, 0, 0, 0)", "1"},
        // Mode 0 keeps an existing destination.
        {"$1 = _params(_copyfile($4, $4 + \"x\", 0, 0, 0), _copyfile($4 + \"x\", $4, 0, 0, 0))", "1,0"},
        {"$1 = _dbpath()", qPrintable(QFileInfo(db.path()).absoluteFilePath())},
    });
    // Only the first mode-0 copy reached b.txt, carrying the text of a.txt.
    EXPECT_EQ(contents(target), "new text");

    write(source, "newer text");
    // Mode 2 asks before it replaces an existing file. Answering No leaves the target as it was,
    // and the run still ends with status 0.
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_EQ(run("$1 = _copyfile($3, $4, 2, 0, 0)"), 0);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Overwrite?|File '%1' already exists. Overwrite the file?").arg(target));
    EXPECT_EQ(contents(target), "new text");
    // With Yes, the same call replaces the target and returns 1.
    dialogs.answerMessage(MsgAnswer::Yes);
    check({"$1 = _copyfile($3, $4, 2, 0, 0)", "1"});
    EXPECT_EQ(contents(target), "newer text");

    // The open database is never replaced; with messages on, the failure is told.
    ScriptVariables::set(u"4", db.path());
    dialogs.clear();
    dialogs.answerMessage();
    // Mode 1 replaces without asking, yet a copy onto the open database returns 0. The messages
    // flag of 1 makes the failure show in a box, and People keeps its three records.
    check({"$1 = _copyfile($3, $4, 1, 1, 0)", "0"});
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Copy failed|Copy failed. File '%1' was NOT copied to '%2'").arg(source, db.path())});
    EXPECT_EQ(people().size(), 3);

    // A copy of the database itself, flushed first, holds every record.
    ScriptVariables::set(u"3", db.path());
    ScriptVariables::set(u"4", files.filePath("copy.cdb"));
    // setfld edits City on the current record in the same run as the copy. Fifth argument 1 makes
    // that pending edit part of the copied file.
    check({"setfld(\"City\", \"Bern\")\r\n$1 = _copyfile($3, $4, 1, 0, 1)", "1"});
    // A separate connection reads the copy, so the check sees what reached the file, not the open
    // session's state.
    CDBConnection copy;
    ASSERT_TRUE(copy.open(files.filePath("copy.cdb")));
    EXPECT_EQ(RecordsetText::rows(copy, "SELECT [City] FROM [People] ORDER BY [ID]"),
              QStringList({"Bern", "Graz", "Lyon"}));
}

} // namespace
