#pragma once

#include <QString>

// What event code needs from the program around it that is not a dialog: system sounds,
// sound files, starting programs or documents, and deleting files. The default host does
// these on the desktop; tools and tests install their own.
//
// Code of a database that starts a program or changes a file asks the user first
// (CodePermission); the checked calls below do that for every host, so the program and
// the headless tools ask the same way.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // kind: "asterisk", "exclamation", "hand", "question", "default" or anything else.
    virtual void beep(const QString &kind);
    // Starts the program (or opens the document) with the parameters; false on failure.
    virtual bool startProgram(const QString &program, const QString &parameters);
    virtual bool deleteFile(const QString &path);
    // Plays a sound file (waits for its end unless async); false when it cannot be played.
    virtual bool playSound(const QString &path, bool async, bool loop);

    // The same for code of the database file database ("" for code of no database), after
    // the user allowed it. False with refusal filled when the user refused; false with an
    // empty refusal when the program or file itself failed.
    bool startProgramFor(const QString &database, const QString &program, const QString &parameters,
                         QString &refusal);
    bool deleteFileFor(const QString &database, const QString &path, QString &refusal);
    // Asks whether code of the database may write (create, replace or append to) a file.
    static bool mayWriteFile(const QString &database, const QString &path, QString &refusal);

    // The host in use; a default one when none was installed.
    static ScriptHost &instance();
    static void setInstance(ScriptHost *host);
};
