/*
 * Builds default object names from a counter kept for each kind, and makes any name unique in a
 * form by appending zeros.
 */
#include "DesignNames.h"

QString DesignNames::base(FormObjectDef::Kind kind)
{
    switch (kind) {
    case FormObjectDef::TextBox: return QStringLiteral("TextBox");
    case FormObjectDef::Label: return QStringLiteral("Label");
    case FormObjectDef::CheckBox: return QStringLiteral("Checkbox");
    case FormObjectDef::ComboBox: return QStringLiteral("ComboBox");
    case FormObjectDef::Button: return QStringLiteral("Button");
    case FormObjectDef::Picture: return QStringLiteral("Image");
    case FormObjectDef::ListBox: return QStringLiteral("ListBox");
    case FormObjectDef::SubForm: return QStringLiteral("SubForm");
    }
    // Reached only for a kind value outside the listed cases.
    return QStringLiteral("Object");
}

void DesignNames::start(const FormDefinition &form)
{
    for (int &counter : m_counters)
        counter = 0;
    for (const FormObjectDef &def : form.objects)
        ++m_counters[def.kind];
}

QString DesignNames::next(FormObjectDef::Kind kind, const FormDefinition &form)
{
    ++m_counters[kind];
    return unique(base(kind) + QString::number(m_counters[kind]), form);
}

void DesignNames::released(FormObjectDef::Kind kind)
{
    // A counter never drops below zero.
    if (m_counters[kind] > 0)
        --m_counters[kind];
}

QString DesignNames::unique(const QString &name, const FormDefinition &form)
{
    QString candidate = name;
    // With TextBox3 and TextBox30 both taken, the loop goes on to try TextBox300.
    while (form.indexOfObject(candidate) >= 0)
        candidate += QLatin1Char('0');
    return candidate;
}
