/*
 * Keeps the eleven variables in three static arrays that share one slot index: the text, a cached
 * number, and whether that number is valid. Each setAt replaces the text and sets or clears the
 * cache in the same call, so a cached number always belongs to the current text.
 */
#include "ScriptVariables.h"

namespace {
QString g_values[11];
double g_numbers[11];
bool g_known[11];
}

int ScriptVariables::index(QStringView name)
{
    if (name.size() == 1) {
        const char16_t c = name[0].unicode();
        // The name is matched exactly as given: "0" to "9" are slots 0 to 9 and "keych" is slot
        // 10.
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    }
    return name == QLatin1String("keych") ? 10 : -1;
}

const QString *ScriptVariables::find(QStringView name)
{
    const int i = index(name);
    return i < 0 ? nullptr : &g_values[i];
}

bool ScriptVariables::set(QStringView name, const QString &value)
{
    const int i = index(name);
    if (i < 0)
        return false;
    // A write by name carries no number, so the cached one is dropped.
    setAt(i, value);
    return true;
}

QString ScriptVariables::value(QStringView name)
{
    const int i = index(name);
    return i < 0 ? QString() : g_values[i];
}

// index must be 0 to 10, as index() returns; valueAt, setAt and knownNumber take it unchecked.
const QString &ScriptVariables::valueAt(int index)
{
    return g_values[index];
}

void ScriptVariables::setAt(int index, const QString &value, const double *number)
{
    g_values[index] = value;
    g_known[index] = number != nullptr;
    if (number)
        g_numbers[index] = *number;
}

void ScriptVariables::setAt(int index, QString &&value, const double *number)
{
    g_values[index] = std::move(value);
    g_known[index] = number != nullptr;
    if (number)
        g_numbers[index] = *number;
}

bool ScriptVariables::knownNumber(int index, double &number)
{
    if (!g_known[index])
        return false;
    number = g_numbers[index];
    return true;
}

void ScriptVariables::reset()
{
    for (int i = 0; i < 11; ++i) {
        g_values[i].clear();
        // Old numbers remain in g_numbers but cannot be read once known is false.
        g_known[i] = false;
    }
}
