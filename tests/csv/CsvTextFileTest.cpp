/*
 * Checks CsvTextFile against real files in a per-test temporary folder: helpers write raw bytes,
 * read bytes back, or drain a file line by line, and each test compares exact bytes or decoded
 * lines. The reading tests cover detection of form and codec from the leading bytes, every line
 * ending, lines longer than a read chunk, carriage returns kept on request, and the reported
 * position. The writing tests cover the Unicode form of new files, overwrites built beside the old
 * file, appends in the existing file's encoding, dropped writes, and failures reported by open or
 * close.
 */
#include "CsvTextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test, so the
// test carries on with whatever the file then holds.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Reports the detected form and codec through the optional out-pointers before any line is read,
// then collects lines until readLine returns false. The last check requires that position has
// reached size, so a reader that stops early fails here instead of quietly returning fewer lines.
QStringList readAllLines(const QString &path, CsvTextFile::Form *form = nullptr,
                         QByteArray *codec = nullptr)
{
    CsvTextFile file;
    EXPECT_TRUE(file.openForReading(path));
    if (form)
        *form = file.form();
    if (codec)
        *codec = file.codecName();
    QStringList lines;
    QString line;
    while (file.readLine(line))
        lines << line;
    EXPECT_EQ(file.position(), file.size());
    return lines;
}

QByteArray utf16(const QString &text)
{
    // Code units are in host byte order; on a little-endian host these are exactly the UTF-16LE
    // bytes that follow the FF FE mark in the expected files.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Gives each test a fresh QTemporaryDir; path() names a file inside it, and the folder with its
// files goes away when the fixture is destroyed.
class CsvTextFileTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(CsvTextFileTest, NewFileIsUnicodeWithMarkAndLoneLineFeeds)
{
    CsvTextFile file;
    ASSERT_TRUE(file.openForWriting(path("new.csv"), CsvTextFile::WriteMode::Overwrite));
    EXPECT_TRUE(file.writeLine(QStringLiteral("a,\"\u00e9\"")));
    EXPECT_TRUE(file.writeLine(QStringLiteral("\u4e2d")));
    EXPECT_TRUE(file.close());
    // A new file starts with the FF FE mark, then UTF-16LE text, and each writeLine adds a lone
    // \n, never \r\n.
    EXPECT_EQ(readBytes(path("new.csv")),
              QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("a,\"\u00e9\"\n\u4e2d\n")));
}

TEST_F(CsvTextFileTest, OverwriteReplacesAnEightBitFileByAUnicodeOne)
{
    writeBytes(path("old.csv"), "x,y\nz\n");
    CsvTextFile file;
    // Overwrite does not keep the old file's 8-bit encoding: the result is a new Unicode file, not
    // the old bytes re-encoded.
    ASSERT_TRUE(file.openForWriting(path("old.csv"), CsvTextFile::WriteMode::Overwrite));
    file.writeLine(QStringLiteral("b"));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readBytes(path("old.csv")), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("b\n")));
}

