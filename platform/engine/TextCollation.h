#pragma once

struct sqlite3;

// Case-insensitive, Unicode-aware text comparison for SQLite: the "dvnocase" collation
// and a LIKE that takes % and * (and _ and ?) as wildcards.
class TextCollation {
public:
    static bool install(sqlite3 *db);
    static int compare(const char *a, int lengthA, const char *b, int lengthB);
    static bool like(const char *pattern, int patternLength, const char *text, int textLength);
};
