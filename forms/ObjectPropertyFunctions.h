#pragma once

#include "FormFunctionFamily.h"

class FormObject;

// setobjprop(object, property, value): left, top, width, height (pixels), fgcol and bgcol
// ("RRR#GGG#BBB"), fontname, bold, italics, underline, strikeout; for list boxes also
// distinct (a number, non-zero on), cwidth ("w1;w2;..." column widths) and style
// (details, list or tiles).
class ObjectPropertyFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    static void setProperty(FormObject *object, const QString &property, const QString &value, QString &error);
    static bool setGeometry(FormObject *object, const QString &property, const QString &value, QString &error);
    static bool setColour(FormObject *object, const QString &property, const QString &value, QString &error);
    static bool setFont(FormObject *object, const QString &property, const QString &value);
    static bool setListProperty(FormObject *object, const QString &property, const QString &value, QString &error);
};
