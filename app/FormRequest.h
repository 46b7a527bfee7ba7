#pragma once

#include <QString>

// A form to run in a window of its own.
struct FormRequest {
    QString formName;
    int show = 1;
    int mode = 3;
    int objectIndex = -1;
};
