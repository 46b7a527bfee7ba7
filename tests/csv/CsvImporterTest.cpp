/*
 * Tests the CSV import into an open recordset. It covers header handling, progress, type
 * conversion, the DOR_ImportData_ERRORS table for bad lines and the question after four bad lines.
 * It also covers failures on open, empty files, read-only targets, full disks and locked
 * databases, as well as number and date parsing and text encodings. Each test writes a file and
 * imports it with importFile, which keeps the importer's counts in m_imported and m_errors. It
 * then checks table rows, error rows and the messages the scripted dialog service recorded, with
 * answers queued beforehand in the order the importer asks.
 */
#include "CsvImporter.h"

#include "CsvExporter.h"
#include "CsvFixture.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>

#include <charconv>
#include <limits>

namespace {

// These expected message texts are compared with the recorded dialog texts exactly.
const QString kErrorsTail = QStringLiteral(
    "Dorvane created a table called DOR_ImportData_ERRORS, where the CSVLine field contains the "
    "line number where the error occurred. You may delete this table when you are finished "
    "with it.");
// %1 is the number of values found on the line and %2 the number of fields, as arg(2).arg(3) fills
// them below.
const QString kNotEnough = QStringLiteral(
    "There was not enough data on the CSV line to store in all the fields. Only the first %1 "
    "fields were transfered into the record. However %2 fields were required.");
const QString kExtra = QStringLiteral(
    "There were extra fields that were not added to the table because the table does not "
    "conain any more fields. The field [ReadValue] in this table contains the remaining data.");
const QString kFourBad = QStringLiteral(
    "Continue?|The first 4 records in the CSV had errors. It is recommeneded that you stop the "
    "import and check the data to make sure it is valid before continuing.  Would you like to "
    "continue importing data from the CSV file?");
const QString kHeaderQuestion = QStringLiteral(
    "Field names?|If the first line of the CSV file contains field names, the first line of "
    "the CSV file will be skipped.\n\nDoes the first line of the CSV file contain the field "
    "names?");

class CsvImporterTest : public CsvFixture {
protected:
    // Table t holds an integer, a text of at most ten characters and a bit, so each kind of
    // conversion error can occur.
    void SetUp() override
    {
        run({QStringLiteral("CREATE TABLE [t] ('n' int,'c' varchar(10),'b' bit)")});
    }

    // The counts are copied from the importer before it goes out of scope, so tests can check them
    // after the call returns.
    bool importFile(const QString &file, const CsvImporter::Options &options,
                    const QString &sql = QStringLiteral("SELECT * FROM [t]"))
    {
        Recordset rs(&m_connection);
        EXPECT_TRUE(rs.openQuietly(sql));
        CsvImporter importer(options);
        const bool done = importer.importInto(file, rs);
        m_imported = importer.importedCount();
        m_errors = importer.errorCount();
        return done;
    }

    // Always writes in.csv in the temporary folder, so repeated calls overwrite the same file.
    bool importText(const QByteArray &bytes, const CsvImporter::Options &options)
    {
        writeBytes(path(QStringLiteral("in.csv")), bytes);
        return importFile(path(QStringLiteral("in.csv")), options);
    }

    // Leaves interactive at its default, so the importer shows its dialogs. Only the header choice
    // is set.
    static CsvImporter::Options asking(CsvImporter::HeaderChoice header = CsvImporter::NoHeader)
    {
        CsvImporter::Options options;
        options.header = header;
        return options;
    }

    // Each error row reads as CSV line number, the value read, the field number counted from 1,
    // and the message.
    QStringList errorRows()
    {
        return rows(QStringLiteral("SELECT * FROM [DOR_ImportData_ERRORS]"));
    }

