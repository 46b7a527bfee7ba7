/*
 * Exercises the form designer's editing surface: opening and password checks, adding each kind of
 * object, selection, mouse and key moves and resizes, clipboard, clear and undo, snap settings and
 * the form's width. Each test stores a sample "Products form" or starts an empty one, opens a
 * designer through the fixture and acts on its surface, panel or commands. It then checks the
 * model, the selection and the widgets the surface shows. Dialog answers are queued on the
 * scripted dialog service before the action that asks. The sample form has a text box "Code" at
 * 60,10 sized 100x20 and a label "CodeLabel" to its left.
 */
#include "FormDesignerFixture.h"

#include "FormObjectFactory.h"
#include "PasswordStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {
// Reads the text a design widget shows for an object. The widget may be a line edit, combo box or
// check box. Any other widget yields an empty string.
QString shownText(FormDesigner *designer, int id)
{
    QWidget *widget = designer->surface()->itemWidget(id);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        return check->text();
    return {};
}
} // namespace

class FormDesignerTest : public FormDesignerFixture {};

TEST_F(FormDesignerTest, OpensWithTheLoadedMessageAndTheSourcesFields)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    ASSERT_NE(designer, nullptr);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().first().title, "Form Designer");
    EXPECT_EQ(dialogs.prompts().first().text, FormDesigner::kLoadedMessage);
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Information);
    QStringList fields;
    for (int i = 0; i < designer->panel()->fieldBox()->count(); ++i)
        fields << designer->panel()->fieldBox()->itemText(i);
    // The field list starts with the unbound marker, then the record source's fields in their
    // order.
    EXPECT_EQ(fields, QStringList({"<[unbound]>", "Code", "Name", "InStock", "Qty", "Photo"}));
    // Objects show their design texts and take no input of their own.
    const int code = designer->model().idOfName("Code");
    // A bound object shows its field name in brackets. Its widget ignores the mouse, so clicks
    // reach the surface.
    EXPECT_EQ(shownText(designer, code), "[Code]");
    EXPECT_TRUE(designer->surface()->itemWidget(code)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(designer->window().mode(), FormWindow::FormDesignMode);
    EXPECT_FALSE(designer->model().isChanged());
}

TEST_F(FormDesignerTest, DesignerPasswordIsAskedUnlessRemembered)
{
    storeProductsForm();
    SystemTables::ensureFormTables(db.connection());
    // Stores a digest of "pw" in the forms object table, which makes opening the designer ask for
    // a password.
    db.run({QStringLiteral("INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName], [ObjTag]) VALUES "
                           "(\"__#vc#_Ucwtru\", \"%1\")")
                .arg(PasswordStore::digest("pw"))});
    // Cancelled: no designer and no error message.
    dialogs.cancelPassword();
    windows.push_back(std::make_unique<FormWindow>(db.connection()));
    EXPECT_FALSE(windows.back()->open("Products form", FormWindow::FormDesignMode));
    EXPECT_EQ(FormDesigner::of(*windows.back()), nullptr);
    // Right, and remembered: the next designer opens without asking.
    dialogs.answerPassword("pw", QString(), true);
    ASSERT_NE(openDesigner("Products form"), nullptr);
    ASSERT_NE(openDesigner("Products form"), nullptr);
    // Only two password questions are asked: the cancelled one and the one that was answered and
    // remembered. The third open asks nothing.
    int asked = 0;
    for (const auto &p : dialogs.prompts())
        asked += p.kind == ScriptedDialogService::Kind::Password;
    EXPECT_EQ(asked, 2);
    // The second recorded prompt is the answered password request.
    EXPECT_TRUE(dialogs.prompts().at(1).text.startsWith("Enter the password to access the form designer."));
}

