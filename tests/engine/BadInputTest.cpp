// Bad statements and bad files: each gets its code, nothing is written, nothing crashes.

#include "TempDatabase.h"

#include "EngineError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Returns the MD5 of the whole file. The tests compare it before and after a step to show that not
// one byte changed.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// Pairs one SQL text with the EngineError code that execute must return for it.
struct Bad {
    const char *sql;
    int32_t code;
};

// All of these run against people (ID int, Name varchar(10), Born datetime). "far too long for
// ten" has 20 characters and "Ann" plus the 15-character tail makes 18, both over the 10 that Name
// allows. 99999999999 is past the range of a 4-byte integer. A second statement after ";" counts
// as a syntax error, and writes to the MSys catalogue tables are denied.
const Bad badStatements[] = {
    {"", EngineError::NoCommand},
    {"   ;  ", EngineError::NoCommand},
    {"SELEKT * FROM [people]", EngineError::Syntax},
    {"SELECT * FROM [people", EngineError::Syntax},
    {"SELECT * FROM [people] WHERE [Name] = \"Ann", EngineError::Syntax},
    {"SELECT * FROM [people] WHERE [Name] = 'Ann", EngineError::Syntax},
    {"SELECT * FROM [people] WHERE [Born] = #1/1/2000", EngineError::Syntax},
    {"SELECT * FROM [people] WHERE ([ID] = 1", EngineError::Syntax},
    {"SELECT * FROM [people] WHERE [ID] = 1)", EngineError::Syntax},
    {"SELECT * FROM [people]; DROP TABLE [people]", EngineError::Syntax},
    {"SELECT * FROM [nobody]", EngineError::NoSuchTable},
    {"SELECT [Nothing] FROM [people]", EngineError::NoSuchColumn},
    {"SELECT * FROM [people] WHERE [Nothing] = 1", EngineError::NoSuchColumn},
    {"SELECT * FROM [people] WHERE [ID] = \"abc\"", EngineError::TypeConversion},
    {"SELECT * FROM [people] WHERE [Born] > \"someday\"", EngineError::TypeConversion},
    {"SELECT * FROM [people] WHERE [Born] > #13/45/2000#", EngineError::TypeConversion},
    {"INSERT INTO [people] ([ID]) VALUES (\"abc\")", EngineError::TypeConversion},
    {"INSERT INTO [people] ([Name]) VALUES (\"far too long for ten\")", EngineError::TooLong},
    {"INSERT INTO [people] ([ID]) VALUES (99999999999)", EngineError::CannotStore},
    {"INSERT INTO [people] ([ID], [Name]) VALUES (1)", EngineError::Syntax},
    {"INSERT INTO [people] ([Nothing]) VALUES (1)", EngineError::NoSuchColumn},
    {"INSERT INTO [nobody] VALUES (1)", EngineError::NoSuchTable},
    {"UPDATE [people] SET [ID] = \"x\"", EngineError::TypeConversion},
    {"UPDATE [people] SET [Name] = [Name] || \"and a long tail\"", EngineError::TooLong},
    {"UPDATE [people] SET [ID] = [Name]", EngineError::TypeConversion},
    {"DELETE FROM [nobody]", EngineError::NoSuchTable},
    {"DELETE FROM MSysTables", EngineError::AccessDenied},
    {"CREATE TABLE [people] ('x' int)", EngineError::TableExists},
    {"CREATE TABLE [MSysTables] ('x' int)", EngineError::TableExists},
    {"CREATE TABLE [a!b] ('x' int)", EngineError::Syntax},
    {"CREATE TABLE [t] ('x*' int)", EngineError::Syntax},
    {"CREATE TABLE [t] ('x' int, 'X' text)", EngineError::DuplicateField},
    {"CREATE TABLE [t] ('x' blob)", EngineError::Syntax},
    {"CREATE TABLE [t] ('x' varchar(abc))", EngineError::Syntax},
    {"CREATE TABLE [t] ()", EngineError::Syntax},
    {"CREATE TABLE [t] ('x' int", EngineError::Syntax},
    {"ALTER TABLE [people] ADD [ID] int", EngineError::DuplicateField},
    {"ALTER TABLE [people] ADD [a`b] int", EngineError::Syntax},
    {"ALTER TABLE [people] MOVE [Nothing] BEFORE [ID]", EngineError::NoSuchColumn},
    {"ALTER TABLE [people] MOVE [ID] BEFORE [Nothing]", EngineError::NoSuchColumn},
    {"ALTER TABLE [people] SHUFFLE [ID]", EngineError::Syntax},
    {"ALTER TABLE [people] TO [bad.name]", EngineError::Syntax},
    {"ALTER TABLE [nobody] TO [somebody]", EngineError::NoSuchTable},
    {"CREATE INDEX 'i' on 'people' ('Nothing')", EngineError::NoSuchColumn},
    {"CREATE INDEX 'i' on 'nobody' ('ID')", EngineError::NoSuchTable},
    {"CREATE INDEX 'i' on 'people' ('ID', 'Name')", EngineError::Syntax},
    {"DROP INDEX 'people'.'nothing'", EngineError::NoSuchIndex},
    {"DROP INDEX 'nobody'.'i'", EngineError::NoSuchTable},
    {"DROP TABLE MSysFields", EngineError::AccessDenied},
    {"CREATE DATABASE", EngineError::Syntax},
};

