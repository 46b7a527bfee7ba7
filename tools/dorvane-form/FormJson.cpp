/*
 * Turns a loaded form definition into JSON for printing. form() flattens the form's own
 * properties, object() flattens one object, and document() puts the two under "form" and an
 * "objects" array. Colours become "#rrggbb" text through the local colour helper, and alignment
 * becomes a word. The functions keep no state, and each call builds new JSON values from the
 * definition it is given.
 */
#include "FormJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Converts the stored value through FormObjectDef::colour, then writes each channel as two
// lowercase hex digits; for example red 255, green 128, blue 0 gives "#ff8000". Any alpha of the
// colour is not written.
QString colour(int stored)
{
    const QColor c = FormObjectDef::colour(stored);
    return QString::asprintf("#%02x%02x%02x", c.red(), c.green(), c.blue());
}

// Left, Center and Right map to their words. Unset breaks out of the switch and reaches the final
// "default", as does any value that is not one of the listed enumerators.
QString alignment(FormObjectDef::Alignment a)
{
    switch (a) {
    case FormObjectDef::Alignment::Left:
        return QStringLiteral("left");
    case FormObjectDef::Alignment::Center:
        return QStringLiteral("center");
    case FormObjectDef::Alignment::Right:
        return QStringLiteral("right");
    case FormObjectDef::Alignment::Unset:
        break;
    }
    return QStringLiteral("default");
}

} // namespace

// The design sizes are clamped at zero with qMax, so an invalid QSize such as a
// default-constructed one (width and height -1) prints as 0 rather than a negative number. The
// colour goes through the same helper as the objects' colours.
QJsonObject FormJson::form(const FormDefinition &form)
{
    const FormDefinition::Events &e = form.events;
    return QJsonObject{
        {QStringLiteral("name"), form.name},
        {QStringLiteral("recordSource"), form.recordSource},
        {QStringLiteral("accessType"), form.accessType},
        {QStringLiteral("backColour"), colour(form.backColour)},
        {QStringLiteral("positionBar"), form.positionBar},
        {QStringLiteral("allowClose"), form.allowClose},
        {QStringLiteral("showFormDesign"), form.showFormDesign},
        {QStringLiteral("stretch"), form.stretch},
        {QStringLiteral("maxHeight"), form.maxHeight},
        {QStringLiteral("designSize"),
         QJsonObject{{QStringLiteral("clientWidth"), qMax(0, form.designClientSize.width())},
                     {QStringLiteral("clientHeight"), qMax(0, form.designClientSize.height())},
                     {QStringLiteral("screenWidth"), qMax(0, form.designScreenSize.width())},
                     {QStringLiteral("screenHeight"), qMax(0, form.designScreenSize.height())}}},
        {QStringLiteral("contentHeight"), form.contentHeight},
        {QStringLiteral("events"),
         QJsonObject{{QStringLiteral("onLoadRec"), e.onLoadRec},
                     {QStringLiteral("onPreSaveRec"), e.onPreSaveRec},
                     {QStringLiteral("onPostSaveRec"), e.onPostSaveRec},
                     {QStringLiteral("onDeleteRec"), e.onDeleteRec},
                     {QStringLiteral("onInit"), e.onInit},
                     {QStringLiteral("onCloseCmd"), e.onCloseCmd},
                     {QStringLiteral("onKeyUp"), e.onKeyUp},
                     {QStringLiteral("onKeyDown"), e.onKeyDown},
                     {QStringLiteral("onKeyLeft"), e.onKeyLeft},
                     {QStringLiteral("onKeyRight"), e.onKeyRight},
                     {QStringLiteral("onKeyPress"), e.onKeyPress}}},
    };
}

