/*
 * Lets event code fill, read and select the items of a combo box named in parameter 1. Each
 * function looks the object up through FormFunctionChecks::object, then checks that it is a combo
 * box before acting. Selections made by code mark the session changed when the box is bound, as a
 * user's choice would.
 */
#include "ComboFunctions.h"

#include "ComboBoxObject.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"

ComboBoxObject *ComboFunctions::combo(const QString &name, QString &error) const
{
    FormObject *object = FormFunctionChecks::object(m_session, name, error);
    auto *found = qobject_cast<ComboBoxObject *>(object);
    // A missing object keeps the lookup's message; only an object of another kind gets the
    // not-a-combo message.
    if (object && !found)
        error = QStringLiteral("Object named '%1' is not a combo box object!").arg(name);
    return found;
}

void ComboFunctions::select(ComboBoxObject *found, int index)
{
    found->setSelectedIndex(index);
    // Only a bound box marks the form changed; an unbound one just changes what it shows.
    if (found->isBound())
        m_session.markChanged();
}

void ComboFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("cmbpopulate"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                    QString &error) {
        ComboBoxObject *found = combo(args.at(0), error);
        // The SQL is trimmed and read through the session's lookup recordset; any failure gives
        // the one SQL error message.
        if (found && !found->populate(m_session.lookup(), args.at(1).trimmed()))
            error = QStringLiteral("SQL statement error");
    });
    table.add(QStringLiteral("cmbclear"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        if (ComboBoxObject *found = combo(args.at(0), error))
            found->clearItems();
    });
    table.add(QStringLiteral("cmbadd"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        // cmbadd makes the text its own carried value; cmbaddval takes them separately.
        if (ComboBoxObject *found = combo(args.at(0), error))
            found->addItem(args.at(1), args.at(1));
    });
    table.add(QStringLiteral("cmbaddval"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        if (ComboBoxObject *found = combo(args.at(0), error))
            found->addItem(args.at(1), args.at(2));
    });
    table.add(QStringLiteral("cmbsetsel"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        ComboBoxObject *found = combo(args.at(0), error);
        if (!found)
            return;
        int index = 0;
        QString notNumeric;
        // Valid indexes run from -1 to count - 1, so with 3 items -1, 0, 1 and 2 pass and -1
        // clears the selection. The integer check's own message is dropped for the index message.
        if (!FormFunctionChecks::integer(args.at(1), 2, index, notNumeric) || index < -1
            || index >= found->itemCount()) {
            error = QStringLiteral("Index '%1' is invalid!").arg(args.at(1));
            return;
        }
        select(found, index);
    });
    table.add(QStringLiteral("cmbsetval"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        ComboBoxObject *found = combo(args.at(0), error);
        if (!found)
            return;
        // A value no item carries changes nothing and raises no error.
        const int index = found->indexOfValue(args.at(1));
        if (index >= 0)
            select(found, index);
    });
    table.add(QStringLiteral("_cmbgetsel"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        if (ComboBoxObject *found = combo(args.at(0), error))
            result = QString::number(found->selectedIndex());
    });
    table.add(QStringLiteral("_cmbgetval"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        ComboBoxObject *found = combo(args.at(0), error);
        // With no selection the result is left unset.
        if (found && found->selectedIndex() >= 0)
            result = found->itemValue(found->selectedIndex());
    });
    table.add(QStringLiteral("_cmbgetcount"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                     QString &error) {
        if (ComboBoxObject *found = combo(args.at(0), error))
            result = QString::number(found->itemCount());
    });
    table.add(QStringLiteral("_cmbgetsql"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        if (ComboBoxObject *found = combo(args.at(0), error))
            result = found->sql();
    });
}
