#pragma once

#include <cstdint>

class EngineSession;

// The catalogue tables MSysTables, MSysFields and MSysIndexes: temporary tables of the
// connection, filled from the schema after every change, so they can be queried like
// any table but never show up inside the file.
class EngineCatalogue {
public:
    // IndexFlags: this bit is set for a descending index.
    static constexpr int descendingFlag = 1;
    static int32_t rebuild(EngineSession &session);
};
