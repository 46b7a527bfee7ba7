#pragma once

#include "FormFunctionFamily.h"

// Saving, deleting and changing the form's records: recsave, recdel (asking first with
// 1), recduplicate, recundo, and setfld, which writes one field of the shown record.
//
// What the form refuses (the user said No or Cancel, a save failed and said why) stops
// the code without a further message, as its next lines expect it done. None of these
// may run while a record is being saved or deleted: they would act on that record.
class RecordEditFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void setField(const ScriptArgs &args, QString &error);
};
