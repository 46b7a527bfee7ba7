/*
 * Tests script functions that fill, read and change list boxes and combo boxes on an open People
 * form. Each check pairs a script with its expected outcome, either the value left in $1 or an
 * error text written with a leading '!'. SetUp adds a one-row Pets table, then opens the form with
 * a list box filled from People, an empty list box, a combo box with custom items and a combo box
 * bound to City. The tree helper reaches the widget behind a list box object so header state can
 * be checked directly.
 */
#include "FormFunctionsFixture.h"

#include "ComboBoxObject.h"
#include "ListBoxObject.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

class ListComboFunctionsTest : public FormFunctionsFixture {
protected:
    // The base SetUp runs first so the database exists before Pets is created; ASSERT_TRUE stops
    // the test if the form fails to open.
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        // Pets has exactly one row, "Rex", which the one-row populate cases count on.
        db.run({"CREATE TABLE [Pets] ('Name' varchar(10))", "INSERT INTO [Pets] VALUES (\"Rex\")"});
        ASSERT_TRUE(openPeople([](FormDefinition &form) {
            // List1 carries ID and Name so a selected row can be matched to a People record; List2
            // has no source and starts empty.
            FormObjectDef &people = add(form, FormObjectDef::ListBox, "List1");
            people.source = FormObjectDef::Source::sql("SELECT [ID], [Name] FROM [People]");
            people.rect.setHeight(70);
            FormObjectDef &other = add(form, FormObjectDef::ListBox, "List2");
            other.rect.setHeight(70);
            add(form, FormObjectDef::ComboBox, "Combo1").source = FormObjectDef::Source::custom({"x", "y"});
            // The fourth argument binds this combo box to the City field, which the selection test
            // uses to show that the record changes.
            add(form, FormObjectDef::ComboBox, "CityCombo", "City").source = FormObjectDef::Source::custom({"Rome"});
        }));
    }
    // qobject_cast yields null for an object that is not a list box, so this helper is only called
    // with list box names.
    QTreeWidget *tree(const char *name) { return qobject_cast<ListBoxObject *>(object(name))->tree(); }
};

TEST_F(ListComboFunctionsTest, PopulateClearAndReadLists)
{
    // An empty name or no name means the first list box (List1); rows and columns count from 1, so
    // (2, 2) is Bruno. Surrounding spaces are trimmed from stored SQL, "*" reruns the stored SQL
    // after a clear, and "* SELECT..." stores and runs the SQL after the star.
    check({
        {"$1 = _params(_lstgetcount(\"\"), _lstgetsql(), _lstgetval(\"List1\", 2, 2))",
         "3,SELECT [ID], [Name] FROM [People],Bruno"},
        {"lstpopulate(\"List2\", \" SELECT [Name] FROM [People] ORDER BY [Name] DESC \")\r\n"
         "$1 = _params(_lstgetcount(\"List2\"), _lstgetval(\"List2\", 1, 1), _lstgetsql(\"List2\"))",
         "3,Carla,SELECT [Name] FROM [People] ORDER BY [Name] DESC"},
        {"lstclear(\"List2\")\r\nlstpopulate(\"List2\", \"*\")\r\n$1 = _lstgetcount(\"List2\")", "3"},
        {"lstpopulate(\"List2\", \"* SELECT [Name] FROM [Pets]\")\r\n$1 = _lstgetcount(\"List2\") + _lstgetsql(\"List2\")",
         "1SELECT [Name] FROM [Pets]"},
        // The SQL alone fills the first list box.
        {"lstpopulate(\"SELECT [Name] FROM [Pets]\")\r\n$1 = _lstgetval(\"\", 1, 1)", "Rex"},
        {"lstpopulate(\"List2\", \"SELECT [Nope] FROM [Pets]\")",
         "!Error in 'lstpopulate' function. SQL statement error"},
        {"lstbxclear()\r\n$1 = _lstgetcount(\"List1\")", "0"},
        {"$1 = _lstgetcount(\"Name\")", "!Error in '_lstgetcount' function. Object named 'Name' is not a list box object!"},
        {"$1 = _lstgetcount(\"Nope\")",
         "!Error in '_lstgetcount' function. An object named 'Nope' does not exist on the form!"},
    });
}

