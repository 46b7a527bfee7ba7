#pragma once

#include <QString>

class FormObject;
class FormWindow;

// The Form and Filter menu commands a form view shares with the Results page: column
// math over the current object's field, sorts and filters merged into the form's SQL, the
// advanced filter and Remove Filter. The computing and SQL rewriting are the Results
// page's own classes; this adds the form's object checks and reopens the form's records.
class FormCommands {
public:
    enum Command {
        CmdSum = 34101,
        CmdAverage,
        CmdMin,
        CmdMax,
        CmdSortAscending,
        CmdSortDescending,
        CmdAdvancedFilter,
        CmdRemoveFilter,
        CmdFilterFirst = 34120, // + FilterCommand::Kind
    };

    // Adds the commands to the window's menus.
    static void install(FormWindow &window);

    static void columnMath(FormWindow &window, int command);
    static void sort(FormWindow &window, bool ascending);
    static void filter(FormWindow &window, int kind);
    static void advancedFilter(FormWindow &window);
    static void removeFilter(FormWindow &window);

    static QString selectTitle() { return QStringLiteral("Select Correct Object"); }

private:
    // The current object when it is one of the kinds allowed and bound, else null after
    // telling the user which rule it breaks.
    static FormObject *boundObject(FormWindow &window, bool allowCheckBox, const QString &kindsMessage);
    // The pending-changes check: false when the user cancelled or the save failed.
    static bool settle(FormWindow &window);
    // The object a sort or filter works on, after the pending-changes check.
    static FormObject *sortObject(FormWindow &window);
    // Reopens the form's records on the SQL at the first record; false after telling why.
    static bool reopen(FormWindow &window, const QString &sql);
};