// Reading: the form comes from the first two bytes, 8-bit text is UTF-8 when valid and
// the legacy 8-bit encoding otherwise; both line endings are accepted.
TEST_F(CsvTextFileTest, ReadsEveryFormAndLineEnding)
{
    // One input file, with the form, codec name and lines it must read as.
    struct Case {
        const char *name;
        QByteArray bytes;
        CsvTextFile::Form form;
        QByteArray codec;
        QStringList lines;
    };
    // A last line with no ending is still returned ("3", "end", "d"), and a UTF-8 mark is dropped
    // from the first line. An empty file reads as 8-bit UTF-8 with no lines, while a file holding
    // only FF FE reads as Unicode with no lines. Two carriage returns in a row give an empty line
    // between them, and FE FF selects UTF-16BE.
    const QList<Case> cases = {
        {"unicode", QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("1,\"\u00e9t\u00e9\"\r\n2\n3")),
         CsvTextFile::Form::Unicode, "UTF-16LE",
         {QStringLiteral("1,\"\u00e9t\u00e9\""), QStringLiteral("2"), QStringLiteral("3")}},
        {"utf8", QByteArray("caf\xC3\xA9\r\nna\xC3\xAFve\r\n"), CsvTextFile::Form::EightBit, "UTF-8",
         {QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve")}},
        {"utf8 with mark", QByteArray("\xEF\xBB\xBFid,name\n"), CsvTextFile::Form::EightBit, "UTF-8",
         {QStringLiteral("id,name")}},
        {"latin", QByteArray("caf\xE9\nend"), CsvTextFile::Form::EightBit, CsvTextFile::legacyCodec(),
         {QStringLiteral("caf\u00e9"), QStringLiteral("end")}},
        {"blank lines kept", QByteArray("\n\na\n"), CsvTextFile::Form::EightBit, "UTF-8",
         {QString(), QString(), QStringLiteral("a")}},
        {"empty", QByteArray(), CsvTextFile::Form::EightBit, "UTF-8", {}},
        {"mark only", QByteArray("\xFF\xFE", 2), CsvTextFile::Form::Unicode, "UTF-16LE", {}},
        {"old mac line ends", QByteArray("a,b\rc\r\rd\r"), CsvTextFile::Form::EightBit, "UTF-8",
         {QStringLiteral("a,b"), QStringLiteral("c"), QString(), QStringLiteral("d")}},
        {"mixed line ends", QByteArray("a\r\nb\rc\nd"), CsvTextFile::Form::EightBit, "UTF-8",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"unicode big endian", QByteArray("\xFE\xFF\x00\xE9\x00,\x4E\x2D\x00\r\x00\n\x00x", 14),
         CsvTextFile::Form::Unicode, "UTF-16BE", {QStringLiteral("\u00e9,\u4e2d"), QStringLiteral("x")}},
    };
    // SCOPED_TRACE tags each failure in this pass with the case name; in.csv is rewritten with
    // truncation each time, so no bytes carry over between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("in.csv"), c.bytes);
        CsvTextFile::Form form;
        QByteArray codec;
        EXPECT_EQ(readAllLines(path("in.csv"), &form, &codec), c.lines);
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(codec, c.codec);
    }
}

TEST_F(CsvTextFileTest, LineEndingsAreReportedAsFound)
{
    writeBytes(path("endings.csv"), "a\r\nb\nc\rd");
    CsvTextFile file;
    ASSERT_TRUE(file.openForReading(path("endings.csv")));
    QStringList seen;
    QString line;
    QString ending;
    // The optional second argument receives the ending exactly as found, and is empty for a last
    // line that has none; the line itself never includes it.
    while (file.readLine(line, &ending))
        seen << line + QLatin1Char('|') + ending;
    EXPECT_EQ(seen, QStringList({QStringLiteral("a|\r\n"), QStringLiteral("b|\n"), QStringLiteral("c|\r"),
                                 QStringLiteral("d|")}));
}

