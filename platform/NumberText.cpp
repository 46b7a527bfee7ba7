#include "NumberText.h"

#include <cstdio>

QString numberToText(double value, QChar decimalPoint)
{
    char buffer[400];
    if (value > 1e17) {
        std::snprintf(buffer, sizeof buffer, "%.11G", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.10f", value);
        char *end = buffer + std::char_traits<char>::length(buffer);
        while (end > buffer && end[-1] == '0')
            --end;
        if (end > buffer && end[-1] == '.')
            --end;
        *end = '\0';
    }
    QString text = QString::fromLatin1(buffer);
    if (decimalPoint != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
