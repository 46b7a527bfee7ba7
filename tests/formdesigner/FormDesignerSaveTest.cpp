/*
 * Drives the form designer through saving, naming and leaving, and checks what ends up in the form
 * store. A fixture opens designers, adds objects and triggers commands. A scripted dialog service
 * supplies the dialog answers: each answer is queued before the command that needs it and is used
 * in order. The recorded prompts and messages are then compared as "title|text" strings. Stored
 * forms are read back through FormStore on the fixture's database connection and compared with the
 * designer's model.
 */
#include "FormDesignerFixture.h"

#include "FormObjectFactory.h"
#include "ListPage.h"

#include <QTreeWidget>

class FormDesignerSaveTest : public FormDesignerFixture {
protected:
    // Loads the named form from the store, expecting the load to succeed. The returned definition
    // carries the requested name whatever load put there.
    FormDefinition stored(const QString &name)
    {
        FormDefinition form;
        FormStore store(db.connection());
        EXPECT_TRUE(store.load(name, form));
        form.name = name;
        return form;
    }

    // Keeps only the text-input questions, as "title|text". A test can then count how often a form
    // name was asked for without the surrounding messages getting in the way.
    QStringList inputPrompts() const
    {
        QStringList out;
        for (const auto &p : dialogs.prompts())
            if (p.kind == ScriptedDialogService::Kind::Input)
                out << p.title + QLatin1Char('|') + p.text;
        return out;
    }
};

TEST_F(FormDesignerSaveTest, ANewFormsNameIsAskedForUntilItCanBeUsed)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner();
    add(designer, FormObjectDef::TextBox);
    // The queued inputs run through every name check in turn. A blank name is refused, and so is a
    // name with a quote. "products FORM" clashes with the stored "Products form", so the clash
    // test ignores case. " Mine " is then accepted after trimming.
    dialogs.answerInput("  ");
    dialogs.answerMessage();
    dialogs.answerInput("Bad\"name");
    dialogs.answerMessage();
    dialogs.answerInput("products FORM");
    dialogs.answerMessage();
    dialogs.answerInput(" Mine ");
    trigger(designer, FormDesigner::CmdSaveForm);
    EXPECT_EQ(inputPrompts(), QStringList(4, "New form name|Enter a name for the form."));
    // mid(1) drops the message shown when the designer opens, leaving one refusal message per
    // rejected name, in order.
    EXPECT_EQ(dialogs.messages().mid(1),
              QStringList({"New form name|Please enter a form name",
                           "Invalid character|The form name cannot contain the quotation character (\").",
                           "Error!|A form with that name already exists!\nPlease use a different name."}));
    // The trimmed name becomes the model's name, the change flag is cleared and the window title
    // follows the new name.
    EXPECT_EQ(designer->model().formName(), "Mine");
    EXPECT_FALSE(designer->model().isChanged());
    EXPECT_EQ(designer->window().windowTitle(), "Mine - Form Design[*]");
    const FormDefinition saved = stored("Mine");
    ASSERT_EQ(saved.objects.size(), 1);
    EXPECT_EQ(saved.objects.first(), designer->model().form().objects.first());
    // Saved again: no question, the same rows.
    dialogs.clear();
    trigger(designer, FormDesigner::CmdSaveForm);
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(FormDesignerSaveTest, SaveAsStoresACopyUnderTheNewNameAndGoesOnWithIt)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    // A cancelled name question saves nothing and leaves the designer on its current form.
    dialogs.cancelInput();
    trigger(designer, FormDesigner::CmdSaveFormAs);
    EXPECT_EQ(inputPrompts(), QStringList({"Save form as...|Enter a name to save the form as."}));
    // Save As refuses the form's own current name like any other existing name, so a message
    // answer is queued before the accepted "Copy".
    dialogs.answerInput("Products form");
    dialogs.answerMessage();
    dialogs.answerInput("Copy");
    trigger(designer, FormDesigner::CmdSaveFormAs);
    EXPECT_EQ(designer->model().formName(), "Copy");
    EXPECT_EQ(stored("Copy").objects, stored("Products form").objects);
    // The original row set is still there beside the copy: two forms in all.
    EXPECT_EQ(FormStore(db.connection()).formNames().size(), 2);
}

TEST_F(FormDesignerSaveTest, AFailedSaveIsSaidAndKeepsTheChanges)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    add(designer, FormObjectDef::Label);
    // Renaming the objects table under the store makes its write fail.
    db.run({QStringLiteral("ALTER TABLE [dSysDorvaneFormsObj_DoNoEdit] TO [Elsewhere]")});
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdSaveForm);
    EXPECT_EQ(dialogs.messages().last(), "Error|Save form failed.");
    // After the failure the design still counts as changed, so the work is not lost and can be
    // saved later.
    EXPECT_TRUE(designer->model().isChanged());
}

