/*
 * Checks the lists the code editor offers for picking tables, variables, form objects and
 * functions, the help text shown for each entry and the text inserted into code. A fixture builds
 * a database with four tables, two of them named like system tables, and loads a catalogue of five
 * functions. Each test then builds a CodePickLists over that connection and catalogue, sometimes
 * with form objects too, and compares its items, help texts and insert texts with fixed
 * expectations.
 */
#include "CodePickLists.h"
#include "FunctionCatalogue.h"

#include "CDBConnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A database with user tables whose names look like system tables in some way.
class PickListsTest : public ::testing::Test {
protected:
    // Runs before each TEST_F body. A failing ASSERT here ends the test before the body runs, and
    // the streamed SQL shows which statement failed.
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("pick.cdb"));
        ASSERT_EQ(connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path)), 0);
        ASSERT_TRUE(connection.open(path));
        for (const char *sql : {"CREATE TABLE [Orders] ('ID' int, 'Item' varchar(40))",
                                "CREATE TABLE [MsysNotes] ('A' int)", "CREATE TABLE [DSYSDORextra] ('A' int)",
                                "CREATE TABLE [Customers] ('Name' varchar(30))",
                                "INSERT INTO [Orders] VALUES (1, \"Pen\")", "INSERT INTO [Orders] VALUES (2, \"Ink\")"})
            ASSERT_EQ(connection.execute(QLatin1String(sql)), 0) << sql;
        // Each entry takes five lines: the shown text, a lower-case name, a digit, a category
        // letter and the help text. In the help text {n} becomes a CRLF pair, as the _Len
        // expectation shows. The tests bear out A as Date/Time, D as Text, and both H and Z as
        // Program Flow.
        catalogue.loadText(QStringLiteral("Date()\ndate\n0\nA\nToday.\n"
                                          "_Len(text)\n_len\n1\nD\nThe length.{n}Counts characters.\n"
                                          "Now()\nnow\n0\nA\nThis moment.\n"
                                          "_Eval(code)\n_eval\n1\nH\nRuns code.\n"
                                          "_Beep()\n_beep\n0\nZ\nA sound.\n"));
    }

    // Declared before the connection, so the folder exists when SetUp runs. Members are destroyed
    // in reverse order, so the folder is removed only after the connection is gone.
    QTemporaryDir dir;
    CDBConnection connection;
    FunctionCatalogue catalogue;
};

} // namespace

TEST(CodePickListsOrder, CategoriesComeInTheirFixedOrder)
{
    // The order is fixed and ends with Functions: All and (Help). The size check below ties
    // kCategoryCount to this list, so adding a category means changing both.
    EXPECT_EQ(CodePickLists::categoryNames(),
              QStringList({"Tables", "Variables", "Form Objects", "Functions: Date/Time", "Functions: Numbers",
                           "Functions: Inspection", "Functions: Text", "Functions: Form Object",
                           "Functions: List/Combo Box", "Functions: Records", "Functions: Program Flow",
                           "Functions: Database", "Functions: Form", "Functions: All", "(Help)"}));
    EXPECT_EQ(CodePickLists::categoryNames().size(), int(CodePickLists::kCategoryCount));
}

TEST_F(PickListsTest, TablesLeaveOutSystemNamesInAnyCase)
{
    CodePickLists lists(&connection, &catalogue);
    // Of the four tables only Customers and Orders are listed. They come sorted by name, not in
    // the order they were created, since Orders was created first.
    EXPECT_EQ(lists.items(CodePickLists::Tables), QStringList({"Customers", "Orders"}));
    EXPECT_EQ(lists.fields("Orders"), QStringList({"ID", "Item"}));
    // The record count of 2 comes from the two INSERTs in SetUp. The parts are separated by CRLF
    // pairs.
    EXPECT_EQ(lists.help(CodePickLists::Tables, "Orders"),
              "Table: Orders\r\n\r\nNumber of Records: 2\r\n\r\nFields in table: ID, Item");
    // A varchar(40) field is described as type Characters with size 40.
    EXPECT_EQ(lists.fieldHelp("Orders", "Item"), "Field type: Characters\r\nField Size: 40");
    EXPECT_EQ(CodePickLists::insertText(CodePickLists::Tables, "Orders"), "[Orders]");
    EXPECT_EQ(CodePickLists::fieldInsertText("Item"), "[Item]");
}

TEST_F(PickListsTest, FunctionsAreListedByCategoryAndAllInFileOrder)
{
    CodePickLists lists(&connection, &catalogue);
    // Within a category, and in AllFunctions, entries keep the order of the catalogue text, not
    // alphabetical order.
    EXPECT_EQ(lists.items(CodePickLists::DateTime), QStringList({"Date()", "Now()"}));
    EXPECT_EQ(lists.items(CodePickLists::Text), QStringList({"_Len(text)"}));
    // Dialogs and sounds are listed with program flow.
    EXPECT_EQ(lists.items(CodePickLists::ProgramFlow), QStringList({"_Eval(code)", "_Beep()"}));
    EXPECT_EQ(lists.items(CodePickLists::AllFunctions),
              QStringList({"Date()", "_Len(text)", "Now()", "_Eval(code)", "_Beep()"}));
    EXPECT_EQ(lists.help(CodePickLists::Text, "_Len(text)"), "The length.\r\nCounts characters.");
    EXPECT_EQ(CodePickLists::insertText(CodePickLists::Text, "_Len(text)"), "_Len(text)");
    // Without a catalogue (funct.lan missing) the lists stay empty.
    EXPECT_TRUE(CodePickLists(&connection, nullptr).items(CodePickLists::AllFunctions).isEmpty());
}

TEST_F(PickListsTest, VariablesAndFormObjectsHaveTheirHelp)
{
    // Each form object is given as its name, its object type and its bound field.
    CodePickLists lists(&connection, &catalogue, {{"Total", "Text Box", "Amount"}, {"Note", "Label", "<[unbound]>"}});
    // Always the ten names $0 to $9, and every one of them shows the same kVariableHelp text.
    EXPECT_EQ(lists.items(CodePickLists::Variables),
              QStringList({"$0", "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$9"}));
    EXPECT_EQ(lists.help(CodePickLists::Variables, "$3"), CodePickLists::kVariableHelp);
    EXPECT_TRUE(CodePickLists::kVariableHelp.startsWith("This variable holds a value which you may retrieve  in this"));
    EXPECT_TRUE(CodePickLists::kVariableHelp.endsWith("\r\nEg.\r\n$1=\"Hello world!\"\r\n msgBox(\"Variable 1: \"+ $1, \"Hi\")"));
    EXPECT_EQ(lists.items(CodePickLists::FormObjects), QStringList({"Total", "Note"}));
    EXPECT_EQ(lists.help(CodePickLists::FormObjects, "Total"), "Object Type: Text Box\r\nBound Field: Amount");
    // The insert text depends on the category: brackets for tables and fields, braces for form
    // objects, and the name unchanged for variables and functions.
    EXPECT_EQ(CodePickLists::insertText(CodePickLists::FormObjects, "Total"), "{Total}");
    EXPECT_EQ(CodePickLists::insertText(CodePickLists::Variables, "$3"), "$3");
}
