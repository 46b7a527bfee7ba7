/*
 * Checks how ExchangeFile reads exchange files of forms and queries. The files may be UTF-16 text
 * with a byte-order mark or 8-bit text, and their fields are quoted values that may hold line
 * breaks and doubled quotes. Each test writes bytes to a fresh temporary file through the fixture,
 * reads it as one Kind, and compares names(), entries() and problems(). In a forms file, blocks
 * open with a dash line: the first row gives an entry's values and later rows give its objects.
 * Damage is counted in problems() while read still succeeds; binary files, files of the other
 * kind, missing paths and directories are refused.
 */
#include "ExchangeFile.h"
#include "FormsPrint.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a Unicode file image: the FF FE byte-order mark followed by the string's UTF-16 code
// units as stored in memory, two bytes each.
QByteArray unicode(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

class ExchangeFileTest : public ::testing::Test {
protected:
    // Each call writes to a new file named f1, f2 and so on, so one test can keep several files at
    // once. A failed open is only an EXPECT, so the test goes on.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Texts holding line breaks come back exactly; each row ends with its own line feed.
TEST_F(ExchangeFileTest, ReadsFormBlocks)
{
    // Two blocks: A has a list row and two object rows, B has only a list row. The fourth field of
    // A's first object holds "\r\n" inside quotes, which must not end the row.
    const QString text = QStringLiteral("-\n\"A\",\"Table: T\",255,1\n"
                                        "\"A\",\"F\",\"txt\",\"\r\nline\",15,,,,1\n"
                                        "\"A\",,\"lbl\"\n"
                                        "-\n\"B\",,0,0\n");
    ExchangeFile file;
    ASSERT_TRUE(file.read(write(unicode(text)), ExchangeFile::Kind::Forms));
    EXPECT_EQ(file.names(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(file.problems(), 0);
    ASSERT_EQ(file.entries().size(), 2);
    const ExchangeFile::Entry &a = file.entries().at(0);
    EXPECT_EQ(a.values, QStringList({QStringLiteral("A"), QStringLiteral("Table: T"), QStringLiteral("255"),
                                     QStringLiteral("1")}));
    ASSERT_EQ(a.objects.size(), 2);
    EXPECT_EQ(a.objects.at(0).at(3), QStringLiteral("\r\nline"));
    EXPECT_EQ(a.objects.at(0).size(), 9);
    EXPECT_EQ(a.line, 2);
    EXPECT_TRUE(file.entries().at(1).objects.isEmpty());
    EXPECT_EQ(file.entries().at(1).line, 7);
}

TEST_F(ExchangeFileTest, ReadsQueryLines)
{
    // The first query doubles the quotes inside its text, and the blank line is skipped. Q1
    // appears twice: names() lists it once, while entries() keeps all three rows in file order.
    const QString text = QStringLiteral("\"Q1\",\"SELECT * FROM [T] WHERE [N] = \"\"x\"\"\"\n"
                                        "\n"
                                        "\"Q2\",\"SELECT 1\r\nFROM T\"\n"
                                        "\"Q1\",\"again\"\n");
    ExchangeFile file;
    ASSERT_TRUE(file.read(write(unicode(text)), ExchangeFile::Kind::Queries));
    EXPECT_EQ(file.names(), QStringList({QStringLiteral("Q1"), QStringLiteral("Q2")}));
    ASSERT_EQ(file.entries().size(), 3);
    EXPECT_EQ(file.entries().at(0).values.at(1), QStringLiteral("SELECT * FROM [T] WHERE [N] = \"x\""));
    EXPECT_EQ(file.entries().at(1).values.at(1), QStringLiteral("SELECT 1\r\nFROM T"));
}

// A file written with "\r\n" row endings (an 8-bit file from an editor) reads the same.
TEST_F(ExchangeFileTest, RowsEndedByCarriageReturnAndLineFeed)
{
    ExchangeFile file;
    // 8-bit input with no byte-order mark. A "\r\n" inside quotes stays in the value, while one
    // outside ends the row, so the list row's last value is "1", not "1\r".
    ASSERT_TRUE(file.read(write("-\r\n\"A\",\"SQL  : x\",0,1\r\n\"A\",\"a\r\nb\",\"lbl\",\"c\"\r\n"),
                          ExchangeFile::Kind::Forms));
    ASSERT_EQ(file.entries().size(), 1);
    EXPECT_EQ(file.entries().at(0).values.last(), QStringLiteral("1"));
    EXPECT_EQ(file.entries().at(0).objects.at(0),
              QStringList({QStringLiteral("A"), QStringLiteral("a\r\nb"), QStringLiteral("lbl"), QStringLiteral("c")}));
}

TEST_F(ExchangeFileTest, DamageIsCountedNotFatal)
{
    struct Case {
        const char *why;
        QByteArray bytes;
        QStringList names;
        int problems;
    };
    // Each damaged piece counts once: the stray odd byte, the block with no list row, the trailing
    // dash, and the row before any dash. The nameless list row and its object row count as two. An
    // unclosed quote runs to the end uncounted, and an empty file reads as nothing with no
    // problems.
    const QList<Case> cases = {
        {"a Unicode file cut in a character", unicode(QStringLiteral("-\n\"A\",,0,0\n")) + QByteArray(1, 0), {"A"}, 1},
        {"a form without its list row", unicode(QStringLiteral("-\n-\n\"B\",,0,0\n")), {"B"}, 1},
        {"a file ending after a dash", unicode(QStringLiteral("-\n\"A\",,0,0\n-\n")), {"A"}, 1},
        {"a list row without a name, and its rows",
         unicode(QStringLiteral("-\n,,0,0\n\"x\",\"y\"\n-\n\"C\",,0,0\n")), {"C"}, 2},
        {"rows before the first form", unicode(QStringLiteral("\"x\"\n-\n\"A\",,0,0\n")), {"A"}, 1},
        {"a quote never closed runs to the end", unicode(QStringLiteral("-\n\"A\",,0,0\n\"A\",\"open\n")), {"A"}, 0},
        {"empty", QByteArray(), {}, 0},
    };
    // A fresh ExchangeFile per case keeps problems() from adding up across cases; the why text
    // tags any failure.
    for (const Case &c : cases) {
        ExchangeFile file;
        EXPECT_TRUE(file.read(write(c.bytes), ExchangeFile::Kind::Forms)) << c.why;
        EXPECT_EQ(file.names(), c.names) << c.why;
        EXPECT_EQ(file.problems(), c.problems) << c.why;
    }
}

TEST_F(ExchangeFileTest, RefusesFilesThatAreNotOfTheKind)
{
    QByteArray binary;
    // 512 bytes of a repeating pattern, written so the file matches neither kind.
    for (int i = 0; i < 512; ++i)
        binary += char((i * 37) & 0xFF);
    const QString queries = write(unicode(QStringLiteral("\"Q\",\"SELECT 1\"\n")));
    const QString forms = write(unicode(QStringLiteral("-\n\"A\",,0,0\n")));
    ExchangeFile file;
    EXPECT_FALSE(file.read(write(binary), ExchangeFile::Kind::Forms));
    EXPECT_FALSE(file.read(write(binary), ExchangeFile::Kind::Queries));
    // A valid file read as the other kind is refused, in both directions.
    EXPECT_FALSE(file.read(queries, ExchangeFile::Kind::Forms));
    EXPECT_FALSE(file.read(forms, ExchangeFile::Kind::Queries));
    // A missing path and a directory are refused too. The last read shows the same object still
    // accepts a good file after the earlier failures.
    EXPECT_FALSE(file.read(m_dir.filePath(QStringLiteral("missing.dfr")), ExchangeFile::Kind::Forms));
    EXPECT_FALSE(file.read(m_dir.path(), ExchangeFile::Kind::Forms));
    EXPECT_TRUE(file.read(forms, ExchangeFile::Kind::Forms));
}

} // namespace