TEST_F(FormDesignerSaveTest, LeavingWithChangesAsksToSaveThem)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    FormWindow &window = designer->window();
    add(designer, FormObjectDef::Button);
    // Cancel on the save question stops the close, so the window stays visible.
    dialogs.answerMessage(MsgAnswer::Cancel);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.messages().last(), "Save?|Save any changes made to form \"Products form\" ?");
    EXPECT_EQ(dialogs.prompts().last().buttons, MsgButtons::YesNoCancel);
    // No closes the window without writing, so the stored form keeps its two objects.
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_TRUE(window.closeCommand());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored("Products form").objects.size(), 2); // discarded

    FormDesigner *again = openDesigner("Products form");
    add(again, FormObjectDef::Button);
    // Yes saves before closing: the added button makes three stored objects.
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(again->window().closeCommand());
    EXPECT_EQ(stored("Products form").objects.size(), 3);
}

TEST_F(FormDesignerSaveTest, ANewFormThatIsNotNamedStays)
{
    FormDesigner *designer = openDesigner();
    EXPECT_FALSE(designer->model().isChanged()); // nothing designed yet: nothing to ask
    add(designer, FormObjectDef::Label);
    dialogs.answerMessage(MsgAnswer::Yes);
    // Yes to saving a new form leads to the name question, and cancelling that question keeps the
    // window open.
    dialogs.cancelInput();
    // closeCommand returns false because nothing was saved.
    EXPECT_FALSE(designer->window().closeCommand());
    EXPECT_EQ(dialogs.messages().last(), "Save?|Save new form?");
    // The form view needs a saved form.
    dialogs.answerMessage(MsgAnswer::No);
    dialogs.answerMessage();
    // Form view and table view both need a stored form, so an unsaved new form stays in design
    // mode.
    trigger(designer, FormWindow::CmdFormView);
    EXPECT_EQ(dialogs.messages().last(), "Error|Cannot load this form in form view.\nForm must be saved first.");
    dialogs.answerMessage();
    trigger(designer, FormWindow::CmdTableView);
    EXPECT_EQ(dialogs.messages().last(), "Error|Cannot change view.\nForm must be saved first.");
    EXPECT_EQ(designer->window().mode(), FormWindow::FormDesignMode);
}

TEST_F(FormDesignerSaveTest, UndoneBackToTheSaveLeavesWithoutAsking)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    add(designer, FormObjectDef::TextBox);
    // Undoing the only edit returns to the saved state. The change flag clears, undo is disabled
    // and redo offers the undone add by name.
    trigger(designer, FormDesigner::CmdUndo);
    EXPECT_FALSE(designer->model().isChanged());
    EXPECT_FALSE(designer->window().command(FormDesigner::CmdUndo)->isEnabled());
    EXPECT_EQ(designer->window().command(FormDesigner::CmdRedo)->text(), "Redo Add Text Box");
    // No answer is queued, and the close succeeds because nothing has changed.
    EXPECT_TRUE(designer->window().closeCommand());
}

// Designed from scratch, saved, loaded back and shown: the same form, laid out the same.
TEST_F(FormDesignerSaveTest, ADesignedFormIsStoredAndShownAsLaidOut)
{
    storeProductsForm("Lines");
    FormDesigner *designer = openDesigner();
    FormDefinition properties = designer->model().form();
    properties.recordSource = "Table: Products";
    properties.accessType = FormDefinition::FullAccess;
    properties.backColour = 0xE0F0FF;
    properties.events.onInit = "$1 = 1";
    designer->model().changeForm(properties, "Form Properties");
    designer->source().open(properties.recordSource);
    designer->panel()->setFields(designer->source().fieldNames());
    designer->panel()->chooseKind(FormObjectDef::SubForm);
    designer->panel()->setForms(designer->actions().otherForms());
    designer->panel()->formBox()->setCurrentText("Lines");
    // One object of each kind. Kinds with no field are added with the unbound marker.
    const QList<std::pair<FormObjectDef::Kind, QString>> kinds = {
        {FormObjectDef::TextBox, "Code"}, {FormObjectDef::Label, ""},     {FormObjectDef::CheckBox, "InStock"},
        {FormObjectDef::ComboBox, "Name"}, {FormObjectDef::Button, ""},   {FormObjectDef::Picture, ""},
        {FormObjectDef::ListBox, ""},     {FormObjectDef::SubForm, ""}};
    // The objects are stacked down the form from y=5 with a 6-pixel gap. Each is 24 high except
    // the combo box at 80, giving y 5, 35, 65, 95, then 181 for the button.
    int y = 5;
    for (const auto &kind : kinds) {
        const int id = add(designer, kind.first, kind.second.isEmpty() ? FormObjectDef::kUnbound : kind.second);
        ASSERT_GE(id, 0) << kind.first;
        FormObjectDef def = designer->model().object(id);
        def.rect = QRect(20, y, 150, kind.first == FormObjectDef::ComboBox ? 80 : 24);
        y += def.rect.height() + 6;
        // Each move goes through the model as its own named change.
        designer->model().changeObjects({{id, def}}, "Move");
    }
    dialogs.answerInput("Designed");
    trigger(designer, FormDesigner::CmdSaveForm);
    const FormDefinition designed = designer->model().form();
    FormDefinition saved = stored("Designed");
    saved.contentHeight = designed.contentHeight;
    EXPECT_EQ(saved.objects, designed.objects);
    EXPECT_EQ(saved.recordSource, "Table: Products");
    EXPECT_EQ(saved.events, designed.events);
    EXPECT_EQ(saved.backColour, designed.backColour);

    trigger(designer, FormWindow::CmdFormView);
    // Switching to form view leaves the designer detached from the window, so of() returns null.
    FormWindow &window = *windows.back();
    ASSERT_EQ(window.mode(), FormWindow::FormViewMode);
    QApplication::processEvents();
    EXPECT_EQ(FormDesigner::of(window), nullptr);
    for (const FormObjectDef &def : designed.objects) {
        FormObject *object = window.object(def.name);
        ASSERT_NE(object, nullptr) << def.name.toStdString();
        EXPECT_EQ(object->rect(), def.rect) << def.name.toStdString();
        // For combo boxes only the object's rect is compared, not the widget's geometry.
        if (def.kind != FormObjectDef::ComboBox) {
            EXPECT_EQ(object->widget()->geometry(), def.rect) << def.name.toStdString();
        }
    }
    // And back to the designer: the same definition.
    dialogs.answerMessage();
    ASSERT_TRUE(window.switchView(FormHost::View::FormDesign));
    FormDesigner *back = FormDesigner::of(window);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->model().form().objects, designed.objects);
}

