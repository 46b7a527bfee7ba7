/*
 * Tests script functions that act on form objects: setting values, visibility, focus, scrolling,
 * colours, fonts, geometry, list box properties, the wait message, the wait cursor and sounds. The
 * form is People with a label, a picture bound to Photo, a list box with three custom items and a
 * text box placed far enough down to make the form scroll. SoundHost replaces the script host
 * while the sound case runs, recording each playSound call. Helpers give access to a widget's
 * palette colours and to the list box object.
 */
#include "FormFunctionsFixture.h"

#include "ListBoxObject.h"
#include "ScriptHost.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include "FormScrollArea.h"

namespace {

// Test host that records each playSound call as "path|async|loop" (the bools print as 1 or 0) and
// fails only for "missing.wav", so _playsound's failure result can be checked.
class SoundHost : public ScriptHost {
public:
    bool playSound(const QString &path, bool async, bool loop) override
    {
        played << QStringLiteral("%1|%2|%3").arg(path).arg(async).arg(loop);
        return path != QLatin1String("missing.wav");
    }
    QStringList played;
};

class ObjectFunctionsTest : public FormFunctionsFixture {
protected:
    // The base SetUp must run before openPeople so the database and dialog service exist;
    // ASSERT_TRUE ends the test if the form fails to open.
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        ASSERT_TRUE(openPeople([](FormDefinition &form) {
            add(form, FormObjectDef::Label, "Label1");
            add(form, FormObjectDef::Picture, "Pic", "Photo");
            FormObjectDef &list = add(form, FormObjectDef::ListBox, "List1");
            list.source = FormObjectDef::Source::custom({"a", "b", "c"});
            // Height 80 leaves room to show the three custom rows.
            list.rect.setHeight(80);
            // Far down, so that the form scrolls.
            add(form, FormObjectDef::TextBox, "Far", FormObjectDef::kUnbound, 900);
        }));
    }
    // Reads one palette role of an object's widget, e.g. QPalette::Base for the background set by
    // "bgcol".
    QColor colour(const char *name, QPalette::ColorRole role) { return widget(name)->palette().color(role); }
    ListBoxObject *list() { return qobject_cast<ListBoxObject *>(object("List1")); }
};

TEST_F(ObjectFunctionsTest, SetObjSetsTheValueOfEachKind)
{
    // List1 has three items, so row 2 can be selected and row 5 fails; a picture path that cannot
    // be loaded gives the error.
    check({
        {"setobj(\"Label1\", \"Hello\")\r\n$1 = {Label1}", "Hello"},
        {"setobj(\"List1\", 2)\r\n$1 = {List1}", "2"},
        {"setobj(\"List1\", 5)", "!Error in 'setobj' function. Row: 5, does not exist"},
        {"setobj(\"Pic\", \"/no/such/picture.png\")", "!Error in 'setobj' function. Error setting picture"},
        {"setobj(\"Nope\", 1)", "!Error in 'setobj' function. An object named 'Nope' does not exist on the form!"},
    });
    // Unbound objects (and values not taken) leave the record as it is; a bound one
    // changes it.
    EXPECT_FALSE(session().isChanged());
    // For the Member check box, "TRUE" reads as true while "yes" leaves it False; Name is bound,
    // so this group changes the record.
    check({
        {"setobj(\"Member\", \"TRUE\")\r\n$1 = {Member}", "True"},
        {"setobj(\"Member\", \"yes\")\r\n$1 = {Member}", "False"},
        {"setobj(\"Name\", \"Zed\")\r\n$1 = {Name}", "Zed"},
    });
    EXPECT_TRUE(session().isChanged());
}

