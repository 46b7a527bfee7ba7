#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>

// The benchmark's table: six columns of made-up people, the same rows on every run.
class PeopleData {
public:
    static const char *createSql(const QString &table);
    // The values of row i (1-based): ID, Name, City, Born, Score, Notes.
    static QVariantList row(int i);
    static QString csvLine(int i);
    // Fills the table through SQLite directly (the generator, not what is measured).
    static bool generate(const QString &path, int rows);
};
