#pragma once

#include <QString>

// One column of a cursor as the device engine describes it.
struct EngineField {
    QString name;
    int type = 0;        // ADO type code: 2, 3, 5, 7, 11, 202, 203, 204, 205
    int definedSize = 0; // n of varchar(n)/varbinary(n); fixed sizes otherwise
};
