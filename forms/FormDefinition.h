#pragma once

#include "FormObjectDef.h"

#include <QSize>
#include <QString>
#include <QVector>

// A form: its own properties, its form-level event code and its objects in load order.
// A default-made definition has the values a form without a stored property row loads
// with, so the wizard and the designer start from it.
class FormDefinition {
public:
    enum AccessType { ReadOnly = 0, FullAccess = 1, SaveOnly = 2 };
    enum PositionBar { BarAtTop = 1, BarAtBottom = 2, BarHidden = 3 };
    enum Stretch { NoStretch = 0, StretchHorizontally = 1 };
    static constexpr int kDefaultMaxHeight = 2185;
    // The smallest max height a form may have, in pixels at 96 dots per inch.
    static constexpr int kMinMaxHeight = 1000;

    struct Events {
        QString onLoadRec;
        QString onPreSaveRec;
        QString onPostSaveRec;
        QString onDeleteRec;
        QString onInit;
        QString onCloseCmd;
        QString onKeyUp;
        QString onKeyDown;
        QString onKeyLeft;
        QString onKeyRight;
        QString onKeyPress;
        bool operator==(const Events &o) const;
        bool operator!=(const Events &o) const { return !(*this == o); }
    };

    // The key of both form tables.
    QString name;
    // "Table: name", "Query: name" or "SQL  : statement".
    QString recordSource;
    int accessType = ReadOnly;
    // Red in the low byte, then green, then blue.
    int backColour = 0;
    int positionBar = BarAtTop;
    bool allowClose = false;
    bool showFormDesign = false;
    int stretch = NoStretch;
    // Height of the design surface in device pixels.
    int maxHeight = kDefaultMaxHeight;
    // Form client size and screen size at the last save, pixels at 96 dots per inch;
    // an empty size means "as now" (the loader fills in the size it is given).
    QSize designClientSize;
    QSize designScreenSize;
    Events events;
    // Largest bottom edge of the loaded objects; computed, never stored.
    int contentHeight = 0;
    QVector<FormObjectDef> objects;

    // Index of the object with this name (without regard to case); -1 when none.
    int indexOfObject(const QString &objectName) const;
    // Sets contentHeight from the objects and returns it.
    int updateContentHeight();
    // Numbers the objects 0, 1, 2, ... in their current order.
    void renumberObjects();

    bool operator==(const FormDefinition &o) const;
    bool operator!=(const FormDefinition &o) const { return !(*this == o); }
};
