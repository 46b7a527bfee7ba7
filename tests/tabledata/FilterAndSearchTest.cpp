/*
 * Checks two helpers on their own, with no database or view. FilterCommand turns a filter kind, a
 * field name and a value into a condition text, a prompt and a type error. CellSearch finds and
 * replaces text inside one cell, and walks a grid of cells that it reads through a callback. Each
 * test runs a table of cases in a loop and prints the case on failure, so the failing row can be
 * told apart from the rest.
 */
#include "CellSearch.h"
#include "FieldTypes.h"
#include "FilterCommand.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterCommand, ConditionsOfEveryEntry)
{
    // Each kind is tried with the field Name and the value Al. The field goes in single quotes and
    // the value in double quotes, and each LIKE kind puts % on the side left open: EndsWith puts
    // it before Al, Contains on both sides.
    const struct {
        FilterCommand::Kind kind;
        const char *condition;
        const char *prompt;
    } cases[] = {
        {FilterCommand::Equal, "('Name' = \"Al\")", "\"Name\" must be equal to:"},
        {FilterCommand::NotEqual, "('Name' <> \"Al\")", "\"Name\" must not be equal to:"},
        {FilterCommand::Greater, "('Name' > \"Al\")", "\"Name\" must be greater than:"},
        {FilterCommand::GreaterOrEqual, "('Name' >= \"Al\")", "\"Name\" must be greater than or equal to:"},
        {FilterCommand::Less, "('Name' < \"Al\")", "\"Name\" must be less than:"},
        {FilterCommand::LessOrEqual, "('Name' <= \"Al\")", "\"Name\" must be less than or equal to:"},
        {FilterCommand::BeginsWith, "('Name' LIKE \"Al%\")", "\"Name\" must begin with:"},
        {FilterCommand::EndsWith, "('Name' LIKE \"%Al\")", "\"Name\" must end with:"},
        {FilterCommand::Contains, "('Name' LIKE \"%Al%\")", "\"Name\" must contain:"},
        {FilterCommand::NotBeginsWith, "('Name' NOT LIKE \"Al%\")", "\"Name\" must not begin with:"},
        {FilterCommand::NotEndsWith, "('Name' NOT LIKE \"%Al\")", "\"Name\" must not end with:"},
        {FilterCommand::NotContains, "('Name' NOT LIKE \"%Al%\")", "\"Name\" must not contain:"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FilterCommand::condition(c.kind, QStringLiteral("Name"), QStringLiteral("Al")),
                  QString::fromUtf8(c.condition));
        EXPECT_EQ(FilterCommand::prompt(c.kind, QStringLiteral("Name")), QString::fromUtf8(c.prompt));
    }
    // a double quote in the value is doubled inside the condition
    EXPECT_EQ(FilterCommand::condition(FilterCommand::Contains, QStringLiteral("T"), QStringLiteral("5\" disk")),
              QStringLiteral("('T' LIKE \"%5\"\" disk%\")"));
}

TEST(FilterCommand, TypeChecks)
{
    const QString floatError = QStringLiteral("This operation can not be done on a field which is of type Float");
    const QString textError = QStringLiteral("This operation can only done on a field which is of type \"Text\" or \"Chars\"");
    const QString boolError = QStringLiteral("This operation cannot be done on a field which is of type \"Boolean\"");
    // An empty error means the kind is allowed on that type. Float refuses the two equality kinds
    // while Greater passes, the LIKE kinds need Characters or Memo, and Boolean refuses the
    // ordering kinds but takes Equal.
    const struct {
        FilterCommand::Kind kind;
        int type;
        QString error;
    } cases[] = {
        {FilterCommand::Equal, FieldTypes::Float, floatError},
        {FilterCommand::NotEqual, FieldTypes::Float, floatError},
        {FilterCommand::Greater, FieldTypes::Float, QString()},
        {FilterCommand::Contains, FieldTypes::Integer, textError},
        {FilterCommand::NotBeginsWith, FieldTypes::DateTime, textError},
        {FilterCommand::BeginsWith, FieldTypes::Characters, QString()},
        {FilterCommand::EndsWith, FieldTypes::Memo, QString()},
        {FilterCommand::Greater, FieldTypes::Boolean, boolError},
        {FilterCommand::LessOrEqual, FieldTypes::Boolean, boolError},
        {FilterCommand::Equal, FieldTypes::Boolean, QString()},
        {FilterCommand::Equal, FieldTypes::Integer, QString()},
    };
    // menuText gives the kind's label, so a failing case names the command as well as the type
    // number.
    for (const auto &c : cases)
        EXPECT_EQ(FilterCommand::typeError(c.kind, c.type), c.error)
            << FilterCommand::menuText(c.kind).toStdString() << " on type " << c.type;
}

