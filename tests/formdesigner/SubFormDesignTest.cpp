#include "FormDesignerFixture.h"

#include "DesignSelection.h"
#include "SubFormObject.h"
#include "SubformDesigner.h"

namespace {

// The subform objects the designer's surface shows, by name.
SubFormObject *shownSubform(FormDesigner *designer, const QString &name)
{
    for (SubFormObject *sub : designer->surface()->findChildren<SubFormObject *>())
        if (sub->name() == name)
            return sub;
    return nullptr;
}

// The designer in the place of the outer designer's subform object so named, or null.
SubformDesigner *designIn(FormDesigner *designer, const QString &name)
{
    return designer->surface()->innerDesign(designer->model().idOfName(name));
}

// A press on an object of an inner design, as the user's tap there: the surface under the
// point of the outer surface must be the inner one (it takes the mouse, not the objects).
void tapInside(FormDesigner *outer, SubformDesigner *design, const QPoint &at)
{
    const QPoint onOuter = design->surface()->mapTo(outer->surface(), at);
    EXPECT_EQ(outer->surface()->childAt(onOuter), design->surface());
    QTest::mouseClick(design->surface(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class SubFormDesignTest : public FormDesignerFixture {
protected:
    // A form over Products showing the forms named, one subform each ("Sub0", "Sub1"...).
    void storeShowing(const QString &name, const QStringList &shown)
    {
        FormDefinition form = storeProductsForm(name);
        for (int i = 0; i < shown.size(); ++i) {
            FormObjectDef sub = FormObjectDef::withDefaults(FormObjectDef::SubForm);
            sub.name = QStringLiteral("Sub%1").arg(i);
            sub.subformName = shown.at(i);
            sub.rect = QRect(10, 40 + 80 * i, 200, 70);
            form.objects << sub;
        }
        ASSERT_TRUE(FormStore(db.connection()).save(form));
    }

    // "Outer" showing "Inner" in Sub0, open in the designer.
    void openOuterOnInner()
    {
        storeProductsForm(QStringLiteral("Inner"));
        storeShowing(QStringLiteral("Outer"), {"Inner"});
        opened.outer = openDesigner("Outer");
        ASSERT_NE(opened.outer, nullptr);
        opened.design = designIn(opened.outer, "Sub0");
        ASSERT_NE(opened.design, nullptr);
    }

    struct {
        FormDesigner *outer = nullptr;
        SubformDesigner *design = nullptr;
    } opened;
};

// In the designer a subform shows a still picture of its form's objects, or says why it
// cannot: the form would contain itself, it is open in another designer, none is named.
TEST_F(SubFormDesignTest, DesignerShowsTheFormOrWhyNot)
{
    storeProductsForm(QStringLiteral("Inner"));
    storeShowing(QStringLiteral("Outer"), {"Inner", " OUTER ", ""});
    FormDesigner *outer = openDesigner("Outer");
    ASSERT_NE(outer, nullptr);
    SubFormObject *inner = shownSubform(outer, "Sub0");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->placeholderText(), "");
    SubformDesigner *design = designIn(outer, "Sub0");
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(inner->widget()->isAncestorOf(design));
    EXPECT_EQ(design->model().formName(), "Inner");
    EXPECT_NE(design->surface()->findChild<QWidget *>("Code"), nullptr) << "the inner form's objects are drawn";
    EXPECT_TRUE(SubFormObject::isOpenInDesigner("inner"));
    EXPECT_EQ(shownSubform(outer, "Sub1")->placeholderText(), "Subform\nA form can't contain itself");
    EXPECT_EQ(designIn(outer, "Sub1"), nullptr);
    // No name: a designer of a new, empty form, unchanged until something is put in it.
    SubformDesigner *fresh = designIn(outer, "Sub2");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->model().isNew());
    EXPECT_EQ(fresh->model().count(), 0);
    EXPECT_FALSE(outer->isChanged());

    // Inner open in a designer of its own: the outer form, opened now, may not show it too.
    windows.clear();
    FormDesigner *innerDesigner = openDesigner("inner");
    ASSERT_NE(innerDesigner, nullptr);
    outer = openDesigner("Outer");
    EXPECT_EQ(shownSubform(outer, "Sub0")->placeholderText(),
              "Subform\nForm can only be displayed once in form design view");
    // Closed again, the form shows.
    windows.front()->closeCommand();
    windows.erase(windows.begin());
    QApplication::processEvents();
    EXPECT_FALSE(SubFormObject::isOpenInDesigner("Inner"));
    outer = openDesigner("Outer");
    EXPECT_EQ(shownSubform(outer, "Sub0")->placeholderText(), "");
}

// Objects of the shown form are picked and moved inside the subform with the mouse and the
// keyboard; the outer Save Form stores them, and the form view shows the form so.
TEST_F(SubFormDesignTest, EditsInPlaceAreSavedWithTheOuterForm)
{
    ASSERT_NO_FATAL_FAILURE(openOuterOnInner());
    FormDesigner *outer = opened.outer;
    SubformDesigner *design = opened.design;
    const int code = design->model().idOfName("Code");

    tapInside(outer, design, QPoint(110, 20));
    EXPECT_EQ(design->selection().current(), code);
    EXPECT_TRUE(outer->selection().isEmpty()) << "the outer selection stays as it was";
    QWidget *surface = design->surface();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(110, 20));
    QTest::mouseMove(surface, QPoint(120, 25));
    QTest::mouseMove(surface, QPoint(130, 30));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(130, 30));
    QTest::keyClick(surface, Qt::Key_Right);
    EXPECT_EQ(design->model().object(code).rect, QRect(81, 20, 100, 20));
    EXPECT_TRUE(outer->isChanged());
    EXPECT_TRUE(outer->window().isWindowModified());
    EXPECT_EQ(FormStore(db.connection()).exists("Inner"), true);