TEST_F(FormDesignerTest, AddedObjectsCascadeUntilTheSurfaceIsPressedThenCentreOnTheGrid)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int first = add(designer, FormObjectDef::TextBox, "Name");
    const int second = add(designer, FormObjectDef::TextBox);
    // Names count on from the objects already on the form. Products form has one text box, so the
    // new ones are TextBox2 and TextBox3.
    EXPECT_EQ(def(designer, first).name, "TextBox2"); // the form had one text box
    EXPECT_EQ(def(designer, second).name, "TextBox3");
    // A new text box is 51x19. Until the surface is clicked, each new object is placed 10 pixels
    // right and down from the one before.
    EXPECT_EQ(rectOf(designer, first).size(), QSize(51, 19));
    EXPECT_EQ(rectOf(designer, second).topLeft(), rectOf(designer, first).topLeft() + QPoint(10, 10));
    EXPECT_EQ(shownText(designer, first), "[Name]");
    EXPECT_EQ(shownText(designer, second), "<[unbound]>");
    EXPECT_EQ(def(designer, first).boundField, "Name");
    EXPECT_EQ(def(designer, first).font.pointSize, 8);
    EXPECT_EQ(designer->selection().current(), second);

    // Clicking the surface at 250,250 ends the cascade. With a snap step of 8, every edge of the
    // next object lands on a multiple of 8.
    designer->setSnapStep(8);
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    const int centred = add(designer, FormObjectDef::Button, FormObjectDef::kUnbound, "Go");
    const QRect r = rectOf(designer, centred);
    for (int edge : {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()})
        EXPECT_EQ(edge % 8, 0);
    EXPECT_EQ(def(designer, centred).caption, "Go");
    EXPECT_TRUE(designer->model().isChanged());
    // Adding marks both the model and the window as modified.
    EXPECT_TRUE(designer->window().isWindowModified());
}

TEST_F(FormDesignerTest, EachKindStartsWithItsDesignTextAndColours)
{
    FormDesigner *designer = openDesigner();
    ASSERT_NE(designer, nullptr);
    FormDefinition form = designer->model().form();
    // Labels and check boxes take their background from the form, so the form colour is changed
    // first.
    form.backColour = 0xC0FFC0;
    designer->model().changeForm(form, "colour");
    const int label = add(designer, FormObjectDef::Label);
    const int check = add(designer, FormObjectDef::CheckBox);
    const int combo = add(designer, FormObjectDef::ComboBox);
    const int button = add(designer, FormObjectDef::Button);
    const int image = add(designer, FormObjectDef::Picture);
    const int list = add(designer, FormObjectDef::ListBox);
    EXPECT_EQ(def(designer, label).caption, "Caption");
    EXPECT_EQ(def(designer, label).backColour, 0xC0FFC0);
    EXPECT_EQ(def(designer, check).caption, "Checkbox Caption");
    EXPECT_EQ(def(designer, check).backColour, 0xC0FFC0);
    EXPECT_EQ(shownText(designer, combo), "<[unbound]>");
    EXPECT_EQ(def(designer, button).caption, "Caption");
    // A picture object is named with "Image", not after its kind constant.
    EXPECT_EQ(def(designer, image).name, "Image1");
    EXPECT_EQ(def(designer, list).name, "ListBox1");
    EXPECT_EQ(def(designer, list).font.pointSize, 8);
}

TEST_F(FormDesignerTest, CheckBoxOnAFieldThatIsNotBooleanNeedsAYes)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    dialogs.answerMessage(MsgAnswer::No);
    // Qty is an Integer field. Answering No to the warning cancels the add, and add returns -1.
    EXPECT_EQ(add(designer, FormObjectDef::CheckBox, "Qty"), -1);
    const auto &question = dialogs.prompts().last();
    EXPECT_EQ(question.title, "Error!");
    EXPECT_EQ(question.text, "This field's type is not boolean.\nCheckboxes should only be assigned fields which are "
                             "of type boolean.\n\nThe selected field's type is \"Integer\"\nContinue to add the check "
                             "box anyway?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Exclamation);
    dialogs.answerMessage(MsgAnswer::Yes);
    // Answering Yes adds the check box, captioned with the field's name.
    const int id = add(designer, FormObjectDef::CheckBox, "Qty");
    ASSERT_GE(id, 0);
    EXPECT_EQ(def(designer, id).caption, "Qty");
    // A Boolean field asks nothing.
    EXPECT_GE(add(designer, FormObjectDef::CheckBox, "InStock"), 0);
}

TEST_F(FormDesignerTest, SubformNeedsAnotherStoredForm)
{
    FormDesigner *designer = openDesigner();
    dialogs.answerMessage();
    // With no other stored form a subform cannot be added: the message is shown and add returns
    // -1.
    EXPECT_EQ(add(designer, FormObjectDef::SubForm), -1);
    EXPECT_EQ(dialogs.messages().last(),
              "No Forms|There are no other forms currently in the database. First create and save some other forms "
              "so that they canbe added as subforms to this form.");
    storeProductsForm("Lines");
    // After another form is stored, the panel's form list has to be refilled before "Lines" can be
    // chosen.
    designer->panel()->setForms(designer->actions().otherForms());
    designer->panel()->chooseKind(FormObjectDef::SubForm);
    designer->panel()->formBox()->setCurrentText("Lines");
    const int id = add(designer, FormObjectDef::SubForm);
    ASSERT_GE(id, 0);
    EXPECT_EQ(def(designer, id).subformName, "Lines");
}

