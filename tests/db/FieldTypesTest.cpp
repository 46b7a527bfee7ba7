/*
 * Checks the table that maps numeric field type codes to display names and size texts, and the
 * reverse lookup from a name back to a code. Only the nine named codes give texts; codes such as
 * 4, 6, 0, -1 and 206 give empty name and size.
 */
#include "FieldTypes.h"

#include <gtest/gtest.h>

TEST(FieldTypes, NamesAndSizesOfEveryCode)
{
    struct Row {
        int code;
        int definedSize;
        const char *name;
        const char *size;
    };
    // The defined size shows through only for Characters and Binary Data (40 gives "40", 16 gives
    // "16"); Memo and Long Binary report fixed sizes whatever is passed.
    const Row rows[] = {
        {2, 0, "Small Integer", "2-byte"},   {3, 0, "Integer", "4-byte"},
        {5, 8, "Float(Decimal)", "Double"},  {7, 0, "Date/Time", "n/a"},
        {11, 2, "Boolean(Bit)", "1-bit"},    {202, 40, "Characters", "40"},
        {203, 0, "Text(Memo)", "32000"},     {204, 16, "Binary Data", "16"},
        {205, 0, "Long Binary", "65469"},
        // Codes without a name (Single, Currency, anything else) show nothing.
        {4, 4, "", ""}, {6, 8, "", ""}, {0, 0, "", ""}, {-1, 0, "", ""}, {206, 3, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(FieldTypes::name(row.code), QString::fromLatin1(row.name));
        EXPECT_EQ(FieldTypes::size(row.code, row.definedSize), QString::fromLatin1(row.size));
    }
}

TEST(FieldTypes, LookupByNameIsExact)
{
    for (int code : FieldTypes::codes()) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FieldTypes::codeForName(FieldTypes::name(code)), code);
    }
    EXPECT_EQ(FieldTypes::sizeForName(QStringLiteral("Characters"), 255), QStringLiteral("255"));
    EXPECT_EQ(FieldTypes::sizeForName(QStringLiteral("Text(Memo)"), 0), QStringLiteral("32000"));
    // Lookup is exact: a different case, a trailing space, a size suffix, an empty name or
    // "Boolean" without its "(Bit)" all give code 0 and an empty size.
    for (const char *near : {"integer", "Integer ", "Characters(255)", "", "Boolean"}) {
        SCOPED_TRACE(near);
        EXPECT_EQ(FieldTypes::codeForName(QString::fromLatin1(near)), 0);
        EXPECT_EQ(FieldTypes::sizeForName(QString::fromLatin1(near), 10), QString());
    }
    EXPECT_EQ(FieldTypes::names().size(), 9);
}