    int m_imported = 0;
    int m_errors = 0;
};

TEST_F(CsvImporterTest, CleanFileImportsAndDropsTheErrorTable)
{
    // Answering Yes to the header question makes the n,c,b line be skipped. Blank and
    // whitespace-only lines before and between records are skipped as well.
    m_dialogs.answerMessage(MsgAnswer::Yes); // first line holds names
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(importText("\r\n  \r\nn,c,b\r\n1,\"a,b\",1\r\n\r\n2,\"say \"\"x\"\"\",0\r\n3,,\r\n",
                           asking(CsvImporter::AskHeader)));
    // The quoted comma stays in the value and doubled quotes become one. Empty values for c and b
    // stay empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")),
              QStringList({QStringLiteral("1|a,b|True"), QStringLiteral("2|say \"x\"|False"),
                           QStringLiteral("3||")}));
    EXPECT_EQ(m_dialogs.messages(),
              QStringList({kHeaderQuestion,
                           QStringLiteral("Success!|Successfully imported 3 records from the CSV file.")}));
    // After an import without errors the error table does not remain.
    EXPECT_FALSE(tableExists(CsvImporter::kErrorTable));
    // Committed: another connection on the file sees the records.
    CDBConnection other;
    ASSERT_TRUE(other.open(m_dbPath));
    Recordset seen(&other);
    ASSERT_TRUE(seen.openQuietly(QStringLiteral("SELECT * FROM [t]")));
    EXPECT_EQ(seen.recordCount(), 3);
    // The recorded prompts are the header question first, then the wait dialog.
    const auto &wait = m_dialogs.prompts().at(1);
    EXPECT_EQ(wait.kind, ScriptedDialogService::Kind::Wait);
    EXPECT_EQ(wait.waitTexts.first(), QStringLiteral("Importing data"));
}

TEST_F(CsvImporterTest, ProgressFollowsTheFilePosition)
{
    QByteArray file;
    for (int i = 0; i < 50; ++i)
        file += QByteArray::number(1000 + i) + ",abcd,1\n"; // lines of one length
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(importText(file, asking()));
    EXPECT_EQ(m_dialogs.prompts().first().waitTexts,
              QStringList({QStringLiteral("Importing data"),
                           QStringLiteral("Importing data\n40.0% complete."),
                           QStringLiteral("Importing data\n80.0% complete.")}));
    EXPECT_EQ(m_imported, 50);
}

TEST_F(CsvImporterTest, BadValuesGoToTheErrorTableAndTheRestIsSaved)
{
    // A table of that name already exists with a different column. The error rows read below have
    // four columns, so the import replaces that table.
    run({QStringLiteral("CREATE TABLE [DOR_ImportData_ERRORS] ('old' int)")});
    m_dialogs.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(importText("abc,fine,1\n"              // type mismatch
                           "\n"
                           "2,only\n"                  // too few
                           "3,x,0,extra,\"q,r\"\n"     // too many
                           "4,\"two\nlines\",1\n"      // quoted value over two lines
                           "5,much too long,1\n",      // too long for varchar(10)
                           asking()));
    // Failed values stay empty while the rest of each record is saved. abc gives no n, the
    // too-long text gives no c, the short line leaves b empty, and the extra values are not
    // stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")),
              QStringList({QStringLiteral("|fine|True"), QStringLiteral("2|only|"),
                           QStringLiteral("3|x|False"), QStringLiteral("4|two\nlines|True"),
                           QStringLiteral("5||True")}));
    EXPECT_EQ(errorRows(),
              QStringList({QStringLiteral("1|abc|1|Type mismatch error: expecting data of type Integer"),
                           QStringLiteral("3||3|") + kNotEnough.arg(2).arg(3),
                           QStringLiteral("4|extra,\"q,r\"|4|") + kExtra,
                           QStringLiteral("7|much too long|2|Type mismatch error: expecting data of type Characters")}));
    // All 5 records are kept, although 4 of them had errors.
    EXPECT_EQ(m_imported, 5);
    EXPECT_EQ(m_errors, 4);
    EXPECT_EQ(m_dialogs.messages(),
              QStringList({QStringLiteral("Errors in import|5 records were imported however 4 "
                                          "errors occured. ")
                           + kErrorsTail}));
}

TEST_F(CsvImporterTest, FourBadLinesAskWhetherToGoOn)
{
    // Each of the first four lines has a non-integer n and only two values, so each gives two
    // errors, 8 in all.
    const QByteArray file = "x,a\ny,b\nz,c\nw,d\n5,e,1\n6,f,0\n";
    struct Case {
        MsgAnswer answer;
        int imported;
    };
    // No stops right after the question, leaving the 4 bad records already saved. Yes goes on, so
    // all 6 are saved.
    for (const Case &c : {Case{MsgAnswer::No, 4}, Case{MsgAnswer::Yes, 6}}) {
        SCOPED_TRACE(int(c.answer));
        run({QStringLiteral("DELETE FROM [t]")});
        m_dialogs.clear();
        m_dialogs.answerMessage(c.answer);
        m_dialogs.answerMessage(MsgAnswer::Ok);
        ASSERT_TRUE(importText(file, asking()));
        EXPECT_EQ(m_dialogs.messages().first(), kFourBad);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")).size(), c.imported);
        EXPECT_EQ(m_imported, c.imported);
        // Each bad line has a type mismatch and too few values.
        EXPECT_EQ(errorRows().size(), 8);
        EXPECT_EQ(m_dialogs.messages().last(),
                  QStringLiteral("Errors in import|%1 records were imported however 8 errors "
                                 "occured. ").arg(c.imported)
                      + kErrorsTail);
    }
}

