#pragma once

#include <QString>

#include <vector>

// What the evaluator's left-to-right scan meets in one stretch of a line, worked out once:
// literals, numbers, words, operators, separators, variables, sub-expressions, calls and
// connectors, with the positions they span. Running it gives exactly what scanning the
// characters again would give; the evaluator keeps one per line, start, end and mode.
// A program stops after a call: where the call ends is known only when it has run.
class ScanProgram {
public:
    struct Step {
        enum class Kind : unsigned char {
            Connector, Close, Literal, Operator, Separator, SubExpression, Variable, Call, Number, Word
        };
        Kind kind = Kind::Close;
        QChar ch;                 // operator or separator character
        bool numeric = false;     // a number token that reads as a number
        bool implicit = false;    // "(" or a digit follows at once: multiply
        bool followed = false;    // an operator (or an implicit multiplication) follows
        int connector = 0;        // 1 "and", 2 "or"
        int at = 0;               // where the step starts
        int next = 0;             // where the scan goes on after it (not known for a call)
        int close = 0;            // a sub-expression's closing parenthesis (or the end)
        double number = 0;
        QString text;             // literal, word or number text, operator, variable name
        int variable = -1;        // the variable's slot; -1: it does not exist
    };

    static ScanProgram compile(const QString &text, int start, int end, bool conditionMode);

    std::vector<Step> steps;
    int start = 0;
    int end = 0;
    bool conditionMode = false;
    int stop = 0;                 // where the scan ends when no step stops it earlier

    // Helpers shared with the evaluator.
    static bool isOperator(QChar c);
    static bool isBlank(QChar c);
    static bool isDigit(QChar c);
    // 1 "and " or 2 "or " by the four-character window at pos, else 0.
    static int connectorAt(const QString &text, int pos, int end);
    static int matchingParen(const QString &text, int pos, int end);
    static int skipCall(const QString &text, int from, int end);
    static bool operatorFollows(const QString &text, int pos, int end);
    static bool implicitFollows(const QString &text, int pos, int end);
};
