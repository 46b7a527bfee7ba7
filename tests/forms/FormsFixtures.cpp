/*
 * Builds a sample form definition bound to the Products table, with form settings and event code
 * that differ from the defaults, and eight objects of different kinds. Objects go through a local
 * lambda that starts each from its kind's defaults, sets the name and rectangle, and gives a font
 * to kinds that carry colours and font. After all objects are in place, the form is renumbered and
 * its content height recomputed, so both reflect the final object list.
 */
#include "FormsDatabase.h"

FormDefinition sampleForm(const QString &name)
{
    FormDefinition form;
    form.name = name;
    form.recordSource = QStringLiteral("Table: Products");
    form.accessType = FormDefinition::FullAccess;
    form.backColour = 0xC0FFC0;
    form.positionBar = FormDefinition::BarAtBottom;
    form.allowClose = true;
    form.maxHeight = 3000;
    form.designClientSize = QSize(480, 600);
    form.designScreenSize = QSize(1920, 1080);
    form.events.onInit = QStringLiteral("msgbox(\"hi\")");
    form.events.onKeyPress = QStringLiteral("if ($keych = \"q\")\r\ncancel()\r\nendif");

    // Returns a pointer to the element just appended so the caller can set kind-specific fields;
    // each pointer is filled in before the next add, because appending may move the list's
    // elements.
    const auto add = [&form](FormObjectDef::Kind kind, const QString &objectName, const QRect &rect) {
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = objectName;
        def.rect = rect;
        // Kinds without colours and font keep whatever font fields their defaults give them.
        if (FormObjectDef::hasColoursAndFont(kind))
            def.font = {QStringLiteral("Sans"), 8.25, false, false, false, false};
        form.objects.append(def);
        return &form.objects.last();
    };
    FormObjectDef *code = add(FormObjectDef::TextBox, QStringLiteral("Code"), QRect(55, 10, 120, 17));
    code->boundField = QStringLiteral("Code");
    // The default value holds a CR LF line break, so multi-line text is part of what the form
    // stores.
    code->defaultValue = QStringLiteral("NEW\r\nLINE");
    code->events.onChange = QStringLiteral("x");
    code->events.onClick = QStringLiteral("y");
    FormObjectDef *label = add(FormObjectDef::Label, QStringLiteral("CodeLabel"), QRect(3, 10, 50, 11));
    label->caption = QStringLiteral("Code");
    label->alignment = FormObjectDef::Alignment::Right;
    FormObjectDef *stock = add(FormObjectDef::CheckBox, QStringLiteral("InStock"), QRect(55, 30, 120, 16));
    stock->boundField = QStringLiteral("InStock");
    stock->caption = QStringLiteral("In stock");
    stock->defaultValue = QStringLiteral("2");
    FormObjectDef *product = add(FormObjectDef::ComboBox, QStringLiteral("Name"), QRect(55, 50, 120, 80));
    product->boundField = QStringLiteral("Name");
    product->source = FormObjectDef::Source::sql(QStringLiteral("SELECT [Name] FROM [Products]"));
    product->restrictInput = FormObjectDef::ListTypeOrSelect;
    FormObjectDef *save = add(FormObjectDef::Button, QStringLiteral("Save"), QRect(3, 140, 60, 20));
    save->caption = QStringLiteral("Save");
    save->events.onClick = QStringLiteral("recsave()");
    FormObjectDef *picture = add(FormObjectDef::Picture, QStringLiteral("Photo"), QRect(180, 10, 50, 50));
    picture->picturePath = QStringLiteral("photos/none.png");
    picture->setPathMode = FormObjectDef::SetPathDoubleTap;
    FormObjectDef *list = add(FormObjectDef::ListBox, QStringLiteral("Recent"), QRect(3, 170, 230, 60));
    list->source = FormObjectDef::Source::custom({QStringLiteral("a"), QStringLiteral("b")});
    FormObjectDef *inner = add(FormObjectDef::SubForm, QStringLiteral("Lines"), QRect(3, 240, 230, 90));
    inner->subformName = QStringLiteral("Order lines");
    // Both calls come after the last add, since they work from the whole object list; adding an
    // object later would leave numbering and height stale.
    form.renumberObjects();
    form.updateContentHeight();
    return form;
}
