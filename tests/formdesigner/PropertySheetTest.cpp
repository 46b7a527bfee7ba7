/*
 * Tests for the form designer's property sheet. Each test starts from the stored products form
 * plus a check box, a picture and a combo box, opens it in a designer, works the sheet's editors
 * by keyboard and mouse as a user would, and then checks the form model and its undo stack. The
 * helpers find the editor widget for a property row, type into it or choose from it, and press
 * Apply. Apply counts as done only when the undo stack grew. Dialog answers are queued on the
 * fixture's dialogs before the step that opens the dialog, so a queued answer must come before its
 * action.
 */
#include "FormDesignerFixture.h"

#include "CodeEdit.h"
#include "CodeEditorDialog.h"
#include "PropertySheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {
using T = PropertyTable;
} // namespace

class PropertySheetTest : public FormDesignerFixture {
protected:
    // Adds three objects of kinds the stored form lacks, so tests can reach the rows for check
    // boxes, pictures and combo boxes: Stock, Photo and Pick.
    void SetUp() override
    {
        FormDesignerFixture::SetUp();
        FormDefinition form = storeProductsForm();
        FormObjectDef check = FormObjectDef::withDefaults(FormObjectDef::CheckBox);
        check.name = "Stock";
        check.boundField = "InStock";
        check.caption = "In stock";
        check.rect = QRect(60, 40, 100, 20);
        FormObjectDef image = FormObjectDef::withDefaults(FormObjectDef::Picture);
        image.name = "Photo";
        image.rect = QRect(170, 10, 60, 60);
        FormObjectDef combo = FormObjectDef::withDefaults(FormObjectDef::ComboBox);
        combo.name = "Pick";
        combo.rect = QRect(60, 70, 100, 80);
        // The objects are appended after the stored form's own objects, so idAt(0) still names one
        // of the original objects.
        form.objects << check << image << combo;
        FormStore store(db.connection());
        // The extended form is saved before the designer opens, so the designer loads all the
        // objects from the store.
        ASSERT_TRUE(store.save(form));
        designer = openDesigner("Products form");
        ASSERT_NE(designer, nullptr);
    }

    void TearDown() override
    {
        // EventRowsOpenTheCodeEditor installs a runner whose lambda captures a local by reference;
        // clearing it here stops any later test from running that lambda.
        CodeEditorDialog::setRunner(nullptr);
        FormDesignerFixture::TearDown();
    }

    int id(const QString &name) { return designer->model().idOfName(name); }
    // Returns a reference into the model; a later change or undo can replace what it refers to, so
    // tests copy it when they need the old state.
    const FormObjectDef &object(const QString &name) { return designer->model().object(id(name)); }

    PropertySheet *showFor(const QString &name)
    {
        // Reverting any pending edits first means the new selection raises no "Apply?" question,
        // which tests would otherwise have to answer.
        if (PropertySheet *open = designer->propertySheet())
            open->model().revert();
        designer->selection().select(id(name));
        designer->showObjectProperties();
        return designer->propertySheet();
    }

    template <typename W> W *editor(T::Id row)
    {
        // A row's editor is either the widget asked for or a container holding it, as with the
        // picture path row and its tool button; nullptr means the row has no editor.
        QWidget *w = designer->propertySheet()->editor(row);
        W *found = qobject_cast<W *>(w);
        return found ? found : (w ? w->findChild<W *>() : nullptr);
    }

    void type(T::Id row, const QString &text)
    {
        // Selecting all and pressing Delete clears the old value through key events, so the sheet
        // sees the change as typed and marks the row changed.
        auto *line = editor<QLineEdit>(row);
        ASSERT_NE(line, nullptr) << row;
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }

