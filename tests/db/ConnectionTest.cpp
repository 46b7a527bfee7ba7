/*
 * Checks CDBConnection against a database from TestDatabase: the error texts for engine codes,
 * opening, reopening and closing, the codes execute returns, failures reported through a scripted
 * dialog service, and what recordsets and system tables do once their connection is closed or
 * destroyed. Tests prepare tables with run, check codes from execute or executeAndReport, and
 * compare the text of interpretError exactly, so any change in wording shows up here.
 */
#include "CDBConnection.h"
#include "EngineError.h"
#include "Recordset.h"
#include "ScriptedDialogService.h"
#include "SystemTables.h"
#include "TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Connection, ErrorTextsOfEveryKnownCode)
{
    // interpretError must give "Error # ", the code in uppercase hex, a newline and the code's
    // message, with nothing after the newline for a code that is not listed.
    struct Row {
        uint32_t code;
        const char *text;
    };
    // Two distinct codes share this one message.
    const char *readOnly = "Cannot perform action. Table may be read-only.";
    const Row rows[] = {
        {0x80070005u, readOnly},
        {0x800A0CB3u, readOnly},
        {0x8007000Eu, "Out of memory."},
        {0x80040E07u, "A literal value in the command text cannot be converted to the type of the associated column forreasons other than data overflow."},
        {0x80040E0Cu, "No command is set."},
        {0x80040E11u, "A specified column did not exist."},
        {0x80040E14u, "The command text contained one or more errors - typically a syntax error or unexpected keyword."},
        {0x80040E21u, "The field is too small to accept the amount of data you attempted to add. Try inserting less data."},
        {0x80040E34u, "The specified index already exists in the current data source object."},
        {0x80040E35u, "The specified index does not exist in the current data source or does not apply to the specified table."},
        {0x80040E37u, "The specified table does not exist."},
        {0x80040E3Eu, "A field name is identical in two or more elements."},
        {0x80040E3Fu, "The specified table already exists in the current data source."},
        {0x80040E40u, "Using an INNER JOIN statement with multiple tables requires that at least one of the tables is indexed on the joined terms."},
        {0x80040E41u, "Two fields of different type were compared."},
        {0x80040E42u, "An attempt was made to use more columns than are allowed per table."},
        {0x80040E57u, "A literal value in the command text could not be stored in the type specified by the associated column."},
        // Every code the engine returns has a message, its general failure too.
        {0x80004005u, "The operation could not be completed."},
        // Codes outside the table give the first line only.
        {0x80040E36u, ""},
        {0x1234ABCDu, ""},
        {0x2Au, ""},
    };
    CDBConnection connection;
    for (const Row &row : rows) {
        // QString::number with base 16 adds no leading zeros, so 0x2A shows as "2A" and 0x0ABCDEF
        // as "ABCDEF".
        const QString expected = QStringLiteral("Error # %1\n")
                                     .arg(QString::number(row.code, 16).toUpper())
                                 + QString::fromLatin1(row.text);
        SCOPED_TRACE(expected.toStdString());
        // The code is passed as int32_t, so codes with the top bit set arrive as negative numbers;
        // the text must still show them as unsigned hex.
        EXPECT_EQ(connection.interpretError(int32_t(row.code)), expected);
    }
    EXPECT_EQ(connection.interpretError(EngineError::NoSuchTable),
              QStringLiteral("Error # 80040E37\nThe specified table does not exist."));
    EXPECT_EQ(connection.interpretError(0x0ABCDEF), QStringLiteral("Error # ABCDEF\n"));
}

// The engine's general failure comes with what failed, so the user is not left guessing.
TEST(Connection, AGeneralFailureSaysWhatFailed)
{
    TestDatabase db;
    db.run({QStringLiteral("CREATE TABLE [t] ('A' int)")});
    // Dropping the table's only field fails with the general failure code.
    const int32_t code = db.connection().execute(QStringLiteral("ALTER TABLE [t] DROP [A]"));
    ASSERT_EQ(code, EngineError::Fail);
    // For this code the connection adds a third line describing the last failure, so
    // interpretError depends on connection state as well as on the code passed.
    EXPECT_EQ(db.connection().interpretError(code),
              QStringLiteral("Error # 80004005\nThe operation could not be completed.\nA table keeps at least one field"));
    // Once something else succeeded, the old account is gone.
    db.run({QStringLiteral("INSERT INTO [t] VALUES (1)")});
    EXPECT_EQ(db.connection().interpretError(code), QStringLiteral("Error # 80004005\nThe operation could not be completed."));
}

