#pragma once

#include "FormFunctionFamily.h"

class ListBoxObject;

// List boxes (rows and columns counted from 1; an empty list name means the form's first
// list box): lstpopulate, lstclear, lstbxclear, lstadd, lstset, lstsetheader, remove (a
// list row or a combo box item), _lstgetcount, _lstgetval, _lstgetsql and _lstselrec,
// which moves the form to the record the selected row shows.
class ListFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    ListBoxObject *list(const QString &name, QString &error) const;
    // The list of parameter 1 and the numbers (as given) of parameters 2 and 3.
    ListBoxObject *cell(const ScriptArgs &args, int &row, int &column, QString &error) const;
    void populate(const ScriptArgs &args, QString &error);
    void remove(const ScriptArgs &args, QString &error);
    void selectRecord(const ScriptArgs &args, QString &result, QString &error);
    static bool separator(const QString &text, QString &error);
};
