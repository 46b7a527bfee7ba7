#pragma once

#include "RunContext.h"
#include "ScriptArgs.h"

#include <QString>

#include <memory>
#include <vector>

class FormDispatch;
class FunctionCatalogue;

// Runs event code: splits it into lines, runs statements one by one (assignments, if /
// elseif / else / endif, while / endwhile, cancel, built-in calls) and reports the outcome.
// Statement results are text; one starting "-1e" is an error whose message follows, one
// starting "+2r" stops the run without an error.
class Interpreter {
public:
    // Uses the given catalogue, or the program's shared one (loaded on first use).
    explicit Interpreter(FunctionCatalogue *catalogue = nullptr);

    // Runs code for an event of a form (isFormEvent) or of the object objectName. An error
    // is shown in one message box naming its line. Returns 0, or -2 when the caller must
    // cancel the action that raised the event (an error or cancel()).
    int runCode(FormDispatch *form, const QString &code, const QString &displayName,
                const QString &eventName, bool isFormEvent, const QString &objectName = QString());

    // Runs lines first .. end-1 of the current run; returns the first error or stop, else the
    // last statement's result (an assignment's is empty: only failures are read back).
    QString executeBlock(int first, int end);
    // Runs one statement of text from pos (0 for a whole line; inside an expression, at a
    // call). Leaves pos after the call's closing parenthesis. textResult tells whether the
    // result must stay out of arithmetic.
    QString executeStatement(const QString &text, int &pos, int end, bool *textResult = nullptr);

    // The switches the form runtime sets to keep code of some events from running.
    void setOnLoadSuppressed(bool on) { m_onLoadOff = on; }
    void setOnGetFocusSuppressed(bool on) { m_onGetFocusOff = on; }
    void setOnLostFocusSuppressed(bool on) { m_onLostFocusOff = on; }
    void setClosing(bool on) { m_closing = on; }
    bool onLoadSuppressed() const { return m_onLoadOff; }
    bool onGetFocusSuppressed() const { return m_onGetFocusOff; }
    bool onLostFocusSuppressed() const { return m_onLostFocusOff; }
    bool closing() const { return m_closing; }

    FunctionCatalogue &catalogue() const { return *m_catalogue; }

    // Makes sure the shared catalogue is loaded (from path, or funct.lan beside the program);
    // when it cannot be read, says so in a message box and returns false. Every call in
    // event code then fails as an unknown function.
    static bool checkCatalogue(const QString &path = QString());
    // The run in progress (the innermost one while runs nest), or nullptr.
    RunContext *currentRun() const { return m_run; }

    // A result starting "-1e" (error) or "+2r" (stop).
    static bool isError(const QString &result)
    {
        return result.size() >= 3 && result.at(0) == QLatin1Char('-') && result.at(1) == QLatin1Char('1')
               && result.at(2) == QLatin1Char('e');
    }
    static bool isFailure(const QString &result)
    {
        return result.size() >= 3 && ((result.at(0) == QLatin1Char('-') && result.at(1) == QLatin1Char('1')
                                        && result.at(2) == QLatin1Char('e'))
                                       || (result.at(0) == QLatin1Char('+') && result.at(1) == QLatin1Char('2')
                                           && result.at(2) == QLatin1Char('r')));
    }

    // The longest text a value may hold; longer ones fail instead of exhausting memory.
    static constexpr int kMaxText = 1 << 23;
    static QString tooLong() { return QStringLiteral("The text is too long."); }

    // Nesting of statements and expressions is bounded so that no code can exhaust the stack.
    static constexpr int kMaxDepth = 200;
    static QString tooDeep();
    class DepthGuard {
    public:
        explicit DepthGuard(Interpreter &interpreter) : m_interpreter(interpreter) { ++m_interpreter.m_depth; }
        ~DepthGuard() { --m_interpreter.m_depth; }
        bool ok() const { return m_interpreter.m_depth <= kMaxDepth; }
    private:
        Interpreter &m_interpreter;
    };

private:
    using Head = RunContext::Head;

    Head parseHead(const QString &text, int pos, int end) const;
    QString runIf(const QString &text, int firstParen);
    QString runWhile(const QString &text);
    QString fieldReference(const QString &text, int &pos, int end);
    QString objectReference(const QString &text, int &pos, int end);
    QString callBuiltIn(const QString &name, const ScriptArgs &args);
    bool suppressed() const;
    ScriptArgs &argsForDepth();

    FunctionCatalogue *m_catalogue;
    RunContext *m_run = nullptr;
    std::vector<std::unique_ptr<ScriptArgs>> m_args;   // one per nesting level
    int m_depth = 0;
    bool m_onLoadOff = false;
    bool m_onGetFocusOff = false;
    bool m_onLostFocusOff = false;
    bool m_closing = false;
};
