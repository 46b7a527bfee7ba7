#include "ScriptVariables.h"

namespace {
QString g_values[11];
}

QString *ScriptVariables::find(QStringView name)
{
    if (name.size() == 1) {
        const char16_t c = name[0].unicode();
        if (c >= u'0' && c <= u'9')
            return &g_values[c - u'0'];
        return nullptr;
    }
    if (name == QLatin1String("keych"))
        return &g_values[10];
    return nullptr;
}

bool ScriptVariables::set(QStringView name, const QString &value)
{
    QString *slot = find(name);
    if (!slot)
        return false;
    *slot = value;
    return true;
}

QString ScriptVariables::value(QStringView name)
{
    const QString *slot = find(name);
    return slot ? *slot : QString();
}

void ScriptVariables::reset()
{
    for (QString &value : g_values)
        value.clear();
}