    // A tap on the subform's frame picks the subform itself in the outer form.
    const QRect subRect = outer->model().object(outer->model().idOfName("Sub0")).rect;
    QTest::mouseClick(outer->surface(), Qt::LeftButton, Qt::NoModifier, subRect.topLeft() + QPoint(-3, 20));
    EXPECT_EQ(outer->selection().current(), outer->model().idOfName("Sub0"));

    trigger(outer, FormDesigner::CmdSaveForm);
    EXPECT_FALSE(outer->isChanged());
    EXPECT_FALSE(outer->window().isWindowModified());
    FormDefinition stored;
    ASSERT_TRUE(FormStore(db.connection()).load("Inner", stored));
    ASSERT_EQ(stored.objects.size(), 2);
    EXPECT_EQ(stored.objects.at(0).rect, QRect(81, 20, 100, 20));

    FormWindow view(db.connection());
    ASSERT_TRUE(view.open("Outer", FormWindow::FormViewMode));
    SubFormObject *shown = nullptr;
    for (SubFormObject *sub : view.findChildren<SubFormObject *>())
        if (sub->name() == "Sub0")
            shown = sub;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->innerWindow(), nullptr);
    QWidget *moved = shown->innerWindow()->findChild<QWidget *>("Code");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->pos(), QPoint(81, 20));
}

// Deleting inside a subform's design names the subform; the Form menu's commands act on the
// design the keyboard is in.
TEST_F(SubFormDesignTest, DeletingInsideNamesTheSubform)
{
    ASSERT_NO_FATAL_FAILURE(openOuterOnInner());
    FormDesigner *outer = opened.outer;
    SubformDesigner *design = opened.design;
    const int outerCount = outer->model().count();

    tapInside(outer, design, QPoint(110, 20));
    dialogs.answerMessage(MsgAnswer::Yes);
    QTest::keyClick(design->surface(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.messages().last(), "Delete?|Delete selected object from subform 'Sub0'?");
    EXPECT_EQ(design->model().count(), 1);
    trigger(outer, FormDesigner::CmdUndo);
    EXPECT_EQ(design->model().count(), 2);
    EXPECT_FALSE(design->isChanged());

    trigger(outer, FormDesigner::CmdSelectAll);
    EXPECT_EQ(design->selection().size(), 2);
    dialogs.answerMessage(MsgAnswer::No);
    trigger(outer, FormDesigner::CmdDelete);
    EXPECT_EQ(dialogs.messages().last(), "Delete?|Delete all 2 selected objects from subform 'Sub0'?");
    EXPECT_EQ(design->model().count(), 2);
    EXPECT_EQ(outer->model().count(), outerCount);

    // In the outer form the question names no subform.
    QTest::mouseClick(outer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 20));
    ASSERT_EQ(outer->selection().current(), outer->model().idOfName("Code"));
    dialogs.answerMessage(MsgAnswer::No);
    trigger(outer, FormDesigner::CmdDelete);
    EXPECT_EQ(dialogs.messages().last(), "Delete?|Delete selected object?");
}

