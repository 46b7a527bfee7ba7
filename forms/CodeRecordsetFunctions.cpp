/*
 * Gives event code five numbered recordsets that live as long as this family does. Each function
 * reads parameter 1 into a slot, finds the open recordset there, and reports a problem through
 * error; the ones whose name starts with an underscore hand a value back in result. _rsopen makes
 * a slot's recordset on first use and keeps it, so rsclose leaves the object in its slot and a
 * later _rsopen reuses it.
 */
#include "CodeRecordsetFunctions.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "Recordset.h"
#include "ScriptNumber.h"

namespace {
// Results of _rsiseof: "1" at the end of the records, "0" otherwise.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
}

CodeRecordsetFunctions::CodeRecordsetFunctions(FormSession &session) : FormFunctionFamily(session) {}

CodeRecordsetFunctions::~CodeRecordsetFunctions() = default;

bool CodeRecordsetFunctions::slotOf(const QString &text, int &slot, QString &error)
{
    double number = 0;
    // Unreadable text gives slot 0, which fails the range test; "2" gives slot 2, stored at index
    // 1 of m_slots.
    slot = ScriptNumber::read(text, number) ? ScriptNumber::toInt(number) : 0;
    if (slot >= 1 && slot <= kSlots)
        return true;
    error = QStringLiteral("Parameter 1 must be > 0 and < 5");
    return false;
}

Recordset *CodeRecordsetFunctions::openRecordset(const ScriptArgs &args, QString &error) const
{
    int slot = 0;
    if (!slotOf(args.at(0), slot, error))
        return nullptr;
    // A slot never opened holds an empty pointer and is treated as closed, with the same message
    // as a closed one.
    Recordset *records = m_slots[slot - 1].get();
    if (records && records->isOpen())
        return records;
    error = QStringLiteral("Recordset number %1 is closed. Use rsOpen first.").arg(slot);
    return nullptr;
}

int CodeRecordsetFunctions::fieldOf(Recordset &records, const QString &name, QString &error)
{
    // The name is trimmed for the lookup but shown untrimmed in the message, so " Qty " fails as
    // "[ Qty ]".
    const int field = records.fieldIndex(name.trimmed());
    if (field < 0)
        error = QStringLiteral("Field: [%1] does not exist").arg(name);
    return field;
}

bool CodeRecordsetFunctions::onRecord(const Recordset &records, const QString &slot, QString &error)
{
    // Before the first record or past the last one counts as no current record.
    if (!records.isEof() && !records.isBof())
        return true;
    error = QStringLiteral("Recordset number %1 has no current record.").arg(slot.trimmed());
    return false;
}

void CodeRecordsetFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("_rsopen"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                QString &error) {
        int slot = 0;
        if (!slotOf(args.at(0), slot, error))
            return;
        std::unique_ptr<Recordset> &records = m_slots[slot - 1];
        // Made on first open on the session's connection and kept afterwards, so reopening a slot
        // reuses this object.
        if (!records)
            records = std::make_unique<Recordset>(&m_session.connection());
        // A failed open sets no error: the connection's message goes to result, so the script
        // receives it as the return value and runs on.
        if (!records->openQuietly(args.at(1))) {
            result = m_session.connection().interpretError(records->lastError());
            return;
        }
        // Opening stands on the first record, so _rsgetfld can read at once.
        records->moveFirst();
    });
    table.add(QStringLiteral("rsclose"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        if (Recordset *records = openRecordset(args, error))
            records->close();
    });
    table.add(QStringLiteral("rsmovenext"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                   QString &error) {
        Recordset *records = openRecordset(args, error);
        // At the end nothing moves and no error is raised, so a loop calling rsmovenext past the
        // last record stays at the end.
        if (records && !records->isEof())
            records->moveNext();
    });
    table.add(QStringLiteral("rsmoveprev"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                   QString &error) {
        Recordset *records = openRecordset(args, error);
        if (records && !records->isBof())
            records->movePrevious();
    });
    table.add(QStringLiteral("rsgoto"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        Recordset *records = openRecordset(args, error);
        if (!records)
            return;
        double number = 0;
        if (!ScriptNumber::read(args.at(1), number)) {
            error = QStringLiteral("Parameter must be numeric!");
            return;
        }
        const int record = ScriptNumber::toInt(number);
        // Record numbers start at 1: with 10 records, 10 moves to position 9, while 0, 11 or a
        // failed move give the error.
        if (record < 1 || record > records->recordCount() || !records->moveTo(record - 1))
            error = QStringLiteral("Record number %1 does not exist!").arg(record);
    });
    table.add(QStringLiteral("_rsiseof"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                 QString &error) {
        if (Recordset *records = openRecordset(args, error))
            result = records->isEof() ? kOne : kZero;
    });
    table.add(QStringLiteral("_rsrecnum"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) {
        // position() counts from 0, so the first record reports 1.
        if (Recordset *records = openRecordset(args, error))
            result = QString::number(records->position() + 1);
    });
    table.add(QStringLiteral("_rscount"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                 QString &error) {
        if (Recordset *records = openRecordset(args, error))
            result = QString::number(records->recordCount());
    });
    table.add(QStringLiteral("_rsgetfld"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) {
        Recordset *records = openRecordset(args, error);
        if (!records)
            return;
        const int field = fieldOf(*records, args.at(1), error);
        // A field that exists with no current record gives neither result nor error.
        if (field >= 0 && !records->isEof() && !records->isBof())
            result = FormFunctionChecks::codeText(*records, field);
    });
    table.add(QStringLiteral("rssetfld"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                 QString &error) {
        Recordset *records = openRecordset(args, error);
        if (!records)
            return;
        const int field = fieldOf(*records, args.at(1), error);
        // A missing field or no current record stops here with the message, before anything is
        // written.
        if (field < 0 || !onRecord(*records, args.at(0), error))
            return;
        // Each call writes one field and updates at once; a value setField refuses cancels the
        // pending edit so it is not carried into the next update.
        if (!FormFunctionChecks::setField(*records, field, args.at(2), error)) {
            records->cancelUpdate();
            return;
        }
        // A failed update takes the connection's message and cancels the edit, leaving the record
        // as it was.
        if (!records->update()) {
            error = m_session.connection().interpretError(records->lastError());
            records->cancelUpdate();
        }
    });
    table.add(QStringLiteral("rsdelrec"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                 QString &error) {
        Recordset *records = openRecordset(args, error);
        if (!records)
            return;
        bool ask = false;
        // FormFunctionChecks::flag reads parameter 2 into ask; text it cannot read gives the
        // message and deletes nothing.
        if (!FormFunctionChecks::flag(args.at(1), ask)) {
            error = QStringLiteral("Parameter 2 should be equal to 1 or 0");
            return;
        }
        if (!onRecord(*records, args.at(0), error))
            return;
        // With ask set, any answer but Yes stops the run through stopRun's result instead of
        // raising an error.
        if (ask
            && DialogService::instance().messageBox(
                   QStringLiteral("Are you sure you want to DELETE the current record?"),
                   QStringLiteral("Confirmation"), MsgIcon::Question, MsgButtons::YesNo)
                   != MsgAnswer::Yes) {
            result = FormFunctionChecks::stopRun();
            return;
        }
        if (!records->deleteCurrent())
            error = m_session.connection().interpretError(records->lastError());
    });
}
