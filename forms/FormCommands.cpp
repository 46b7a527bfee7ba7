/*
 * Installs the Math on Column and Filter menu entries on a FormWindow and carries them out. Each
 * handler checks the current object through boundObject and reads its field name from the
 * session's recordset by the object's field index. Sorts, filters and the advanced filter first
 * let settle resolve pending edits. Column math goes to ColumnMath, while sorts and filters
 * rewrite the current SQL through FilterQuestion and reopen the session at record 0. Menu ids come
 * from the Command enum, with filter entries at CmdFilterFirst plus the filter kind.
 */
#include "FormCommands.h"

#include "CheckBoxObject.h"
#include "ColumnMath.h"
#include "DialogService.h"
#include "FilterQuestion.h"
#include "FormObject.h"
#include "FormSession.h"
#include "FormWindow.h"
#include "Recordset.h"
#include "ResultsPage.h"
#include "WaitWindow.h"

#include <QCheckBox>

#include <QMenu>

namespace {

// Every refusal in this file is shown as an exclamation box with an OK button.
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
        // The id is copied so each lambda keeps its own value. The lambdas hold the window by
        // reference.
        const int id = entry.id;
        window.addCommand(math, QString::fromLatin1(entry.text), id, [&window, id] { columnMath(window, id); });
    }

    QMenu *filters = window.menu(QStringLiteral("Filter"));
    // There is one entry for each filter kind; for example, kind 2 gets id 34122.
    for (int kind = 0; kind < FilterCommand::kKindCount; ++kind)
        window.addCommand(filters, FilterCommand::menuText(FilterCommand::Kind(kind)), CmdFilterFirst + kind,
                          [&window, kind] { filter(window, kind); });
    filters->addSeparator();
    window.addCommand(filters, QStringLiteral("Sort Ascending"), CmdSortAscending, [&window] { sort(window, true); });
    window.addCommand(filters, QStringLiteral("Sort Descending"), CmdSortDescending,
                      [&window] { sort(window, false); });
    filters->addSeparator();
    window.addCommand(filters, QStringLiteral("Advanced Filter/Sort..."), CmdAdvancedFilter,
                      [&window] { advancedFilter(window); });
    window.addCommand(filters, QStringLiteral("Remove Filter"), CmdRemoveFilter, [&window] { removeFilter(window); });
}

bool FormCommands::settle(FormWindow &window)
{
    const FormSession::SaveOutcome outcome = window.session()->confirmAndSave();
    // Only Failed and Cancelled stop the command; every other outcome lets it go ahead.
    return outcome != FormSession::SaveOutcome::Failed && outcome != FormSession::SaveOutcome::Cancelled;
}

FormObject *FormCommands::sortObject(FormWindow &window)
{
    // Sort and filter settle pending edits before the object check; column math checks the object
    // without settling.
    if (!window.session() || !settle(window))
        return nullptr;
    return boundObject(window, true, QStringLiteral("This function can only be used on Text, Checkbox or Combo Box fields."));
}

bool FormCommands::reopen(FormWindow &window, const QString &sql)
{
    // The reopened records start at index 0.
    if (window.session()->reopen(sql, 0))
        return true;
    tell(QStringLiteral("Cannot load recordset"), QStringLiteral("Error!"));
    return false;
}

void FormCommands::sort(FormWindow &window, bool ascending)
{
    FormObject *object = sortObject(window);
    if (!object)
        return;
    FormSession &session = *window.session();
    reopen(window, FilterQuestion::sorted(session.currentSql(), session.records().fieldName(object->fieldIndex()),
                                          ascending));
}

void FormCommands::filter(FormWindow &window, int kind)
{
    FormObject *object = sortObject(window);
    if (!object)
        return;
    FormSession &session = *window.session();
    const QString field = session.records().fieldName(object->fieldIndex());
    QString value = object->text();
    // A check box offers the value it does not show.
    if (auto *box = qobject_cast<CheckBoxObject *>(object))
        value = box->checkBox()->checkState() == Qt::Checked ? QStringLiteral("0") : QStringLiteral("1");
    QString connector;
    const auto entry = FilterCommand::Kind(kind);
    // When ask returns false, the records are left as they are.
    if (!FilterQuestion::ask(entry, field, session.records().fieldType(object->fieldIndex()), value, connector))
        return;
    const QString merged = FilterQuestion::merged(session.currentSql(), entry, field, value, connector);
    // The wait window lives only inside the block, so it is gone before tellRefused shows its
    // message.
    bool opened = false;
    {
        auto wait = DialogService::instance().showWait(QStringLiteral("Filtering"), QStringLiteral("Please wait..."));
        opened = session.reopen(merged, 0);
    }
    if (!opened)
        FilterQuestion::tellRefused(merged);
}

void FormCommands::advancedFilter(FormWindow &window)
{
    if (!window.session() || !settle(window))
        return;
    QString result;
    // result is used only when the dialog returns true.
    if (ResultsPage::askAdvancedFilter(&window, window.connection(), window.session()->currentSql(), result))
        reopen(window, result);
}

void FormCommands::removeFilter(FormWindow &window)
{
    if (!window.session() || !settle(window))
        return;
    // Reopening on the source SQL rather than the current SQL drops every merged filter and sort
    // at once.
    reopen(window, window.session()->sourceSql());
}

FormObject *FormCommands::boundObject(FormWindow &window, bool allowCheckBox, const QString &kindsMessage)
{
    // A window without a session is treated like one with no object selected.
    FormObject *object = window.session() ? window.session()->currentObject() : nullptr;
    if (!object) {
        tell(QStringLiteral("Please select an object"), selectTitle());
        return nullptr;
    }
    const FormObjectDef::Kind kind = object->kind();
    // Text and combo boxes always pass; check boxes pass only when allowCheckBox is set.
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
    // Min and Max accept check boxes, while Sum and Average do not.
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
        // found stays -1 unless minMax reports a record, so no record is shown in that case.
        int found = -1;
        ColumnMath::minMax(field, command == CmdMin ? ColumnMath::Min : ColumnMath::Max, records, true, &found);
        // The record that holds the value is shown, as the grid focuses it.
        if (found >= 0)
            session.showRecord(found);
        break;
    }
    }
}
