#pragma once

#include <QChar>
#include <QString>

// The program's number-to-text rule: "%.11G" above 1e17, else "%.10f" with trailing
// zeros and a trailing point removed; the point becomes decimalPoint.
QString numberToText(double value, QChar decimalPoint = QLatin1Char('.'));
