/*
 * Tests TableDesigner against a fresh database file from DesignerFixture, with scripted dialogs
 * standing in for the user. Each test starts from table t, with fields A text, B varchar(20), C
 * int and D bit and two rows, and drives the designer through opening, naming, adding, renaming,
 * deleting, moving, resizing, changing types and indexing. Results are checked three ways: the
 * designer's own view, the engine's view through structure() and rows(), and the exact statements
 * recorded in connection.sent. FailingConnection's failOn makes a chosen statement fail so the
 * recovery can be checked. TearDown requires every queued dialog answer to have been used.
 */
#include "DesignerFixture.h"

#include "FieldTypeChange.h"
#include "FieldTypes.h"
#include "TableDesigner.h"
#include "ValueConverter.h"

#include <QDateTime>

namespace {

// Title of the yes/no prompt shown before a type or size change on a table that holds data; the
// scripted service records each message as "title|text".
const QString kConfirmTitle = QStringLiteral("Confirm Type Change!");

// Rebuilds table t before every test, so each TEST_F sees the same four fields and the same two
// rows whatever an earlier test did.
class TableDesignerTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // The second row's NULL in C and false in D give the tests an empty display text and a
        // false boolean to check. run() calls the base execute directly, so this setup is neither
        // recorded in sent nor subject to failOn.
        run({QStringLiteral("CREATE TABLE [t] ('A' text, 'B' varchar(20), 'C' int, 'D' bit)"),
             QStringLiteral("INSERT INTO [t] VALUES (\"a1\", \"Hello World\", 1, true)"),
             QStringLiteral("INSERT INTO [t] VALUES (\"a2\", \"abc\", NULL, false)")});
        // An ASSERT in SetUp stops the test here, so no test body runs against a designer that
        // failed to open t.
        ASSERT_TRUE(designer.open(QStringLiteral("t")));
    }

    // The designer's in-memory field order; tests compare it with structure() to show the view and
    // the engine agree.
    QStringList names() { return designer.fieldNames(); }

    // Built on the fixture's FailingConnection, so every statement the designer sends is recorded
    // and can be made to fail. Base-class members are constructed before this one, so &connection
    // already points to a live object.
    TableDesigner designer{&connection};
};

TEST_F(TableDesignerTest, OpenReadsFieldsTypesSizesAndIndexes)
{
    run({QStringLiteral("CREATE INDEX 'ix' on 't' ('C' Desc)"), QStringLiteral("CREATE INDEX 'B' on 't' ('B')")});
    // The designer read t in SetUp, before these indexes existed, so it must re-read to show them.
    ASSERT_TRUE(designer.reload());
    ASSERT_EQ(designer.fieldCount(), 4);
    QStringList shown;
    for (int row = 0; row < designer.fieldCount(); ++row)
        shown << QStringLiteral("%1|%2|%3|%4").arg(designer.field(row).name, designer.typeText(row),
                                                    designer.sizeText(row), designer.field(row).index);
    // Each text field reports its size as a number of characters, while the integer and bit types
    // report a fixed width; A, with no index, shows "-".
    EXPECT_EQ(shown, (QStringList{"A|Text(Memo)|32000|-", "B|Characters|20|Asc", "C|Integer|4-byte|Desc",
                                  "D|Boolean(Bit)|1-bit|-"}));
    // Opening a missing table fails and also empties the field list, so nothing of t is left
    // showing.
    EXPECT_FALSE(designer.open(QStringLiteral("nosuchtable")));
    EXPECT_EQ(designer.fieldCount(), 0);
}

