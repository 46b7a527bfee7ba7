#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct sqlite3;

// Reads (rowid, text) pairs of a scan and sorts the rowids by the text the way the
// "dvnocase" collation orders it (NULLs first ascending, last descending; ties by rowid).
// A 16-byte folded prefix decides most comparisons without touching the texts.
class KeysetSorter {
public:
    // 0, or the SQLite result code of a failed scan.
    static int sort(sqlite3 *db, const QString &scanSql, bool descending, std::vector<qint64> *keys);
};
