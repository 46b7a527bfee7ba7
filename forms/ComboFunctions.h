#pragma once

#include "FormFunctionFamily.h"

class ComboBoxObject;

// Combo boxes: cmbpopulate, cmbclear, cmbadd, cmbaddval (an item with a stored value of
// its own), cmbsetsel (by index from 0; -1 selects nothing), cmbsetval (by stored value),
// _cmbgetsel ("-1" when nothing is selected), _cmbgetval, _cmbgetcount and _cmbgetsql.
// Selecting an item of a bound combo box marks the record changed.
class ComboFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    ComboBoxObject *combo(const QString &name, QString &error) const;
    void select(ComboBoxObject *combo, int index);
};
