#pragma once

#include "FormFunctionFamily.h"

// Files: _dbpath (the open database file) and
// _copyfile(source, destination, mode, showMessages, flushFirst): mode says what an
// existing destination gets (0 kept, the copy fails; 1 replaced; 2 replaced when the user
// says so); showMessages "1" tells of a failed copy; flushFirst "1" writes everything of
// the open database to its file first, so that a copy of it is complete. Returns "1" when
// the file was copied. The copy replaces the destination whole or not at all, and the
// open database itself is never a destination.
class FileFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void copyFile(const ScriptArgs &args, QString &result, QString &error);
};
