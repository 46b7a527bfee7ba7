#pragma once

#include <QString>

// What the Find/Replace dialog asked for and where the last search stopped. The view
// keeps one for its whole life.
class FindState {
public:
    QString findText;
    QString replaceText;
    bool fromTop = false;     // else from the cursor
    int field = 0;            // 0 all fields, else the field number (one-based)
    bool matchCase = false;
    bool wholeWords = false;
    bool replacing = false;   // "Replace With..." ticked

    bool found = false;
    int foundRecord = -1;
    int foundField = -1;
    int foundPosition = -1;
    bool moreInCell = false;

    void resetFound()
    {
        found = false;
        foundRecord = -1;
        foundField = -1;
        foundPosition = -1;
        moreInCell = false;
    }
};
