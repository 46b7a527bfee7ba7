// Quoting rules, dates, and text that compares and sorts without regard to case.

#include "ProcessLocale.h"
#include "TempDatabase.h"

#include "EngineError.h"
#include "SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

// Dates are written three ways (a hash literal, an ISO date and an ISO date-time) and the bit
// field four ways (True, False, 1 and "no").
class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(temp.exec("CREATE TABLE [w] ('Name' varchar(30),'When' datetime,'N' int,'Ok' bit)"), 0);
        const char *const rows[] = {
            "INSERT INTO [w] VALUES (\"apple\", #12/31/1999 23:59:59#, 1, True)",
            "INSERT INTO [w] VALUES (\"Banana\", \"2000-01-01\", 2, False)",
            "INSERT INTO [w] VALUES (\"ÄPFEL\", \"2000-01-01 12:00:00\", 3, 1)",
            "INSERT INTO [w] VALUES (\"äpfelchen\", NULL, 4, \"no\")",
            "INSERT INTO [w] VALUES (\"cherry\", #2/29/2000#, 5, NULL)",
            "INSERT INTO [w] VALUES ('it''s \"quoted\"', NULL, 6, NULL)",
        };
        for (const char *sql : rows)
            ASSERT_EQ(temp.exec(QString::fromUtf8(sql)), 0) << sql;
    }
    // The where text is appended after "SELECT [Name] FROM [w] ", and it may also hold an ORDER
    // BY.
    QStringList names(const char *where) { return temp.rows(QStringLiteral("SELECT [Name] FROM [w] ") + QString::fromUtf8(where)); }
    TempDatabase temp;
};

TEST_F(Text, TokenizerKeepsQuotesApart)
{
    QVector<SqlToken> t;
    // The seven tokens are a bracket, a single-quoted text, a double-quoted text, a date, a
    // number, a symbol and an identifier.
    ASSERT_TRUE(SqlTokenizer::tokenize(QStringLiteral("[a b] 'c''d' \"e\"\"f\" #1/2/2003# 4.5e3 <> x"), &t));
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[0].kind, SqlToken::Bracket);
    EXPECT_EQ(t[0].text, QStringLiteral("a b"));
    // A doubled quote inside the text is reduced to one.
    EXPECT_EQ(t[1].text, QStringLiteral("c'd"));
    EXPECT_EQ(t[2].kind, SqlToken::Double);
    EXPECT_EQ(t[2].text, QStringLiteral("e\"f"));
    EXPECT_EQ(t[3].kind, SqlToken::Date);
    EXPECT_EQ(t[4].text, QStringLiteral("4.5e3"));
    EXPECT_TRUE(t[5].isSymbol("<>"));
    int pos = -1;
    // pos reports 7, the offset of the unclosed quote, since "SELECT " takes offsets 0 to 6.
    EXPECT_FALSE(SqlTokenizer::tokenize(QStringLiteral("SELECT 'open"), &t, &pos));
    EXPECT_EQ(pos, 7);
    EXPECT_FALSE(SqlTokenizer::tokenize(QStringLiteral("SELECT [x"), &t));
    EXPECT_FALSE(SqlTokenizer::tokenize(QStringLiteral("SELECT @x"), &t));
}

TEST_F(Text, OrdersAndComparesIgnoringCaseAcrossScripts)
{
    // Accents do not move a word away from its letter; case alone makes no difference.
    EXPECT_EQ(names("ORDER BY [Name]"),
              QStringList({"ÄPFEL", "äpfelchen", "apple", "Banana", "cherry", "it's \"quoted\""}));
    EXPECT_EQ(names("ORDER BY [Name] DESC").first(), QStringLiteral("it's \"quoted\""));
    EXPECT_EQ(names("WHERE [Name] = \"BANANA\""), QStringList({"Banana"}));
    EXPECT_EQ(names("WHERE [Name] = \"äpfel\""), QStringList({"ÄPFEL"}));
    EXPECT_EQ(names("WHERE [Name] < \"b\" ORDER BY [Name]"), QStringList({"ÄPFEL", "äpfelchen", "apple"}));
    // "apfel" matches nothing, so accents count for equality where case does not.
    EXPECT_EQ(names("WHERE [Name] = \"apfel\""), QStringList());
    // A doubled double quote inside a double-quoted text stands for one quote.
    EXPECT_EQ(names("WHERE [Name] = \"it's \"\"quoted\"\"\""), QStringList({"it's \"quoted\""}));
}