TEST_F(CsvImporterTest, NothingStorableCancelsTheRecord)
{
    m_dialogs.answerMessage(MsgAnswer::Ok);
    // n fails, but the empty strings for c and b are stored, so the record counts as storable and
    // is kept.
    ASSERT_TRUE(importText("abc,,\n", asking()));
    // "" for a text field is stored, so the record is kept even though n failed.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")), QStringList({QStringLiteral("||")}));

    run({QStringLiteral("CREATE TABLE [nums] ('a' int,'b' float)")});
    m_dialogs.clear();
    m_dialogs.answerMessage(MsgAnswer::Ok);
    // x and y both fail for the int and float fields, so nothing of that record can be stored and
    // it is dropped. Only 1,2 remains.
    writeBytes(path(QStringLiteral("bad.csv")), "x,y\n1,2\n");
    ASSERT_TRUE(importFile(path(QStringLiteral("bad.csv")), asking(),
                           QStringLiteral("SELECT * FROM [nums]")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [nums]")), QStringList({QStringLiteral("1|2")}));
    EXPECT_EQ(m_imported, 1);
}

TEST_F(CsvImporterTest, OpenAndEmptyFileFailures)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    // The missing file is never written. The other three hold only whitespace and line breaks, or
    // the UTF-16 mark that unicode() uses followed by a line break, and all count as empty.
    const QList<Case> cases = {
        {"missing", QByteArray(),
         QStringLiteral("Error!|Open CSV error! Make sure the file is not in use by another program")},
        {"empty.csv", QByteArray(), QStringLiteral("Error!|The CSV file is empty!")},
        {"blank.csv", QByteArray(" \r\n\t\n\n"), QStringLiteral("Error!|The CSV file is empty!")},
        {"mark.csv", QByteArray("\xFF\xFE\x0A\x00", 4), QStringLiteral("Error!|The CSV file is empty!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        if (QByteArray(c.name) != "missing")
            writeBytes(file, c.bytes);
        m_dialogs.clear();
        m_dialogs.answerMessage(MsgAnswer::Ok);
        // AskHeader is set, yet the only message is the error, so these checks come before the
        // header question.
        EXPECT_FALSE(importFile(file, asking(CsvImporter::AskHeader)));
        EXPECT_EQ(m_dialogs.messages(), QStringList({c.message}));
    }
    // None of these failures leaves an error table behind.
    EXPECT_FALSE(tableExists(CsvImporter::kErrorTable));
}

TEST_F(CsvImporterTest, ReadOnlyRecordsetIsRefused)
{
    run({QStringLiteral("CREATE TABLE [u] ('n' int)")});
    writeBytes(path(QStringLiteral("in.csv")), "1\n");
    m_dialogs.answerMessage(MsgAnswer::Ok);
    // A COUNT(*) select cannot take new records, so the import returns false with the read-only
    // message.
    EXPECT_FALSE(importFile(path(QStringLiteral("in.csv")), asking(),
                            QStringLiteral("SELECT COUNT(*) FROM [u]")));
    EXPECT_EQ(m_dialogs.messages(),
              QStringList({QStringLiteral("Error!|Error # 800A0CB3\nCannot perform action. Table "
                                          "may be read-only.")}));
}

TEST_F(CsvImporterTest, CommaDecimalLocaleReadsPointNumbers)
{
    // Under the German locale the file's point decimals and exponent forms are still read. The
    // display below uses commas.
    LocaleScope locale("de_DE");
    run({QStringLiteral("CREATE TABLE [f] ('x' float,'i' int)")});
    writeBytes(path(QStringLiteral("nums.csv")), "1.125,1000\n-2.5,\"3\"\n1e3,7\n");
    CsvImporter::Options options = asking();
    options.interactive = false;
    options.showSummary = false;
    ASSERT_TRUE(importFile(path(QStringLiteral("nums.csv")), options,
                           QStringLiteral("SELECT * FROM [f]")));
    // 1e3 is read as 1000, and the quoted 3 converts for the int field.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [f]")),
              QStringList({QStringLiteral("1,125|1000"), QStringLiteral("-2,5|3"),
                           QStringLiteral("1000|7")}));
}

// A number going into a whole-number field rounds as SQL and the grid round it.
TEST_F(CsvImporterTest, WholeNumbersRoundAsSqlRoundsThem)
{
    CsvImporter::Options options = asking();
    options.interactive = false;
    options.showSummary = false;
    // 2.5 and -2.5 round away from zero, to 3 and -3, the same result as the SQL INSERTs of the
    // same values give.
    ASSERT_TRUE(importText("2.5,a,0\n-2.5,b,0\n", options));
    run({QStringLiteral("INSERT INTO [t] ([n], [c]) VALUES (2.5, \"sql\")"),
         QStringLiteral("INSERT INTO [t] ([n], [c]) VALUES (-2.5, \"sql\")")});
    EXPECT_EQ(rows(QStringLiteral("SELECT [n] FROM [t]")),
              QStringList({QStringLiteral("3"), QStringLiteral("-3"), QStringLiteral("3"), QStringLiteral("-3")}));
}

TEST_F(CsvImporterTest, WithoutAWindowNothingIsShownAndErrorsCanGoUnlogged)
{
    CsvImporter::Options options = asking(CsvImporter::AskHeader);
    options.interactive = false;
    options.showSummary = false;
    options.logErrors = false;
    // Without a window AskHeader asks nothing and the first line is imported as data, so all 5
    // lines become records.
    ASSERT_TRUE(importText("x,a\ny,b\nz,c\nw,d\n5,e,1\n", options));
    EXPECT_EQ(m_imported, 5);
    // The four bad lines give 8 errors. They are counted, but with logErrors off they are not
    // written to any table.
    EXPECT_EQ(m_errors, 8);
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
    EXPECT_FALSE(tableExists(CsvImporter::kErrorTable));
}

// Export and import again give the same rows, in a Unicode file and in 8-bit ones.
TEST_F(CsvImporterTest, RoundTripsRealWorldValues)
{
    run({QStringLiteral("CREATE TABLE [src] ('id' int,'name' varchar(40),'note' text,"
                        "'ok' bit,'amount' float,'day' datetime)")});
    // The values cover accents, quotes, commas, line breaks, leading blanks, empty fields, NULLs
    // and non-Latin text.
    const QStringList values = {
        QStringLiteral("1|Caf\u00e9 \"Le Coin\", Paris|first line\nsecond, line|True|12.5|2024-01-31"),
        QStringLiteral("2|na\u00efve|\"quoted\"|False|-0.001|"),
        QStringLiteral("3||  leading blanks||1000000|1999-12-31 23:59:00"),
        QStringLiteral("4|\u4e2d\u6587|,,,|True||"),
    };
    {
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [src]")));
        for (const QString &row : values) {
            const QStringList fields = row.split(QLatin1Char('|'));
            ASSERT_TRUE(rs.addNew());
            for (int i = 0; i < fields.size(); ++i)
                ASSERT_TRUE(rs.setField(i, fields.at(i), false)) << i;
            ASSERT_TRUE(rs.update());
        }
    }
    // The expected rows are whatever the source table displays, so the check does not depend on
    // how each type is shown.
    const QStringList expected = rows(QStringLiteral("SELECT * FROM [src]"));
    const QString file = path(QStringLiteral("round.csv"));
    {
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [src]")));
        CsvExporter::Options options;
        options.interactive = false;
        options.header = CsvExporter::WriteHeader;
        options.ifExists = CsvExporter::Overwrite;
        ASSERT_TRUE(CsvExporter(options).run(file, rs));
    }
    const QString text = unicodeText(file);
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList rows;
    };
    // Every line break becomes CRLF, including the one inside the quoted note, which is why
    // crlfRows changes its first row.
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The line break inside a value is kept as the file has it.
    QStringList crlfRows = expected;
    crlfRows[0].replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The same data in three encodings: the UTF-16 file as exported, UTF-8 with CRLF line ends,
    // and UTF-8 with its mark.
    const QList<Case> cases = {
        {"unicode", readBytes(file), expected},
        {"utf8 crlf", crlf.toUtf8(), crlfRows},
        {"utf8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), expected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // dst is recreated for each case so that rows from an earlier case do not remain.
        if (tableExists(QStringLiteral("dst")))
            run({QStringLiteral("DROP TABLE [dst]")});
        run({QStringLiteral("CREATE TABLE [dst] ('id' int,'name' varchar(40),'note' text,"
                            "'ok' bit,'amount' float,'day' datetime)")});
        writeBytes(path(QStringLiteral("again.csv")), c.bytes);
        // HasHeader skips the line of field names the export wrote.
        CsvImporter::Options options = asking(CsvImporter::HasHeader);
        options.interactive = false;
        options.showSummary = false;
        ASSERT_TRUE(importFile(path(QStringLiteral("again.csv")), options,
                               QStringLiteral("SELECT * FROM [dst]")));
        EXPECT_EQ(m_errors, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [dst]")), c.rows);
    }
}

// A database that cannot grow (a full disk) fails the commit: the import says how many
// records were kept, and that number is what the table holds.
TEST_F(CsvImporterTest, FullDiskReportsOnlyTheCommittedRecords)
{
    QByteArray file;
    // 6000 records are far more than fit into 64 KiB, so the database file must reach the limit.
    for (int i = 0; i < 6000; ++i)
        file += QByteArray::number(i) + ",\"text " + QByteArray::number(i) + "\",1\n";
    writeBytes(path(QStringLiteral("many.csv")), file);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    bool done = true;
    {
        // Files of the process may not grow past 64 KiB while the import runs.
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Growing a file past the limit raises SIGXFSZ, which ends the process unless the signal
        // is ignored. When it is ignored, the write fails with an error instead.
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        done = importFile(path(QStringLiteral("many.csv")), asking());
        // The limit and the handler are both restored before the test writes any further files.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE(done);
    const int kept = rows(QStringLiteral("SELECT * FROM [t]")).size();
    // The reported count must equal the rows the table holds after the failed commit.
    EXPECT_EQ(m_imported, kept);
    EXPECT_LT(kept, 6000);
    const QStringList messages = m_dialogs.messages();
    // Only the error message is shown, and no success message follows it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(
        QStringLiteral("Errors in import|Only %1 records were imported. The database could not save the data "
                       "from line ").arg(kept)))
        << messages.first().toStdString();
}

// Another program reading the database keeps the commit from happening: nothing is
// reported as imported that the table does not hold.
TEST_F(CsvImporterTest, BusyReaderReportsOnlyTheCommittedRecords)
{
    EngineDatabase reader;
    ASSERT_EQ(reader.open(m_dbPath), EngineError::Ok);
    // The transaction keeps the cursor's lock in place until commitBulk below.
    ASSERT_EQ(reader.beginBulk(), EngineError::Ok);
    int32_t code = 0;
    ASSERT_TRUE(reader.openCursor(QStringLiteral("SELECT * FROM [t]"), &code)); // holds a read lock
    // The import waits for the reader only briefly before its commit fails.
    m_connection.engine()->setBusyTimeout(100);
    CsvImporter::Options options = asking();
    options.logErrors = false;
    m_dialogs.answerMessage(MsgAnswer::Ok);
    EXPECT_FALSE(importText("1,a,1\n2,b,0\n3,c,1\n", options));
    reader.commitBulk();
    reader.close();
    // The count is 0 because nothing was committed, which matches the empty table.
    EXPECT_EQ(m_imported, 0);
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM [t]")).isEmpty());
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().first().startsWith(
        QStringLiteral("Errors in import|Only 0 records were imported. The database could not save the data from "
                       "line 1 of the CSV file on")))
        << m_dialogs.messages().first().toStdString();
    // Once the reader is gone, the same import works.
    m_dialogs.answerMessage(MsgAnswer::Ok);
    // Once commitBulk and close have released the lock, the same import saves all 3 records.
    EXPECT_TRUE(importText("1,a,1\n2,b,0\n3,c,1\n", options));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")).size(), 3);
}

// A table with CHECK constraints of its own (a file made by another program) keeps them
// during an import.
TEST_F(CsvImporterTest, ForeignCheckConstraintsStayInForce)
{
    const QString file = path(QStringLiteral("plain.cdb"));
    {
        EngineDatabase plain;
        ASSERT_EQ(plain.execute(QStringLiteral("CREATE DATABASE [%1]").arg(file)), EngineError::Ok);
    }
    sqlite3 *db = nullptr;
    // The table is created through SQLite directly, so its CHECK constraint is not one the engine
    // made.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE p (n integer CHECK (n > 0), s text)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    CDBConnection connection;
    ASSERT_TRUE(connection.open(file));
    Recordset target(&connection);
    ASSERT_TRUE(target.openQuietly(QStringLiteral("SELECT * FROM [p]")));
    writeBytes(path(QStringLiteral("p.csv")), "1,a\n-5,b\n2,c\n");
    CsvImporter::Options options = asking();
    options.interactive = false;
    options.showSummary = false;
    CsvImporter importer(options);
    // The -5 line breaks n > 0. The import still returns true, counts that line as one error and
    // keeps the other two records.
    EXPECT_TRUE(importer.importInto(path(QStringLiteral("p.csv")), target));
    EXPECT_EQ(importer.importedCount(), 2);
    EXPECT_EQ(importer.errorCount(), 1);
    EXPECT_EQ(RecordsetText::rows(connection, QStringLiteral("SELECT * FROM [p]")),
              QStringList({QStringLiteral("1|a"), QStringLiteral("2|c")}));
}

// Floats come back as the very same doubles, the largest and the smallest included.
TEST_F(CsvImporterTest, RoundTripKeepsEveryDoubleExactly)
{
    run({QStringLiteral("CREATE TABLE [src] ('x' float)"), QStringLiteral("CREATE TABLE [dst] ('x' float)")});
    // The values include the largest and lowest finite doubles, the smallest subnormal, and
    // numbers that need many significant digits.
    const QList<double> values = {3.14159265358979, -4e-11, 0.1 + 0.2, 1e17 + 8, -1e-300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::denorm_min(), 123456789.123456789};
    Recordset src(&m_connection);
    ASSERT_TRUE(src.openQuietly(QStringLiteral("SELECT * FROM [src]")));
    for (double v : values) {
        ASSERT_EQ(src.cursor()->addNew(), EngineError::Ok);
        // setValue stores the double itself without going through text, so the CSV text is the
        // only conversion the number passes through.
        ASSERT_EQ(src.cursor()->setValue(0, v), EngineError::Ok);
        ASSERT_EQ(src.cursor()->update(), EngineError::Ok);
    }
    CsvExporter::Options out;
    out.interactive = false;
    out.header = CsvExporter::NoHeader;
    ASSERT_TRUE(CsvExporter(out).run(path(QStringLiteral("floats.csv")), src));
    CsvImporter::Options in = asking();
    in.interactive = false;
    in.showSummary = false;
    ASSERT_TRUE(importFile(path(QStringLiteral("floats.csv")), in, QStringLiteral("SELECT * FROM [dst]")));
    EXPECT_EQ(m_errors, 0);
    Recordset dst(&m_connection);
    ASSERT_TRUE(dst.openQuietly(QStringLiteral("SELECT * FROM [dst]")));
    QList<double> back;
    for (bool more = dst.moveFirst(); more && !dst.isEof(); more = dst.moveNext())
        back << dst.cursor()->value(0).toDouble();
    // The comparison is exact, with no tolerance. The export must write enough digits, and the
    // import must read them back to the same double.
    EXPECT_EQ(back, values);
}

// Numbers are read without a general parse where that is exact: whatever path a text takes,
// the stored double is the one a full parse gives.
TEST_F(CsvImporterTest, NumbersStoreWhatAFullParseGives)
{
    run({QStringLiteral("CREATE TABLE [f] ('x' float)")});
    // The texts cover signs, leading and trailing points, leading zeros, long digit strings and
    // exponents.
    const QList<QByteArray> texts = {"0.1", "-0", "2.675", "0.30000000000000004", "9007199254740992",
                                     "9007199254740993", "123456789.123456789", "1234567890123456789",
                                     "12345678901234567890", "0.0000000000000000001", "-.5", "5.", "+00012.50",
                                     "1e-22", "4.9406564584124654e-324", "17976931348623157e292"};
    writeBytes(path(QStringLiteral("nums.csv")), texts.join('\n') + '\n');
    CsvImporter::Options options = asking();
    options.interactive = false;
    options.showSummary = false;
    ASSERT_TRUE(importFile(path(QStringLiteral("nums.csv")), options, QStringLiteral("SELECT * FROM [f]")));
    Recordset stored(&m_connection);
    ASSERT_TRUE(stored.openQuietly(QStringLiteral("SELECT * FROM [f]")));
    ASSERT_EQ(stored.cursor()->recordCount(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // std::from_chars does not accept a leading plus, so the plus is cut off for the reference
        // parse.
        const QByteArray text = texts.at(i).startsWith('+') ? texts.at(i).mid(1) : texts.at(i);
        double parsed = 0;
        std::from_chars(text.constData(), text.constData() + text.size(), parsed);
        // Records are read by position, which relies on them being stored in file order.
        ASSERT_TRUE(stored.cursor()->moveTo(i));
        const double value = stored.cursor()->value(0).toDouble();
        EXPECT_EQ(value, parsed) << text.constData();
    }
}

// A UTF-8 file with a damaged byte stays UTF-8: the user is told how many bytes could not
// be read and may stop before anything is written.
TEST_F(CsvImporterTest, DamagedUtf8IsReadAsUtf8AfterSayingSo)
{
    // Only one byte, on the second line, is not valid UTF-8, so the question below counts 1.
    const QByteArray bytes("1,\"Z\xC3\xBCrich\",1\n2,\"bad\xFF\",0\n3,\"S\xC3\xA3o\",1\n");
    const QString question = QStringLiteral(
        "Invalid characters|The CSV file is UTF-8 text, but 1 of its bytes are not valid UTF-8. They will be read "
        "as the character \uFFFD.\n\nWould you like to continue importing data from the CSV file?");
    // No ends the import before any record is written.
    m_dialogs.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(importText(bytes, asking()));
    EXPECT_EQ(m_dialogs.messages(), QStringList({question}));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM [t]")).isEmpty());

    m_dialogs.clear();
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerMessage(MsgAnswer::Ok);
    EXPECT_TRUE(importText(bytes, asking()));
    // With Yes, the bad byte becomes U+FFFD and the rest of the file is read as UTF-8.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")),
              QStringList({QStringLiteral("1|Z\u00fcrich|True"), QStringLiteral("2|bad\ufffd|False"),
                           QStringLiteral("3|S\u00e3o|True")}));
}

TEST_F(CsvImporterTest, LegacyEightBitFile)
{
    // The expected row shows this byte read as é, without any question, unlike the damaged UTF-8
    // file above.
    writeBytes(path(QStringLiteral("latin.csv")), "1,\"caf\xE9\",1\n");
    CsvImporter::Options options = asking();
    options.interactive = false;
    options.showSummary = false;
    ASSERT_TRUE(importFile(path(QStringLiteral("latin.csv")), options));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")),
              QStringList({QStringLiteral("1|caf\u00e9|True")}));
}

} // namespace