    void choose(T::Id row, const QString &text)
    {
        auto *box = editor<QComboBox>(row);
        ASSERT_NE(box, nullptr) << row;
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Qt emits activated only for user interaction, not for setCurrentIndex, so it is emitted
        // by hand to make the sheet react as it would to a user's choice.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void press(T::Id row)
    {
        auto *button = editor<QPushButton>(row);
        ASSERT_NE(button, nullptr) << row;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    bool apply()
    {
        auto *box = designer->propertySheet()->findChild<QDialogButtonBox *>();
        // Success is judged by the undo stack index: a refused Apply, or one that changes nothing,
        // pushes no step.
        const int steps = designer->model().undoStack()->index();
        QTest::mouseClick(box->button(QDialogButtonBox::Apply), Qt::LeftButton);
        return designer->model().undoStack()->index() > steps;
    }

    QStringList tabNames() const
    {
        QStringList out;
        for (int i = 0; i < designer->propertySheet()->tabs()->count(); ++i)
            out << designer->propertySheet()->tabs()->tabText(i);
        return out;
    }

    FormDesigner *designer = nullptr;
};

TEST_F(PropertySheetTest, EachSubjectHasItsTitleTabsAndHelp)
{
    PropertySheet *sheet = showFor("Code");
    EXPECT_EQ(sheet->windowTitle(), "Properties - Text Box");
    EXPECT_EQ(tabNames(), QStringList({"General", "Data", "Events"}));
    EXPECT_EQ(sheet->helpText()->text(),
              "Name of the object used when referencing the object in event code or macros");
    // Moving focus to another row's editor replaces the help text with that row's help.
    QTest::mouseClick(editor<QLineEdit>(T::Width), Qt::LeftButton);
    EXPECT_EQ(sheet->helpText()->text(), "Width of object");
    EXPECT_EQ(editor<QLineEdit>(T::Width)->placeholderText(), "Width (in pixels)");
    EXPECT_EQ(editor<QLineEdit>(T::Width)->text(), "100");
    showFor("Photo");
    EXPECT_EQ(sheet->windowTitle(), "Properties - Image");
    QTest::mouseClick(editor<QComboBox>(T::BoundField), Qt::LeftButton);
    // If the click opened the combo's popup, Escape closes that popup; otherwise the key goes to
    // the sheet.
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->helpText()->text().startsWith("The path in the bound field is displayed in the picture box."));
    // The sheet is shown again after the add, and its title and tabs now describe the added
    // button: buttons have no Data tab.
    add(designer, FormObjectDef::Button);
    designer->showObjectProperties();
    EXPECT_EQ(sheet->windowTitle(), "Properties - Button");
    EXPECT_EQ(tabNames(), QStringList({"General", "Events"}));
    designer->showFormProperties();
    EXPECT_EQ(sheet->windowTitle(), "Form Properties and Events");
    // The form's own sheet has no object-name row but does have form event rows such as
    // OnKeyPress.
    EXPECT_EQ(sheet->editor(T::ObjectName), nullptr);
    EXPECT_NE(sheet->editor(T::OnKeyPress), nullptr);
}

TEST_F(PropertySheetTest, ObjectNamesAreCheckedBeforeAnythingIsApplied)
{
    const struct {
        const char *name;
        const char *refusal; // "" when accepted
    } cases[] = {
        {"Total Sum", "invalid"}, {"Total_Sum", "invalid"}, {"a'b", "invalid"},  {"a\"b", "invalid"},
        {"a)b", "invalid"},       {"a]b", "invalid"},       {"a}b", "invalid"},  {"a%b", "invalid"},
        {"a#b", "invalid"},       {"a@b", "invalid"},       {"a^b", "invalid"},  {"a&b", "invalid"},
        {"a*b", "invalid"},       {"a~b", "invalid"},       {"a$b", "invalid"},  {"codelabel", "duplicate"},
        {"Code", ""},             {"TotalSum", ""},         {" Spaced ", ""},    {"x(1)", "invalid"},
    };
    for (const auto &c : cases) {
        // Accepted names are trimmed, so " Spaced " is stored as "Spaced".
        const QString expected = QString::fromUtf8(c.name).trimmed();
        // Each case edits whichever object comes first, under its current name, since an accepted
        // case renames it.
        showFor(designer->model().object(designer->model().idAt(0)).name);
        type(T::ObjectName, QString::fromUtf8(c.name));
        // A non-empty refusal marks a rejected name. "codelabel" counts as a duplicate of the
        // existing "CodeLabel", so the name check ignores case.
        if (*c.refusal) {
            dialogs.answerMessage();
            EXPECT_FALSE(apply()) << c.name;
            EXPECT_EQ(dialogs.messages().last(),
                      QStringLiteral("Error!|")
                          + (QLatin1String(c.refusal) == QLatin1String("invalid") ? PropertyModel::kInvalidNameMessage
                                                                                  : PropertyModel::kDuplicateNameMessage))
                << c.name;
            // After a refusal the sheet keeps the name row current, so the user can correct it at
            // once.
            EXPECT_EQ(designer->propertySheet()->currentRow(), T::ObjectName);
        } else {
            // Applying the name the object already has changes nothing and pushes no step, which
            // the test allows for "Code".
            EXPECT_TRUE(apply() || expected == "Code") << c.name;
            EXPECT_EQ(designer->model().form().objects.first().name, expected) << c.name;
        }
    }
}

TEST_F(PropertySheetTest, RowsApplyToTheObjectAndOnlyChangedRowsDo)
{
    struct Case {
        const char *object;
        std::function<void()> edit;
        std::function<bool(const FormObjectDef &)> check;
    };
    const Case cases[] = {
        {"Code", [&] { type(T::Top, "30"); type(T::Left, "40"); },
         [](const FormObjectDef &d) { return d.rect == QRect(40, 30, 100, 20); }},
        // Too far right and too wide: fitted into the form.
        {"Code", [&] { type(T::Left, "5000"); type(T::Width, "9999"); },
         [&](const FormObjectDef &d) { return d.rect.x() == 0 && d.rect.width() == designer->surface()->width(); }},
        {"Code", [&] { editor<QCheckBox>(T::Visible)->click(); editor<QCheckBox>(T::Locked)->click(); },
         [](const FormObjectDef &d) { return d.visible == 0 && d.locked; }},
        {"Code", [&] { editor<QCheckBox>(T::ShowBorder)->click(); }, [](const FormObjectDef &d) { return !d.showBorder; }},
        {"Code", [&] { choose(T::ZoomType, "Date/Time Picker"); }, [](const FormObjectDef &d) { return d.zoomType == 2; }},
        {"Code", [&] { choose(T::TextAlignment, "Right"); },
         [](const FormObjectDef &d) { return d.alignment == FormObjectDef::Alignment::Right; }},
        {"Code", [&] { type(T::DefaultValue, "NEW"); }, [](const FormObjectDef &d) { return d.defaultValue == "NEW"; }},
        {"Code", [&] { choose(T::BoundField, "Name"); }, [](const FormObjectDef &d) { return d.boundField == "Name"; }},
        // An alignment never set stays unset when other rows change.
        {"CodeLabel", [&] { type(T::Caption, "Product code"); },
         [](const FormObjectDef &d) {
             // Writing the caption must not store an alignment the object never had: Unset has to
             // survive the Apply.
             return d.caption == "Product code" && d.alignment == FormObjectDef::Alignment::Unset;
         }},
        {"Stock", [&] { choose(T::TextAlignment, "Center"); },
         [](const FormObjectDef &d) { return d.alignment == FormObjectDef::Alignment::Center; }},
        {"Photo", [&] { choose(T::SetPath, "Tap Bottom Right"); editor<QCheckBox>(T::StretchImage)->click(); },
         [](const FormObjectDef &d) { return d.setPathMode == 6 && !d.stretchImage; }},
        {"Photo", [&] { editor<QCheckBox>(T::StoreRelativePath)->click(); },
         [](const FormObjectDef &d) { return d.storeRelativePath; }},
        {"Pick", [&] { editor<QCheckBox>(T::AutoExpand)->click(); editor<QCheckBox>(T::UniqueOnly)->click(); },
         [](const FormObjectDef &d) { return d.autoExpand && d.uniqueOnly; }},
        {"Pick", [&] { choose(T::RestrictInput, "List only, select only"); },
         [](const FormObjectDef &d) { return d.restrictInput == FormObjectDef::ListSelectOnly; }},
        {"Pick", [&] {
             choose(T::SourceType, "Custom Values");
             editor<QPlainTextEdit>(T::Source)->setPlainText("red\ngreen");
         },
         [](const FormObjectDef &d) { return !d.source.isSql && d.source.values() == QStringList({"red", "green"}); }},
    };
    // Each case opens a fresh sheet for its object, makes one or more edits, and applies them all
    // at once.
    for (const Case &c : cases) {
        const int steps = designer->model().undoStack()->index();
        showFor(QLatin1String(c.object));
        const FormObjectDef before = object(QLatin1String(c.object));
        c.edit();
        // (&c - cases) is the index of the case, printed so a failure points at its row in the
        // table.
        EXPECT_TRUE(apply()) << c.object << " case " << (&c - cases);
        const FormObjectDef after = object(QLatin1String(c.object));
        EXPECT_TRUE(c.check(after)) << c.object << " case " << (&c - cases);
        // All the edits in one case, such as Top and Left, go in as a single undo step.
        EXPECT_EQ(designer->model().undoStack()->index(), steps + 1);
        // Nothing else changed: undo gives the object back exactly.
        designer->model().undoStack()->undo();
        // Undoing that step must give back an object equal to the copy made before, so only the
        // edited rows were written.
        EXPECT_EQ(object(QLatin1String(c.object)), before);
    }
}

TEST_F(PropertySheetTest, ComboSqlSourceOffersItsColumns)
{
    showFor("Pick");
    choose(T::SourceType, "SQL Result");
    // Choosing "SQL Result" turns the Source row into a button that asks for a statement, in place
    // of the text editor used for custom values.
    EXPECT_FALSE(editor<QPushButton>(T::Source)->isHidden());
    dialogs.answerInput("SELECT [Code], [Name] FROM [Products]");
    QTest::mouseClick(editor<QPushButton>(T::Source), Qt::LeftButton);
    EXPECT_EQ(dialogs.prompts().last().title, "Set Custom SQL");
    auto *value = editor<QComboBox>(T::ValueColumn);
    // Each result column is offered as "index (name)"; for Code and Name that is "0 (Code)" and "1
    // (Name)".
    ASSERT_EQ(value->count(), 2);
    EXPECT_EQ(value->itemText(1), "1 (Name)");
    choose(T::ValueColumn, "1 (Name)");
    ASSERT_TRUE(apply());
    const FormObjectDef &pick = object("Pick");
    EXPECT_TRUE(pick.source.isSql);
    EXPECT_EQ(pick.source.text, "SELECT [Code], [Name] FROM [Products]");
    EXPECT_EQ(pick.valueColumn, 1);
    // Only the chosen value column is written, so the visible column keeps its stored -1.
    EXPECT_EQ(pick.visibleColumn, -1); // untouched
}

TEST_F(PropertySheetTest, ColoursAndFontsComeFromQtsChoosers)
{
    showFor("Code");
    dialogs.answerColour(QColor(0x12, 0x34, 0x56));
    press(T::Foreground);
    EXPECT_EQ(dialogs.prompts().last().title, "Foreground");
    // The cancel is queued for the Background press that follows, so the background keeps its
    // value.
    dialogs.cancelColour();
    press(T::Background);
    QFont font(QStringLiteral("Serif"), 12);
    font.setItalic(true);
    dialogs.answerFont(font);
    press(T::Font);
    // The font button shows the chosen face, size and style, as in "Serif, 12 pt, italic".
    EXPECT_EQ(editor<QPushButton>(T::Font)->text(), "Serif, 12 pt, italic");
    ASSERT_TRUE(apply());
    const FormObjectDef &code = object("Code");
    // QColor(0x12, 0x34, 0x56) is stored with red in the lowest byte: 0x56 blue, 0x34 green, 0x12
    // red give 0x563412.
    EXPECT_EQ(code.foreColour, 0x563412); // red in the low byte
    EXPECT_EQ(code.backColour, 0xFFFFFF);
    EXPECT_EQ(code.font.face, "Serif");
    EXPECT_EQ(code.font.pointSize, 12);
    EXPECT_TRUE(code.font.italic);
}

TEST_F(PropertySheetTest, SeveralObjectsShareColoursAndFontOnly)
{
    designer->selection().setIds({id("Code"), id("CodeLabel")});
    designer->showObjectProperties();
    PropertySheet *sheet = designer->propertySheet();
    EXPECT_EQ(sheet->windowTitle(), "Properties - Several Objects");
    EXPECT_EQ(tabNames(), QStringList({"General"}));
    // With several objects selected, a row whose value is not shown for them all reads "not set"
    // until a value is chosen.
    EXPECT_EQ(editor<QPushButton>(T::Background)->text(), "not set");
    EXPECT_EQ(editor<QPushButton>(T::Font)->text(), "not set");
    dialogs.answerColour(Qt::red);
    press(T::Foreground);
    ASSERT_TRUE(apply());
    EXPECT_EQ(object("Code").foreColour, 0x0000FF);
    EXPECT_EQ(object("CodeLabel").foreColour, 0x0000FF);
    // Only the rows chosen in the shared sheet are written: CodeLabel's background keeps its
    // value.
    EXPECT_EQ(object("CodeLabel").backColour, 0xFFFFFF); // not chosen, not changed
    sheet->hide();

    // A text box and a picture share no properties, so the sheet refuses with a message, queued
    // here, and stays hidden.
    dialogs.answerMessage();
    designer->selection().setIds({id("Code"), id("Photo")});
    designer->showObjectProperties();
    EXPECT_EQ(dialogs.messages().last(), "No Common Properties|Cannot set properties of selected objects.\nAll "
                                         "selected objects do not have any properties in common.");
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PropertySheetTest, BindingToAFieldOfTheWrongTypeWarnsAndKeepsTheChoice)
{
    showFor("Stock");
    dialogs.answerMessage();
    // Binding the check box to Qty, an Integer field, warns with the field's type but keeps the
    // choice, so Apply still stores it.
    choose(T::BoundField, "Qty");
    EXPECT_EQ(dialogs.messages().last(), "Error!|This field's type is not boolean.\nCheckboxes should only be "
                                         "assigned fields which are of type boolean.\n\nThe selected field's type "
                                         "is \"Integer\"");
    ASSERT_TRUE(apply());
    EXPECT_EQ(object("Stock").boundField, "Qty");
    showFor("Photo");
    dialogs.answerMessage();
    choose(T::BoundField, "InStock");
    EXPECT_EQ(dialogs.messages().last(), "Error!|This field's type is not text.\nImages should only be assigned "
                                         "fields which are of type \"Text\", or should be unbound.\n\nThe selected "
                                         "field's type is \"Boolean(Bit)\"");
    // Photo is a text field, so binding it raises no message and needs no queued answer.
    choose(T::BoundField, "Photo"); // a text field: no warning
}

TEST_F(PropertySheetTest, PicturePathIsChosenWithThePictureFilter)
{
    showFor("Photo");
    dialogs.answerFile("/pictures/box.png");
    // The picture path editor is a container; its tool button opens the file chooser, whose filter
    // is checked below.
    QTest::mouseClick(designer->propertySheet()->editor(T::PicturePath)->findChild<QToolButton *>(), Qt::LeftButton);
    EXPECT_EQ(dialogs.prompts().last().filter, PropertyTable::kPictureFilter);
    ASSERT_TRUE(apply());
    EXPECT_EQ(object("Photo").picturePath, "/pictures/box.png");
}

TEST_F(PropertySheetTest, EventRowsOpenTheCodeEditor)
{
    QString seenTitle;
    CodeEditorDialog::setRunner([&seenTitle](CodeEditorDialog &dialog) {
        seenTitle = dialog.windowTitle();
        dialog.editor()->setPlainText("msgBox(\"hi\")\n$1 = 2");
        return int(QDialog::Accepted);
    });
    showFor("Code");
    press(T::OnClick);
    EXPECT_EQ(seenTitle, "onClick - Code");
    // An event row's button shows the first line of its code followed by " ...".
    EXPECT_EQ(editor<QPushButton>(T::OnClick)->text(), "msgBox(\"hi\") ...");
    ASSERT_TRUE(apply());
    // The line break typed into the editor is stored as CRLF.
    EXPECT_EQ(object("Code").events.onClick, "msgBox(\"hi\")\r\n$1 = 2");
    EXPECT_TRUE(object("Code").events.onChange.isEmpty());
}

TEST_F(PropertySheetTest, ChangesNotAppliedAreAskedForWhenAnotherObjectIsSelected)
{
    PropertySheet *sheet = showFor("Code");
    type(T::Left, "33");
    // Answering Yes to the "Apply?" question writes the pending Left before the sheet moves on to
    // CodeLabel.
    dialogs.answerMessage(MsgAnswer::Yes);
    designer->selection().select(id("CodeLabel"));
    EXPECT_EQ(dialogs.messages().last(),
              "Apply?|Changes have been made to object's properties. Apply changes to object's properties?");
    EXPECT_EQ(object("Code").rect.x(), 33);
    EXPECT_EQ(sheet->windowTitle(), "Properties - Label");
    type(T::Left, "44");
    // Answering No drops the edit, so CodeLabel keeps its left of 5.
    dialogs.answerMessage(MsgAnswer::No);
    designer->selection().select(id("Code"));
    EXPECT_EQ(object("CodeLabel").rect.x(), 5);
    // A change that cannot be applied keeps its object selected.
    type(T::ObjectName, "Bad Name");
    // Yes applies, and the invalid name then raises an error, answered by the second queued
    // message; the selection stays on Code.
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerMessage();
    designer->selection().select(id("Photo"));
    EXPECT_EQ(designer->selection().current(), id("Code"));
    EXPECT_EQ(sheet->windowTitle(), "Properties - Text Box");
}

TEST_F(PropertySheetTest, FormSheetChecksSourceAndMaxHeight)
{
    designer->showFormProperties();
    PropertySheet *sheet = designer->propertySheet();
    // The sheet refuses 999, since the form height must be greater than 1000.
    type(T::MaxHeight, "999");
    dialogs.answerMessage();
    EXPECT_FALSE(apply());
    EXPECT_EQ(dialogs.messages().last(), "Property Error|Max form height too small. Form height must be greater than 1000");
    EXPECT_EQ(sheet->currentRow(), T::MaxHeight);
    FormObjectDef low = object("Pick");
    // Pick is 80 high, so moving its top to 1400 puts its bottom at 1400 + 80 = 1480, the least
    // max height the sheet then accepts.
    low.rect.moveTop(1400);
    designer->model().changeObjects({{id("Pick"), low}}, "Move");
    // Dropping the pending 999 edit lets the form sheet open afresh without asking to apply it.
    sheet->model().revert();
    designer->showFormProperties();
    type(T::MaxHeight, "1200");
    dialogs.answerMessage();
    EXPECT_FALSE(apply());
    EXPECT_TRUE(dialogs.messages().last().endsWith("or set the Max Form Height to at least 1480"));
    type(T::MaxHeight, "1480");
    ASSERT_TRUE(apply());
    EXPECT_EQ(designer->model().form().maxHeight, 1480);
    EXPECT_EQ(designer->surface()->height(), 1480);

    // A custom SQL source that does not open keeps the sheet on it.
    dialogs.answerInput("SELECT * FROM [Missing]");
    // Choosing the custom SQL entry prompts for a statement. The queued one names a missing table,
    // so Apply refuses and keeps the source row current.
    choose(T::FormSource, "SQL  : Set Custom SQL");
    dialogs.answerMessage();
    EXPECT_FALSE(apply());
    EXPECT_EQ(dialogs.messages().last(), "Form Source Error|Input SQL source contains errors. ");
    EXPECT_EQ(sheet->currentRow(), T::FormSource);
    dialogs.answerInput("SELECT [Code], [Qty] FROM [Products]");
    // Choosing the source entry again prompts again, this time answered with a statement that
    // opens.
    choose(T::FormSource, "SQL  : SELECT * FROM [Missing]");
    choose(T::AccessType, "2 - Save Only (no Add)");
    choose(T::RecPosBar, "Do not display");
    choose(T::FormStretch, "Horizontally Stretch");
    editor<QCheckBox>(T::AllowClose)->click();
    editor<QCheckBox>(T::ShowFrmDsgn)->click();
    ASSERT_TRUE(apply());
    const FormDefinition &form = designer->model().form();
    EXPECT_EQ(form.recordSource, "SQL  : SELECT [Code], [Qty] FROM [Products]");
    EXPECT_EQ(form.accessType, FormDefinition::SaveOnly);
    EXPECT_EQ(form.positionBar, FormDefinition::BarHidden);
    EXPECT_EQ(form.stretch, FormDefinition::StretchHorizontally);
    EXPECT_TRUE(form.allowClose);
    EXPECT_TRUE(form.showFormDesign);
    // The control panel lists the new source's fields.
    EXPECT_EQ(designer->panel()->fieldBox()->count(), 3);
}

TEST_F(PropertySheetTest, ANewFormNeedsASource)
{
    // openDesigner with no name opens a new form; designer is switched to it so the helpers act on
    // its sheet.
    FormDesigner *fresh = openDesigner();
    fresh->showFormProperties();
    designer = fresh;
    dialogs.answerMessage();
    // A new form has no record source, so Apply refuses until one is chosen.
    EXPECT_FALSE(apply());
    EXPECT_EQ(dialogs.messages().last(), "Error!|Please select a form record source");
    choose(T::FormSource, "Table: Products");
    ASSERT_TRUE(apply());
    EXPECT_EQ(fresh->model().form().recordSource, "Table: Products");
}

TEST_F(PropertySheetTest, AChangedFormColourMayColourLabelsAndCheckBoxes)
{
    designer->showFormProperties();
    dialogs.answerColour(QColor(0, 0x80, 0));
    press(T::Background);
    // Yes answers the question, titled "Background Color", of whether labels and check boxes take
    // the new form colour; the text box keeps its white.
    dialogs.answerMessage(MsgAnswer::Yes);
    ASSERT_TRUE(apply());
    EXPECT_EQ(dialogs.messages().last().section('|', 0, 0), "Background Color");
    EXPECT_EQ(designer->model().form().backColour, 0x008000);
    EXPECT_EQ(object("CodeLabel").backColour, 0x008000);
    EXPECT_EQ(object("Stock").backColour, 0x008000);
    EXPECT_EQ(object("Code").backColour, 0xFFFFFF);
    EXPECT_EQ(designer->surface()->palette().color(QPalette::Window), QColor(0, 0x80, 0));
    // One step back undoes both.
    designer->model().undoStack()->undo();
    EXPECT_EQ(object("CodeLabel").backColour, 0xFFFFFF);
    EXPECT_EQ(designer->model().form().backColour, 0xFFFFFF);
}

TEST_F(PropertySheetTest, WithoutTheSourcesRecordsObjectPropertiesCannotLoad)
{
    storeProductsForm("Gone");
    // With the table gone, the form's source cannot open: the designer loads, but form view stays
    // disabled.
    db.run({"DROP TABLE [Products]"});
    dialogs.answerMessage(); // the source cannot be found
    FormDesigner *broken = openDesigner("Gone");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->window().command(FormWindow::CmdFormView)->isEnabled());
    broken->selection().select(broken->model().idAt(0));
    dialogs.answerMessage();
    broken->showObjectProperties();
    // Object properties need the source's records, so showing them fails with "[RS Closed]" and no
    // sheet is shown.
    EXPECT_EQ(dialogs.messages().last(), "Error!|An error occured while loading properties. [RS Closed]");
    EXPECT_TRUE(!broken->propertySheet() || !broken->propertySheet()->isVisible());
}