// A UTF-8 file with a few damaged bytes stays UTF-8 (the bad bytes read as U+FFFD and
// are counted); a file in an older 8-bit encoding, mostly bytes that are not UTF-8, is
// read in that encoding.
TEST_F(CsvTextFileTest, DamagedUtf8IsReadAsUtf8AndTheBadBytesCounted)
{
    // invalid is the count of bytes that failed UTF-8 decoding, checked right after open, before
    // any line is read.
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray codec;
        qint64 invalid;
        QStringList lines;
    };
    // In the first case two stray bytes among several valid multi-byte sequences keep UTF-8. The
    // truncated case counts the two cut-off bytes. In the last case every high byte is invalid as
    // UTF-8 and none is valid, so the legacy codec is chosen and nothing is counted as invalid.
    const QList<Case> cases = {
        {"two bad bytes", QByteArray("Z\xC3\xBCrich\xFF,S\xC3\xA3o \xC3\xA9t\xC3\xA9\x80\n"), "UTF-8", 2,
         {QStringLiteral("Z\u00fcrich\ufffd,S\u00e3o \u00e9t\u00e9\ufffd")}},
        {"truncated sequence at the end", QByteArray("\xC3\xA9\xC3\xA9\xE2\x82"), "UTF-8", 2, {}},
        {"windows text", QByteArray("caf\xE9,na\xEFve,\x93quoted\x94\n"), CsvTextFile::legacyCodec(), 0,
         {QStringLiteral("caf\u00e9,na\u00efve,\u201cquoted\u201d")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("in.csv"), c.bytes);
        CsvTextFile file;
        ASSERT_TRUE(file.openForReading(path("in.csv")));
        EXPECT_EQ(file.codecName(), c.codec);
        EXPECT_EQ(file.invalidBytes(), c.invalid);
        QStringList lines;
        QString line;
        while (file.readLine(line))
            lines << line;
        // Cases with no expected lines check only the codec and the count.
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST_F(CsvTextFileTest, LinesLongerThanAReadChunkAndSplitCharactersSurvive)
{
    // A two-byte character across the 1 MiB read boundary, and a line of 3 MiB.
    QString first(1024 * 1024 - 1, QLatin1Char('a'));
    // 1 MiB minus one ASCII byte, followed by the two-byte é, puts the character's second byte
    // just past 1 MiB, so its two bytes fall in different chunks.
    first += QChar(0x00e9);
    const QString second(3 * 1024 * 1024, QLatin1Char('b'));
    writeBytes(path("big.csv"), (first + QLatin1Char('\n') + second + QLatin1Char('\n')).toUtf8());
    EXPECT_EQ(readAllLines(path("big.csv")), QStringList({first, second}));

    // A "\r\n" split by the read boundary is one line ending.
    const QString third(1024 * 1024 - 1, QLatin1Char('c'));
    // 1 MiB minus one 'c' byte leaves \r as the last byte of the first chunk and \n as the first
    // byte of the next; the pair must give one ending, not an extra empty line.
    writeBytes(path("split.csv"), (third + QStringLiteral("\r\nd\r\n")).toUtf8());
    EXPECT_EQ(readAllLines(path("split.csv")), QStringList({third, QStringLiteral("d")}));
}

// An overwrite is written beside the old file, which stays whole until the new one is
// complete; a dropped or failed overwrite leaves it as it was.
TEST_F(CsvTextFileTest, OverwriteReplacesTheOldFileOnlyWhenComplete)
{
    const QByteArray old("old,data\n");
    writeBytes(path("keep.csv"), old);
    {
        CsvTextFile file;
        ASSERT_TRUE(file.openForWriting(path("keep.csv"), CsvTextFile::WriteMode::Overwrite));
        for (int i = 0; i < 100000; ++i) // more than one flush
            ASSERT_TRUE(file.writeLine(QStringLiteral("new line %1").arg(i)));
        EXPECT_EQ(readBytes(path("keep.csv")), old); // a crash now would leave this
        // discard drops the pending output; the original must then be unchanged byte for byte.
        file.discard();
    }
    EXPECT_EQ(readBytes(path("keep.csv")), old);

    CsvTextFile file;
    ASSERT_TRUE(file.openForWriting(path("keep.csv"), CsvTextFile::WriteMode::Overwrite));
    file.writeLine(QStringLiteral("new"));
    EXPECT_EQ(readBytes(path("keep.csv")), old);
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readBytes(path("keep.csv")), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("new\n")));
    // close leaves no temporary file beside the result once it has replaced the old file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("keep.csv")}));
}

// A dropped append is cut back to the file's old length.
TEST_F(CsvTextFileTest, DroppedAppendLeavesTheFileAsItWas)
{
    const QByteArray old = QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("a\n"));
    writeBytes(path("append.csv"), old);
    CsvTextFile file;
    ASSERT_TRUE(file.openForWriting(path("append.csv"), CsvTextFile::WriteMode::Append));
    for (int i = 0; i < 100000; ++i)
        file.writeLine(QStringLiteral("more %1").arg(i));
    // After 100000 lines, discard has to bring the file back to its old bytes exactly, with no
    // appended tail left behind.
    file.discard();
    EXPECT_EQ(readBytes(path("append.csv")), old);
}

