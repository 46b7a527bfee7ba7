/*
 * Registers the script functions that save, delete, duplicate and reload the form's record, and
 * that write one of its fields. Every handler first checks that a form is open and that the
 * running event is not one of those it names; setfld refuses only within OnDelete, so it may run
 * while a record is being saved. The save, delete and duplicate handlers pass the session's
 * refusal on as a stop result, while recundo simply reloads. setField writes through the recordset
 * and then shows the stored text in every object bound to that field.
 */
#include "RecordEditFunctions.h"

#include "CDBConnection.h"
#include "FormFunctionChecks.h"
#include "FormObject.h"
#include "FormSession.h"
#include "Recordset.h"

namespace {
// Event names that the handlers compare with the running event.
const QString kOnPreSave = QStringLiteral("OnPreSave");
const QString kOnPostSave = QStringLiteral("OnPostSave");
const QString kOnDelete = QStringLiteral("OnDelete");
}

void RecordEditFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("recsave"), [this](Interpreter &interpreter, const ScriptArgs &, QString &result,
                                                QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, {kOnPreSave, kOnPostSave, kOnDelete}, error))
            return;
        if (!m_session.saveRecord())
            result = FormFunctionChecks::stopRun();
    });
    table.add(QStringLiteral("recdel"), [this](Interpreter &interpreter, const ScriptArgs &args, QString &result,
                                               QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, {kOnDelete, kOnPreSave, kOnPostSave}, error))
            return;
        bool ask = false;
        // The flag is checked after the form and event checks, so those errors are reported first.
        if (!FormFunctionChecks::flag(args.at(0), ask)) {
            error = QStringLiteral("Parameter should be equal to 1 or 0");
            return;
        }
        if (!m_session.deleteRecord(ask))
            result = FormFunctionChecks::stopRun();
    });
    table.add(QStringLiteral("recduplicate"), [this](Interpreter &interpreter, const ScriptArgs &, QString &result,
                                                     QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, {kOnPreSave, kOnPostSave, kOnDelete}, error))
            return;
        if (!m_session.duplicateRecord())
            result = FormFunctionChecks::stopRun();
    });
    table.add(QStringLiteral("recundo"), [this](Interpreter &interpreter, const ScriptArgs &, QString &,
                                                QString &error) {
        if (FormFunctionChecks::hasForm(m_session, error)
            && FormFunctionChecks::notInEvent(interpreter, {kOnPreSave, kOnPostSave, kOnDelete}, error))
            m_session.reloadRecord();
    });
    table.add(QStringLiteral("setfld"), [this](Interpreter &interpreter, const ScriptArgs &args, QString &,
                                               QString &error) {
        if (FormFunctionChecks::hasForm(m_session, error)
            && FormFunctionChecks::notInEvent(interpreter, {kOnDelete}, error))
            setField(args, error);
    });
}

// The field of the shown record gets the value at once; objects bound to it show it. On
// the new-record position there is no record yet: the objects bound to the field take
// the value, to be saved with the record.
void RecordEditFunctions::setField(const ScriptArgs &args, QString &error)
{
    const QString name = args.at(0).trimmed();
    Recordset &records = m_session.records();
    // A negative index means no field has that name.
    const int field = records.fieldIndex(name);
    if (field < 0) {
        error = QStringLiteral("Field: [%1] does not exist").arg(name);
        return;
    }
    if (m_session.accessType() == FormDefinition::ReadOnly) {
        error = QStringLiteral("The form is read only: its records cannot be changed.");
        return;
    }
    // Every object bound to the field is gathered, since more than one object may show the same
    // field.
    QVector<FormObject *> bound;
    for (FormObject *object : m_session.objects())
        if (object->isBound() && object->fieldIndex() == field)
            bound << object;
    if (m_session.isOnNewRecord()) {
        if (bound.isEmpty()) {
            error = QStringLiteral("The new record has no object bound to the field [%1]. Save the record "
                                   "first, then set the field.")
                        .arg(name);
            return;
        }
        for (FormObject *object : bound) {
            QString problem;
            // Each object's own problem is dropped; the record is marked changed even if some
            // object rejected the value.
            object->setValue(args.at(1), problem);
        }
        m_session.markChanged();
        return;
    }
    // The recordset is moved to the shown record before writing, so the value lands in that record
    // and not wherever the recordset happened to stand.
    if (!records.moveTo(m_session.currentIndex())) {
        error = QStringLiteral("Cannot move to specific record in table!");
        return;
    }
    if (!FormFunctionChecks::setField(records, field, args.at(1), error)) {
        // cancelUpdate drops any pending change to the record, as it also does below when the
        // write itself fails.
        records.cancelUpdate();
        return;
    }
    if (!records.update()) {
        // The connection turns the recordset's error into the text the script reports.
        error = m_session.connection().interpretError(records.lastError());
        records.cancelUpdate();
        return;
    }
    // The objects show the field's text as read back from the record, not the argument, so they
    // match what was stored.
    const QString shown = records.fieldText(field);
    for (FormObject *object : bound)
        object->fillFromRecord(shown);
}
