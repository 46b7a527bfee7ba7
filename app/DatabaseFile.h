#pragma once

#include <QString>

// Checks on a database file before the program opens it.
class DatabaseFile {
public:
    // The file exists, is not a folder and can be written.
    static bool isUsable(const QString &path);
    // Two paths name the same database: equal ignoring case (as the recent list compares
    // them) or the same file on disk.
    static bool samePath(const QString &a, const QString &b);
};