TEST(CellSearch, MatchRules)
{
    // from is the offset the search starts at and expected is the match position, or -1 for none.
    // With wholeWords, a cat inside catalog or concat is refused, while the cell's own start and
    // end count as word edges.
    const struct {
        const char *cell;
        const char *find;
        bool matchCase;
        bool wholeWords;
        int from;
        int expected;
    } cases[] = {
        {"Hello World", "world", false, false, 0, 6},
        {"Hello World", "world", true, false, 0, -1},
        {"cat catalog", "cat", false, true, 0, 0},     // at the very start
        {"catalog cat", "cat", false, true, 0, 8},     // at the very end
        {"catalog", "cat", false, true, 0, -1},        // not inside a longer word
        {"concat", "cat", false, true, 0, -1},
        {"cat", "cat", false, true, 0, 0},             // the whole cell
        {"a cat a cat", "cat", false, false, 3, 8},    // after the first match
        {"a cat a cat", "cat", false, true, 3, 8},
        {"anything", "", false, false, 0, -1},         // nothing to find
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellSearch::match(QString::fromUtf8(c.cell), QString::fromUtf8(c.find), c.matchCase,
                                    c.wholeWords, c.from),
                  c.expected)
            << c.cell << " / " << c.find;
}

TEST(CellSearch, ReplaceAllCountsOccurrences)
{
    // count starts at -1, so each check proves that replaceAll wrote it.
    int count = -1;
    // Case-blind, all three are replaced: Cat, the plain cat and the start of catalog, so the
    // count is 3.
    EXPECT_EQ(CellSearch::replaceAll(QStringLiteral("cat Cat catalog"), QStringLiteral("cat"), QStringLiteral("dog"),
                                     false, false, &count),
              QStringLiteral("dog dog dogalog"));
    EXPECT_EQ(count, 3);
    // With whole words on, catalog keeps its cat, so there are two replacements.
    EXPECT_EQ(CellSearch::replaceAll(QStringLiteral("cat Cat catalog"), QStringLiteral("cat"), QStringLiteral("dog"),
                                     false, true, &count),
              QStringLiteral("dog dog catalog"));
    EXPECT_EQ(count, 2);
    // a replacement that holds the text it replaces does not loop
    EXPECT_EQ(CellSearch::replaceAll(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa"), true, false, &count),
              QStringLiteral("aaaa"));
    // One replacement for each original a: the search resumes after each inserted text rather than
    // inside it, so aa becomes aaaa.
    EXPECT_EQ(count, 2);
}

TEST(CellSearch, WalksCellsInOrderSkippingHiddenFields)
{
    // 3 records × 3 fields
    const QStringList cells = {"x", "apple", "pear",  //
                               "apple pie", "y", "z", //
                               "q", "w", "apple"};
    // Cell text comes through a callback indexed by zero-based record and field, so the walk needs
    // no grid.
    auto text = [&](int r, int f) { return cells.at(r * 3 + f); };
    FindState state;
    state.findText = QStringLiteral("apple");
    const QVector<bool> none(3, false);

    // After the callback come the start record, the start field and the start offset in that cell,
    // then one hidden flag per field. A hit reports a zero-based record, field and offset.
    CellSearch::Hit hit = CellSearch::find(state, 3, 3, text, 0, 0, 0, none);
    EXPECT_EQ(hit.record, 0);
    EXPECT_EQ(hit.field, 1);
    // from the cell after it
    hit = CellSearch::find(state, 3, 3, text, 0, 2, 0, none);
    EXPECT_EQ(hit.record, 1);
    EXPECT_EQ(hit.field, 0);
    // a hidden column is not searched
    hit = CellSearch::find(state, 3, 3, text, 1, 0, 0, QVector<bool>{true, false, false});
    // Record 1 starts in the hidden field 0, so apple pie is passed over and the next visible
    // apple is at record 2, field 2.
    EXPECT_EQ(hit.record, 2);
    EXPECT_EQ(hit.field, 2);
    // only the chosen field (one-based)
    state.field = 3;
    // state.field is one-based, with 0 for all fields, so 3 reads only field index 2 and skips the
    // apple at record 0, field 1.
    hit = CellSearch::find(state, 3, 3, text, 0, 0, 0, none);
    EXPECT_EQ(hit.record, 2);
    EXPECT_EQ(hit.field, 2);
    // past the last match
    hit = CellSearch::find(state, 3, 3, text, 2, 2, 1, none);
    // Field 3 is still the only one searched, and starting at offset 1 of the one matching cell
    // gives no hit.
    EXPECT_FALSE(hit.isValid());
    // more matches in the same cell
    state.field = 0;
    const QStringList twice = {"apple apple"};
    hit = CellSearch::find(state, 1, 1, [&](int, int) { return twice.first(); }, 0, 0, 0, QVector<bool>(1, false));
    // moreInCell tells the caller that a second apple follows the one found at offset 0. The next
    // call starts at offset 1, lands on offset 6, and then none remain.
    EXPECT_TRUE(hit.moreInCell);
    hit = CellSearch::find(state, 1, 1, [&](int, int) { return twice.first(); }, 0, 0, 1, QVector<bool>(1, false));
    EXPECT_EQ(hit.position, 6);
    EXPECT_FALSE(hit.moreInCell);
}

} // namespace