TEST_F(FormDesignerTest, TapsSelectAndMultipleSelectionAddsToTheSet)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int code = designer->model().idOfName("Code");
    const int label = designer->model().idOfName("CodeLabel");
    // 70,15 falls inside Code's rect and 10,15 inside the label. Without multiple selection each
    // tap replaces the selection.
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 15));
    EXPECT_EQ(designer->selection().ids(), QVector<int>({code}));
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    EXPECT_EQ(designer->selection().ids(), QVector<int>({label}));
    designer->panel()->multipleBox()->setChecked(true);
    // With the Multiple box checked, a tap adds to the set in tap order and makes the tapped
    // object current.
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 15));
    EXPECT_EQ(designer->selection().ids(), QVector<int>({label, code}));
    EXPECT_EQ(designer->selection().current(), code);
    // A second tap takes an object out of the set.
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    EXPECT_EQ(designer->selection().ids(), QVector<int>({code}));
    // A band drawn over both selects both.
    designer->panel()->multipleBox()->setChecked(false);
    // A band from 2,2 to 200,40 covers both objects.
    drag(designer, QPoint(2, 2), QPoint(200, 40));
    EXPECT_EQ(designer->selection().size(), 2);
    trigger(designer, FormDesigner::CmdSelectAll);
    EXPECT_EQ(designer->selection().size(), 2);
}

TEST_F(FormDesignerTest, DraggingMovesOnTheGridWithinTheForm)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int code = designer->model().idOfName("Code");
    designer->setSnapStep(5);
    // Pressed inside Code at 70,15 and released at 83,52, an offset of 13,37. Applied to 60,10
    // that gives 73,47, which a step of 5 takes to 75,45.
    drag(designer, QPoint(70, 15), QPoint(83, 52));
    EXPECT_EQ(rectOf(designer, code).topLeft(), QPoint(75, 45)); // 73,47 snapped
    EXPECT_EQ(rectOf(designer, code).size(), QSize(100, 20));
    // Past the right edge: it stops at the form's width.
    drag(designer, QPoint(80, 50), QPoint(1000, 50));
    EXPECT_EQ(rectOf(designer, code).right() + 1, designer->surface()->formSize().width());
    // Each drag is one step back.
    designer->model().undoStack()->undo();
    designer->model().undoStack()->undo();
    EXPECT_EQ(rectOf(designer, code).topLeft(), QPoint(60, 10));
    EXPECT_EQ(designer->surface()->itemWidget(code)->geometry().topLeft(), QPoint(60, 10));
}

TEST_F(FormDesignerTest, StickyObjectsStayUntilThePointerHasMovedElevenPixels)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int code = designer->model().idOfName("Code");
    // The sticky setting is also written to the FormView settings key as 1.
    trigger(designer, FormDesigner::CmdStickyObjects);
    EXPECT_EQ(SettingsKey(QStringLiteral("FormView")).readNumber(QStringLiteral("FrmStickyObj"), 0), 1);
    // A move of 10,10 leaves the object in place and the model unchanged, although the straight
    // distance is about 14. The 11-pixel threshold is therefore not measured along the diagonal.
    drag(designer, QPoint(70, 15), QPoint(80, 25));
    EXPECT_EQ(rectOf(designer, code).topLeft(), QPoint(60, 10));
    EXPECT_FALSE(designer->model().isChanged());
    // Eleven pixels along one axis moves the object the full 11, from 60 to 71.
    drag(designer, QPoint(70, 15), QPoint(81, 15));
    EXPECT_EQ(rectOf(designer, code).topLeft(), QPoint(71, 10));
}

TEST_F(FormDesignerTest, HandlesResizeTheCurrentObject)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int code = designer->model().idOfName("Code");
    QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 15));
    // Bottom-right handle (4) and left handle (7).
    const QPoint corner = designer->surface()->handleRect(4).center();
    drag(designer, corner, corner + QPoint(20, 15));
    EXPECT_EQ(rectOf(designer, code), QRect(60, 10, 120, 35));
    const QPoint left = designer->surface()->handleRect(7).center();
    // The left handle moves only the left edge. Dragging it by -30,40 gives x 30 and width 150,
    // and the height stays 35.
    drag(designer, left, left + QPoint(-30, 40));
    EXPECT_EQ(rectOf(designer, code), QRect(30, 10, 150, 35));
}

