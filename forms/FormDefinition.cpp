/*
 * Implements FormDefinition's comparisons and object-list helpers: field-by-field equality for the
 * form and its events, a case-insensitive name lookup, the content height from the objects' bottom
 * edges, and renumbering of each object's order index.
 */
#include "FormDefinition.h"

bool FormDefinition::Events::operator==(const Events &o) const
{
    return onLoadRec == o.onLoadRec && onPreSaveRec == o.onPreSaveRec
        && onPostSaveRec == o.onPostSaveRec && onDeleteRec == o.onDeleteRec
        && onInit == o.onInit && onCloseCmd == o.onCloseCmd && onKeyUp == o.onKeyUp
        && onKeyDown == o.onKeyDown && onKeyLeft == o.onKeyLeft && onKeyRight == o.onKeyRight
        && onKeyPress == o.onKeyPress;
}

int FormDefinition::indexOfObject(const QString &objectName) const
{
    // The first match wins, so "Name" finds an object named "NAME".
    for (int i = 0; i < objects.size(); ++i)
        if (objects.at(i).name.compare(objectName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FormDefinition::updateContentHeight()
{
    // An empty object list gives 0, and bottom edges below 0 never lower the result.
    contentHeight = 0;
    for (const FormObjectDef &object : objects)
        contentHeight = qMax(contentHeight, object.bottomEdge());
    return contentHeight;
}

void FormDefinition::renumberObjects()
{
    // After objects are inserted, removed or moved, this makes each orderIndex equal its position.
    for (int i = 0; i < objects.size(); ++i)
        objects[i].orderIndex = i;
}

bool FormDefinition::operator==(const FormDefinition &o) const
{
    // contentHeight is compared too, so equality also depends on when updateContentHeight was last
    // run.
    return name == o.name && recordSource == o.recordSource && accessType == o.accessType
        && backColour == o.backColour && positionBar == o.positionBar
        && allowClose == o.allowClose && showFormDesign == o.showFormDesign
        && stretch == o.stretch && maxHeight == o.maxHeight
        && designClientSize == o.designClientSize && designScreenSize == o.designScreenSize
        && events == o.events && contentHeight == o.contentHeight && objects == o.objects;
}
