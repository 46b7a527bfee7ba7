#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Result rows as CSV: fields quoted when they hold a comma, a quote or a line break.
class CsvWriter {
public:
    static QString field(const QString &text);
    static QString value(const QVariant &value);
    static QString line(const QStringList &fields);
};
