/*
 * Reads event-code number texts with a hand scan. Texts of plain digits take a quick path; any
 * other text has its whole shape checked first, then an ASCII copy goes to std::from_chars. Whole
 * values are written back as text by a digit-pair writer. isNumeric, valueOf and toInt build on
 * read and on clamping.
 */
#include "ScriptNumber.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

bool ScriptNumber::read(QStringView view, double &value)
{
    const char16_t *text = view.utf16();
    qsizetype i = 0;
    qsizetype n = view.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    while (n > i && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    // Blank texts fail, and so do trimmed texts over 300 characters, which also keeps the copy
    // inside buffer.
    if (i >= n || n - i > 300)
        return false;

    const qsizetype start = i;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    int digits = 0;
    qint64 whole = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        // Only the first 18 digits are added up, so whole cannot overflow; whole is used only for
        // at most 15 digits, which a double holds exactly.
        if (digits < 18)
            whole = whole * 10 + (text[i] - u'0');
        ++digits;
        ++i;
    }
    // Example: " -42 " trims to "-42"; the sign is read, whole becomes 42, and i reaches n with 2
    // digits, giving -42 without from_chars.
    bool simple = i == n && digits > 0 && digits <= 15;
    if (simple) {
        value = negative ? -double(whole) : double(whole);
        return true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ++digits;
            ++i;
        }
    }
    // A point without digits, such as "." or "-.", fails; ".5" and "5." pass.
    if (digits == 0)
        return false;
    // An "e" with no digit after it is not an exponent, so "1e" stops at the 'e' and fails the end
    // check.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && text[j] >= u'0' && text[j] <= u'9') {
            while (j < n && text[j] >= u'0' && text[j] <= u'9')
                ++j;
            i = j;
        }
    }
    if (i != n)
        return false;

    char buffer[320];
    qsizetype k = 0;
    // Every character left is an ASCII digit, sign, point or e, so narrowing to char keeps it.
    for (qsizetype p = start; p < n; ++p) {
        const char c = char(text[p]);
        if (c == '+' && p == start)
            continue;   // from_chars takes no leading plus
        buffer[k++] = c;
    }
    buffer[k] = '\0';
    double parsed = 0;
    const auto result = std::from_chars(buffer, buffer + k, parsed);
    // from_chars leaves parsed untouched when out of range, so it is set here: "1e999" gives
    // infinity and "-1e-999" gives -0.0.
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
    // NaN gives 0, 3.9e9 gives the int maximum, and -2.7 gives -2.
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
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        // Negative zero, fractions and magnitudes of 1e15 or more go to numberToText; 24 units
        // hold the 15 digits at most and a sign.
        char16_t buffer[24];
        char16_t *end = buffer + 24;
        char16_t *p = end;
        qint64 n = qint64(value);
        const bool negative = n < 0;
        quint64 u = negative ? quint64(-n) : quint64(n);
        // Digits are written from the end, two per division: for 1234 the pair 34 writes '4' then
        // '3', then 12 writes '2', and '1' comes last.
        while (u >= 100) {
            const unsigned pair = unsigned(u % 100);
            u /= 100;
            *--p = char16_t(u'0' + pair % 10);
            *--p = char16_t(u'0' + pair / 10);
        }
        if (u >= 10) {
            *--p = char16_t(u'0' + u % 10);
            u /= 10;
        }
        *--p = char16_t(u'0' + u);
        if (negative)
            *--p = u'-';
        return QString(reinterpret_cast<const QChar *>(p), end - p);
    }
    return numberToText(value);
}
