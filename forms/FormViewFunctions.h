#pragma once

#include "FormFunctionFamily.h"

// Whole forms and views: frmload (another form in this window, on its own SQL or the
// one given, with an access override "1", "0" or ""), frmclose, frmrequery, appquit,
// singleview and tableview. The window does the work; a form shown by frmload replaces
// the calling one once the calling code has finished.
class FormViewFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void loadForm(const ScriptArgs &args, QString &error);
};
