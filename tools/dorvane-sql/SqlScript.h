#pragma once

#include <QString>
#include <QStringList>

// Splits a script into statements: each ends at a ";" or a line end outside quotes and
// brackets; blank lines and lines starting with "--" are skipped.
class SqlScript {
public:
    static QStringList statements(const QString &text);
};