TEST_F(Text, LikeTakesBothWildcardsAndIgnoresCase)
{
    // % with ä and * with NAN are both multi-character wildcards, matched without regard to case.
    EXPECT_EQ(names("WHERE [Name] LIKE \"ä%\" ORDER BY [Name]"), QStringList({"ÄPFEL", "äpfelchen"}));
    EXPECT_EQ(names("WHERE [Name] LIKE \"*NAN*\""), QStringList({"Banana"}));
    // _ and ? each match a single character.
    EXPECT_EQ(names("WHERE [Name] LIKE \"ch_rr?\""), QStringList({"cherry"}));
    EXPECT_EQ(names("WHERE [Name] NOT LIKE \"%a%\" ORDER BY [Name]"),
              QStringList({"ÄPFEL", "äpfelchen", "cherry", "it's \"quoted\""}));
    // The single-quoted 'Name' here names the field, so apple is the only word with an e that
    // starts with a.
    EXPECT_EQ(names("WHERE ('Name' LIKE \"%E%\") and ('Name' LIKE \"A%\")"), QStringList({"apple"}));
}

TEST_F(Text, SingleQuotesNameAFieldOrHoldAText)
{
    EXPECT_EQ(names("WHERE ('Name' = \"cherry\")"), QStringList({"cherry"}));
    EXPECT_EQ(names("WHERE [Name] = 'cherry'"), QStringList({"cherry"}));
    // 'N' names a field of the table; after a comparison it is a text again.
    EXPECT_EQ(temp.rows("SELECT 'N' FROM [w] WHERE 'N' = 3"), QStringList({"3"}));
    // After a comparison operator, 'N' is the text "N", which no name equals.
    EXPECT_EQ(names("WHERE [Name] = 'N'"), QStringList());
}

TEST_F(Text, DatesCompareAsDatesInEveryWriting)
{
    // "2000-01-01" is stored as midnight, so it equals #1/1/2000#.
    EXPECT_EQ(names("WHERE [When] = #1/1/2000#"), QStringList({"Banana"}));
    EXPECT_EQ(names("WHERE [When] = \"2000-01-01 00:00:00\""), QStringList({"Banana"}));
    EXPECT_EQ(names("WHERE [When] > #1/1/2000# ORDER BY [When]"), QStringList({"ÄPFEL", "cherry"}));
    EXPECT_EQ(names("WHERE [When] < \"2000-01-01\""), QStringList({"apple"}));
    // 11:59:59 PM is the same moment as apple's 23:59:59, so apple is included.
    EXPECT_EQ(names("WHERE [When] >= #12/31/1999 11:59:59 PM# AND [When] <= #2/29/2000# ORDER BY [When]"),
              QStringList({"apple", "Banana", "ÄPFEL", "cherry"}));
    EXPECT_EQ(temp.rows("SELECT [When] FROM [w] WHERE [Name] = \"cherry\""), QStringList({"2000-02-29 00:00:00"}));
}

