#pragma once

struct sqlite3;

// The SQL function dv_convert(value, type, size): the value converted into what a column
// of the type (an engine type code) and size stores, by the same conversion an INSERT
// gives a literal (EngineTypes::toStorage), or NULL when it does not convert. A field's
// type change fills the new field with one UPDATE through it.
class ConversionFunction {
public:
    static bool install(sqlite3 *db);
};