TEST(Connection, OpenRemembersPathAndTitleAndForgetsPasswords)
{
    TestDatabase db(QStringLiteral("Sales.cdb"));
    CDBConnection &connection = db.connection();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.path(), db.path());
    EXPECT_EQ(connection.title(), QStringLiteral("Sales.cdb"));

    connection.setRememberedFormPassword(QStringLiteral("f"));
    connection.setRememberedQueryPassword(QStringLiteral("q"));
    // Every open, a reopen included, clears both remembered passwords.
    db.reopen();
    EXPECT_EQ(connection.rememberedFormPassword(), QString());
    EXPECT_EQ(connection.rememberedQueryPassword(), QString());

    // A missing file fails, and the passwords are forgotten all the same.
    connection.setRememberedFormPassword(QStringLiteral("f"));
    EXPECT_FALSE(connection.open(db.folder() + QStringLiteral("/missing.cdb")));
    EXPECT_EQ(connection.rememberedFormPassword(), QString());
    // A folder is not opened as a database either.
    EXPECT_FALSE(connection.open(db.folder()));

    connection.close();
    EXPECT_FALSE(connection.isOpen());
    // close clears the path and the title as well as the open state.
    EXPECT_EQ(connection.path(), QString());
    EXPECT_EQ(connection.title(), QString());
}

TEST(Connection, OpeningAnotherDatabaseClosesTheFirst)
{
    TestDatabase first(QStringLiteral("first.cdb"));
    TestDatabase second(QStringLiteral("second.cdb"));
    first.run({QStringLiteral("CREATE TABLE [OnlyInFirst] ('A' int)")});

    CDBConnection &connection = first.connection();
    Recordset rs(&connection);
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [OnlyInFirst]")));
    // Opening the second database through the same connection closes the recordset opened on the
    // first, and later statements run against the second.
    ASSERT_TRUE(connection.open(second.path()));
    // The recordset on the first database was closed with it.
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(connection.title(), QStringLiteral("second.cdb"));
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT * FROM [OnlyInFirst]")),
              EngineError::NoSuchTable);
}

TEST(Connection, NotADatabaseFailsAndStaysUntouched)
{
    TestDatabase db;
    const QString path = db.folder() + QStringLiteral("/notes.cdb");
    const QByteArray content("This is a plain text file, not a database.\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Opening a file that is not a database leaves the connection closed with no path, and the
    // file must keep its bytes unchanged.
    EXPECT_FALSE(db.connection().open(path));
    EXPECT_FALSE(db.connection().isOpen());
    EXPECT_EQ(db.connection().path(), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

TEST(Connection, ReadOnlyFileIsMadeWritable)
{
    TestDatabase db;
    db.run({QStringLiteral("CREATE TABLE [T] ('A' int)")});
    db.connection().close();
    // With only read permission for the owner, open must add write permission back before a CREATE
    // can succeed.
    QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    ASSERT_TRUE(db.connection().open(db.path()));
    EXPECT_TRUE(QFileInfo(db.path()).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(db.connection().execute(QStringLiteral("CREATE TABLE [U] ('B' int)")),
              EngineError::Ok);
}

TEST(Connection, ExecuteReturnsTheEngineCode)
{
    TestDatabase db;
    struct Row {
        const char *sql;
        int32_t code;
    };
    // The statements run in order on one database, so the second CREATE meets the table made by
    // the first.
    const Row rows[] = {
        {"CREATE TABLE [Clients] ('Name' varchar(20),'Age' int)", EngineError::Ok},
        {"CREATE TABLE [Clients] ('Name' varchar(20))", EngineError::TableExists},
        {"SELECT * FROM [Nowhere]", EngineError::NoSuchTable},
        {"SELEKT everything", EngineError::Syntax},
        {"SELECT * FROM [Clients]", EngineError::Ok},
        {"DROP TABLE [Clients]", EngineError::Ok},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sql);
        EXPECT_EQ(db.connection().execute(QString::fromLatin1(row.sql)), row.code);
    }
}

TEST(Connection, ExecuteAndReportShowsTheErrorWhenReporting)
{
    TestDatabase db;
    ScriptedDialogService dialogs;
    // Queues one answer for the single message box this test expects.
    dialogs.answerMessage();
    EXPECT_EQ(db.connection().executeAndReport(QStringLiteral("DROP TABLE [Nowhere]")),
              EngineError::NoSuchTable);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().first().title, QStringLiteral("Error!"));
    EXPECT_EQ(dialogs.prompts().first().text,
              QStringLiteral("Error # 80040E37\nThe specified table does not exist."));
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Stop);

    // Success says nothing; without a window to report in, failures are silent.
    EXPECT_EQ(db.connection().executeAndReport(QStringLiteral("CREATE TABLE [T] ('A' int)")),
              EngineError::Ok);
    // With reporting off, the code is still returned but no prompt is added.
    db.connection().setReporting(false);
    EXPECT_EQ(db.connection().executeAndReport(QStringLiteral("DROP TABLE [Nowhere]")),
              EngineError::NoSuchTable);
    EXPECT_EQ(dialogs.prompts().size(), 1);
}

TEST(Connection, CreateDatabaseWorksWithoutAnOpenDatabase)
{
    TestDatabase db;
    CDBConnection fresh;
    const QString path = db.folder() + QStringLiteral("/new.cdb");
    // CREATE DATABASE runs on a connection with nothing open.
    EXPECT_EQ(fresh.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path)), EngineError::Ok);
    EXPECT_TRUE(fresh.open(path));
    EXPECT_TRUE(fresh.flushVolume());
    fresh.close();
    // flushVolume succeeds only while a database is open.
    EXPECT_FALSE(fresh.flushVolume());
}

