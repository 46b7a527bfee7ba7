/*
 * Registers the form-level script functions (frmload, frmclose, appquit, frmrequery, singleview,
 * tableview) in a function table, each as a lambda bound to this family's session. Every lambda
 * except frmload first needs an open form and running code outside the listed events, then hands
 * the work to the session or its host window. A host that declines sets result to the stop-run
 * value so the calling script halts; argument and SQL problems go into error instead.
 */
#include "FormViewFunctions.h"

#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "FormStore.h"
#include "Recordset.h"

namespace {
// Events checked by frmrequery and both view functions; while the code runs inside any of them,
// those calls return after notInEvent has filled error.
const QStringList kBusyEvents = {QStringLiteral("OnPreSave"), QStringLiteral("OnPostSave"),
                                 QStringLiteral("OnDelete")};
}

void FormViewFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("frmload"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        loadForm(args, error);
    });
    table.add(QStringLiteral("frmclose"), [this](Interpreter &interpreter, const ScriptArgs &, QString &result,
                                                 QString &error) {
        // In FormWindow, closeForm goes through the form's close request, and a declined request
        // returns false here, which stops the running code.
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, {QStringLiteral("OnCloseCmd")}, error))
            return;
        if (!m_session.host().closeForm())
            result = FormFunctionChecks::stopRun();
    });
    table.add(QStringLiteral("appquit"), [this](Interpreter &interpreter, const ScriptArgs &, QString &result,
                                                QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, {QStringLiteral("OnCloseCmd")}, error))
            return;
        if (!m_session.host().quitProgram())
            result = FormFunctionChecks::stopRun();
    });
    table.add(QStringLiteral("frmrequery"), [this](Interpreter &interpreter, const ScriptArgs &, QString &result,
                                                   QString &error) {
        if (!FormFunctionChecks::hasForm(m_session, error)
            || !FormFunctionChecks::notInEvent(interpreter, kBusyEvents, error))
            return;
        // Pending edits are confirmed and saved first; a failed or cancelled save stops the run,
        // so the requery never silently drops them. The reopen uses the same SQL and record index,
        // keeping the user at the same position.
        const FormSession::SaveOutcome outcome = m_session.confirmAndSave();
        if (outcome == FormSession::SaveOutcome::Failed || outcome == FormSession::SaveOutcome::Cancelled) {
            result = FormFunctionChecks::stopRun();
            return;
        }
        if (!m_session.reopen(m_session.currentSql(), m_session.currentIndex()))
            error = QStringLiteral("The form's SQL could not be run again.");
    });
    // Each registered lambda keeps its own copy of view; table is captured by reference only while
    // addTo runs.
    const auto addView = [this, &table](const QString &name, FormHost::View view) {
        table.add(name, [this, view](Interpreter &interpreter, const ScriptArgs &, QString &result, QString &error) {
            if (!FormFunctionChecks::hasForm(m_session, error)
                || !FormFunctionChecks::notInEvent(interpreter, kBusyEvents, error))
                return;
            if (!m_session.host().switchView(view))
                result = FormFunctionChecks::stopRun();
        });
    };
    addView(QStringLiteral("singleview"), FormHost::View::SingleRecordView);
    addView(QStringLiteral("tableview"), FormHost::View::TableView);
}

void FormViewFunctions::loadForm(const ScriptArgs &args, QString &error)
{
    const QString name = args.at(0).trimmed();
    const QString sql = args.at(1).trimmed();
    const QString flag = args.at(2);
    // The save comes before any argument is checked, so a call rejected for a bad argument still
    // leaves the current record saved.
    if (m_session.hasForm() && m_session.isChanged() && !m_session.saveRecord()) {
        error = QStringLiteral("Save current record failed. Form will not be opened");
        return;
    }
    // A non-empty SQL is tried on the form's connection before anything loads; an empty one means
    // the form's own SQL.
    if (!sql.isEmpty() && !Recordset(&m_session.connection()).openQuietly(sql)) {
        error = QStringLiteral("Error in SQL statment. Parameter 2. Use double quotes (ie. \"\") if you wish to use "
                               "the form's default SQL");
        return;
    }
    // The flag is not trimmed like the other two arguments, so "1" and "0" pass while " 1" is
    // rejected.
    if (!flag.isEmpty() && flag != QLatin1String("1") && flag != QLatin1String("0")) {
        error = QStringLiteral("Parameter 3 should be equal to 1 or 0, or should be left blank using double quotes "
                               "(ie. \"\")");
        return;
    }
    if (!FormStore(m_session.connection()).exists(name)) {
        error = QStringLiteral("Form '%1' does not exist!").arg(name);
        return;
    }
    if (!m_session.host().loadForm(name, sql, flag))
        error = QStringLiteral("Could not load form!");
}
