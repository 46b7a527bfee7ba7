#include "ScriptNumber.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
}

bool ScriptNumber::read(QStringView text, double &value)
{
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i >= n || n - i > 300)
        return false;

    const qsizetype start = i;
    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int digits = 0;
    qint64 whole = 0;
    while (i < n && isDigit(text[i])) {
        if (digits < 18)
            whole = whole * 10 + (text[i].unicode() - '0');
        ++digits;
        ++i;
    }
    bool simple = i == n && digits > 0 && digits <= 15;
    if (simple) {
        value = negative ? -double(whole) : double(whole);
        return true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    if (i != n)
        return false;

    char buffer[320];
    qsizetype k = 0;
    for (qsizetype p = start; p < n; ++p) {
        const char c = char(text[p].unicode());
        if (c == '+' && p == start)
            continue;   // from_chars takes no leading plus
        buffer[k++] = c;
    }
    buffer[k] = '\0';
    double parsed = 0;
    const auto result = std::from_chars(buffer, buffer + k, parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Only an exponent can leave the range: the nearest value is 0 or infinite.
        const bool tiny = std::strstr(buffer, "e-") || std::strstr(buffer, "E-");
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (buffer[0] == '-')
            parsed = -parsed;
    } else if (result.ec != std::errc() || result.ptr != buffer + k) {
        return false;
    }
    value = parsed;
    return true;
}

bool ScriptNumber::isNumeric(QStringView text)
{
    double ignored = 0;
    return read(text, ignored);
}

double ScriptNumber::valueOf(QStringView text)
{
    double value = 0;
    return read(text, value) ? value : 0.0;
}

int ScriptNumber::toInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

QString ScriptNumber::toText(double value)
{
    // Whole numbers well inside the exact range print the same as "%.10f" trimmed.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value)))
        return QString::number(qint64(value));
    return numberToText(value);
}
