#include "FormDesignerFixture.h"

#include "SubFormObject.h"

namespace {

// The subform objects the designer's surface shows, by name.
SubFormObject *shownSubform(FormDesigner *designer, const QString &name)
{
    for (SubFormObject *sub : designer->surface()->findChildren<SubFormObject *>())
        if (sub->name() == name)
            return sub;
    return nullptr;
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
    QWidget *picture = inner->widget()->findChild<QWidget *>("SubformPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->findChild<QWidget *>("Code"), nullptr) << "the inner form's objects are drawn";
    EXPECT_EQ(shownSubform(outer, "Sub1")->placeholderText(), "Subform\nA form can't contain itself");
    EXPECT_EQ(shownSubform(outer, "Sub2")->placeholderText(), "Subform\n<[New form]>");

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
