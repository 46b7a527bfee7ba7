#pragma once

#include <QString>

// The argument slots an evaluation fills: slots 0 to 8 hold the arguments in order and
// slot 9 their count as text; in condition mode slot 0 holds "1" or "0".
struct ScriptArgs {
    static constexpr int kSlots = 10;
    QString slot[kSlots];
    bool used[kSlots] = {};
    int count = 0;
    // For the two operands of a condition: the number a slot holds when it was filled by
    // one numeric value, so the comparison need not read it again.
    int pieces[2] = {0, 0};
    bool known[2] = {false, false};
    double number[2] = {0, 0};
    // A condition operand computed as a number whose text is made only if a text
    // comparison needs it.
    bool lazy[2] = {false, false};

    const QString &at(int index) const { return slot[index]; }

    // Back to a fresh set, cheaper than building one: a loop reuses its condition's set.
    void reset()
    {
        for (QString &s : slot)
            s.clear();
        for (bool &u : used)
            u = false;
        count = 0;
        pieces[0] = pieces[1] = 0;
        known[0] = known[1] = false;
        number[0] = number[1] = 0;
        lazy[0] = lazy[1] = false;
    }
};
