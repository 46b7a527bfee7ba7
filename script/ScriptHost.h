#pragma once

#include <QString>

// What event code needs from the program around it that is not a dialog: system sounds
// and starting programs or documents. The program installs its own (Qt's beep, the
// desktop's openers); without one, sounds are silent and programs start detached.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // kind: "asterisk", "exclamation", "hand", "question", "default" or anything else.
    virtual void beep(const QString &kind);
    // Starts the program (or opens the document) with the parameters; false on failure.
    virtual bool startProgram(const QString &program, const QString &parameters);

    // The host in use; a default one when none was installed.
    static ScriptHost &instance();
    static void setInstance(ScriptHost *host);
};
