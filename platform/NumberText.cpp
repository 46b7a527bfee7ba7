#include "NumberText.h"

#include <charconv>

// std::to_chars writes what printf writes in the C locale, whatever LC_NUMERIC says.
QString numberToText(double value, QChar decimalPoint)
{
    char buffer[400];
    char *end = buffer;
    if (value > 1e17) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 11).ptr;
        for (char *p = buffer; p < end; ++p) {
            if (*p >= 'a' && *p <= 'z')
                *p = char(*p - 32); // "%G" writes E+18 and INF
        }
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10).ptr;
        while (end > buffer && end[-1] == '0')
            --end;
        if (end > buffer && end[-1] == '.')
            --end;
    }
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (decimalPoint != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