TEST_F(ObjectFunctionsTest, VisibilityFocusAndScrolling)
{
    // Failed calls must leave no effect; setvis("Go", 0) must actually hide Go, which the next
    // expectation checks.
    check({
        {"setvis(\"Go\", 2)", "!Error in 'setvis' function. Parameter 2 should be equal to 1 or 0"},
        {"setvis(\"Go\", 0)", ""},
        {"selnextobj(2, 0)", "!Error in 'selnextobj' function. First parameter must be 1 or 0"},
        {"selnextobj(1, \"\")", "!Error in 'selnextobj' function. Second parameter must be 1 or 0"},
        {"scrollform(\"down\")", "!Error in 'scrollform' function. Parameter 1 must be numeric!"},
    });
    EXPECT_FALSE(widget("Go")->isVisible());
    check({"setvis(\"Go\", 1)", ""});
    EXPECT_TRUE(widget("Go")->isVisible());

    check({"setfocus(\"City\")", ""});
    EXPECT_TRUE(widget("City")->hasFocus());
    EXPECT_EQ(session().currentObject(), object("City"));
    // Hiding the object with the focus moves the focus away first.
    check({"setvis(\"City\", 0)", ""});
    EXPECT_FALSE(widget("City")->hasFocus());
    check({"setvis(\"City\", 1)", ""});

    // Forward from City to the check box; back from the first object only with wrap.
    check({"setfocus(\"City\")\r\nselnextobj(1, 0)", ""});
    EXPECT_EQ(session().currentObject(), object("Member"));
    check({"setfocus(\"Name\")\r\nselnextobj(0, 0)", ""});
    EXPECT_EQ(session().currentObject(), object("Name"));
    // With wrap on, going back from the first object lands on the last one, Far.
    check({"selnextobj(0, 1)", ""});
    EXPECT_EQ(session().currentObject(), object("Far"));

    QScrollBar *bar = window->scrollArea()->verticalScrollBar();
    // Earlier focus moves (Far is far down) may have scrolled the form, so the bar is reset to 0
    // before scrollform(40) is expected to leave it at 40.
    bar->setValue(0);
    check({"scrollform(40)", ""});
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(ObjectFunctionsTest, SetObjPropChangesColoursFontsAndGeometry)
{
    // Property names are trimmed and case-insensitive (" BgCol ", "WIDTH"); colours are "R#G#B"
    // with each part 0 to 255. A failed call leaves earlier settings, so the widget ends at left
    // 70, width 100, its top and height unchanged.
    check({
        {"setobjprop(\"Name\", \" BgCol \", \"255#0#0\")", ""},
        {"setobjprop(\"Name\", \"fgcol\", \"0#0#255\")", ""},
        {"setobjprop(\"Name\", \"bgcol\", \"255#0\")",
         "!Error in 'setobjprop' function. Invalid format. Should be RRR#GGG#BBB."},
        {"setobjprop(\"Name\", \"bgcol\", \"256#0#0\")",
         "!Error in 'setobjprop' function. RGB values should be >= 0 and <= 255"},
        {"setobjprop(\"Name\", \"fgcol\", \"0#-1#0\")",
         "!Error in 'setobjprop' function. RGB values should be >= 0 and <= 255"},
        {"setobjprop(\"Name\", \"left\", 70)\r\nsetobjprop(\"Name\", \"WIDTH\", 100)", ""},
        {"setobjprop(\"Name\", \"top\", \"high\")",
         "!Error in 'setobjprop' function. Value parameter for property 'top' must be numeric"},
        {"setobjprop(\"Name\", \"bold\", 1)\r\nsetobjprop(\"Name\", \"italics\", 1)\r\n"
         "setobjprop(\"Name\", \"underline\", 1)\r\nsetobjprop(\"Name\", \"fontname\", \"DejaVu Serif\")",
         ""},
        {"setobjprop(\"Name\", \"cwidth\", \"10\")",
         "!Error in 'setobjprop' function. 'cwidth' is not a valid property, or not a valid property for this type "
         "of object"},
        {"setobjprop(\"Name\", \"shape\", 1)",
         "!Error in 'setobjprop' function. 'shape' is not a valid property, or not a valid property for this type of "
         "object"},
    });
    // On the text box, bgcol sets the Base role and fgcol the Text role of the palette.
    EXPECT_EQ(colour("Name", QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(colour("Name", QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(widget("Name")->geometry(), QRect(70, 5, 100, 20));
    const QFont font = widget("Name")->font();
    EXPECT_TRUE(font.bold() && font.italic() && font.underline() && !font.strikeOut());
    EXPECT_EQ(font.family(), "DejaVu Serif");
}

TEST_F(ObjectFunctionsTest, ListBoxProperties)
{
    // Filling with three columns gives cwidth indexes 0 to 2 to act on.
    check({"lstpopulate(\"List1\", \"SELECT [ID], [Name], [City] FROM [People]\")", ""});
    QTreeWidget *tree = list()->tree();
    check({
        {"setobjprop(\"List1\", \"style\", \"grid\")", "!Error in 'setobjprop' function. grid is invalid style."},
        {"setobjprop(\"List1\", \"cwidth\", \"40;-5;30\")",
         "!Error in 'setobjprop' function. '-5' is not a column width. Width must be greater than or equal to 0."},
        {"setobjprop(\"List1\", \"distinct\", \"yes\")",
         "!Error in 'setobjprop' function. Value parameter for property 'distinct' must be numeric"},
    });
    // The widths that are widths were applied all the same.
    EXPECT_EQ(tree->columnWidth(0), 40);
    EXPECT_EQ(tree->columnWidth(2), 30);

    // Style names are trimmed and case-insensitive; "list" hides the header and column 1,
    // "details" brings both back.
    check({"setobjprop(\"List1\", \"style\", \" List \")", ""});
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_TRUE(tree->isColumnHidden(1));
    check({"setobjprop(\"List1\", \"style\", \"details\")", ""});
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_FALSE(tree->isColumnHidden(1));

    // The new row repeats Oslo, so with distinct on the City list has three rows (Oslo, Graz,
    // Lyon); with distinct off, "*" reruns the stored SQL and gives four.
    db.run({"INSERT INTO [People] ([ID], [City]) VALUES (4, \"Oslo\")"});
    check({"setobjprop(\"List1\", \"distinct\", 1)\r\nlstpopulate(\"List1\", \"SELECT [City] FROM [People]\")\r\n"
           "$1 = _lstgetcount(\"List1\")",
           "3"});
    check({"setobjprop(\"List1\", \"distinct\", 0)\r\nlstpopulate(\"List1\", \"*\")\r\n$1 = _lstgetcount(\"List1\")",
           "4"});
}

TEST_F(ObjectFunctionsTest, WaitMessageCursorAndSounds)
{
    // Two msgwaitshow calls are expected to update a single wait prompt, whose texts are then
    // listed in order.
    check({
        {"msgwaitshow(2, \"x\")", "!Error in 'msgwaitshow' function. First parameter must be 1 or 0"},
        {"showwaitcursor(\"on\")", "!Error in 'showwaitcursor' function. Parameter 1 should be equal to 1 or 0"},
        {"showsip(1)\r\nmsgwaitshow(1, \"Working\")\r\nmsgwaitshow(1, \"Still working\")\r\nshowwaitcursor(1)", ""},
    });
    // Returns the first wait prompt recorded by the dialog service, or null if none was shown;
    // asserting non-null first keeps the later dereferences valid.
    const auto waitPrompt = [this]() -> const ScriptedDialogService::Prompt * {
        for (const ScriptedDialogService::Prompt &p : dialogs.prompts())
            if (p.kind == ScriptedDialogService::Kind::Wait)
                return &p;
        return nullptr;
    };
    ASSERT_NE(waitPrompt(), nullptr);
    EXPECT_EQ(waitPrompt()->waitTexts, QStringList({"Working", "Still working"}));
    EXPECT_FALSE(waitPrompt()->closed);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // A failed run closes the window and gives the cursor back.
    check({"$1 = 1 / 0", "!Divide by 0"});
    EXPECT_TRUE(waitPrompt()->closed);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    SoundHost host;
    // Installed only around this check and cleared afterwards, since host lives on this stack
    // frame.
    ScriptHost::setInstance(&host);
    // The file name is trimmed and "Async Loop" sets both flags while "" sets neither; the results
    // add up as 1 + 0 = 1.
    check({"$1 = _playsound(\" ding.wav \", \"Async Loop\") + _playsound(\"missing.wav\", \"\")", "1"});
    ScriptHost::setInstance(nullptr);
    EXPECT_EQ(host.played, QStringList({"ding.wav|1|1", "missing.wav|0|0"}));
}

} // namespace