TEST_F(ListComboFunctionsTest, RowsCellsAndHeaders)
{
    // "d;;f" gives an empty middle cell, so row 2 column 3 is "f" and column 2 is empty, giving
    // "3,f,". A separator of zero or two characters is refused. remove(1) leaves "d" first with
    // two rows; on Combo1 ("x", "y") it leaves one item.
    check({
        {"lstclear(\"List2\")\r\nlstadd(\"List2\", \"a;b;c\", \";\")\r\nlstadd(\"List2\", \"d;;f\", \";\")\r\n"
         "lstadd(\"List2\", \"g\", \";\")\r\n$1 = _params(_lstgetcount(\"List2\"), _lstgetval(\"List2\", 2, 3), "
         "_lstgetval(\"List2\", 2, 2))",
         "3,f,"},
        {"lstadd(\"List2\", \"x\", \";;\")",
         "!Error in 'lstadd' function. The column separator character must be only 1 character."},
        {"lstadd(\"List2\", \"x\", \"\")",
         "!Error in 'lstadd' function. The column separator character must be only 1 character."},
        {"lstsetheader(\"List2\", \"One|Two|Three\", \"|\")", ""},
        {"lstset(\"List2\", 3, 2, \"G2\")\r\n$1 = _lstgetval(\"List2\", 3, 2)", "G2"},
        {"lstset(\"List2\", 4, 1, \"x\")", "!Error in 'lstset' function. Invalid row number 4"},
        {"lstset(\"List2\", 1, 4, \"x\")", "!Error in 'lstset' function. Invalid column number 4"},
        {"lstset(\"List2\", \"one\", 1, \"x\")", "!Error in 'lstset' function. Parameter 2 must be numeric!"},
        {"$1 = _lstgetval(\"List2\", 5, 2)", "!Error in '_lstgetval' function. Row: 5, Column: 2 does not exist"},
        {"$1 = _lstgetval(\"List2\", 1, 0)", "!Error in '_lstgetval' function. Row: 1, Column: 0 does not exist"},
        {"$1 = _lstgetval(\"List2\", 1, \"b\")", "!Error in '_lstgetval' function. Parameter 3 must be numeric!"},
        {"remove(\"List2\", 1)\r\n$1 = _lstgetval(\"List2\", 1, 1) + _lstgetcount(\"List2\")", "d2"},
        {"remove(\"List2\", 3)", "!Error in 'remove' function. Invalid row number 3"},
        {"remove(\"Combo1\", 1)\r\n$1 = _cmbgetcount(\"Combo1\")", "1"},
        {"remove(\"Name\", 1)", "!Error in 'remove' function. Object named 'Name' is not a list or combo box object!"},
    });
    // The header texts come from the lstsetheader call split on "|", and setting them also makes
    // the header visible.
    QTreeWidgetItem *header = tree("List2")->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}), QStringList({"One", "Two", "Three"}));
    EXPECT_FALSE(tree("List2")->isHeaderHidden());
}