TEST(Connection, BooleanTextsDefaultAndChange)
{
    CDBConnection connection;
    EXPECT_EQ(connection.trueText(), QStringLiteral("True"));
    EXPECT_EQ(connection.falseText(), QStringLiteral("False"));
    connection.setBooleanTexts(QStringLiteral("Oui"), QStringLiteral("Non"));
    EXPECT_EQ(connection.trueText(), QStringLiteral("Oui"));
    EXPECT_EQ(connection.falseText(), QStringLiteral("Non"));
}

TEST(Connection, RecordsetOutlivingItsConnectionIsSafe)
{
    // The unique_ptr lets the database be destroyed while the recordset still exists.
    auto db = std::make_unique<TestDatabase>();
    db->run({QStringLiteral("CREATE TABLE [T] ('A' int)")});
    Recordset rs(&db->connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [T]")));
    db.reset();
    EXPECT_FALSE(rs.isOpen());
    // Destroying the connection detaches the recordset: its connection becomes null, and every
    // later call fails or returns an empty result.
    EXPECT_EQ(rs.connection(), nullptr);
    EXPECT_FALSE(rs.openQuietly(QStringLiteral("SELECT * FROM [T]")));
    EXPECT_NE(rs.lastError(), EngineError::Ok);
    EXPECT_EQ(rs.fieldText(QStringLiteral("A")), QString());
    EXPECT_FALSE(rs.addNew());
    EXPECT_FALSE(rs.moveFirst());
}

TEST(Connection, WorkOnAClosedConnectionFailsCleanly)
{
    TestDatabase db;
    db.run({QStringLiteral("CREATE TABLE [T] ('A' int)")});
    db.connection().close();
    Recordset rs(&db.connection());
    EXPECT_FALSE(rs.openQuietly(QStringLiteral("SELECT * FROM [T]")));
    EXPECT_NE(rs.lastError(), EngineError::Ok);
    // On a closed connection fieldText returns kNoFieldMarker, whereas the detached recordset
    // above returned an empty string.
    EXPECT_EQ(rs.fieldText(QStringLiteral("A")), Recordset::kNoFieldMarker);
    EXPECT_NE(db.connection().execute(QStringLiteral("CREATE TABLE [U] ('A' int)")), EngineError::Ok);
    EXPECT_TRUE(SystemTables::userTables(db.connection()).isEmpty());
    // ensureProcsTable on a closed connection creates nothing; after the reopen, neither that
    // table nor U exists.
    SystemTables::ensureProcsTable(db.connection());
    db.reopen();
    EXPECT_FALSE(db.tableExists(SystemTables::kProcsTable));
    EXPECT_FALSE(db.tableExists(QStringLiteral("U")));
}
