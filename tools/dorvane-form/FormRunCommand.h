#pragma once

#include <QString>
#include <QStringList>

// dorvane-form run DB FORM [--answer TEXT]... [--do ACTION]...: opens the real form view
// offscreen and carries out the actions in order (see FormActionRunner).
class FormRunCommand {
public:
    enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

    // The whole program for the run command (it needs the widgets' application).
    static int main(int argc, char **argv);
    static QString helpText();
};