TEST_F(CsvTextFileTest, AppendKeepsTheFormAndEncodingOfTheFile)
{
    struct Case {
        const char *name;
        QByteArray before;
        QByteArray after;
    };
    // An existing file keeps its mark and UTF-16, its UTF-8, or its legacy 8-bit encoding for
    // appended text. A last line with no ending gets one before the new line, and plain ASCII "a"
    // counts as UTF-8. A zero-length file is treated like a new one and gets the mark.
    const QList<Case> cases = {
        {"unicode", QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("a\n")),
         QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("a\n\u00e9\n"))},
        {"utf8", QByteArray("a\xC3\xA9\n"), QByteArray("a\xC3\xA9\n\xC3\xA9\n")},
        {"latin", QByteArray("a\xE9\n"), QByteArray("a\xE9\n\xE9\n")},
        {"last line not ended", QByteArray("a"), QByteArray("a\n\xC3\xA9\n")},
        {"empty file becomes unicode", QByteArray(),
         QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("\u00e9\n"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("append.csv"), c.before);
        CsvTextFile file;
        ASSERT_TRUE(file.openForWriting(path("append.csv"), CsvTextFile::WriteMode::Append));
        file.writeLine(QStringLiteral("\u00e9"));
        ASSERT_TRUE(file.close());
        EXPECT_EQ(readBytes(path("append.csv")), c.after);
    }
}

TEST_F(CsvTextFileTest, AppendToAMissingFileCreatesAUnicodeFile)
{
    CsvTextFile file;
    // Append on a missing path creates the file as a new Unicode file instead of failing.
    ASSERT_TRUE(file.openForWriting(path("none.csv"), CsvTextFile::WriteMode::Append));
    file.writeLine(QStringLiteral("x"));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readBytes(path("none.csv")), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("x\n")));
}

TEST_F(CsvTextFileTest, OpenAndWriteFailuresAreReported)
{
    CsvTextFile file;
    // Opening fails for a missing file, for a folder, and for a path whose parent folder does not
    // exist.
    EXPECT_FALSE(file.openForReading(path("missing.csv")));
    EXPECT_FALSE(file.openForReading(m_dir.path()));
    EXPECT_FALSE(file.openForWriting(m_dir.path(), CsvTextFile::WriteMode::Overwrite));
    EXPECT_FALSE(file.openForWriting(path("no/such/folder.csv"), CsvTextFile::WriteMode::Overwrite));

    // /dev/full accepts the open but refuses every write, so the failure shows only at close, and
    // failed() stays true afterwards. Where the device does not exist, this part is skipped.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        CsvTextFile full;
        ASSERT_TRUE(full.openForWriting(QStringLiteral("/dev/full"), CsvTextFile::WriteMode::Overwrite));
        full.writeLine(QStringLiteral("x"));
        EXPECT_FALSE(full.close());
        EXPECT_TRUE(full.failed());
    }
}

TEST_F(CsvTextFileTest, CarriageReturnsKeptOnRequest)
{
    writeBytes(path("crlf.csv"), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("\"a\r\nb\"\nc\r\n\r\n")));
    CsvTextFile file;
    ASSERT_TRUE(file.openForReading(path("crlf.csv")));
    // With carriage returns kept, a line ends only at \n and any \r before it stays in the text,
    // so the quoted "a\r\nb" reads as "a\r" and "b", and the final empty line reads as "\r".
    file.setKeepCarriageReturns(true);
    QStringList lines;
    QString line;
    while (file.readLine(line))
        lines << line;
    EXPECT_EQ(lines, QStringList({QStringLiteral("\"a\r"), QStringLiteral("b\""), QStringLiteral("c\r"),
                                  QStringLiteral("\r")}));
    // readAllLines uses a new reader with the setting off, so the same file then reads with each
    // \r\n taken whole as an ending.
    EXPECT_EQ(readAllLines(path("crlf.csv")),
              QStringList({QStringLiteral("\"a"), QStringLiteral("b\""), QStringLiteral("c"), QString()}));
}

TEST_F(CsvTextFileTest, PositionMovesWithTheLinesRead)
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "line " + QByteArray::number(i) + "\n";
    writeBytes(path("lines.csv"), bytes);
    CsvTextFile file;
    ASSERT_TRUE(file.openForReading(path("lines.csv")));
    QString line;
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(file.readLine(line));
    EXPECT_NEAR(double(file.position()) / double(file.size()), 0.5, 0.02);
}

} // namespace
