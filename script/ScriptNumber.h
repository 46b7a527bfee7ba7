#pragma once

#include <QString>
#include <QStringView>

// How event code reads text as a number and writes numbers as text.
class ScriptNumber {
public:
    // Accepts blanks, an optional sign, digits with at most one decimal point (at least one
    // digit), an optional exponent, blanks. value is set only on success.
    static bool read(QStringView text, double &value);
    static bool isNumeric(QStringView text);
    // The value of a text, 0 when it is not a number.
    static double valueOf(QStringView text);
    // The value truncated toward zero and held within the 32-bit range.
    static int toInt(double value);
    // The program's number-to-text rule, with a quick path for whole numbers.
    static QString toText(double value);
};