TEST_F(FormDesignerTest, KeysMoveSizeStepAndDelete)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    const int code = designer->model().idOfName("Code");
    QWidget *surface = designer->surface();
    // Arrow keys move by the snap step of 3 and snap the result. Shift with an arrow resizes.
    designer->setSnapStep(3);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(70, 15));
    QTest::keyClick(surface, Qt::Key_Right);
    QTest::keyClick(surface, Qt::Key_Right);
    QTest::keyClick(surface, Qt::Key_Down);
    EXPECT_EQ(rectOf(designer, code).topLeft(), QPoint(66, 12)); // 60+3+3, 10+3 snapped to 12
    QTest::keyClick(surface, Qt::Key_Right, Qt::ShiftModifier);
    // The Shift+Right resize changes the width by a snapped amount, here from 100 to 102.
    EXPECT_EQ(rectOf(designer, code).width(), 102);
    // Three moves were one step; the resize another.
    EXPECT_EQ(designer->model().undoStack()->count(), 2);
    // Tab moves the current object to the next one, from Code to CodeLabel.
    QTest::keyClick(surface, Qt::Key_Tab);
    EXPECT_EQ(designer->model().object(designer->selection().current()).name, "CodeLabel");

    // Delete asks first. No keeps both objects, and the question names one object when one is
    // selected.
    dialogs.answerMessage(MsgAnswer::No);
    QTest::keyClick(surface, Qt::Key_Delete);
    EXPECT_EQ(dialogs.messages().last(), "Delete?|Delete selected object?");
    EXPECT_EQ(designer->model().count(), 2);
    trigger(designer, FormDesigner::CmdSelectAll);
    dialogs.answerMessage(MsgAnswer::Yes);
    QTest::keyClick(surface, Qt::Key_Delete);
    // With several selected, the question states the count. Yes removes them all and empties the
    // selection.
    EXPECT_EQ(dialogs.messages().last(), "Delete?|Delete all 2 selected objects?");
    EXPECT_EQ(designer->model().count(), 0);
    EXPECT_TRUE(designer->selection().isEmpty());
}

TEST_F(FormDesignerTest, CommandsWithoutASelectionSaySo)
{
    FormDesigner *designer = openDesigner();
    // One message answer is queued for each command. Each command without a selection shows a
    // message and does nothing else.
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdCopy);
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdCut);
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdDelete);
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdObjectProperties);
    dialogs.answerMessage();
    trigger(designer, FormDesigner::CmdAddLabel);
    // mid(1) skips the message shown on opening. Copy and Cut share the copy message, and Object
    // Properties adds a pointer to the form properties menu.
    const QStringList messages = dialogs.messages().mid(1);
    EXPECT_EQ(messages, QStringList({
                            "No Objects Selected|Please select object(s) to copy",
                            "No Objects Selected|Please select object(s) to copy",
                            "No selected object!|Please select an object first!",
                            "No selected object!|Please select an object first! If you would like to set the main "
                            "form's properties, Select 'Form Properties and Events' from the Form menu.",
                            "No selected object!|Please select an object first!",
                        }));
}

TEST_F(FormDesignerTest, CopyInOneFormPastesIntoAnotherWithFreshNames)
{
    storeProductsForm();
    FormDesigner *source = openDesigner("Products form");
    trigger(source, FormDesigner::CmdSelectAll);
    trigger(source, FormDesigner::CmdCopy);
    FormDesigner *target = openDesigner();
    // The target already has TextBox1, so the pasted text box becomes TextBox2. The pasted label
    // becomes Label1, the first label there. Each keeps its rect and bound field.
    add(target, FormObjectDef::TextBox); // TextBox1 taken in the target
    trigger(target, FormDesigner::CmdPaste);
    ASSERT_EQ(target->model().count(), 3);
    EXPECT_EQ(target->model().form().objects.at(1).name, "TextBox2");
    EXPECT_EQ(target->model().form().objects.at(2).name, "Label1");
    EXPECT_EQ(target->model().form().objects.at(1).rect, QRect(60, 10, 100, 20));
    EXPECT_EQ(target->model().form().objects.at(1).boundField, "Code");
    // The pasted objects are the selection, in the copied order.
    EXPECT_EQ(target->selection().ids(), QVector<int>({target->model().idAt(1), target->model().idAt(2)}));
    // Pasted when the surface is scrolled, they land where they are seen.
    target->window().resize(300, 200);
    QApplication::processEvents();
    // Scrolled down by 100, the paste is shifted by the scroll offset, so y 10 becomes 110.
    target->scrollArea()->verticalScrollBar()->setValue(100);
    trigger(target, FormDesigner::CmdPaste);
    EXPECT_EQ(target->model().form().objects.at(3).rect.topLeft(), QPoint(60, 110));
    // Cut removes without asking.
    trigger(source, FormDesigner::CmdCut);
    EXPECT_EQ(source->model().count(), 0);
}

