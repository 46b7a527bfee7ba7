/*
 * Registers three read-only script functions, giving the session's current record number counted
 * from 1, its record count and its current SQL text.
 */
#include "RecordPositionFunctions.h"

#include "FormSession.h"

void RecordPositionFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("_recnum"), [this](Interpreter &, const ScriptArgs &, QString &result, QString &) {
        // The 0-based index plus one, so the first record reads as 1.
        result = QString::number(m_session.currentIndex() + 1);
    });
    table.add(QStringLiteral("_rectotal"), [this](Interpreter &, const ScriptArgs &, QString &result, QString &) {
        result = QString::number(m_session.recordCount());
    });
    table.add(QStringLiteral("_currentsql"), [this](Interpreter &, const ScriptArgs &, QString &result, QString &) {
        result = m_session.currentSql();
    });
}