namespace {

TEST_F(CsvImporterTest, DatesInIsoAndLocaleFormsStoreTheSameValue)
{
    // en_GB makes the day-first form the locale form, both for reading 31/12/1999 and for display.
    LocaleScope locale("en_GB");
    run({QStringLiteral("CREATE TABLE [d] ('day' datetime)")});
    writeBytes(path(QStringLiteral("dates.csv")),
               "1999-12-31\n1999-12-31 23:59\n1999-12-31T23:59:30\n31/12/1999 23:59\n"
               "2024-02-30\n1999-12-31 24:00\nsoon\n");
    CsvImporter::Options options;
    options.interactive = false;
    options.showSummary = false;
    options.header = CsvImporter::NoHeader;
    ASSERT_TRUE(importFile(path(QStringLiteral("dates.csv")), options,
                           QStringLiteral("SELECT * FROM [d]")));
    EXPECT_EQ(m_imported, 4);
    // A date without a time displays without one. The T form and the locale form store the same
    // values as the space-separated forms.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [d]")),
              QStringList({QStringLiteral("31/12/1999"), QStringLiteral("31/12/1999 23:59"),
                           QStringLiteral("31/12/1999 23:59:30"), QStringLiteral("31/12/1999 23:59")}));
    // Each rejected line logs its text, field 1 and the Date/Time mismatch message.
    const QString mismatch = QStringLiteral("|1|Type mismatch error: expecting data of type Date/Time");
    EXPECT_EQ(errorRows(),
              QStringList({QStringLiteral("5|2024-02-30") + mismatch,
                           QStringLiteral("6|1999-12-31 24:00") + mismatch,
                           QStringLiteral("7|soon") + mismatch}));
}

} // namespace
