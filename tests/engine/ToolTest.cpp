// dorvane-sql: statements from arguments or standard input, rows as CSV, failures as
// "Error # %X" with the message, and the exit code.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one run of the tool: its exit code and its whole standard output and standard
// error, decoded as UTF-8.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool at DORVANE_SQL_PATH and writes the input to its standard input. Closing the
// write channel gives the tool end of input, so a tool reading statements from standard input can
// finish. The call waits at most 30 seconds.
ToolRun runTool(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(DORVANE_SQL_PATH), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The script mixes a comment line, a blank line and two statements on one line separated by a
// semicolon. The query then checks CSV quoting: a comma forces quotes, inner quotes are doubled, a
// semicolon stays bare, and NULL prints as an empty field.
TEST(Tool, CreatesRunsScriptsAndPrintsCsv)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("sample.cdb"));
    const QByteArray script =
        "-- a sample\n"
        "CREATE TABLE [people] ('Name' varchar(20),'City' text,'Age' int)\n"
        "\n"
        "INSERT INTO [people] VALUES (\"Ann, Jr.\",\"Oslo\",31); INSERT INTO [people] VALUES (\"Bo \"\"B\"\"\",\"a;b\",NULL)\n";
    ToolRun r = runTool({QStringLiteral("--create"), db}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // ORDER BY [Name] fixes the row order, because "Ann, Jr." sorts before "Bo", so the expected
    // text can be compared exactly.
    r = runTool({db, QStringLiteral("SELECT * FROM [people] ORDER BY [Name]")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Name,City,Age\n\"Ann, Jr.\",Oslo,31\n\"Bo \"\"B\"\"\",a;b,\n"));
}

TEST(Tool, FailuresPrintTheCodeAndMessageAndExitNonZero)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("t.cdb"));
    ASSERT_EQ(runTool({QStringLiteral("--create"), db, QStringLiteral("CREATE TABLE [t] ('x' int)")}).exitCode, 0);

    // The first statement fails on a missing table, but its error goes to standard error and only
    // makes the exit code non-zero. The count from the second statement still arrives on standard
    // output.
    ToolRun r = runTool({db, QStringLiteral("SELECT * FROM [nobody]"), QStringLiteral("SELECT count(*) FROM [t]")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Error # 80040E37\nThe specified table does not exist.\n")))
        << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("count(*)\n0\n")); // later statements still run

    // A plain text file given in place of a database must be refused with its own error code, not
    // read as data.
    const QString notDb = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(notDb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some text, not a database at all\n");
    f.close();
    r = runTool({notDb, QStringLiteral("SELECT * FROM MSysTables")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Error # 80004005\n")));
    // Without --create, a database path that does not exist fails and leaves no file behind.
    EXPECT_NE(runTool({dir.filePath(QStringLiteral("missing.cdb")), QStringLiteral("SELECT 1")}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.cdb"))));
}

}
