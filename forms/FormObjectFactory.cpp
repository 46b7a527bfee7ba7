/*
 * Turns a stored object definition into its live object by switching on its kind. Each case passes
 * the definition, the form surface that will host the widget and the parent, plus only the part of
 * the context that kind needs: check boxes get the true and false texts, pictures the database
 * folder, and subforms the whole context.
 */
#include "FormObjectFactory.h"

#include "ButtonObject.h"
#include "CheckBoxObject.h"
#include "ComboBoxObject.h"
#include "LabelObject.h"
#include "ListBoxObject.h"
#include "PictureObject.h"
#include "SubFormObject.h"
#include "TextBoxObject.h"

FormObject *FormObjectFactory::create(const FormObjectDef &definition, QWidget *surface, const Context &context,
                                      QObject *parent)
{
    switch (definition.kind) {
    case FormObjectDef::TextBox:
        return new TextBoxObject(definition, surface, parent);
    case FormObjectDef::Label:
        return new LabelObject(definition, surface, parent);
    case FormObjectDef::CheckBox:
        return new CheckBoxObject(definition, surface, context.trueText, context.falseText, parent);
    case FormObjectDef::ComboBox:
        return new ComboBoxObject(definition, surface, parent);
    case FormObjectDef::Button:
        return new ButtonObject(definition, surface, parent);
    case FormObjectDef::Picture:
        return new PictureObject(definition, context.databaseFolder, surface, parent);
    case FormObjectDef::ListBox:
        return new ListBoxObject(definition, surface, parent);
    case FormObjectDef::SubForm:
        return new SubFormObject(definition, context, surface, parent);
    }
    // Reached only when kind holds a value that none of the eight cases names; the result is then
    // null.
    return nullptr;
}
