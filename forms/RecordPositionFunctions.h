#pragma once

#include "FormFunctionFamily.h"

// Where the form stands: _recnum (the shown record counted from 1; the new-record
// position counts as one past the last), _rectotal (the record count) and _currentsql
// (the SQL the records are open on, filters and sorts included).
class RecordPositionFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;
};
