#pragma once

#include <QString>

// The argument slots an evaluation fills: slots 0 to 8 hold the arguments in order and
// slot 9 their count as text; in condition mode slot 0 holds "1" or "0".
struct ScriptArgs {
    static constexpr int kSlots = 10;
    QString slot[kSlots];
    bool used[kSlots] = {};
    int count = 0;

    const QString &at(int index) const { return slot[index]; }
};
