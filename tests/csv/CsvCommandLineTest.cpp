// dorvane-sql DB --import / --export: the menus' CSV code from the command line, messages
// on standard error, a failure or a record not imported giving a non-zero exit.

#include "CsvFixture.h"

#include <QProcess>

namespace {

// What one run of the tool gave back: its exit code, and its standard output and standard error
// decoded as UTF-8.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CsvCommandLineTest : public CsvFixture {
protected:
    // Creates the people table over the fixture's connection, then closes that connection so the
    // tool is the only one with the database open while it runs.
    void SetUp() override
    {
        run({QStringLiteral("CREATE TABLE [people] ('Name' varchar(20),'Age' int,'Born' datetime)")});
        m_connection.close(); // the tool works on the file alone
    }

    // Passes the database path first, then the given arguments. Closing the write channel gives
    // the tool end of input at once, and it has up to 30 seconds to finish.
    ToolRun tool(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(DORVANE_SQL_PATH), QStringList{m_dbPath} + args);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Opens the database only for this query and closes it again, so the next tool run finds the
    // file free.
    QStringList rowsOf(const QString &sql)
    {
        EXPECT_TRUE(m_connection.open(m_dbPath));
        const QStringList found = rows(sql);
        m_connection.close();
        return found;
    }
};

TEST_F(CsvCommandLineTest, ImportIntoAnExistingOrANewTable)
{
    // The file has a header line, a quoted name that holds a comma, and a line for Bob whose Age x
    // is not an integer and whose Born is empty.
    writeBytes(path(QStringLiteral("people.csv")), "Name,Age,Born\n\"Ann, Jr.\",31,2024-01-06\nBob,x,\n");

    // An existing table: its types convert the values, what does not fit goes to the error table.
    ToolRun r = tool({QStringLiteral("--import"), path(QStringLiteral("people.csv")), QStringLiteral("people"),
                      QStringLiteral("--header")});
    // Exit code 1 means some values failed. The summary goes to standard error and nothing goes to
    // standard output.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("[Errors in import] 2 records were imported however 1 errors occured.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [Name], [Age] FROM [people]")),
              QStringList({QStringLiteral("Ann, Jr.|31"), QStringLiteral("Bob|")}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [CSVLine], [ReadValue] FROM [DOR_ImportData_ERRORS]")),
              QStringList{QStringLiteral("3|x")});

    // No table of that name: a new one, named after the file when no name is given.
    r = tool({QStringLiteral("--import"), path(QStringLiteral("people.csv")), QStringLiteral("--header")});
    // With no table name the target is named after the file, people. That table exists, so Bob's
    // Age fails again and the exit code is again 1.
    EXPECT_EQ(r.exitCode, 1) << "the table people exists, so the file goes into it";
    writeBytes(path(QStringLiteral("towns.list.csv")), "Oslo,700\nBergen,280\n");
    // Without a table name, towns.list.csv becomes a new table towns_list, the dot turned into an
    // underscore.
    r = tool({QStringLiteral("--import"), path(QStringLiteral("towns.list.csv"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("[Success!] Successfully imported 2 records from the CSV file.\n"));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM [towns_list]")),
              QStringList({QStringLiteral("Oslo|700"), QStringLiteral("Bergen|280")}));
    r = tool({QStringLiteral("--import"), path(QStringLiteral("towns.list.csv")), QStringLiteral("Town List")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With no header and no existing table, the new columns are named Field1, Field2 and so on.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [Field1] FROM [Town List]")),
              QStringList({QStringLiteral("Oslo"), QStringLiteral("Bergen")}));

    r = tool({QStringLiteral("--import"), path(QStringLiteral("missing.csv")), QStringLiteral("people")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Open CSV error!"))) << r.err.toStdString();
}

TEST_F(CsvCommandLineTest, ExportATableOrASelectOverwritingOrAppending)
{
    ASSERT_TRUE(m_connection.open(m_dbPath));
    // The doubled quotes in the SQL literal give the value Ann "A". The export must quote that
    // value and double its inner quotes again.
    run({QStringLiteral("INSERT INTO [people] VALUES (\"Ann \"\"A\"\"\", 31, NULL)")});
    m_connection.close();
    const QString out = path(QStringLiteral("out.csv"));
    ToolRun r = tool({QStringLiteral("--export"), QStringLiteral("people"), out, QStringLiteral("--header")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("[Success!] Data successfuly saved to CSV file %1\n").arg(out));
    // The NULL Born gives an empty last field. unicodeText also checks that the file starts with
    // the UTF-16 mark.
    EXPECT_EQ(unicodeText(out), QStringLiteral("Name,Age,Born\n\"Ann \"\"A\"\"\",31,\n"));

    // --append adds the one-column result of the select after the existing lines, without writing
    // another header line.
    r = tool({QStringLiteral("--export"), QStringLiteral("SELECT [Age] FROM [people]"), out, QStringLiteral("--append")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(unicodeText(out), QStringLiteral("Name,Age,Born\n\"Ann \"\"A\"\"\",31,\n31\n"));

    // Without --append the file is overwritten, and without --header no line of field names is
    // written.
    r = tool({QStringLiteral("--export"), QStringLiteral("people"), out});
    EXPECT_EQ(unicodeText(out), QStringLiteral("\"Ann \"\"A\"\"\",31,\n"));

    // An unknown table makes the tool fail, and the file keeps what the previous run wrote.
    r = tool({QStringLiteral("--export"), QStringLiteral("nobody"), out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error # 80040E37"))) << r.err.toStdString();
    EXPECT_EQ(unicodeText(out), QStringLiteral("\"Ann \"\"A\"\"\",31,\n")); // untouched

    // When no output file is given the tool exits with 2, which is distinct from the 1 of an
    // import that had errors.
    r = tool({QStringLiteral("--export"), QStringLiteral("people")});
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
