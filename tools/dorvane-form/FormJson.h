#pragma once

#include "FormDefinition.h"

#include <QJsonObject>

// A loaded form as JSON: {"form": {its properties}, "objects": [each object in load
// order]}. Rectangles are in pixels; colours "#rrggbb". The README lists the keys.
class FormJson {
public:
    static QJsonObject form(const FormDefinition &form);
    static QJsonObject object(const FormObjectDef &def);
    static QByteArray document(const FormDefinition &form);
};