// _lstselrec moves the form to the record the selected row of a list over the form's
// table shows.
TEST_F(ListComboFunctionsTest, SelectedRowMovesTheForm)
{
    // With no selection the result is 0. Selecting row 3 of List1 (ID 3) moves to Carla and
    // returns 1; after repopulating by Name descending, row 3 is Ann and the form moves there. Rex
    // in Pets and the added row 9;Zed match no record, so 0 comes back and the form stays put.
    check({
        {"$1 = _lstselrec(\"List1\")", "0"},
        {"setobj(\"List1\", 3)\r\n$1 = _lstselrec(\"List1\") + {Name}", "1Carla"},
        {"lstpopulate(\"List1\", \"SELECT [Name] FROM [People] ORDER BY [Name] DESC\")\r\nsetobj(\"List1\", 3)\r\n"
         "$1 = _lstselrec() + {Name}",
         "1Ann"},
        {"lstpopulate(\"List2\", \"SELECT * FROM [Pets]\")\r\nsetobj(\"List2\", 1)\r\n$1 = _lstselrec(\"List2\") + {Name}",
         "0Ann"},
        {"lstadd(\"List1\", \"9;Zed\", \";\")\r\nsetobj(\"List1\", 4)\r\n$1 = _lstselrec(\"List1\")", "0"},
    });
}

TEST_F(ListComboFunctionsTest, FormWithoutAListBox)
{
    // A form with only a text box, so lstbxclear has no list box to fall back on.
    FormDefinition form = peopleForm(QStringLiteral("Plain"));
    add(form, FormObjectDef::TextBox, "Name", "Name");
    ASSERT_TRUE(open(form));
    check({"lstbxclear()", "!Error in 'lstbxclear' function. Cannot find a List Box object on the form"});
}

TEST_F(ListComboFunctionsTest, ComboItemsValuesAndSelection)
{
    // cmbadd makes three items and cmbaddval a fourth, "Zurich" with value "ZH"; selection indexes
    // count from 0, so index 3 is Zurich and 4 is out of range. cmbsetval "y" selects index 1, an
    // unknown value leaves that selection, and -1 clears it with an empty value.
    check({
        {"cmbadd(\"Combo1\", \"z\")\r\ncmbaddval(\"Combo1\", \"Zurich\", \"ZH\")\r\n$1 = _cmbgetcount(\"Combo1\")", "4"},
        {"cmbsetsel(\"Combo1\", 3)\r\n$1 = _params(_cmbgetsel(\"Combo1\"), _cmbgetval(\"Combo1\"), {Combo1})",
         "3,ZH,Zurich"},
        {"cmbsetsel(\"Combo1\", 4)", "!Error in 'cmbsetsel' function. Index '4' is invalid!"},
        {"cmbsetsel(\"Combo1\", \"first\")", "!Error in 'cmbsetsel' function. Index 'first' is invalid!"},
        {"cmbsetval(\"Combo1\", \"y\")\r\n$1 = _cmbgetsel(\"Combo1\") + {Combo1}", "1y"},
        {"cmbsetval(\"Combo1\", \"none\")\r\n$1 = _cmbgetsel(\"Combo1\")", "1"},
        {"cmbsetsel(\"Combo1\", -1)\r\n$1 = _params(_cmbgetsel(\"Combo1\"), _cmbgetval(\"Combo1\"))", "-1,"},
        {"cmbclear(\"Combo1\")\r\n$1 = _cmbgetcount(\"Combo1\")", "0"},
        {"cmbpopulate(\"Combo1\", \"SELECT [Name] FROM [People] ORDER BY [Name]\")\r\n"
         "$1 = _params(_cmbgetcount(\"Combo1\"), _cmbgetsql(\"Combo1\"))",
         "3,SELECT [Name] FROM [People] ORDER BY [Name]"},
        {"cmbpopulate(\"Combo1\", \"SELECT [Nope] FROM [People]\")",
         "!Error in 'cmbpopulate' function. SQL statement error"},
        {"cmbadd(\"List1\", \"x\")", "!Error in 'cmbadd' function. Object named 'List1' is not a combo box object!"},
    });
    // Selecting in a bound combo box changes the record.
    EXPECT_FALSE(session().isChanged());
    // Index 0 of CityCombo is its only item, "Rome"; since the combo is bound, selecting it marks
    // the record changed.
    check({"cmbsetsel(\"CityCombo\", 0)\r\n$1 = {CityCombo}", "Rome"});
    EXPECT_TRUE(session().isChanged());
}

} // namespace
