#pragma once

#include "FormFunctionFamily.h"

class FormObject;

// The form's objects: setobj (the value: text, check state, picture path, list row),
// setvis, setfocus, selnextobj(forward, wrap) and scrollform(pixels). Setting the value of
// a bound object marks the record changed, as typing into it would.
class ObjectFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void focusNext(bool forward, bool wrap);
};