// newFieldName offers the lowest FieldN whose text is not contained, ignoring case, in any
// existing name. For {"Field10"}, "Field1" is a substring of "Field10" and is skipped, so "Field2"
// is returned. With Field1 to Field256 all taken, the result is an empty string.
TEST(TableDesignerNaming, NewFieldNameSkipsNumbersThatAnyNameContains)
{
    QStringList full;
    for (int i = 1; i <= 256; ++i)
        full << QStringLiteral("Field%1").arg(i);
    const struct {
        QStringList existing;
        QString expected;
    } cases[] = {
        {{}, "Field1"},
        {{"Field1", "Field2"}, "Field3"},
        {{"Field10"}, "Field2"},            // Field10 contains Field1
        {{"Field2", "myfield1x"}, "Field3"}, // containment ignores case
        {{"Name", "Field3"}, "Field1"},
        {full, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TableDesigner::newFieldName(c.existing), c.expected) << c.existing.join(',').toStdString();
}

TEST_F(TableDesignerTest, AddBeforeAfterAndAtTheEnd)
{
    // Renaming A and B to Field1 and Field2 forces the generated names to skip those numbers and
    // come out as Field3, Field4 and Field5.
    run({QStringLiteral("ALTER TABLE [t] RENAME [A] TO [Field1]"),
         QStringLiteral("ALTER TABLE [t] RENAME [B] TO [Field2]")});
    designer.reload();
    // addField returns the row of the new field. Starting from Field1,Field2,C,D: inserting before
    // row 1 gives Field3 at 1; inserting after Field3 gives Field4 at 2; row 5 is now D, the last
    // field, so inserting after it lands at 6, the end.
    EXPECT_EQ(designer.addField(1, false), 1);   // before Field2
    EXPECT_EQ(designer.addField(1, true), 2);    // after Field3
    EXPECT_EQ(designer.addField(5, true), 6);    // after the last: at the end
    EXPECT_EQ(names(), (QStringList{"Field1", "Field3", "Field4", "Field2", "C", "D", "Field5"}));
    // A newly added field defaults to Text(Memo) with size 32000.
    EXPECT_EQ(designer.typeText(1), QStringLiteral("Text(Memo)"));
    EXPECT_EQ(designer.sizeText(1), QStringLiteral("32000"));
    // What the designer shows is what the table now holds, data kept.
    const QStringList shown = names();
    // reload re-reads from the engine, so getting the same order back proves every insert reached
    // the table. The empty Field3 column shows the existing rows were kept.
    ASSERT_TRUE(designer.reload());
    EXPECT_EQ(names(), shown);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Field2], [Field3] FROM [t]")), (QStringList{"Hello World|", "abc|"}));
}

// The designer refuses to add a field once a table has 255 fields.
TEST_F(TableDesignerTest, NoFieldIsAddedTo255Fields)
{
    QStringList fields;
    for (int i = 0; i < 255; ++i)
        fields << QStringLiteral("'F%1' int").arg(i);
    run({QStringLiteral("CREATE TABLE [wide] (%1)").arg(fields.join(','))});
    ASSERT_TRUE(designer.open(QStringLiteral("wide")));
    // Cleared after open so that only statements caused by addField are counted. The empty list
    // proves the refusal happens before anything is sent.
    connection.sent.clear();
    EXPECT_EQ(designer.addField(0, false), -1);
    EXPECT_TRUE(connection.sent.isEmpty());
    EXPECT_EQ(structure(QStringLiteral("wide")).size(), 255);
}

