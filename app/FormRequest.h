#pragma once

#include <QString>

// A form to run in a window of its own.
struct FormRequest {
    // The mode a request made at start-up carries (the program was started for the form)
    // and the one of the Forms page's Show Form.
    static constexpr int kFromShortcut = 3;
    static constexpr int kFormView = 1;
    // The Forms page's New and Edit: the form designer (a new form for an empty name).
    static constexpr int kFormDesign = 2;

    QString formName;
    int show = 1;
    int mode = kFromShortcut;
    int objectIndex = -1;
};