TEST_F(FormDesignerSaveTest, FormsPageStartsTheDesignerAndRenamesWithTheNameChecks)
{
    storeProductsForm();
    storeProductsForm("Other");
    QStringList designed;
    ListPage::Host host;
    host.connection = &db.connection();
    // The host callbacks record which form the page asks to design and pass renames to
    // FormDesigner::renameForm.
    host.designForm = [&designed](const QString &name) { designed << name; };
    host.renameForm = [this](const QString &oldName, const QString &newName) {
        return FormDesigner::renameForm(db.connection(), oldName, newName);
    };
    ListPage page(ListPage::Mode::Forms, host);
    // A new item asks the host to design an empty name, which is why an empty string comes first
    // in the recorded list.
    page.newItem();
    ASSERT_TRUE(page.selectName("Products form"));
    page.editSelected();
    EXPECT_EQ(designed, QStringList({QString(), "Products form"}));

    dialogs.answerMessage();
    // "other" clashes with "Other" despite the case difference, so the rename is refused with the
    // clash message.
    EXPECT_FALSE(page.renameItem("Products form", "other"));
    EXPECT_EQ(dialogs.messages().last(), "Error!|A form with that name already exists!\nPlease use a different name.");
    dialogs.answerMessage();
    EXPECT_FALSE(page.renameItem("Products form", "a\"b"));
    // Surrounding spaces are trimmed, so the form is stored as "Goods".
    EXPECT_TRUE(page.renameItem("Products form", "  Goods  "));
    EXPECT_TRUE(page.renameItem("Goods", "GOODS")); // only the case changes
    page.fillList();
    QStringList names = page.names();
    names.sort();
    EXPECT_EQ(names, QStringList({"GOODS", "Other"}));
    EXPECT_EQ(stored("GOODS").objects.size(), 2);
}

TEST_F(FormDesignerSaveTest, APreparedDefinitionOpensAsANewUnsavedForm)
{
    // The prepared name is not used: openNew opens the definition as a new, unnamed form that
    // already counts as changed.
    FormDefinition prepared;
    prepared.name = "not kept";
    prepared.recordSource = "Table: Products";
    prepared.backColour = 0xFFFFFF;
    FormObjectDef label = FormObjectDef::withDefaults(FormObjectDef::Label);
    label.name = "Title";
    label.caption = "Products";
    label.rect = QRect(10, 4, 100, 16);
    prepared.objects << label;
    windows.push_back(std::make_unique<FormWindow>(db.connection()));
    dialogs.answerMessage();
    ASSERT_TRUE(FormDesigner::openNew(*windows.back(), prepared));
    FormDesigner *designer = FormDesigner::of(*windows.back());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(windows.back()->mode(), FormWindow::FormDesignMode);
    EXPECT_TRUE(designer->model().isNew());
    EXPECT_TRUE(designer->model().isChanged());
    EXPECT_EQ(designer->model().form().objects.first().caption, "Products");
    // Six entries are the unbound marker plus the Products table's five fields.
    EXPECT_EQ(designer->panel()->fieldBox()->count(), 6); // the source's fields
    // The next label counts the prepared one.
    EXPECT_EQ(def(designer, add(designer, FormObjectDef::Label)).name, "Label2");
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_TRUE(windows.back()->closeCommand());
    EXPECT_EQ(dialogs.messages().last(), "Save?|Save new form?");
}