// A subform without a form is designed as a new form; saving the outer form asks its name,
// stores it, and makes the subform show it.
TEST_F(SubFormDesignTest, ANewFormInASubformIsNamedWhenSaved)
{
    storeShowing(QStringLiteral("Outer"), {""});
    FormDesigner *outer = openDesigner("Outer");
    ASSERT_NE(outer, nullptr);
    SubformDesigner *design = designIn(outer, "Sub0");
    ASSERT_NE(design, nullptr);

    QTest::mouseClick(outer->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 20));
    ASSERT_EQ(outer->selection().current(), outer->model().idOfName("Code"));
    trigger(outer, FormDesigner::CmdCopy);
    tapInside(outer, design, QPoint(150, 30));
    trigger(outer, FormDesigner::CmdPaste);
    EXPECT_EQ(design->model().count(), 1);
    EXPECT_EQ(outer->model().count(), 3);
    EXPECT_TRUE(outer->window().isWindowModified());

    dialogs.answerInput(QStringLiteral("Fresh"));
    trigger(outer, FormDesigner::CmdSaveForm);
    FormDefinition stored;
    ASSERT_TRUE(FormStore(db.connection()).load("Fresh", stored));
    EXPECT_EQ(stored.objects.size(), 1);
    ASSERT_TRUE(FormStore(db.connection()).load("Outer", stored));
    EXPECT_EQ(stored.objects.at(2).subformName, "Fresh");
    EXPECT_EQ(designIn(outer, "Sub0"), design) << "the same design goes on showing the form";
    EXPECT_FALSE(outer->isChanged());
}

// A in B in A: the inner A shows the placeholder, and keeps it while the outer subform is
// made anew; the edits in B survive that, a delete of the subform and its undo, and the
// leave question asks for them.
TEST_F(SubFormDesignTest, NestedDesignsKeepTheirEditsAndPlaceholders)
{
    storeShowing(QStringLiteral("A"), {"B"});
    storeShowing(QStringLiteral("B"), {"A"});
    FormDesigner *outer = openDesigner("A");
    ASSERT_NE(outer, nullptr);
    QPointer<SubformDesigner> b = designIn(outer, "Sub0");
    ASSERT_NE(b, nullptr);
    const auto nestedPlaceholder = [&b] {
        for (SubFormObject *sub : b->surface()->findChildren<SubFormObject *>())
            return sub->placeholderText();
        return QString();
    };
    EXPECT_EQ(nestedPlaceholder(), "Subform\nA form can't contain itself");
    EXPECT_TRUE(b->surface()->findChildren<SubformDesigner *>().isEmpty());

    tapInside(outer, b, QPoint(30, 20));
    QTest::keyClick(b->surface(), Qt::Key_Down);
    ASSERT_TRUE(b->isChanged());

    const int sub = outer->model().idOfName("Sub0");
    FormObjectDef renamed = outer->model().object(sub);
    renamed.name = QStringLiteral("Lines");
    outer->model().changeObjects({{sub, renamed}}, QStringLiteral("Name"));
    EXPECT_EQ(designIn(outer, "Lines"), b.data());
    EXPECT_TRUE(b->isChanged());
    EXPECT_EQ(nestedPlaceholder(), "Subform\nA form can't contain itself");
    outer->model().undoStack()->undo();

    const QRect subRect = outer->model().object(sub).rect;
    QTest::mouseClick(outer->surface(), Qt::LeftButton, Qt::NoModifier, subRect.topLeft() + QPoint(20, -3));
    ASSERT_EQ(outer->selection().current(), sub);
    dialogs.answerMessage(MsgAnswer::Yes);
    trigger(outer, FormDesigner::CmdDelete);
    EXPECT_EQ(designIn(outer, "Sub0"), nullptr);
    ASSERT_FALSE(b.isNull()) << "a design with edits waits";
    EXPECT_TRUE(outer->isChanged());
    trigger(outer, FormDesigner::CmdUndo);
    EXPECT_EQ(designIn(outer, "Sub0"), b.data());
    EXPECT_FALSE(outer->model().isChanged());

    dialogs.answerMessage(MsgAnswer::No);
    outer->window().closeCommand();
    EXPECT_EQ(dialogs.messages().last(), "Save?|Save any changes made to form \"B\" ?");
    FormDefinition stored;
    ASSERT_TRUE(FormStore(db.connection()).load("B", stored));
    EXPECT_EQ(stored.objects.at(1).rect, QRect(5, 10, 50, 20));
}
