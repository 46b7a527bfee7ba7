#pragma once

#include "CoreFunctions.h"
#include "ScanProgram.h"

#include <QHash>

#include <unordered_map>
#include <vector>
#include <QString>

class FormDispatch;

// One run of event code: its lines, where it stands, and what it learnt about its own
// text (joined continuation lines, block matches, parsed statement heads). The text does
// not change during a run, so none of that is worked out twice.
struct RunContext {
    enum class Event { Other, OnLoad, OnGetFocus, OnLostFocus };

    // What a statement starts with, found once per line and position.
    struct Head {
        enum class Kind { Nothing, Unknown, Missing, Paren, Assign, Field, Object, If, While, Cancel, Call };
        Kind kind = Kind::Unknown;
        int entry = -1;         // catalogue entry of a call
        int argStart = 0;       // where the arguments (or the value) begin
        QString name;           // the name to dispatch, or the name that was not found
        CoreFunctions::Function core = nullptr;
        QString variableName;   // of an assignment
        int variable = -1;      // its slot; -1 when no such variable
        bool textResult = false;    // str and the date functions stay out of arithmetic
        bool condition = false;     // _tst and _tstc take a condition
        bool caseSensitive = false; // _tstc
        bool arithmetic = true;     // off inside str(...)
        bool fewerAllowed = false;  // may also take 0 or 1 arguments
        bool listPopulate = false;  // may also take 1 or 2 arguments
    };

    FormDispatch *form = nullptr;
    QString displayName;
    QString eventName;
    QString objectName;
    bool isFormEvent = true;
    Event event = Event::Other;

    std::vector<QString> lines;     // trimmed; empty lines kept so numbers match the editor
    int current = 0;            // the line being run (the last piece of a continued line)
    int statementStart = 0;     // the first piece of the statement being run

    std::vector<QString> logical;   // joined statement text per first line, when known
    std::vector<int> logicalLast;   // its last line, -1 while unknown
    std::vector<char> lineSkipped;  // the statement is empty or a comment
    std::vector<Head *> lineHeads;  // the head of the statement at position 0, once known
    std::vector<QString> lowered;   // trimmed lower-case lines for block matching
    std::vector<int> endifOf, elseOf, elseifAfter, endwhileOf;   // -2 while unknown
    std::unordered_map<quint64, Head> heads;   // node-based: a Head never moves
    struct ProgramKey {
        int line;
        int start;
        int end;
        bool condition;
        bool operator==(const ProgramKey &o) const
        {
            return line == o.line && start == o.start && end == o.end && condition == o.condition;
        }
    };
    struct ProgramKeyHash {
        size_t operator()(const ProgramKey &k) const
        {
            return (size_t(k.line) * 1000003u) ^ (size_t(k.start) << 21) ^ (size_t(k.end) << 1) ^ size_t(k.condition);
        }
    };
    std::unordered_map<ProgramKey, ScanProgram, ProgramKeyHash> programs;
    std::vector<const ScanProgram *> linePrograms;   // the one a line used last

    // The statement text starting at line first; sets last to its last line.
    const QString &logicalLine(int first, int &last)
    {
        if (logicalLast[first] < 0)
            joinLine(first);
        last = logicalLast[first];
        return logical[first];
    }
    bool continuesPrevious(int line) const;
    // The matching block line after line (-1: none); target 0 endif, 1 else, 2 elseif.
    int matchIf(int line, int target)
    {
        const int known = (target == 0 ? endifOf : target == 1 ? elseOf : elseifAfter)[line];
        return known != -2 ? known : findIf(line, target);
    }
    int matchEndwhile(int line) { return endwhileOf[line] != -2 ? endwhileOf[line] : findEndwhile(line); }

    void setCode(const QString &code);
    int lineCount() const { return int(lines.size()); }

private:
    void joinLine(int first);
    int findIf(int line, int target);
    int findEndwhile(int line);
};
