#pragma once

#include "FormDefinition.h"

#include <QString>

// The default names of new objects: the kind's name and its counter ("TextBox3"), with a
// "0" added while another object has that name ("TextBox30"). Each kind counts the objects
// made in this designer, from the number the form had when it was opened, and counts down
// when one is deleted.
class DesignNames {
public:
    // "TextBox", "Label", "Checkbox", "ComboBox", "Button", "Image", "ListBox", "SubForm".
    static QString base(FormObjectDef::Kind kind);

    // Counters from the objects of the form.
    void start(const FormDefinition &form);
    // The next name for a new object of the kind, unique in the form.
    QString next(FormObjectDef::Kind kind, const FormDefinition &form);
    // An object of the kind was deleted.
    void released(FormObjectDef::Kind kind);
    int counter(FormObjectDef::Kind kind) const { return m_counters[kind]; }

    // The name with "0" appended until no object of the form has it.
    static QString unique(const QString &name, const FormDefinition &form);

private:
    int m_counters[FormObjectDef::kKindCount] = {};
};
