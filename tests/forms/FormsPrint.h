/*
 * Google Test PrintTo overloads that make failing assertions print QString, QStringList and
 * FormObjectDef values as readable text, with line breaks escaped.
 */
#pragma once

#include "FormObjectDef.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages: line breaks shown as \r and \n.
inline void PrintTo(const QString &text, std::ostream *out)
{
    // A copy is edited so the caller's text stays as it is; e.g. "a\r\nb" prints as "a\r\nb" with
    // visible backslashes.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    *out << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    // Every item, the last included, is followed by "; ", so {"a","b"} prints as {"a"; "b"; }.
    for (const QString &item : list) {
        PrintTo(item, out);
        *out << "; ";
    }
    *out << '}';
}

// Only the kind code and the name are printed, not the rest of the definition.
inline void PrintTo(const FormObjectDef &def, std::ostream *out)
{
    *out << "FormObjectDef{" << FormObjectDef::kindCode(def.kind).toStdString() << ' '
         << def.name.toStdString() << '}';
}
