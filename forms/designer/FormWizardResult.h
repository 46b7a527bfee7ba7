#pragma once

#include <QString>
#include <QStringList>

// What the form wizard was told: generate a layout or start blank, the record source, the
// chosen fields in order, the colours (stored form: red in the low byte), where the labels
// go, and whether the records may be changed.
struct FormWizardResult {
    bool generate = true;
    QString recordSource;
    QStringList fields;
    int backColour = 0xFFFFFF;
    int labelColour = 0x000000;
    bool labelsLeft = true;
    bool readOnly = false;
};
