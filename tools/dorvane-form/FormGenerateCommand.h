#pragma once

#include <QString>

// dorvane-form generate DB SOURCE FORM [options]: makes and stores a form from a record
// source by the form wizard's rules, without the window.
class FormGenerateCommand {
public:
    enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

    // The whole program for the generate command (text widths need the widgets' fonts).
    static int main(int argc, char **argv);
    static QString helpText();
};
