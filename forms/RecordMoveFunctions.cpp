#include "RecordMoveFunctions.h"

#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "ScriptNumber.h"

namespace {
// Events in which the form stands on the record being written or deleted.
const QStringList kBusyEvents = {QStringLiteral("OnPreSave"), QStringLiteral("OnPostSave"),
                                 QStringLiteral("OnDelete")};
}

void RecordMoveFunctions::addMove(FormFunctionTable &table, const QString &name, bool (FormSession::*move)())
{
    table.add(name, [this, move](Interpreter &interpreter, const ScriptArgs &, QString &result, QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, kBusyEvents, error))
            return;
        if (!(m_session.*move)())
            result = FormFunctionChecks::stopRun();
    });
}

void RecordMoveFunctions::addTo(FormFunctionTable &table)
{
    addMove(table, QStringLiteral("recmovenext"), &FormSession::moveNext);
    addMove(table, QStringLiteral("recmoveprev"), &FormSession::movePrevious);
    addMove(table, QStringLiteral("recmovefirst"), &FormSession::moveFirst);
    addMove(table, QStringLiteral("recmovelast"), &FormSession::moveLast);
    addMove(table, QStringLiteral("recaddnew"), &FormSession::newRecord);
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
        const int record = ScriptNumber::toInt(number);
        if (record < 1 || record > m_session.recordCount()) {
            error = QStringLiteral("Record number %1 does not exist!").arg(record);
            return;
        }
        if (!m_session.showRecord(record - 1))
            result = FormFunctionChecks::stopRun();
    });
}
