// Files the engine writes stay fully usable by the stock sqlite3 tool: no custom collation
// in the stored schema, old files repaired when opened.

#include "Sqlite3Tool.h"
#include "TempDatabase.h"

#include "EngineError.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The file is built with an engine connection and then handed to the stock tool. The schema mixes
// varchar, text, int and datetime fields and has three indexes, one of them descending.
TEST(OtherTools, WriteCheckVacuumDumpAndRestoreWhatTheEngineMade)
{
    TempDatabase temp;
    // Each statement is asserted separately so a failure names the SQL. The second row holds
    // non-ASCII capitals and lower-case letters, so the case rules are tested beyond ASCII after
    // the round trip.
    for (const char *sql : {"CREATE TABLE [people] ('Name' varchar(40), 'City' text, 'Age' int, 'Born' datetime)",
                            "CREATE INDEX 'ByName' on 'people' ('Name')", "CREATE INDEX 'ByCity' on 'people' ('City' Desc)",
                            "CREATE INDEX 'ByAge' on 'people' ('Age')",
                            "INSERT INTO [people] VALUES (\"Ann\", \"Oslo\", 31, #1/2/1990#)",
                            "INSERT INTO [people] VALUES (\"Älva\", \"Zürich\", 40, NULL)"})
        ASSERT_EQ(temp.exec(QString::fromUtf8(sql)), 0) << sql;
    // The engine's own connection is closed so that the stock tool works on the file without it
    // open alongside.
    temp.db().close();

    // The tool runs the two given statements on the file, checks it, vacuums it, dumps it and
    // restores the dump. The test treats an empty path as a failure of one of those steps.
    const QString restored = Sqlite3Tool::writeCheckVacuumDumpRestore(
        temp.path(), {QStringLiteral("INSERT INTO people VALUES ('ÄLVA', 'ZÜRICH', 7, '2001-02-03 04:05:06')"),
                      QStringLiteral("UPDATE people SET City = 'oslo' WHERE Name = 'Ann'")});
    ASSERT_FALSE(restored.isEmpty());

    // The restored copy is the same database to the engine, indexes and case rules included.
    EngineDatabase copy;
    ASSERT_EQ(copy.open(restored), 0);
    // The restored copy is a plain EngineDatabase rather than a TempDatabase, so queries go
    // through the static rowsOf helper.
    const auto rows = [&copy](const char *sql) { return TempDatabase::rowsOf(copy, QString::fromUtf8(sql)); };
    // "älva" matches the engine's "Älva" and the tool's "ÄLVA". Ordering by Age (7 before 40) puts
    // the tool's row first.
    EXPECT_EQ(rows("SELECT [Name], [City] FROM [people] WHERE [Name] = \"älva\" ORDER BY [Age]"),
              QStringList({"ÄLVA|ZÜRICH", "Älva|Zürich"}));
    // The tool's UPDATE lower-cased Ann's city to "oslo", and the engine still finds it with
    // "OSLO".
    EXPECT_EQ(rows("SELECT [Name] FROM [people] WHERE [City] = \"OSLO\""), QStringList({"Ann"}));
    // ByCity, the only index made with Desc, is the one expected with flag 1.
    EXPECT_EQ(rows("SELECT [IndexName], [IndexFlags] FROM [MSysIndexes] ORDER BY [IndexName]"),
              QStringList({"ByAge|0", "ByCity|1", "ByName|0"}));
}

// A dummy of the engine's collation, to make a file the way earlier versions did.
int binaryCompare(void *, int n1, const void *a, int n2, const void *b)
{
    // Only the shorter length's bytes are compared, and ties go to the shorter text. For example,
    // "ab" against "abc" gives memcmp 0, then 2 - 3 = -1.
    const int c = memcmp(a, b, size_t(qMin(n1, n2)));
    return c ? c : n1 - n2;
}

