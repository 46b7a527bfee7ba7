#pragma once

#include <QStringList>

// The CSV commands of dorvane-sql, run by the same code as the program's menus:
//   DB --import FILE.csv [TABLE] [--header]
//   DB --export TABLE-or-SELECT FILE.csv [--append] [--header]
// Messages go to standard error; the result is the exit status (0 when everything was
// imported or exported).
class CsvCommandLine {
public:
    // Whether the arguments after the database path ask for a CSV command.
    static bool wants(const QStringList &args);
    static int run(const QString &database, const QStringList &args);
};
