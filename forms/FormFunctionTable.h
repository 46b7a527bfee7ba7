#pragma once

#include "ScriptArgs.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FormFunctionFamily;
class FormSession;
class Interpreter;

// The form-level built-ins of event code by name (the catalogue's lower-case spelling).
// Functions come in families (records, data, objects, lists, combo boxes), each a class
// in its own file that adds its functions here; families() lists them, so a new family
// is one line there.
class FormFunctionTable {
public:
    // Fills error (without marker) on failure; may set result as well.
    using Function = std::function<void(Interpreter &interpreter, const ScriptArgs &args, QString &result,
                                        QString &error)>;

    void add(const QString &name, Function function);
    const Function *find(const QString &name) const;
    bool contains(const QString &name) const { return m_functions.contains(name); }
    QStringList names() const { return m_functions.keys(); }

    // Every family of the program, made for one form session.
    static std::vector<std::unique_ptr<FormFunctionFamily>> families(FormSession &session);

private:
    QHash<QString, Function> m_functions;
    // The names code called last: it calls with the same text object again and again (its
    // parsed statements keep the catalogue's name), so the text's own storage finds the
    // function without hashing. Each entry keeps its text, so that storage stays the same.
    struct Recent {
        QString name;
        const Function *function = nullptr;
    };
    static constexpr int kRecent = 8;
    mutable Recent m_recent[kRecent];
    mutable int m_nextRecent = 0;
};