TEST_F(TableDesignerTest, RenameRefusesIllegalCharactersAndKeepsNameOnFailure)
{
    const QString message = QStringLiteral("Error!|Illegal name!  Field name cannot contain the characters\"`!'[]*?.");
    // Each illegal character must be refused before any statement is sent, with one error message
    // listing the forbidden characters.
    for (const char *bad : {"my.name", "what?", "a\"b", "a`b", "a!b", "a'b", "a[b", "a]b", "a*b"}) {
        dialogs.clear();
        connection.sent.clear();
        // One scripted answer is queued for the one expected message box; TearDown fails the test
        // if any queued answer is left unused.
        dialogs.answerMessage();
        EXPECT_FALSE(designer.renameField(0, bad)) << bad;
        EXPECT_EQ(dialogs.messages(), QStringList{message}) << bad;
        EXPECT_TRUE(connection.sent.isEmpty());
    }
    EXPECT_EQ(names().first(), QStringLiteral("A"));

    // A name the table already has: the engine refuses, the user is told, the name stays.
    dialogs.clear();
    dialogs.answerMessage();
    // Here the name passes the character check, but the engine refuses a name the table already
    // has. The engine's error text, beginning "Error # ", is shown and the field keeps its name.
    EXPECT_FALSE(designer.renameField(0, QStringLiteral("B")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Error!|Error # 80040E3E")));
    EXPECT_EQ(names().first(), QStringLiteral("A"));

    dialogs.clear();
    EXPECT_TRUE(designer.renameField(0, QStringLiteral("First Name")));
    // Spaces are allowed in a name, and the engine line keeps the same type and size numbers A had
    // before the rename.
    EXPECT_EQ(structure(QStringLiteral("t")).first(), QStringLiteral("First Name 203 32000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [First Name] FROM [t]")), (QStringList{"a1", "a2"}));
}

TEST_F(TableDesignerTest, DeleteAsksAndRefusesTheOnlyField)
{
    const QString question = QStringLiteral("Delete Field?|Are you sure you want to delete the field 'B'");
    // Answering No to the yes/no question leaves all four fields in place.
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(designer.deleteField(1));
    EXPECT_EQ(dialogs.messages(), QStringList{question});
    EXPECT_EQ(dialogs.prompts().first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(names().size(), 4);

    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(designer.deleteField(1));
    EXPECT_EQ(names(), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(structure(QStringLiteral("t")).size(), 3);

    // A table with a single field makes deleteField refuse with an error message instead of asking
    // the question.
    run({QStringLiteral("CREATE TABLE [one] ('Only' text)")});
    ASSERT_TRUE(designer.open(QStringLiteral("one")));
    dialogs.clear();
    dialogs.answerMessage();
    EXPECT_FALSE(designer.deleteField(0));
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|Database table must have at least ONE field!"});
    EXPECT_EQ(structure(QStringLiteral("one")).size(), 1);
}

TEST_F(TableDesignerTest, MoveUpDownAndToTheEnd)
{
    // The cases run in order on the same designer, each starting from the order the previous one
    // left.
    const struct {
        bool up;
        int row;
        bool moves;
        QString statement;   // the ALTER TABLE sent, "" when none
        QStringList order;
    } cases[] = {
        {false, 0, true, "ALTER TABLE [t] MOVE [A] BEFORE [C]", {"B", "A", "C", "D"}},
        {false, 2, true, "ALTER TABLE [t] MOVE [C]", {"B", "A", "D", "C"}},   // last but one
        {true, 3, true, "ALTER TABLE [t] MOVE [C] BEFORE [D]", {"B", "A", "C", "D"}},
        {true, 0, false, "", {"B", "A", "C", "D"}},    // the first cannot go up
        {false, 3, false, "", {"B", "A", "C", "D"}},   // the last cannot go down
    };
    for (const auto &c : cases) {
        connection.sent.clear();
        EXPECT_EQ(c.up ? designer.moveUp(c.row) : designer.moveDown(c.row), c.moves) << c.statement.toStdString();
        // The first and last cases send nothing at all, because a move past either end is refused
        // before any statement is built.
        EXPECT_EQ(connection.sent, c.statement.isEmpty() ? QStringList() : QStringList{c.statement});
        EXPECT_EQ(names(), c.order);
        QStringList stored;
        // section(' ', 0, 0) keeps only the name from each "name type size" line of the engine's
        // structure.
        for (const QString &line : structure(QStringLiteral("t")))
            stored << line.section(' ', 0, 0);
        EXPECT_EQ(stored, c.order) << c.statement.toStdString();
    }
    // After all the moves, each row still holds its own values, now read back by name.
    EXPECT_EQ(rows(QStringLiteral("SELECT [A], [B], [C] FROM [t]")), (QStringList{"a1|Hello World|1", "a2|abc|"}));
}

TEST_F(TableDesignerTest, SizeEditsRefusedForUnsizedTypesAndTruncateCharacters)
{
    dialogs.answerMessage();
    // C is an integer, whose size is fixed, so any size edit on it is refused.
    EXPECT_FALSE(designer.setSize(2, QStringLiteral("8")));
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|Cannot assign a size for this type!"});

    // Text, zero, negative and empty sizes all get the same message, so the size must parse as a
    // whole number above 0.
    for (const char *bad : {"abc", "0", "-3", ""}) {
        dialogs.clear();
        dialogs.answerMessage();
        EXPECT_FALSE(designer.setSize(1, QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(dialogs.messages(), QStringList{"Error!|The size must be a whole number greater than 0!"});
    }

    dialogs.clear();
    // Declining the truncation warning leaves B at size 20 in the engine.
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(designer.setSize(1, QStringLiteral("5")));
    EXPECT_EQ(structure(QStringLiteral("t")).at(1), QStringLiteral("B 202 20"));

    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(designer.setSize(1, QStringLiteral("5")));
    EXPECT_EQ(dialogs.messages(),
              QStringList{kConfirmTitle + "|This table contains data. All data will be converted to the new "
                                          "type 'Characters' with size of 5 characters. If the data does not "
                                          "fit in the field, it will be TRUNCATED!!\nAre you sure you want to "
                                          "continue?"});
    EXPECT_EQ(dialogs.prompts().first().buttons, MsgButtons::YesNo);
    // The wait window comes after the confirmation, so it is the last prompt recorded.
    const auto &wait = dialogs.prompts().last();
    EXPECT_EQ(wait.kind, ScriptedDialogService::Kind::Wait);
    EXPECT_EQ(wait.title, QStringLiteral("Please wait..."));
    EXPECT_EQ(wait.text, QStringLiteral("Converting field type..."));
    // Only B's line changes. "Hello World" is cut to "Hello" at 5 characters, while "abc" already
    // fits and is kept as it is.
    EXPECT_EQ(structure(QStringLiteral("t")),
              (QStringList{"A 203 32000", "B 202 5", "C 3 4", "D 11 2"}));
    EXPECT_EQ(designer.sizeText(1), QStringLiteral("5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")), (QStringList{"a1|Hello|1|True", "a2|abc||False"}));
}

TEST(FieldTypeChangeTexts, ConfirmationTexts)
{
    // Memo's type name is quoted with no warning of loss, while Integer's is unquoted and warns
    // that values which don't convert are lost.
    EXPECT_EQ(FieldTypeChange::confirmText(FieldTypes::Memo, 0),
              QStringLiteral("This table contains data. All data will be converted to the new type 'Text (Memo)'.\n"
                             "Are you sure you want to continue?"));
    EXPECT_EQ(FieldTypeChange::confirmText(FieldTypes::Integer, 0),
              QStringLiteral("This table contains data. All data will be converted to the new type Integer. If a "
                             "field value does not correctly convert to the Integer type, the value will be "
                             "LOST!!\nAre you sure you want to continue?"));
    // The field name is cut to its first five characters, "Addre", before the fixed suffix and the
    // attempt number 3 are added; the shorter "B" is kept whole, giving "B_TEMP_00_NDORI1".
    EXPECT_EQ(FieldTypeChange::temporaryName(QStringLiteral("Address"), 3),
              QStringLiteral("Addre_TEMP_00_NDORI3"));
}

// Conversions between the designer's types, each on a one-field-of-interest table with a
// neighbour on each side (so the new field must take the old position).
TEST_F(TableDesignerTest, ConversionRules)
{
    // Each row pairs a source type and its values with the expected display texts after
    // conversion. For example, the text "2.6" becomes the integer 3, "12abc" becomes empty, 40000
    // does not fit SmallInteger and becomes empty, and the integer 12345 cut to 3 characters
    // becomes "123".
    const struct {
        QString from;        // declared type of the field
        QStringList values;  // SQL literals, one row each
        int to;
        int size;
        QStringList expected; // display texts after the change
    } cases[] = {
        {"bit", {"true", "false", "NULL"}, FieldTypes::Integer, 0, {"-1", "0", ""}},
        {"bit", {"true", "false"}, FieldTypes::Float, 0, {"-1", "0"}},
        {"bit", {"true", "false", "NULL"}, FieldTypes::Memo, 0, {"Yes", "No", ""}},
        {"bit", {"true", "false"}, FieldTypes::Characters, 2, {"Ye", "No"}},
        {"text", {"\"\"", "\"0\"", "\"no\"", "\"NO\"", "\"x\"", "NULL"}, FieldTypes::Boolean, 0,
         {"", "No", "No", "No", "Yes", ""}},
        {"int", {"0", "7", "-3"}, FieldTypes::Boolean, 0, {"No", "Yes", "Yes"}},
        {"text", {"\"12\"", "\" 7 \"", "\"2.6\"", "\"1e3\"", "\"abc\"", "\"12abc\"", "\"\""},
         FieldTypes::Integer, 0, {"12", "7", "3", "1000", "", "", ""}},
        {"int", {"40000", "-32768", "12"}, FieldTypes::SmallInteger, 0, {"", "-32768", "12"}},
        {"float", {"2.5", "-2.5", "3e10"}, FieldTypes::Integer, 0, {"3", "-3", ""}},
        {"text", {"\"2.5\"", "\"x\"", "\"1e999\"", "\"-1e999\""}, FieldTypes::Float, 0, {"#2.5", "", "", ""}},
        {"float", {"2.5", "3.0", "0.1"}, FieldTypes::Memo, 0, {"2.5", "3", "0.1"}},
        {"int", {"12345", "7"}, FieldTypes::Characters, 3, {"123", "7"}},
        {"varchar(20)", {"\"Hello World\"", "\"abc\""}, FieldTypes::Characters, 5, {"Hello", "abc"}},
        {"varchar(20)", {"\"Hello World\""}, FieldTypes::Memo, 0, {"Hello World"}},
        {"text", {"\"2024-03-04\"", "\"2024-03-04 10:20:30\"", "\"tomorrow\"", "\"20240304\"", "\"2024-02-30\""},
         FieldTypes::DateTime, 0, {"@2024-03-04 00:00:00", "@2024-03-04 10:20:30", "", "", ""}},
        {"datetime", {"#03/04/2024#"}, FieldTypes::Memo, 0, {"2024-03-04 00:00:00"}},
        {"datetime", {"#03/04/2024#", "NULL"}, FieldTypes::Boolean, 0, {"Yes", ""}},
        {"datetime", {"#03/04/2024#"}, FieldTypes::Integer, 0, {""}},
        {"int", {"5"}, FieldTypes::DateTime, 0, {""}},
    };
    // Booleans are displayed as Yes and No for this test, so conversions to and from Boolean can
    // be written that way.
    connection.setBooleanTexts(QStringLiteral("Yes"), QStringLiteral("No"));
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets its own table (c1, c2, …) so the cases cannot affect one another.
        const QString table = QStringLiteral("c%1").arg(++n);
        // L and R both hold the row number, so an expected row such as "0|-1|0" shows the
        // neighbours are untouched and the new F sits between them.
        run({QStringLiteral("CREATE TABLE [%1] ('L' int, 'F' %2, 'R' int)").arg(table, c.from)});
        for (int i = 0; i < c.values.size(); ++i)
            run({QStringLiteral("INSERT INTO [%1] VALUES (%2, %3, %2)").arg(table).arg(i).arg(c.values.at(i))});
        const std::string label = QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString();
        ASSERT_TRUE(designer.open(table)) << label;
        // Each table holds data, so the change asks once and the one Yes answers it.
        dialogs.answerMessage(MsgAnswer::Yes);
        EXPECT_TRUE(designer.changeType(1, c.to, c.size)) << label;
        dialogs.clear();
        EXPECT_EQ(names(), (QStringList{"L", "F", "R"})) << label;
        EXPECT_EQ(designer.field(1).type, c.to) << label;
        QStringList expectedRows;
        for (int i = 0; i < c.expected.size(); ++i) {
            // "@" marks a date field's value and "#" a decimal number's, shown in the locale's form.
            const QString &text = c.expected.at(i);
            QString shown = text;
            // "@" and "#" expected values are formatted through ValueConverter, so the test passes
            // whatever the locale's date and number forms are.
            if (text.startsWith('@'))
                shown = ValueConverter::dateText(
                    QDateTime::fromString(text.mid(1), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            else if (text.startsWith('#'))
                shown = ValueConverter::numberText(text.mid(1).toDouble());
            expectedRows << QStringLiteral("%1|%2|%1").arg(i).arg(shown);
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [%1] ORDER BY [L]").arg(table)), expectedRows) << label;
    }
}

// A type change converts every text the way an INSERT of it into a field of the new type
// would: dates as the program shows them, numbers with group separators, and so on.
TEST_F(TableDesignerTest, TypeChangeConvertsAsAnInsertWould)
{
    // The texts cover group separators, a comma decimal, padding, an exponent, several date forms,
    // plain text and a blank.
    QStringList texts = {QStringLiteral("12"), QStringLiteral("1,234"), QStringLiteral("1,234.5"),
                         QStringLiteral("2,5"), QStringLiteral(" 7 "), QStringLiteral("-3.25e2"),
                         QStringLiteral("01/06/2024"), QStringLiteral("6 Jan 2024"),
                         QStringLiteral("2024-01-06"), QStringLiteral("2024-01-06 13:14:15"),
                         QStringLiteral("31/12/1999 23:59"), QStringLiteral("abc"), QStringLiteral("")};
    // What the program shows for dates, with and without a time, is read back.
    for (const QDateTime &when : {QDateTime(QDate(2024, 1, 6), QTime(0, 0), Qt::UTC),
                                  QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC)})
        texts << ValueConverter::dateText(when);
    const struct {
        const char *declared;
        int type;
    } targets[] = {{"datetime", FieldTypes::DateTime}, {"int", FieldTypes::Integer},
                   {"smallint", FieldTypes::SmallInteger}, {"float", FieldTypes::Float}};
    int n = 0;
    for (const auto &target : targets) {
        SCOPED_TRACE(target.declared);
        const QString table = QStringLiteral("conv%1").arg(++n);
        const QString reference = QStringLiteral("ref%1").arg(n);
        // The reference table declares F with the target type from the start, so inserting the
        // same literal there shows what the engine itself makes of each text.
        run({QStringLiteral("CREATE TABLE [%1] ('L' int, 'F' text)").arg(table),
             QStringLiteral("CREATE TABLE [%1] ('L' int, 'F' %2)").arg(reference, QLatin1String(target.declared))});
        for (int i = 0; i < texts.size(); ++i) {
            const QString literal = QLatin1Char('"') + texts.at(i) + QLatin1Char('"');
            run({QStringLiteral("INSERT INTO [%1] VALUES (%2, %3)").arg(table).arg(i).arg(literal)});
            // When the engine refuses a literal for the typed field, the reference row gets NULL
            // instead, so the conversion must leave that text empty. The base execute is used so
            // that this refusal is not recorded in sent.
            if (connection.CDBConnection::execute(
                    QStringLiteral("INSERT INTO [%1] VALUES (%2, %3)").arg(reference).arg(i).arg(literal))
                != EngineError::Ok)
                run({QStringLiteral("INSERT INTO [%1] VALUES (%2, NULL)").arg(reference).arg(i)});
        }
        ASSERT_TRUE(designer.open(table));
        dialogs.answerMessage(MsgAnswer::Yes);
        // A size of 0 is passed because none of these target types takes a size.
        ASSERT_TRUE(designer.changeType(1, target.type, 0));
        dialogs.clear();
        const QStringList converted = rows(QStringLiteral("SELECT * FROM [%1] ORDER BY [L]").arg(table));
        EXPECT_EQ(converted, rows(QStringLiteral("SELECT * FROM [%1] ORDER BY [L]").arg(reference)));
        // The last two rows hold the program's own date texts; converted to DateTime and displayed
        // again, they must read exactly as before.
        if (target.type == FieldTypes::DateTime) {
            // The shown dates come back as the dates they show.
            EXPECT_EQ(converted.mid(texts.size() - 2),
                      QStringList({QStringLiteral("%1|%2").arg(texts.size() - 2).arg(texts.at(texts.size() - 2)),
                                   QStringLiteral("%1|%2").arg(texts.size() - 1).arg(texts.last())}));
        }
    }
}

TEST_F(TableDesignerTest, EmptyTableChangesWithoutAsking)
{
    run({QStringLiteral("CREATE TABLE [e] ('X' int, 'Y' text)")});
    ASSERT_TRUE(designer.open(QStringLiteral("e")));
    // X already has no data to lose, so it becomes Characters of size 10 with no confirmation; Y
    // is not touched.
    EXPECT_TRUE(designer.changeType(0, FieldTypes::Characters, 10));
    ASSERT_EQ(dialogs.prompts().size(), 1);   // only the wait window
    EXPECT_EQ(dialogs.prompts().first().kind, ScriptedDialogService::Kind::Wait);
    EXPECT_EQ(structure(QStringLiteral("e")), (QStringList{"X 202 10", "Y 203 32000"}));
}

// Any failed step after the temporary rename leaves the table exactly as it was.
TEST_F(TableDesignerTest, FailedTypeChangeLeavesTheTableAsItWas)
{
    // An index on B lets the test check that it survives a failed change as well.
    run({QStringLiteral("CREATE INDEX 'bx' on 't' ('B')")});
    designer.reload();
    const QStringList before = structure(QStringLiteral("t"));
    const QStringList data = rows(QStringLiteral("SELECT * FROM [t]"));
    // Each text matches one statement of the change that comes after the temporary rename: adding
    // the new B, copying the data, dropping the temporary field, moving B back into place and
    // recreating the index. Failing any one of them must undo the whole change.
    for (const char *step : {"ADD [B] Varchar(5)", "UPDATE [t] SET [B]", "DROP [B_TEMP_00_NDORI1]",
                                "MOVE [B] BEFORE [C]", "CREATE INDEX 'bx'"}) {
        connection.failOn = step;
        dialogs.clear();
        // Two answers are queued: Yes for the confirmation, then one for the error message.
        dialogs.answerMessage(MsgAnswer::Yes);
        dialogs.answerMessage();
        EXPECT_FALSE(designer.changeType(1, FieldTypes::Characters, 5)) << step;
        ASSERT_EQ(dialogs.messages().size(), 2);
        // The error text ends with the engine's message for the failing code, which is
        // EngineError::Fail by default.
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("ERROR!|Could not convert. ERROR: ")
                                                 + CDBConnection::errorMessage(EngineError::Fail));
        EXPECT_EQ(structure(QStringLiteral("t")), before) << step;
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t]")), data) << step;
        // The designer's own view is restored as well, keeping B's index and its size of 20.
        EXPECT_EQ(designer.field(1).index, QStringLiteral("Asc"));
        EXPECT_EQ(designer.sizeText(1), QStringLiteral("20"));
    }
    // Cleared so later statements are no longer made to fail.
    connection.failOn.clear();

    // The engine refusing a size it cannot hold is reported the same way.
    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerMessage();
    // A size the engine cannot hold fails inside the change and is reported with the engine's own
    // "Error # " text.
    EXPECT_FALSE(designer.changeType(1, FieldTypes::Characters, 100000));
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("ERROR!|Could not convert. ERROR: Error # ")));
    EXPECT_EQ(structure(QStringLiteral("t")), before);
}

TEST_F(TableDesignerTest, TypeChangeStepsOverTakenTemporaryNamesAndKeepsTheIndex)
{
    // A real field already uses the first temporary name and holds 9, so the designer's rename to
    // that name must fail before it tries the next one.
    run({QStringLiteral("ALTER TABLE [t] ADD [B_TEMP_00_NDORI1] int"),
         QStringLiteral("UPDATE [t] SET [B_TEMP_00_NDORI1] = 9"),
         QStringLiteral("CREATE INDEX 'bx' on 't' ('B' Desc)")});
    designer.reload();
    connection.sent.clear();
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(designer.changeType(1, FieldTypes::Memo, 0));
    // The rename to attempt 1 fails and attempt 2 is used. The new B is added and filled, with
    // blob values copied as NULL, the temporary field is dropped, and B is moved back before C.
    // Only the first six statements are pinned.
    EXPECT_EQ(connection.sent.mid(0, 6),
              (QStringList{"ALTER TABLE [t] RENAME [B] TO [B_TEMP_00_NDORI1]",
                           "ALTER TABLE [t] RENAME [B] TO [B_TEMP_00_NDORI2]",
                           "ALTER TABLE [t] ADD [B] Text",
                           "UPDATE [t] SET [B] = CASE WHEN typeof([B_TEMP_00_NDORI2]) = \"blob\" THEN NULL "
                           "ELSE [B_TEMP_00_NDORI2] END",
                           "ALTER TABLE [t] DROP [B_TEMP_00_NDORI2]", "ALTER TABLE [t] MOVE [B] BEFORE [C]"}));
    // The field that already had the temporary name is left alone, holding its values, and ends up
    // last.
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "D", "B_TEMP_00_NDORI1"}));
    EXPECT_EQ(designer.typeText(1), QStringLiteral("Text(Memo)"));
    EXPECT_EQ(designer.field(1).index, QStringLiteral("Desc"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [B], [B_TEMP_00_NDORI1] FROM [t]")), (QStringList{"Hello World|9", "abc|9"}));
}

TEST_F(TableDesignerTest, IndexesCreatedReplacedDroppedAndLimitedToFour)
{
    // An index named like the field on another field makes the new one take a number.
    run({QStringLiteral("CREATE INDEX 'A' on 't' ('D')")});
    designer.reload();
    connection.sent.clear();
    // The index name "A" is already used by the index on D, so the new index on A is named A1.
    EXPECT_TRUE(designer.setIndex(0, QStringLiteral("Asc")));
    EXPECT_TRUE(connection.sent.contains(QStringLiteral("CREATE INDEX 'A1' on 't' ('A')")));
    EXPECT_EQ(designer.field(0).index, QStringLiteral("Asc"));

    connection.sent.clear();
    EXPECT_TRUE(designer.setIndex(0, QStringLiteral("Desc")));
    EXPECT_TRUE(connection.sent.contains(QStringLiteral("DROP INDEX 't'.'A1'")));
    // Changing the direction drops A1 and recreates the index; either name is accepted for the new
    // one.
    EXPECT_TRUE(connection.sent.contains(QStringLiteral("CREATE INDEX 'A' on 't' ('A' Desc)"))
                || connection.sent.contains(QStringLiteral("CREATE INDEX 'A1' on 't' ('A' Desc)")));
    EXPECT_EQ(designer.field(0).index, QStringLiteral("Desc"));

    EXPECT_TRUE(designer.setIndex(0, QStringLiteral("<none>")));
    EXPECT_EQ(designer.field(0).index, TableDesigner::kNoIndex);

    EXPECT_TRUE(designer.setIndex(0, QStringLiteral("Asc")));
    EXPECT_TRUE(designer.setIndex(1, QStringLiteral("Desc")));
    EXPECT_TRUE(designer.setIndex(2, QStringLiteral("Asc")));
    // With A, B and C indexed, plus the existing index named "A" on D, the table now has four
    // indexes, and none of these setIndex calls showed a message.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // D holds the fourth index; a fifth on a new field is refused.
    run({QStringLiteral("ALTER TABLE [t] ADD [E] int")});
    // E was added outside the designer, so a reload is needed before row 4 exists.
    designer.reload();
    dialogs.answerMessage();
    EXPECT_FALSE(designer.setIndex(4, QStringLiteral("Asc")));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Index Error|There was an error creating the index. Only 4 indexes per table can be "
                          "created. Please make sure you do not already have 4 indexes."});
    EXPECT_EQ(designer.field(4).index, TableDesigner::kNoIndex);
    // Changing the direction of one of the four still works.
    EXPECT_TRUE(designer.setIndex(1, QStringLiteral("Asc")));
    EXPECT_EQ(designer.field(1).index, QStringLiteral("Asc"));
}

} // namespace