TEST(OtherTools, OldFilesWithTheEnginesCollationInTheirIndexesAreRepairedWhenOpened)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.cdb"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        // SQLite refuses CREATE INDEX with an unknown collation name, so dvnocase has to be
        // registered on this connection before the script runs.
        sqlite3_create_collation(db, "dvnocase", SQLITE_UTF8, nullptr, binaryCompare);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE \"MSysDORFields\" (\"Name\" varchar(255), \"Table\" varchar(255), \"Size\" Integer);"
                               "CREATE INDEX \"MSysDORFields.MSysDORFieldsName\" ON \"MSysDORFields\" (\"Name\" COLLATE dvnocase);"
                               "CREATE TABLE \"t\" (\"Name\" varchar(20), \"N\" int);"
                               "CREATE INDEX \"t.ByName\" ON \"t\" (\"Name\" COLLATE dvnocase DESC);"
                               "CREATE INDEX \"t.ByN\" ON \"t\" (\"N\");"
                               "INSERT INTO t VALUES ('Ann', 1), ('bob', 2);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Once this connection closes, the stored schema still names dvnocase, which the stock
        // tool cannot resolve, as the next assert expects.
        sqlite3_close(db);
    }
    // What the stock tool made of it before.
    ASSERT_NE(Sqlite3Tool::run(file, QStringLiteral("INSERT INTO t VALUES ('x', 3)")).exitCode, 0);

    {
        EngineDatabase engine;
        // Opening the file with the engine is the step expected to rewrite those indexes.
        ASSERT_EQ(engine.open(file), 0);
        const auto rows = [&engine](const char *sql) { return TempDatabase::rowsOf(engine, QString::fromUtf8(sql)); };
        // "ANN" finds 'Ann' through the rewritten ByName index.
        EXPECT_EQ(rows("SELECT [N] FROM [t] WHERE [Name] = \"ANN\""), QStringList({"1"}));
        // The engine lists the indexes without the "t." and "MSysDORFields." prefixes stored in
        // SQLite. ByName, made DESC, has flag 1.
        EXPECT_EQ(rows("SELECT [IndexName], [IndexFlags] FROM [MSysIndexes] ORDER BY [IndexName]"),
                  QStringList({"ByN|0", "ByName|1", "MSysDORFieldsName|0"}));
    }
    // After the engine's open, the stock tool can write to both tables whose indexes used
    // dvnocase.
    EXPECT_FALSE(Sqlite3Tool::writeCheckVacuumDumpRestore(file, {QStringLiteral("INSERT INTO t VALUES ('x', 3)"),
                                         QStringLiteral("INSERT INTO MSysDORFields VALUES ('a', 't', 4)")})
                     .isEmpty());
}

// An index narrows an equality search by SQLite's NOCASE; the engine's collation decides.
// The answers are those of the same search without the index.
TEST(OtherTools, SearchesThroughATextIndexFindWhatAFullScanFinds)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [w] ('Name' varchar(30), 'N' int)"), 0);
    // The names include case pairs, an accented pair, the Kelvin sign against "kelvin", the LIKE
    // wildcards _ and %, and an empty text. Each row's N is its position, 0 to 14.
    const QStringList names = {"Ann", "ANN", "anna", "Zürich", "ZÜRICH", "zurich", QString(QChar(0x212A)) + "elvin",
                               "kelvin", "Émile", "émile", "a_b", "A%B", "", "Zz", "Z{"};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [w] VALUES (\"%1\", %2)").arg(names.at(i)).arg(i)), 0);
    // "Z" and "zürichx" are near misses, which check that the index narrowing does not return
    // extra rows.
    const QStringList searches = {"ann", "ZÜRICH", "zurich", "KELVIN", "ÉMILE", "a_B", "a%b", "", "zz", "Z", "zürichx"};
    QStringList scanned;
    // These results are taken before any index exists, so they are full-scan answers.
    for (const QString &s : searches)
        scanned.append(temp.rows(QStringLiteral("SELECT [N] FROM [w] WHERE [Name] = \"%1\" ORDER BY [N]").arg(s)).join(','));
    EXPECT_EQ(scanned.at(0), QStringLiteral("0,1"));
    EXPECT_EQ(scanned.at(1), QStringLiteral("3,4"));
    EXPECT_EQ(scanned.at(3), QStringLiteral("7")); // the Kelvin sign is no letter K
    // The index is created only after the baseline is recorded.
    ASSERT_EQ(temp.exec("CREATE INDEX 'ByName' on 'w' ('Name')"), 0);
    for (int i = 0; i < searches.size(); ++i) {
        EXPECT_EQ(temp.rows(QStringLiteral("SELECT [N] FROM [w] WHERE [Name] = \"%1\" ORDER BY [N]").arg(searches.at(i))).join(','),
                  scanned.at(i))
            << searches.at(i).toStdString();
        // The OR form is a second query shape. Its N = 99 branch matches nothing, since N stops at
        // 14, so the result must still equal the scan.
        EXPECT_EQ(temp.rows(QStringLiteral("SELECT [N] FROM [w] WHERE ([Name] = \"%1\") OR [N] = 99 ORDER BY [N]").arg(searches.at(i))).join(','),
                  scanned.at(i))
            << searches.at(i).toStdString();
    }
}

}
