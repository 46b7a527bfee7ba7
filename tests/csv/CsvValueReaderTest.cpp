/*
 * Checks CsvValueReader in two uses: the static split of one line into values, and a reader fed by
 * a line source, which joins following lines while a quoted value is still open. readRecords
 * drives the reader the way an import does: takeLine, note lineNumber, setLine, then call next
 * until atEnd. The list source and a CsvTextFile source show how record line numbers, line endings
 * inside values, unclosed quotes and the look-ahead limit behave.
 */
#include "CsvValueReader.h"

#include "CsvTextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CsvValueReaderTest, SplitsOneLine)
{
    struct Case {
        QString line;
        QStringList values;
    };
    // Blanks before a value are dropped but trailing ones are kept ("b "). An empty line is one
    // empty value, and a trailing separator adds an empty last value. Inside quotes a doubled
    // quote is one quote, and blanks around a quoted value are dropped.
    const QList<Case> cases = {
        {QStringLiteral("a,b,c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral(""), {QString()}},
        {QStringLiteral("a,,c,"), {QStringLiteral("a"), QString(), QStringLiteral("c"), QString()}},
        {QStringLiteral("  a,  b ,c"), {QStringLiteral("a"), QStringLiteral("b "), QStringLiteral("c")}},
        {QStringLiteral("\"x, y\",2"), {QStringLiteral("x, y"), QStringLiteral("2")}},
        {QStringLiteral("\"say \"\"hi\"\"\",\"\"\"\""),
         {QStringLiteral("say \"hi\""), QStringLiteral("\"")}},
        {QStringLiteral("\"\",1"), {QString(), QStringLiteral("1")}},
        {QStringLiteral("  \"q\"  ,1"), {QStringLiteral("q"), QStringLiteral("1")}},
        // Text after the closing quote is kept rather than lost.
        {QStringLiteral("\"ab\"cd,1"), {QStringLiteral("abcd"), QStringLiteral("1")}},
        // A quote never closed on a line without a source: the rest of the line.
        {QStringLiteral("1,\"open, end"), {QStringLiteral("1"), QStringLiteral("open, end")}},
        // A quote inside an unquoted value is an ordinary character.
        {QStringLiteral("5\" disk,2"), {QStringLiteral("5\" disk"), QStringLiteral("2")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvValueReader::split(c.line), c.values) << c.line.toStdString();
}

TEST(CsvValueReaderTest, OtherSeparatorsAndQuotes)
{
    // Separator and quote are optional arguments, defaulting to comma and double quote.
    EXPECT_EQ(CsvValueReader::split(QStringLiteral("a;'b;c';'it''s'"), QLatin1Char(';'), QLatin1Char('\'')),
              QStringList({QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("it's")}));
    // A blank separator is not skipped as a leading blank.
    EXPECT_EQ(CsvValueReader::split(QStringLiteral("a  b"), QLatin1Char(' ')),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Two tabs in a row give an empty value between them, as two spaces do above.
    EXPECT_EQ(CsvValueReader::split(QStringLiteral("a\t\tb"), QLatin1Char('\t')),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

TEST(CsvValueReaderTest, RestStartsAtTheNextValue)
{
    // rest() returns the unread text from the start of the next value with its quotes untouched,
    // and an empty string once atEnd.
    CsvValueReader reader;
    reader.setLine(QStringLiteral("1,2,\"x,y\",4"));
    EXPECT_EQ(reader.next(), QStringLiteral("1"));
    EXPECT_EQ(reader.next(), QStringLiteral("2"));
    EXPECT_EQ(reader.rest(), QStringLiteral("\"x,y\",4"));
    reader.next();
    reader.next();
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.rest(), QString());
}

// Lines handed out by a list, as the import reads them from the file.
class ListSource {
public:
    // Fits the source signature the reader calls: it fills line and returns true, or returns false
    // once the list is used up.
    explicit ListSource(QStringList lines) : m_lines(std::move(lines)) {}
    bool operator()(QString &line)
    {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines.at(m_next++);
        return true;
    }

private:
    QStringList m_lines;
    int m_next = 0;
};

// One record, with the number of the line it began on, so that records spanning lines can be
// checked.
struct Record {
    int line;
    QStringList values;
    bool operator==(const Record &o) const { return line == o.line && values == o.values; }
};

// Every record the reader's source gives, with the number of its first line.
QList<Record> readRecords(CsvValueReader &reader)
{
    QList<Record> records;
    QString line;
    while (reader.takeLine(line)) {
        // lineNumber is read after takeLine and before setLine; here it gives the record's first
        // line even when takeLine joined several.
        const int number = reader.lineNumber();
        reader.setLine(line);
        QStringList values;
        while (!reader.atEnd())
            values << reader.next();
        records << Record{number, values};
    }
    return records;
}

// Builds a reader over a list source with the given look-ahead limit, kMaxSpan by default.
QList<Record> readRecords(const QStringList &lines, int maxSpan = CsvValueReader::kMaxSpan)
{
    CsvValueReader reader;
    reader.setLineSource(ListSource(lines));
    reader.setMaxSpan(maxSpan);
    return readRecords(reader);
}

// gtest uses this to print a Record in failure messages, as line:value|value.
void PrintTo(const Record &r, std::ostream *os)
{
    *os << r.line << ":" << r.values.join(QLatin1Char('|')).toStdString();
}

TEST(CsvValueReaderTest, QuotedValueGoesOnOverFollowingLines)
{
    const QList<Record> records = readRecords({QStringLiteral("1,\"first"),
                                               QStringLiteral(""),
                                               QStringLiteral("third \"\"line\"\"\",x"),
                                               QStringLiteral("2,\"plain\"")});
    const QList<Record> expected = {
        {1, {QStringLiteral("1"), QStringLiteral("first\n\nthird \"line\""), QStringLiteral("x")}},
        {4, {QStringLiteral("2"), QStringLiteral("plain")}}};
    EXPECT_EQ(records, expected);
}

// Read from a file, a value over several lines keeps every blank and each line ending as
// the file has it; blanks after a record's last value are dropped.
TEST(CsvValueReaderTest, MultiLineValuesKeepBlanksAndLineEndings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1,\"two  \r\n  lines\"  \r\n"
              "2,\"old\rmac\nunix\",plain  \r\n"
              "3,\"stray  \r\n"
              "4,x\n");
    out.close();
    CsvTextFile text;
    ASSERT_TRUE(text.openForReading(file));
    CsvValueReader reader;
    // EndingLineSource passes each line's real ending to the reader, so a value over several lines
    // keeps \r\n or \r as found instead of \n.
    reader.setLineSource(CsvValueReader::EndingLineSource(
        [&text](QString &line, QString *ending) { return text.readLine(line, ending); }));
    const QList<Record> records = readRecords(reader);
    const QList<Record> expected = {
        {1, {QStringLiteral("1"), QStringLiteral("two  \r\n  lines")}},
        {3, {QStringLiteral("2"), QStringLiteral("old\rmac\nunix"), QStringLiteral("plain")}},
        {6, {QStringLiteral("3"), QStringLiteral("stray")}},
        {7, {QStringLiteral("4"), QStringLiteral("x")}}};
    EXPECT_EQ(records, expected);
}

TEST(CsvValueReaderTest, UnclosedQuoteGivesItsLinesBack)
{
    const QList<Record> records = readRecords({QStringLiteral("1,\"stray"),
                                               QStringLiteral("2,b"),
                                               QStringLiteral("3,c")});
    const QList<Record> expected = {{1, {QStringLiteral("1"), QStringLiteral("stray")}},
                                    {2, {QStringLiteral("2"), QStringLiteral("b")}},
                                    {3, {QStringLiteral("3"), QStringLiteral("c")}}};
    EXPECT_EQ(records, expected);
}

TEST(CsvValueReaderTest, LookAheadStopsAfterTheLimit)
{
    QStringList lines{QStringLiteral("\"open")};
    for (int i = 0; i < CsvValueReader::kMaxSpan + 10; ++i)
        lines << QStringLiteral("l%1").arg(i);
    lines << QStringLiteral("close\"");
    const QList<Record> records = readRecords(lines);
    ASSERT_EQ(records.size(), lines.size());
    EXPECT_EQ(records.first(), (Record{1, {QStringLiteral("open")}}));
    EXPECT_EQ(records.at(5), (Record{6, {QStringLiteral("l4")}}));

    // A reader allowed a longer span keeps the value whole.
    const QList<Record> whole = readRecords(lines, CsvValueReader::kMaxSpan + 20);
    ASSERT_EQ(whole.size(), 1);
    // Joined with \n and stripped of the first and last characters, the two quotes, the whole list
    // is the one value.
    EXPECT_EQ(whole.first().values, QStringList{lines.join(QLatin1Char('\n')).mid(1).chopped(1)});
}

} // namespace
