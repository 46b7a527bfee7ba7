/*
 * Tests DesignNames, which proposes a name for a new object from a base name per kind plus a
 * per-kind counter. start() sets each counter to the number of objects of that kind in the form.
 * next() raises the counter and uses it, appending zeros while that name is taken, with case
 * ignored. released() steps a counter down but never below zero.
 */
#include "DesignNames.h"

#include <gtest/gtest.h>

namespace {
FormDefinition formWith(const QStringList &names, FormObjectDef::Kind kind = FormObjectDef::TextBox)
{
    FormDefinition form;
    for (const QString &name : names) {
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = name;
        form.objects << def;
    }
    return form;
}
} // namespace

TEST(DesignNames, EveryKindHasItsOwnBaseName)
{
    const QStringList expected{"TextBox", "Label", "Checkbox", "ComboBox", "Button", "Image", "ListBox", "SubForm"};
    for (int kind = 0; kind < FormObjectDef::kKindCount; ++kind)
        EXPECT_EQ(DesignNames::base(static_cast<FormObjectDef::Kind>(kind)), expected.at(kind));
}

TEST(DesignNames, ATakenNameGetsZerosAppendedUntilItIsFree)
{
    // Two text boxes counted at the start: the next is number 3, which is taken.
    FormDefinition form = formWith({"TextBox1", "textbox3"});
    DesignNames names;
    names.start(form);
    // textbox3 counts as taken even though its case differs, so 3 becomes TextBox30.
    EXPECT_EQ(names.next(FormObjectDef::TextBox, form), "TextBox30");
    form = formWith({"A", "B", "TextBox3", "TextBox30"});
    // All four objects are text boxes, so the counter starts at 4 whatever their names are.
    names.start(form);
    names.released(FormObjectDef::TextBox); // 4 -> 3
    names.released(FormObjectDef::TextBox); // 3 -> 2
    EXPECT_EQ(names.next(FormObjectDef::TextBox, form), "TextBox300");
}

TEST(DesignNames, CountersCountObjectsMadeAndDeletedPerKind)
{
    const FormDefinition form = formWith({"L1", "L2"}, FormObjectDef::Label);
    DesignNames names;
    names.start(form);
    EXPECT_EQ(names.counter(FormObjectDef::Label), 2);
    EXPECT_EQ(names.counter(FormObjectDef::Button), 0);
    EXPECT_EQ(names.next(FormObjectDef::Button, form), "Button1");
    EXPECT_EQ(names.next(FormObjectDef::Label, form), "Label3");
    names.released(FormObjectDef::Label);
    // next raised the counter to 3, and releasing puts it back to 2, so the same name comes again.
    EXPECT_EQ(names.next(FormObjectDef::Label, form), "Label3");
    // Never below nothing.
    for (int i = 0; i < 5; ++i)
        names.released(FormObjectDef::Picture);
    // A Picture's base name is Image.
    EXPECT_EQ(names.next(FormObjectDef::Picture, form), "Image1");
}
