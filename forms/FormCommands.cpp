#include "FormCommands.h"

#include "ColumnMath.h"
#include "DialogService.h"
#include "FormObject.h"
#include "FormSession.h"
#include "FormWindow.h"
#include "Recordset.h"

#include <QMenu>

namespace {

void tell(const QString &text, const QString &title)
{
    DialogService::instance().messageBox(text, title, MsgIcon::Exclamation, MsgButtons::Ok);
}

} // namespace

void FormCommands::install(FormWindow &window)
{
    QMenu *form = window.menu(QStringLiteral("Form"));
    form->addSeparator();
    QMenu *math = form->addMenu(QStringLiteral("Math on Column"));
    const struct {
        const char *text;
        Command id;
    } entries[] = {{"Sum", CmdSum}, {"Average", CmdAverage}, {"Min", CmdMin}, {"Max", CmdMax}};
    for (const auto &entry : entries) {
        const int id = entry.id;
        window.addCommand(math, QString::fromLatin1(entry.text), id, [&window, id] { columnMath(window, id); });
    }
}

FormObject *FormCommands::boundObject(FormWindow &window, bool allowCheckBox, const QString &kindsMessage)
{
    FormObject *object = window.session() ? window.session()->currentObject() : nullptr;
    if (!object) {
        tell(QStringLiteral("Please select an object"), selectTitle());
        return nullptr;
    }
    const FormObjectDef::Kind kind = object->kind();
    if (kind != FormObjectDef::TextBox && kind != FormObjectDef::ComboBox
        && !(allowCheckBox && kind == FormObjectDef::CheckBox)) {
        tell(kindsMessage, selectTitle());
        return nullptr;
    }
    if (!object->isBound()) {
        tell(QStringLiteral("Object is unbound. Field must be bound to a field in order to perform this operation."),
             QStringLiteral("Unbound Field"));
        return nullptr;
    }
    return object;
}

void FormCommands::columnMath(FormWindow &window, int command)
{
    const bool minMax = command == CmdMin || command == CmdMax;
    FormObject *object = boundObject(
        window, minMax,
        minMax ? QStringLiteral("This function can only be used on Text Box, Combo Box or Check Box fields.")
               : QStringLiteral("This function can only be used on Text Box or Combo Box fields."));
    if (!object)
        return;
    FormSession &session = *window.session();
    Recordset &records = session.records();
    const QString field = records.fieldName(object->fieldIndex());
    switch (command) {
    case CmdSum:
        ColumnMath::sum(field, records, true);
        break;
    case CmdAverage:
        ColumnMath::average(field, records, true);
        break;
    default: {
        int found = -1;
        ColumnMath::minMax(field, command == CmdMin ? ColumnMath::Min : ColumnMath::Max, records, true, &found);
        // The record that holds the value is shown, as the grid focuses it.
        if (found >= 0)
            session.showRecord(found);
        break;
    }
    }
}
