/*
 * Runs Startup against a fresh CDBConnection with a given command line, then checks the resulting
 * StartupRequest, whether the connection opened, the settings written and the prompts that
 * m_dialogs recorded. Tests that expect a message queue an answer with answerMessage before
 * calling start. Databases come from the fixture's makeDatabase and makeSampleDatabase helpers,
 * and withProcs adds a table of stored queries for the query switch. The variable handlers are
 * static, so teardown clears them before the connection closes.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "Shell.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class StartupTest : public AppFixture {
protected:
    // The variable handlers set in QueryTargets are static, so they are cleared here; otherwise
    // they would still be installed in later tests.
    void TearDown() override
    {
        Startup::setVariableHandling(nullptr, nullptr);
        m_connection.close();
        AppFixture::TearDown();
    }

    // Each call replaces the previous Startup. A request reference taken earlier then points into
    // the destroyed object, so each test reads its request before calling start again.
    const StartupRequest &start(const QString &commandLine)
    {
        m_startup = std::make_unique<Startup>(m_connection);
        m_startup->run(CommandLine(commandLine));
        return m_startup->request();
    }

    // Builds a Contacts table with one row for Ann and three stored queries. All is plain SQL.
    // ByName holds a !who! variable inside a doubled-quote text. Broken names a table that does
    // not exist.
    QString withProcs(const QString &fileName)
    {
        return makeDatabase(fileName,
                            {QStringLiteral("CREATE TABLE [Contacts] ('ID' int, 'Name' varchar(60))"),
                             QStringLiteral("INSERT INTO [Contacts] VALUES (1, \"Ann\")"),
                             QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)"),
                             QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"All\", \"SELECT * FROM [Contacts]\")"),
                             QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"ByName\", "
                                            "\"SELECT * FROM [Contacts] WHERE [Name] = \"\"!who!\"\"\")"),
                             QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"Broken\", \"SELECT * FROM [Nowhere]\")")});
    }

    CDBConnection m_connection;
    std::unique_ptr<Startup> m_startup;
};

// Recorded messages read as the title, a bar, then the text; this is the title part that every
// shortcut error shares.
const QString kShortcutError = QStringLiteral("Shortcut Error!|");

// Even with nothing on the command line, startup writes LoadLast as 1 and creates an empty
// Recent/1 entry, opens no database and asks nothing.
TEST_F(StartupTest, EmptyCommandLineMaterialisesLoadLastAndOpensNothing)
{
    const StartupRequest &request = start(QString());
    EXPECT_FALSE(m_connection.isOpen());
    EXPECT_EQ(request.startPage, 0);
    EXPECT_EQ(setting("Recent/LoadLast").toInt(), 1);
    ASSERT_TRUE(hasSetting("Recent/1"));
    EXPECT_EQ(setting("Recent/1").toString(), "");
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

TEST_F(StartupTest, StoresProgramsPathAndAppliesBooleanTexts)
{
    // The programs path stored in the settings must be the shell's applications folder.
    Startup::storeProgramsPath();
    EXPECT_FALSE(setting("ProgramsPath").toString().isEmpty());
    EXPECT_EQ(setting("ProgramsPath").toString(), Shell::applicationsFolder());

    // With no boolean settings present, the connection gets True and False, and those defaults are
    // written back.
    Startup::applyBooleanTexts(m_connection);
    EXPECT_EQ(m_connection.trueText(), "True");
    EXPECT_EQ(m_connection.falseText(), "False");
    EXPECT_EQ(setting("TrueString").toString(), "True") << "the defaults are written on first read";

    // Once the settings hold Yes and No, a second call applies them instead of the defaults.
    setSetting("TrueString", "Yes");
    setSetting("FalseString", "No");
    Startup::applyBooleanTexts(m_connection);
    EXPECT_EQ(m_connection.trueText(), "Yes");
    EXPECT_EQ(m_connection.falseText(), "No");
}

// Three passes: the most recent database opens while LoadLast is 1, nothing opens at 0, and a
// deleted recent file is skipped without any message.
TEST_F(StartupTest, MostRecentDatabaseOpensOnlyWhenLoadLastIsOne)
{
    const QString path = makeSampleDatabase(QStringLiteral("last.cdb"));
    setSetting("Recent/1", path);
    start(QString());
    EXPECT_TRUE(m_connection.isOpen());
    EXPECT_EQ(m_startup->request().databasePath, path);
    m_connection.close();

    setSetting("Recent/LoadLast", 0);
    start(QString());
    EXPECT_FALSE(m_connection.isOpen());

    // A recent database that has gone is not reported.
    setSetting("Recent/LoadLast", 1);
    QFile::remove(path);
    start(QString());
    EXPECT_FALSE(m_connection.isOpen());
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

TEST_F(StartupTest, TableSwitchInAnyCaseOpensTableOnResultsPage)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    // The switch letter is matched in either case, and a table target becomes a plain SELECT of
    // that table for both the source and the unfiltered SQL.
    for (const char *sw : {"/T", "/t"}) {
        const StartupRequest &request = start(path + QStringLiteral(" %1 Contacts").arg(QLatin1String(sw)));
        EXPECT_TRUE(m_connection.isOpen());
        EXPECT_EQ(request.startPage, 1);
        EXPECT_EQ(request.tableName, "Contacts");
        EXPECT_EQ(request.sourceSql, "SELECT * FROM [Contacts]");
        EXPECT_EQ(request.unfilteredSql, request.sourceSql);
        EXPECT_FALSE(request.singleRecord);
    }
    // The /s switch also lands on page 1 but marks a single-record request with view mode 2.
    const StartupRequest &single = start(path + QStringLiteral(" /s Orders"));
    EXPECT_EQ(single.startPage, 1);
    EXPECT_TRUE(single.singleRecord);
    EXPECT_EQ(single.viewMode, 2);
    // The program's own system tables exist once a database is open.
    EXPECT_EQ(m_connection.execute(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")), 0);
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

TEST_F(StartupTest, RelativePathIsKeptAbsolute)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    const QString previous = QDir::currentPath();
    // The working directory is switched only around start and restored before the checks.
    // Canonical paths are compared so that different spellings of the same file still match.
    QDir::setCurrent(m_dir.path());
    const StartupRequest &request = start(QStringLiteral("shop.cdb /t Contacts"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(m_connection.isOpen());
    EXPECT_EQ(QFileInfo(request.databasePath).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(request.databasePath).isAbsolute());
    EXPECT_EQ(request.tableName, "Contacts");
}

TEST_F(StartupTest, DatabaseFromTheCommandLineHeadsTheRecentList)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    const QString other = makeSampleDatabase(QStringLiteral("other.cdb"));
    setSetting(QStringLiteral("Recent/1"), other);
    // A database named on the command line moves to Recent/1 and pushes the previous head down to
    // Recent/2.
    start(path + QStringLiteral(" /t Contacts"));
    EXPECT_EQ(setting(QStringLiteral("Recent/1")).toString(), path);
    EXPECT_EQ(setting(QStringLiteral("Recent/2")).toString(), other);
    // opening the most recent one at start changes nothing; a missing file never enters
    start(QString());
    EXPECT_EQ(setting(QStringLiteral("Recent/1")).toString(), path);
    // An answer is queued here because the missing file raises a shortcut error.
    m_dialogs.answerMessage();
    start(pathOf(QStringLiteral("missing.cdb")));
    EXPECT_EQ(setting(QStringLiteral("Recent/1")).toString(), path);
    // If the missing path had been added, the list would shift to missing, path, other, and
    // Recent/3 would hold other; it must stay empty.
    EXPECT_EQ(setting(QStringLiteral("Recent/3")).toString(), QString());
}

TEST_F(StartupTest, UnusableDatabaseOnCommandLineIsReported)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    const QString readOnly = makeSampleDatabase(QStringLiteral("locked.cdb"));
    // Removing the owner's write permission makes this file unusable for opening; the permission
    // is given back at the end of the test.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QString cases[] = {
        path + QStringLiteral(" /t"),                       // switch with nothing after: all path
        pathOf(QStringLiteral("missing.cdb")) + QStringLiteral(" /t Contacts"),
        m_dir.path(),                                       // a folder
        readOnly + QStringLiteral(" /t Contacts"),
    };
    // Each unusable case, including a folder and a switch with no target, must give exactly one
    // "DB does not exist!" error with an exclamation icon and leave nothing open.
    for (const QString &commandLine : cases) {
        m_dialogs.answerMessage();
        const StartupRequest &request = start(commandLine);
        EXPECT_FALSE(m_connection.isOpen()) << qPrintable(commandLine);
        EXPECT_EQ(request.startPage, 0);
        EXPECT_TRUE(request.tableName.isEmpty());
        EXPECT_EQ(m_dialogs.messages(), QStringList{kShortcutError + "DB does not exist!"}) << qPrintable(commandLine);
        EXPECT_EQ(m_dialogs.prompts().last().icon, MsgIcon::Exclamation);
        m_dialogs.clear();
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(StartupTest, MissingTargetsAreReportedAndDatabaseStaysOpen)
{
    const QString path = withProcs(QStringLiteral("shop.cdb"));
    const struct {
        const char *tail;
        const char *message;
    } cases[] = {
        {" /t Nowhere", "Table does not exist!"},
        {" /s Nowhere", "Table does not exist!"},
        {" /f Entry", "Form does not exist!"},   // no form list table at all
        {" /q Missing", "Query does not exist!\nShortcut points to a query that no longer exists!"},
        {" /q Broken", "SQL Query Invalid!\nThe SQL query of the query (Broken) that the shortcut points to contains errors!"},
    };
    // Here the database itself is fine, so it stays open while each missing table, form or query,
    // or a broken query, is reported on page 0. No source SQL or form request is produced.
    for (const auto &c : cases) {
        m_dialogs.answerMessage();
        const StartupRequest &request = start(path + QString::fromUtf8(c.tail));
        EXPECT_TRUE(m_connection.isOpen()) << c.tail;
        EXPECT_EQ(request.startPage, 0) << c.tail;
        EXPECT_TRUE(request.sourceSql.isEmpty()) << c.tail;
        EXPECT_FALSE(m_startup->hasFormRequest());
        EXPECT_EQ(m_dialogs.messages(), QStringList{kShortcutError + QString::fromUtf8(c.message)}) << c.tail;
        m_dialogs.clear();
    }
}

// The form list table exists this time, so /F with an upper-case letter yields a form request on
// page 3 with mode 3 and object index -1. A name not in the list is still reported.
TEST_F(StartupTest, FormInAnExistingFormListIsRequested)
{
    const QString path = makeDatabase(
        QStringLiteral("forms.cdb"),
        {QStringLiteral("CREATE TABLE [dSysDorvaneFormsLst_DoNoEdit] ('FName' varchar(255),'Table' varchar(255),'FormCol' int,'Attrib' int)"),
         QStringLiteral("INSERT INTO [dSysDorvaneFormsLst_DoNoEdit] VALUES (\"Entry\", \"Table: Contacts\", 0, 0)")});
    const StartupRequest &request = start(path + QStringLiteral(" /F Entry"));
    EXPECT_EQ(request.startPage, 3);
    ASSERT_TRUE(m_startup->hasFormRequest());
    EXPECT_EQ(m_startup->formRequest().formName, "Entry");
    EXPECT_EQ(m_startup->formRequest().mode, 3);
    EXPECT_EQ(m_startup->formRequest().objectIndex, -1);

    m_dialogs.answerMessage();
    start(path + QStringLiteral(" /f Other"));
    EXPECT_FALSE(m_startup->hasFormRequest());
    EXPECT_EQ(m_dialogs.messages(), QStringList{kShortcutError + "Form does not exist!"});
}

TEST_F(StartupTest, QueryTargets)
{
    const QString path = withProcs(QStringLiteral("shop.cdb"));
    // A plain stored query becomes the source SQL on page 1 and leaves the table name empty.
    const StartupRequest &request = start(path + QStringLiteral(" /q All"));
    EXPECT_EQ(request.startPage, 1);
    EXPECT_EQ(request.sourceSql, "SELECT * FROM [Contacts]");
    EXPECT_EQ(request.unfilteredSql, request.sourceSql);
    EXPECT_TRUE(request.tableName.isEmpty());

    // Without a variable scan, a query with variables is refused rather than run bare.
    m_dialogs.answerMessage();
    // Without installed handlers, ByName is refused with one "Variable Errors" prompt instead of
    // running with its !who! text left in place.
    start(path + QStringLiteral(" /q ByName"));
    EXPECT_EQ(m_startup->request().startPage, 0);
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.prompts().first().title, "Variable Errors");
    EXPECT_EQ(m_dialogs.prompts().first().text,
              "SQL Query Invalid!\nThe SQL query of the query (ByName) that the shortcut points to contains "
              "variables. However there are errors in the variable names.  Please check over the variables.");
    m_dialogs.clear();

    // With a scan and an assignment, the substituted SQL becomes the source; Cancel drops it.
    bool accept = true;
    // The scan reports 1 for any SQL containing '!'. The assigner swaps !who! for Ann and returns
    // accept, so setting accept to false acts as Cancel: page 0, with no prompt.
    Startup::setVariableHandling([](const QString &sql) { return sql.contains(QLatin1Char('!')) ? 1 : 0; },
                                 [&accept](QString &sql) {
                                     sql.replace(QStringLiteral("!who!"), QStringLiteral("Ann"));
                                     return accept;
                                 });
    const StartupRequest &assigned = start(path + QStringLiteral(" /q ByName"));
    EXPECT_EQ(assigned.startPage, 1);
    EXPECT_EQ(assigned.sourceSql, "SELECT * FROM [Contacts] WHERE [Name] = \"Ann\"");
    accept = false;
    EXPECT_EQ(start(path + QStringLiteral(" /q ByName")).startPage, 0);
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

} // namespace
