/*
 * Registers the record-moving script functions. Five of them share one handler built by addMove
 * and differ only in the Move passed to go, while recgoto reads and checks a record number counted
 * from 1. All of them refuse to run without a form or inside the events named in kBusyEvents.
 */
#include "RecordMoveFunctions.h"

#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "ScriptNumber.h"

namespace {
// Events in which the form stands on the record being written or deleted.
const QStringList kBusyEvents = {QStringLiteral("OnPreSave"), QStringLiteral("OnPostSave"),
                                 QStringLiteral("OnDelete")};
}

bool RecordMoveFunctions::go(Move move)
{
    switch (move) {
    case Move::Next: return m_session.moveNext();
    case Move::Previous: return m_session.movePrevious();
    case Move::First: return m_session.moveFirst();
    case Move::Last: return m_session.moveLast();
    case Move::NewRecord: break;
    }
    // NewRecord breaks out of the switch to reach this call.
    return m_session.newRecord();
}

void RecordMoveFunctions::addMove(FormFunctionTable &table, const QString &name, Move move)
{
    // The move is captured by value, so each registered name keeps its own Move.
    table.add(name, [this, move](Interpreter &interpreter, const ScriptArgs &, QString &result, QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, kBusyEvents, error))
            return;
        if (!go(move))
            result = FormFunctionChecks::stopRun();
    });
}

void RecordMoveFunctions::addTo(FormFunctionTable &table)
{
    addMove(table, QStringLiteral("recmovenext"), Move::Next);
    addMove(table, QStringLiteral("recmoveprev"), Move::Previous);
    addMove(table, QStringLiteral("recmovefirst"), Move::First);
    addMove(table, QStringLiteral("recmovelast"), Move::Last);
    addMove(table, QStringLiteral("recaddnew"), Move::NewRecord);
    table.add(QStringLiteral("recgoto"), [this](Interpreter &interpreter, const ScriptArgs &args, QString &result,
                                                QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, kBusyEvents, error))
            return;
        double number = 0;
        if (!ScriptNumber::read(args.at(0), number)) {
            error = QStringLiteral("Parameter must be numeric!");
            return;
        }
        // Counted from 1, so "3" shows the record at index 2; any number above the count is
        // refused, which means recgoto cannot reach the new-record position.
        const int record = ScriptNumber::toInt(number);
        if (record < 1 || record > m_session.recordCount()) {
            error = QStringLiteral("Record number %1 does not exist!").arg(record);
            return;
        }
        if (!m_session.showRecord(record - 1))
            result = FormFunctionChecks::stopRun();
    });
}