// Each statement from the table is run against a one-row people table, and the test then checks
// that the file's bytes and the row itself are unchanged.
TEST(BadInput, EachBadStatementGetsItsCodeAndChangesNothing)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [people] ('ID' int,'Name' varchar(10),'Born' datetime)"), 0);
    ASSERT_EQ(temp.exec("INSERT INTO [people] VALUES (1, \"Ann\", #2/3/2001#)"), 0);
    // The database is flushed first, so the digest taken next covers everything written so far and
    // a later write would change it.
    temp.db().flush();
    const QByteArray before = digest(temp.path());
    for (const Bad &b : badStatements) {
        SCOPED_TRACE(b.sql);
        const QString sql = QString::fromUtf8(b.sql);
        // If the code is wrong, the failure output also shows the engine's last message.
        EXPECT_EQ(temp.exec(sql), b.code) << temp.db().lastMessage().toStdString();
        int32_t code = 0;
        // Opening a cursor must never both hand back a cursor and report an error code. It either
        // fails or reports 0.
        EXPECT_FALSE(temp.db().openCursor(sql, &code) && code);
    }
    temp.db().flush();
    EXPECT_EQ(digest(temp.path()), before);
    EXPECT_EQ(temp.rows("SELECT * FROM [people]"), QStringList({"1|Ann|2001-02-03 00:00:00"}));
}

TEST(BadInput, FilesThatAreNotDatabasesFailAndStayUntouched)
{
    QTemporaryDir dir;
    // The first file is 4096 bytes of 'x' with a database extension. The second begins with
    // SQLite's 16-byte header string and is padded with 4080 bytes of 0x7f, so it is also 4096
    // bytes.
    const QString text = dir.filePath(QStringLiteral("notes.cdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QString fakeHeader = dir.filePath(QStringLiteral("fake.cdb"));
    QFile g(fakeHeader);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f'));
    g.close();
    const QByteArray textDigest = digest(text);
    const QByteArray fakeDigest = digest(fakeHeader);

    EngineDatabase db;
    EXPECT_EQ(db.open(text), EngineError::Fail);
    EXPECT_EQ(db.open(fakeHeader), EngineError::Fail);
    // Opening a directory or a missing path fails just as a bad file does. The missing path must
    // not be created along the way.
    EXPECT_EQ(db.open(dir.path()), EngineError::Fail);
    EXPECT_EQ(db.open(dir.filePath(QStringLiteral("missing.cdb"))), EngineError::Fail);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.cdb"))));
    EXPECT_EQ(digest(text), textDigest);
    EXPECT_EQ(digest(fakeHeader), fakeDigest);
    // With every open failed, the object has no database, so both execute and openCursor report
    // Fail.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT * FROM MSysTables")), EngineError::Fail);
    int32_t code = 0;
    EXPECT_FALSE(db.openCursor(QStringLiteral("SELECT * FROM MSysTables"), &code));
    EXPECT_EQ(code, EngineError::Fail);
}

TEST(BadInput, CreateDatabaseRefusesAnExistingFile)
{
    TempDatabase temp;
    const QByteArray before = digest(temp.path());
    EngineDatabase other;
    // CREATE DATABASE on a path that already exists fails and leaves that file's bytes alone.
    EXPECT_EQ(other.execute(QStringLiteral("CREATE DATABASE [%1]").arg(temp.path())), EngineError::Fail);
    EXPECT_EQ(digest(temp.path()), before);
    // The new file's name contains a space, and the bracketed path in CREATE DATABASE must keep
    // it.
    const QString fresh = temp.dir() + QStringLiteral("/fresh one.cdb");
    EXPECT_EQ(other.execute(QStringLiteral("CREATE DATABASE [%1]").arg(fresh)), 0);
    EXPECT_EQ(other.open(fresh), 0);
    // nullptr is allowed as the code pointer here. A brand-new database lists no tables in its
    // catalogue.
    EXPECT_EQ(other.openCursor(QStringLiteral("SELECT * FROM MSysTables"), nullptr)->recordCount(), 0);
}

TEST(BadInput, MessagesOfTheCodes)
{
    EXPECT_STREQ(EngineError::message(EngineError::NoSuchTable), "The specified table does not exist.");
    EXPECT_STREQ(EngineError::message(EngineError::NotUpdatable), "Cannot perform action. Table may be read-only.");
    // Every code the engine returns has a message, the general failure too.
    using namespace EngineError;
    for (int32_t code : {AccessDenied, OutOfMemory, NotUpdatable, TypeConversion, NoCommand, NoSuchColumn, Syntax,
                         TooLong, IndexExists, NoSuchIndex, NoSuchTable, DuplicateField, TableExists, JoinNeedsIndex,
                         TypeCompare, TooManyColumns, CannotStore, Fail})
        EXPECT_NE(message(code), nullptr) << std::hex << code;
    // A code the engine does not know has no message, and the call returns nullptr.
    EXPECT_EQ(message(0x1234), nullptr);
}

}