TEST_F(PropertySheetTest, WindowSizeIsKeptForTheNextSheet)
{
    PropertySheet *sheet = showFor("Code");
    const QSize large = sheet->size();
    QAction *small = nullptr;
    // The small-window command is found by its action data anywhere in the sheet's menus, not by
    // its text.
    for (QAction *menu : sheet->findChild<QMenuBar *>()->actions())
        for (QAction *action : menu->menu()->actions())
            if (action->data().toInt() == PropertySheet::CmdSmallWindow)
                small = action;
    ASSERT_NE(small, nullptr);
    dialogs.answerMessage();
    small->trigger();
    EXPECT_EQ(dialogs.messages().last(),
              "Note|Property window size will change next time properties for an object are loaded.");
    // The chosen size is stored as 1 and used only when the next sheet loads, so the current sheet
    // keeps its size.
    EXPECT_EQ(PropertySheet::storedSize(), 1);
    showFor("CodeLabel");
    EXPECT_LT(sheet->width(), large.width());
}

// A subform's sheet shows its own rows and those of the form it shows; the form's rows are
// written to that form, the object's rows to the object (its events stay its own).
TEST_F(PropertySheetTest, SubformSheetEditsTheShownForm)
{
    storeProductsForm(QStringLiteral("Stock list"));
    FormDefinition inner;
    ASSERT_TRUE(FormStore(db.connection()).load("Stock list", inner));
    designer->actions().setSubformContext(QString());
    const int sub = add(designer, FormObjectDef::SubForm);
    ASSERT_GE(sub, 0);
    FormObjectDef def = designer->model().object(sub);
    def.subformName = QStringLiteral("Stock list");
    def.events.onLoadRec = QStringLiteral("$1 = 1");
    designer->model().changeObjects({{sub, def}}, QStringLiteral("Subform"));
    PropertySheet *sheet = showFor(def.name);
    EXPECT_EQ(sheet->windowTitle(), "Properties - SubForm");
    // A subform bound to a stored form gets the full subform row set: its own rows plus the shown
    // form's.
    EXPECT_EQ(sheet->model().rows(), T::rows(T::Subject::SubForm));
    EXPECT_EQ(editor<QComboBox>(T::FormSource)->currentText(), "Table: Products");
    // The sheet's OnLoadRec row is empty even though the object has a handler set.
    EXPECT_EQ(sheet->model().value(T::OnLoadRec).toString(), "");
    choose(T::RecPosBar, "Do not display");
    choose(T::AccessType, "0 - Read Only");
    type(T::Width, "150");
    EXPECT_TRUE(apply());
    // The shown form is designed in the subform's place: its rows are an edit of that
    // design, stored when the outer form is saved.
    FormDefinition stored;
    ASSERT_TRUE(FormStore(db.connection()).load("Stock list", stored));
    // Apply alone leaves the stored inner form as it was; its rows are written only when the outer
    // form is saved.
    EXPECT_EQ(stored.positionBar, inner.positionBar);
    EXPECT_TRUE(designer->save());
    ASSERT_TRUE(FormStore(db.connection()).load("Stock list", stored));
    ASSERT_TRUE(FormStore(db.connection()).load("Stock list", stored));
    EXPECT_EQ(stored.positionBar, int(FormDefinition::BarHidden));
    EXPECT_EQ(stored.accessType, int(FormDefinition::ReadOnly));
    // Only the shown form's own properties change: its objects are stored as they were loaded.
    EXPECT_EQ(stored.objects, inner.objects);
    EXPECT_EQ(object(def.name).rect.width(), 150);
    // The object's width took the typed value, and its OnLoadRec handler survived the apply.
    EXPECT_EQ(object(def.name).events.onLoadRec, "$1 = 1");

    // A subform that shows no stored form has the object's rows alone.
    def.subformName = QStringLiteral("No such form");
    designer->model().changeObjects({{sub, def}}, QStringLiteral("Subform"));
    sheet = showFor(def.name);
    // Once the subform names no stored form, the sheet falls back to the subform object's own
    // rows.
    EXPECT_EQ(sheet->model().rows(), T::subformOwnRows());
}
