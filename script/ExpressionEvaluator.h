#pragma once

#include "ScanProgram.h"
#include "ScriptArgs.h"

#include <QString>
#include <QStringView>

class Interpreter;

// Scans the text inside a pair of parentheses once, left to right, into argument slots:
// no syntax tree and no operator precedence. Arithmetic folds into a running
// accumulator, comparisons are made at the end of a condition, and "and"/"or" chain
// strictly from left to right. Every value is text.
class ExpressionEvaluator {
public:
    explicit ExpressionEvaluator(Interpreter &interpreter) : m_interpreter(interpreter) {}

    // Evaluates text from pos (just after the opening parenthesis) up to the closing one or
    // end, leaving pos there. Returns "" on success or a "-1e" error text.
    QString evaluate(const QString &text, int &pos, int end, ScriptArgs &args,
                     bool conditionMode, bool arithmetic, bool caseSensitive);

    // 1 or 0; -1 when the operator is not one of = > < >= <= <>.
    static int compare(const QString &left, const QString &op, const QString &right,
                       bool caseSensitive);
    // The same, with the numbers the sides hold when they are known already.
    static int compare(const QString &left, const QString &op, const QString &right,
                       bool caseSensitive, const double *leftNumber, const double *rightNumber);
    // The next accumulator value; false on a division by zero.
    static bool combine(double accumulator, double operand, QChar op, int sign, double &result);

private:
    enum class Connector { None, And, Or };

    QString scan(const QString &text, int &pos, int end, ScriptArgs &args, bool conditionMode,
                 bool arithmetic, Connector &stop);
    const ScanProgram &programFor(const QString &text, int pos, int end, bool conditionMode,
                                   ScanProgram &scratch);
    const ScanProgram &findProgram(const QString &text, int pos, int end, bool conditionMode,
                                   ScanProgram &scratch);
    QString evaluateCondition(const QString &text, int &pos, int end, ScriptArgs &args,
                              bool arithmetic, bool caseSensitive);

    Interpreter &m_interpreter;
};