// Writes the kind both as its code and as its name, and writes the source type as "sql" when
// source.isSql is set and "values" otherwise. The rectangle is written as edges: right is x plus
// width, so x 10 with width 90 gives right 100, while bottom is taken from bottomEdge().
QJsonObject FormJson::object(const FormObjectDef &def)
{
    const FormObjectDef::Events &e = def.events;
    const FormObjectDef::ReservedGroup &r = def.reserved;
    // QJsonObject keeps its keys sorted, so the keys print alphabetically whatever the order in
    // which they are listed here.
    return QJsonObject{
        {QStringLiteral("orderIndex"), def.orderIndex},
        {QStringLiteral("kind"), FormObjectDef::kindCode(def.kind)},
        {QStringLiteral("kindName"), FormObjectDef::kindName(def.kind)},
        {QStringLiteral("name"), def.name},
        {QStringLiteral("boundField"), def.boundField},
        {QStringLiteral("subformName"), def.subformName},
        {QStringLiteral("caption"), def.caption},
        {QStringLiteral("rect"),
         QJsonObject{{QStringLiteral("left"), def.rect.x()},
                     {QStringLiteral("top"), def.rect.y()},
                     {QStringLiteral("right"), def.rect.x() + def.rect.width()},
                     {QStringLiteral("bottom"), def.bottomEdge()}}},
        {QStringLiteral("locked"), def.locked},
        {QStringLiteral("visible"), def.visible},
        {QStringLiteral("showBorder"), def.showBorder},
        {QStringLiteral("alignment"), alignment(def.alignment)},
        {QStringLiteral("zoomType"), def.zoomType},
        {QStringLiteral("defaultValue"), def.defaultValue},
        {QStringLiteral("reserved"),
         QJsonObject{{QStringLiteral("text1"), r.text1},
                     {QStringLiteral("text2"), r.text2},
                     {QStringLiteral("flag1"), r.flag1},
                     {QStringLiteral("number"), r.number},
                     {QStringLiteral("flag2"), r.flag2}}},
        {QStringLiteral("backColour"), colour(def.backColour)},
        {QStringLiteral("foreColour"), colour(def.foreColour)},
        {QStringLiteral("font"),
         QJsonObject{{QStringLiteral("face"), def.font.face},
                     {QStringLiteral("size"), def.font.pointSize},
                     {QStringLiteral("bold"), def.font.bold},
                     {QStringLiteral("italic"), def.font.italic},
                     {QStringLiteral("underline"), def.font.underline},
                     {QStringLiteral("strikeOut"), def.font.strikeOut}}},
        {QStringLiteral("sourceType"), def.source.isSql ? QStringLiteral("sql") : QStringLiteral("values")},
        {QStringLiteral("source"), def.source.text},
        {QStringLiteral("autoExpand"), def.autoExpand},
        {QStringLiteral("valueColumn"), def.valueColumn},
        {QStringLiteral("visibleColumn"), def.visibleColumn},
        {QStringLiteral("restrictInput"), def.restrictInput},
        {QStringLiteral("uniqueOnly"), def.uniqueOnly},
        {QStringLiteral("picturePath"), def.picturePath},
        {QStringLiteral("stretchImage"), def.stretchImage},
        {QStringLiteral("setPathMode"), def.setPathMode},
        {QStringLiteral("storeRelativePath"), def.storeRelativePath},
        {QStringLiteral("events"),
         QJsonObject{{QStringLiteral("onClick"), e.onClick},
                     {QStringLiteral("onChange"), e.onChange},
                     {QStringLiteral("onLoadRec"), e.onLoadRec},
                     {QStringLiteral("onPreSaveRec"), e.onPreSaveRec},
                     {QStringLiteral("onPostSaveRec"), e.onPostSaveRec},
                     {QStringLiteral("onDblClick"), e.onDblClick},
                     {QStringLiteral("onGotFocus"), e.onGotFocus},
                     {QStringLiteral("onLostFocus"), e.onLostFocus}}},
        {QStringLiteral("validationRule"), def.validationRule},
        {QStringLiteral("validationText"), def.validationText},
    };
}

// The objects array keeps the order of form.objects, because a JSON array keeps insertion order,
// unlike the sorted keys of the objects inside it.
QByteArray FormJson::document(const FormDefinition &form)
{
    QJsonArray objects;
    // Each object is converted separately, so a form with no objects gives an empty "objects"
    // array rather than a missing key.
    for (const FormObjectDef &def : form.objects)
        objects.append(object(def));
    // "form" sorts before "objects", so the properties print first.
    return QJsonDocument(QJsonObject{{QStringLiteral("form"), FormJson::form(form)},
                                     {QStringLiteral("objects"), objects}})
        .toJson(QJsonDocument::Indented);
}
