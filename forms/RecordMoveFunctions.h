#pragma once

#include "FormFunctionFamily.h"

// Moving the form between its records, through the same steps as its navigation
// buttons (the pending-changes check, the access rules, the record events):
// recmovenext, recmoveprev, recmovefirst, recmovelast, recgoto (from 1), recaddnew.
//
// A move the form refuses (the user cancelled the save prompt, or the save failed and
// said why) stops the code without a further message, since its next lines expect the
// other record. Moving is refused while a record is being saved or deleted.
class RecordMoveFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    enum class Move { Next, Previous, First, Last, NewRecord };
    void addMove(FormFunctionTable &table, const QString &name, Move move);
    bool go(Move move);
};