TEST_F(FormDesignerTest, ClearFormAsksFirst)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    // No to the question leaves both objects. Yes removes all of them.
    dialogs.answerMessage(MsgAnswer::No);
    trigger(designer, FormDesigner::CmdClearForm);
    EXPECT_EQ(designer->model().count(), 2);
    EXPECT_EQ(dialogs.messages().last(), "Remove All?|Are you sure you want to remove ALL objects on form?");
    dialogs.answerMessage(MsgAnswer::Yes);
    trigger(designer, FormDesigner::CmdClearForm);
    EXPECT_EQ(designer->model().count(), 0);
    // Undo brings them back; the design is then as saved.
    QTest::keyClick(designer->surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(designer->model().count(), 2);
    EXPECT_FALSE(designer->model().isChanged());
    QTest::keyClick(designer->surface(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(designer->model().count(), 0);
}

TEST_F(FormDesignerTest, AddLabelForObjectPutsTheFieldNameBesideIt)
{
    storeProductsForm();
    FormDesigner *designer = openDesigner("Products form");
    // The label for a bound object takes the field name as caption. It is placed at the object's
    // top, ending 2 pixels left of Code's left edge at 60.
    designer->selection().select(designer->model().idOfName("Code"));
    trigger(designer, FormDesigner::CmdAddLabel);
    const FormObjectDef &label = designer->model().form().objects.last();
    EXPECT_EQ(label.kind, FormObjectDef::Label);
    EXPECT_EQ(label.caption, "Code");
    EXPECT_EQ(label.rect.right() + 1, 58);
    EXPECT_EQ(label.rect.y(), 10);
}

TEST_F(FormDesignerTest, SnapMenuStoresTheStepAndChecksIt)
{
    FormDesigner *designer = openDesigner();
    // The cases end on Medium, so the snap step left behind for later code is 5.
    const struct {
        int command, step;
    } cases[] = {{FormDesigner::CmdSnapLarge, 8}, {FormDesigner::CmdSnapSmall, 3}, {FormDesigner::CmdSnapNone, 1},
                 {FormDesigner::CmdSnapMedium, 5}};
    for (const auto &c : cases) {
        trigger(designer, c.command);
        // Each snap command sets the placement's step and writes it to the FormView SnapVal
        // setting. It also checks the command's menu entry.
        EXPECT_EQ(designer->actions().placement().snapStep(), c.step);
        EXPECT_EQ(SettingsKey(QStringLiteral("FormView")).readNumber(QStringLiteral("SnapVal"), 0), c.step);
        EXPECT_TRUE(designer->window().command(c.command)->isChecked());
    }
}

TEST_F(FormDesignerTest, TheFormsWidthIsItsDesignWidthAndItsEdgeCanBeDragged)
{
    storeProductsForm(); // designed 300 pixels wide
    FormDesigner *designer = openDesigner("Products form");
    designer->window().resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(designer->surface()->width(), 300);
    // Dragging the form's right edge from 298 to 262 sets the surface width to 262 and stores it
    // as the design width.
    drag(designer, QPoint(298, 400), QPoint(262, 400));
    EXPECT_EQ(designer->surface()->width(), 262);
    EXPECT_EQ(designer->model().form().designClientSize.width(), 262);
    // Never narrower than the objects reach (Code ends at 160).
    drag(designer, QPoint(260, 400), QPoint(40, 400));
    EXPECT_EQ(designer->surface()->width(), 160);
    designer->model().undoStack()->undo();
    designer->model().undoStack()->undo();
    EXPECT_EQ(designer->surface()->width(), 300);
    // Saved as it is, however wide the window.
    trigger(designer, FormDesigner::CmdSaveForm);
    FormDefinition saved;
    FormStore(db.connection()).load("Products form", saved);
    EXPECT_EQ(saved.designClientSize.width(), 300);
}