// A literal is compared as written, never converted as if it were stored in the field.
TEST(Comparison, NumberLiteralsAreComparedNotStored)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [n] ('i' int, 's' smallint)"), 0);
    for (int v : {29, 30, 31})
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [n] VALUES (%1, %1)").arg(v)), 0);
    struct Case {
        const char *where;
        QStringList rows;
    };
    // 30.4 is not truncated to 30, so nothing equals it and 30 is less than it. 40000 and -40000.5
    // are compared as written, so all rows pass them.
    const Case cases[] = {
        {"[i] = 30.4", {}},
        {"[i] < 30.4", {"29", "30"}},
        {"('i' > \"30.5\")", {"31"}},
        {"[i] >= \"30\"", {"30", "31"}},
        {"[s] < 40000", {"29", "30", "31"}},
        {"[s] > -40000.5 AND [s] <> 30", {"29", "31"}},
        {"[i] BETWEEN 29.5 AND 31", {"30", "31"}},
        {"[i] IN (30.0, \"31\", 2.5)", {"30", "31"}},
        {"[i] > \"abc\"", {"error 80040e07"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(temp.rows(QStringLiteral("SELECT [i] FROM [n] WHERE %1 ORDER BY [i]").arg(QString::fromUtf8(c.where))), c.rows)
            << c.where;
}

// Every comparison the engine makes of text ignores case (and of dates reads the dates),
// not only =, <, > and LIKE.
TEST(Comparison, EveryTextComparisonIgnoresCaseAndEveryDateComparisonReadsDates)
{
    // en_US makes "3/1/2021" below read as March 1.
    ProcessLocale locale("en_US.UTF-8");
    ASSERT_TRUE(locale.ok()) << "run scripts/setup";
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [p] ('Name' varchar(20), 'Born' datetime)"), 0);
    ASSERT_EQ(temp.exec("CREATE TABLE [q] ('Who' text)"), 0);
    const char *const rows[] = {
        "INSERT INTO [p] VALUES (\"Ann\", \"2021-03-01\")", "INSERT INTO [p] VALUES (\"Älva\", \"2021-03-05\")",
        "INSERT INTO [p] VALUES (\"ANN\", \"2021-03-06 12:00\")", "INSERT INTO [p] VALUES (\"bob\", \"2021-03-07\")",
        "INSERT INTO [p] VALUES (\"älva\", \"2021-02-28\")", "INSERT INTO [p] VALUES (\"Zoe\", NULL)",
        "INSERT INTO [p] VALUES (\"Bob\", \"2021-03-05\")", "INSERT INTO [q] VALUES (\"ann\")",
        "INSERT INTO [q] VALUES (\"BOB\")",
    };
    for (const char *sql : rows)
        ASSERT_EQ(temp.exec(QString::fromUtf8(sql)), 0) << sql;
    struct Case {
        const char *sql;
        QStringList rows;
    };
    // For BETWEEN, ordering by Born gives Ann (3-01), Bob (3-05), ANN (3-06) and bob (3-07). For
    // the date BETWEEN, ANN at 12:00 on 3/6 lies after "3/6/2021", which is midnight, so ANN is
    // left out.
    const Case cases[] = {
        {"SELECT [Name] FROM [p] WHERE [Name] BETWEEN \"ann\" AND \"BOB\" ORDER BY [Born]", {"Ann", "Bob", "ANN", "bob"}},
        {"SELECT [Name] FROM [p] WHERE [Name] IN (\"ÄLVA\", \"zoe\") ORDER BY [Born]", {"Zoe", "älva", "Älva"}},
        {"SELECT [Name] FROM [p] WHERE [Name] NOT IN (\"ann\", \"BOB\", \"älva\") ORDER BY [Name]", {"Zoe"}},
        {"SELECT count(*) FROM [p] GROUP BY [Name] ORDER BY [Name]", {"2", "2", "2", "1"}},
        {"SELECT DISTINCT [Name] FROM [p] ORDER BY [Name]", {"Älva", "Ann", "bob", "Zoe"}},
        {"SELECT min([Name]), max([Name]) FROM [p]", {"Älva|Zoe"}},
        {"SELECT max([Name]) m, count(*) n FROM [p] WHERE [Name] < \"b\"", {"Ann|4"}},
        {"SELECT [Who], [Name] FROM [q] INNER JOIN [p] ON [q].[Who] = [p].[Name] ORDER BY [Born]",
         {"ann|Ann", "BOB|Bob", "ann|ANN", "BOB|bob"}},
        {"SELECT [Name] FROM [p] WHERE [Born] BETWEEN \"3/1/2021\" AND \"3/6/2021\" ORDER BY [Born], [Name]",
         {"Ann", "Älva", "Bob"}},
        {"SELECT [Name] FROM [p] WHERE [Born] IN (\"3/5/2021\", #3/7/2021#) ORDER BY [Name]", {"Älva", "bob", "Bob"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(temp.rows(QString::fromUtf8(c.sql)), c.rows) << c.sql;
    // The names and types of the fields stay those of the table.
    EXPECT_EQ(temp.fields("SELECT DISTINCT [Name] FROM [p]"), QStringList({"Name"}));
    // The field named by min() spells [Name] with double quotes.
    EXPECT_EQ(temp.fields("SELECT min([Name]) FROM [p]"), QStringList({"min(\"Name\")"}));
    // The alias DISTINCT_X is not taken for DISTINCT, and DISTINCT_X.* expands to the table's two
    // fields.
    EXPECT_EQ(temp.fields("SELECT max([Name]) m, [Name] AS n, DISTINCT_X.* FROM [p] AS DISTINCT_X"), QStringList({"m", "n", "Name", "Born"}));
    int32_t code = 0;
    auto cursor = temp.db().openCursor(QStringLiteral("SELECT DISTINCT [Name] FROM [p]"), &code);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->field(0).type, 202);
    // DISTINCT keeps the defined size of 20 from varchar(20).
    EXPECT_EQ(cursor->field(0).definedSize, 20);
}

TEST_F(Text, BooleansAreMinusOneAndZero)
{
    // True and 1 read as -1, and False and "no" read as 0.
    EXPECT_EQ(temp.rows("SELECT [Name], [Ok] FROM [w] WHERE [Ok] IS NOT NULL ORDER BY [N]"),
              QStringList({"apple|-1", "Banana|0", "ÄPFEL|-1", "äpfelchen|0"}));
    EXPECT_EQ(names("WHERE [Ok] = True ORDER BY [N]"), QStringList({"apple", "ÄPFEL"}));
    EXPECT_EQ(names("WHERE [Ok] = \"False\" ORDER BY [N]"), QStringList({"Banana", "äpfelchen"}));
    // The literal 7 is stored and read back as -1.
    EXPECT_EQ(temp.exec("UPDATE [w] SET [Ok] = 7 WHERE [N] = 6"), 0);
    EXPECT_EQ(temp.rows("SELECT [Ok] FROM [w] WHERE [N] = 6"), QStringList({"-1"}));
    // The expression 7 + [N] fails with TypeConversion, although the literal 7 was accepted.
    EXPECT_EQ(temp.exec("UPDATE [w] SET [Ok] = 7 + [N]"), EngineError::TypeConversion);
}

}

namespace {

// The engine sorts single-text-field orders itself; it must agree with SQLite's sorter
// using the same collation, including NULLs, accents, case and long common prefixes.
TEST(TextOrder, EngineSortAgreesWithSqliteOrder)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [s] ('Name' text,'ID' int)"), 0);
    // The pieces cover case pairs, accents, ß, a titlecase letter, digits, punctuation and long
    // shared prefixes.
    const QStringList pieces = {"a", "A", "ä", "Ä", "b", "z", "Z", "é", "e", "1", " ", "-", "ß", "ǅ", "_", "abcdefgh", "ABCDEFGH"};
    // One bulk transaction holds all 600 inserts.
    temp.db().beginBulk();
    uint32_t seed = 7;
    for (int i = 0; i < 600; ++i) {
        // This linear congruential step starts from seed 7, so every run builds the same names.
        // The first step gives 3429651764, whose (seed >> 8) % 5 is 2, so the first name has two
        // pieces.
        seed = seed * 1103515245U + 12345U;
        QString name;
        // A name has 0 to 4 pieces, and 0 pieces gives an empty text, which is not NULL.
        for (uint32_t k = 0, n = (seed >> 8) % 5; k < n; ++k) {
            seed = seed * 1103515245U + 12345U;
            name += pieces.at(int((seed >> 16) % uint32_t(pieces.size())));
        }
        // About one value in 17 is NULL, so NULL placement is compared too.
        const QString value = (seed >> 4) % 17 == 0 ? QStringLiteral("NULL") : QStringLiteral("\"%1\"").arg(name);
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [s] VALUES (%1, %2)").arg(value).arg(i)), 0);
    }
    temp.db().commitBulk();
    // SQLite breaks ties by rowid, so the engine's own sort must leave equal names in insertion
    // order.
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [s] ORDER BY [Name]"), temp.rows("SELECT [ID] FROM [s] ORDER BY [Name], rowid"));
    // In descending order, ties go by descending rowid.
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [s] ORDER BY [Name] DESC"),
              temp.rows("SELECT [ID] FROM [s] ORDER BY [Name] DESC, rowid DESC"));
    // The WHERE clause checks that the engine's sort agrees on a filtered subset as well.
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [s] WHERE [ID] > 300 ORDER BY [Name] ASC"),
              temp.rows("SELECT [ID] FROM [s] WHERE [ID] > 300 ORDER BY [Name], rowid"));
}

}
