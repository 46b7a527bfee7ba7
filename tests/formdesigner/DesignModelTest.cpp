/*
 * Exercises DesignModel's undo stack together with its object ids and its changed state. The
 * StoredForm fixture loads a form of four text boxes, A to D. Each test edits that form through
 * removeObjects, addObjects, changeObjects or changeForm, then steps the undo stack. The tests
 * check that ids survive undo and that merged moves make one step. They also check that markSaved
 * clears the history, and that a form given to loadNew stays changed until it is saved.
 */
#include "DesignModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
FormObjectDef object(const QString &name, const QRect &rect = QRect(0, 0, 50, 20))
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::TextBox);
    def.name = name;
    def.rect = rect;
    return def;
}

QStringList names(const DesignModel &model)
{
    QStringList out;
    for (const FormObjectDef &def : model.form().objects)
        out << def.name;
    return out;
}

struct StoredForm : public ::testing::Test {
    void SetUp() override
    {
        FormDefinition form;
        form.name = "Stock";
        form.objects = {object("A"), object("B"), object("C"), object("D")};
        model.load(form);
    }
    DesignModel model;
};
} // namespace

TEST_F(StoredForm, DeletedObjectsComeBackInTheirPlacesOnUndo)
{
    const QVector<int> ids = model.ids();
    // Deleting rows 3 and 1 out of order must still put D and B back in their rows on undo.
    model.removeObjects({ids.at(3), ids.at(1)}, "Delete");
    EXPECT_EQ(names(model), QStringList({"A", "C"}));
    EXPECT_TRUE(model.isChanged());
    model.undoStack()->undo();
    EXPECT_EQ(names(model), QStringList({"A", "B", "C", "D"}));
    // Undo brings back the same ids rather than new ones, and returning to the loaded state clears
    // the changed flag.
    EXPECT_EQ(model.ids(), ids);
    EXPECT_FALSE(model.isChanged());
    model.undoStack()->redo();
    EXPECT_EQ(names(model), QStringList({"A", "C"}));
}

TEST_F(StoredForm, AddedObjectsGoOnTopAndLeaveOnUndo)
{
    const QVector<int> added = model.addObjects({object("E"), object("F")}, "Paste");
    EXPECT_EQ(names(model), QStringList({"A", "B", "C", "D", "E", "F"}));
    // New objects are appended after the existing ones, so F, the second one added, lands in row
    // 5.
    EXPECT_EQ(model.rowOf(added.at(1)), 5);
    model.undoStack()->undo();
    EXPECT_EQ(names(model), QStringList({"A", "B", "C", "D"}));
    EXPECT_FALSE(model.contains(added.at(0)));
}

TEST_F(StoredForm, KeyboardMovesOfOneSelectionAreOneUndoStep)
{
    const int id = model.idAt(0);
    QSignalSpy geometry(&model, &DesignModel::objectChanged);
    for (int x : {5, 10, 15}) {
        FormObjectDef def = model.object(id);
        def.rect.moveLeft(x);
        // The trailing 1 lets each move merge into the previous step. Three moves therefore make
        // one undo entry, yet objectChanged is emitted for each of them.
        model.changeObjects({{id, def}}, "Move", 1);
    }
    EXPECT_EQ(model.undoStack()->count(), 1);
    EXPECT_EQ(geometry.count(), 3);
    EXPECT_TRUE(geometry.last().at(1).toBool()); // only the rectangle changed
    model.undoStack()->undo();
    EXPECT_EQ(model.object(id).rect.x(), 0);
    // A property change is its own step and not merely geometry.
    FormObjectDef def = model.object(id);
    def.caption = "x";
    model.changeObjects({{id, def}}, "Properties");
    EXPECT_FALSE(geometry.last().at(1).toBool());
}

TEST_F(StoredForm, UndoReachesBackToTheLastSaveOnly)
{
    model.removeObjects({model.idAt(0)}, "Delete");
    // markSaved empties the undo stack, so the history stops at the save.
    model.markSaved("Stock");
    EXPECT_FALSE(model.isChanged());
    EXPECT_FALSE(model.undoStack()->canUndo());
    FormDefinition properties = model.form();
    properties.backColour = 0xFF;
    model.changeForm(properties, "Form Properties");
    EXPECT_TRUE(model.isChanged());
    EXPECT_EQ(model.form().objects.size(), 3); // the objects are not the form's properties
    model.undoStack()->undo();
    // The fixture never set backColour, so undo restores the value the form had when it was
    // loaded, 0.
    EXPECT_EQ(model.form().backColour, 0);
    EXPECT_FALSE(model.isChanged());
}

TEST(DesignModel, AFormMadeElsewhereCountsAsChangedUntilSaved)
{
    DesignModel model;
    QSignalSpy changed(&model, &DesignModel::changedStateChanged);
    FormDefinition prepared;
    prepared.name = "ignored";
    prepared.objects = {object("A")};
    model.loadNew(prepared);
    EXPECT_TRUE(model.isNew());
    EXPECT_TRUE(model.isChanged());
    model.markSaved("Made");
    EXPECT_FALSE(model.isChanged());
    EXPECT_EQ(model.formName(), "Made");
    // Two signals: one as loadNew makes the form changed, and one as markSaved clears it.
    EXPECT_EQ(changed.count(), 2);
}
