/*
 * Maps dialect and free-form declared types to engine type codes and sizes. toStorage turns
 * incoming values into the stored form each type needs: dates become 19-character "yyyy-MM-dd
 * HH:mm:ss" text, Bit values become -1 or 0, and integers are range-checked. checkClause writes
 * named CHECK constraints that make SQLite enforce the same rules on its own writes, and
 * checkFailureCode maps a failed constraint back to an engine code by its name. Dates are held in
 * memory as UTC QDateTime values, so their calendar fields never shift. sqlLiteral renders stored
 * values as SQL text, and parseDate reads ISO, US, system-locale and time-only text.
 */
#include "EngineTypes.h"

#include "EngineError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// maxNameLength limits isValidName; maxVarSize is the largest declared size accepted for VarChar
// and VarBinary.
const int maxNameLength = 128;
const int maxVarSize = 4000;

// Finds the first parenthesised count of 1 to 9 digits, with spaces allowed inside; "varchar( 50
// )" gives 50. The nine-digit cap keeps toInt within int range.
bool sizeFrom(const QString &text, int *size)
{
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d{1,9})\\s*\\)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    *size = m.captured(1).toInt();
    return true;
}

// Same as the byte reader in the session code, but on QString: -1 on a non-digit, and the caller
// must keep the indices in range.
int digits(const QString &t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH:mm:ss" (or with a T), without
// Qt's format parser: dates are read on every write and comparison.
bool parseIsoParts(const QString &t, QDate *date, QTime *time)
{
    const int n = t.size();
    // The length is checked before any index is read, and the 16-character form never reaches
    // index 16, so every t.at call stays inside the text.
    if ((n != 10 && n != 16 && n != 19) || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    *date = QDate(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    if (!date->isValid())
        return false;
    *time = QTime(0, 0);
    if (n > 10) {
        if ((t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')) || t.at(13) != QLatin1Char(':')
            || (n == 19 && t.at(16) != QLatin1Char(':')))
            return false;
        *time = QTime(digits(t, 11, 2), digits(t, 14, 2), n == 19 ? digits(t, 17, 2) : 0);
        if (!time->isValid())
            return false;
    }
    return true;
}

// Fills a fixed 19-character buffer, writing each field's digits right to left and zero-padded to
// its width; hour 7 at width 2 becomes "07".
QString isoFromParts(const QDate &d, const QTime &t)
{
    QString s(19, QLatin1Char('0'));
    auto put = [&s](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            s[i] = QLatin1Char(char('0' + value % 10));
    };
    put(0, d.year(), 4);
    s[4] = QLatin1Char('-');
    put(5, d.month(), 2);
    s[7] = QLatin1Char('-');
    put(8, d.day(), 2);
    s[10] = QLatin1Char(' ');
    put(11, t.hour(), 2);
    s[13] = QLatin1Char(':');
    put(14, t.minute(), 2);
    s[16] = QLatin1Char(':');
    put(17, t.second(), 2);
    return s;
}

bool parseIso(const QString &t, QDateTime *out)
{
    QDate date;
    QTime time;
    if (!parseIsoParts(t, &date, &time))
        return false;
    *out = EngineTypes::floating(date, time);
    return true;
}

// Qt's format parser reads into local time, where a time inside a daylight-saving gap is
// invalid and an ambiguous one gets a zone; naming UTC keeps the calendar value as written.
QDateTime floatingFromString(const QString &text, const QString &format)
{
    // The " t" added to the format reads the appended " UTC" as the time zone.
    return QDateTime::fromString(text + QLatin1String(" UTC"), format + QLatin1String(" t"));
}

QDateTime floatingFromLocale(const QLocale &locale, const QString &text, QLocale::FormatType type)
{
    return locale.toDateTime(text + QLatin1String(" UTC"), locale.dateTimeFormat(type) + QLatin1String(" t"));
}

// Tries a C-locale integer, then a C-locale double, then the system locale, so "1,5" reads where
// the comma is the decimal mark. Empty or blank text, infinity and NaN give false.
bool parseNumber(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok) {
        *out = double(i);
        return true;
    }
    double d = t.toDouble(&ok);
    if (!ok)
        d = QLocale::system().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// std::round takes halves away from zero before the range check. SmallInt holds -32768 to 32767
// and Integer holds -2147483648 to 2147483647, so 32767.4 stores 32767 and 32767.5 rounds to 32768
// and fails.
int32_t integerStorage(int type, double value, QVariant *stored)
{
    const double rounded = std::round(value);
    const double limit = type == EngineTypes::SmallInt ? 32768.0 : 2147483648.0;
    if (rounded < -limit || rounded > limit - 1)
        return EngineError::CannotStore;
    *stored = qlonglong(rounded);
    return 0;
}

int32_t bitStorage(const QVariant &value, QVariant *stored)
{
    if (value.typeId() == QMetaType::Bool) {
        *stored = qlonglong(value.toBool() ? -1 : 0);
        return 0;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on")) {
            *stored = qlonglong(-1);
            return 0;
        }
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off")) {
            *stored = qlonglong(0);
            return 0;
        }
        double d = 0;
        if (!parseNumber(t, &d))
            return EngineError::TypeConversion;
        *stored = qlonglong(d != 0 ? -1 : 0);
        return 0;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return EngineError::TypeConversion;
    *stored = qlonglong(d != 0 ? -1 : 0);
    return 0;
}

int32_t numberStorage(int type, const QVariant &value, QVariant *stored)
{
    double d = 0;
    const int id = value.typeId();
    // Bool gives the same -1 and 0 that a Bit stores. Dates and bytes are refused outright.
    if (id == QMetaType::Bool) {
        d = value.toBool() ? -1 : 0;
    } else if (id == QMetaType::QString) {
        if (!parseNumber(value.toString(), &d))
            return EngineError::TypeConversion;
    } else if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QByteArray) {
        return EngineError::TypeConversion;
    } else {
        bool ok = false;
        if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt
            || id == QMetaType::ULongLong) {
            const qlonglong i = value.toLongLong(&ok);
            // Integer inputs go to integer targets as whole numbers, skipping the finiteness check
            // they cannot fail; for Double they are widened.
            if (ok && type != EngineTypes::Double)
                return integerStorage(type, double(i), stored);
            d = double(i);
        } else {
            d = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d))
            return EngineError::TypeConversion;
    }
    if (type == EngineTypes::Double) {
        *stored = d;
        return 0;
    }
    return integerStorage(type, d, stored);
}

int32_t dateStorage(const QVariant &value, QVariant *stored)
{
    QDateTime dt;
    const int id = value.typeId();
    if (id == QMetaType::QString) {
        // ISO text needs no time zone work: the common case of imports and SQL.
        QDate date;
        QTime time;
        const QString text = value.toString().trimmed();
        // Text that is already in the stored form is kept as given. Other ISO forms, with a T or
        // without seconds or time, are rebuilt into the 19-character form with zeros filled in.
        if (parseIsoParts(text, &date, &time)) {
            *stored = text.size() == 19 && text.at(10) == QLatin1Char(' ') ? text : isoFromParts(date, time);
            return 0;
        }
    }
    // Non-ISO text goes through parseDate with day-first order; QDate values become midnight.
    // Anything that is still invalid is refused.
    if (id == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (id == QMetaType::QDate)
        dt = EngineTypes::floating(value.toDate(), QTime(0, 0));
    else if (id == QMetaType::QString)
        EngineTypes::parseDate(value.toString(), false, &dt);
    if (!dt.isValid())
        return EngineError::TypeConversion;
    *stored = EngineTypes::isoText(dt);
    return 0;
}

// Bytes are refused. Dates become stored date text, doubles 15-significant-digit text (0.1 gives
// "0.1") and Bool "-1" or "0". Only VarChar is length-limited, counted in QString characters.
int32_t textStorage(int type, int size, const QVariant &value, QVariant *stored)
{
    QString text;
    const int id = value.typeId();
    if (id == QMetaType::QByteArray)
        return EngineError::TypeConversion;
    if (id == QMetaType::QDateTime || id == QMetaType::QDate)
        text = EngineTypes::isoText(id == QMetaType::QDate ? EngineTypes::floating(value.toDate(), QTime(0, 0))
                                                           : value.toDateTime());
    else if (id == QMetaType::Double)
        text = QString::number(value.toDouble(), 'g', 15);
    else if (id == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else
        text = value.toString();
    if (type == EngineTypes::VarChar && text.size() > size)
        return EngineError::TooLong;
    *stored = text;
    return 0;
}

// Strings are stored as their UTF-8 bytes. Only VarBinary is length-limited, and the limit counts
// bytes.
int32_t binaryStorage(int type, int size, const QVariant &value, QVariant *stored)
{
    QByteArray bytes;
    const int id = value.typeId();
    if (id == QMetaType::QByteArray)
        bytes = value.toByteArray();
    else if (id == QMetaType::QString)
        bytes = value.toString().toUtf8();
    else
        return EngineError::TypeConversion;
    if (type == EngineTypes::VarBinary && bytes.size() > size)
        return EngineError::TooLong;
    *stored = bytes;
    return 0;
}

}

// Strict reading of a dialect type name. The text is lower-cased with whitespace collapsed, and
// the part before any '(' must match exactly. Fixed types must carry no size, and sized types need
// 1 to 4000. "VARCHAR(50)" gives VarChar 50, while "int(4)", "varchar(0)" and a '(' with no
// readable count all fail.
bool EngineTypes::parseDialectType(const QString &declared, int *type, int *size)
{
    QString t = declared.simplified().toLower();
    int n = 0;
    const bool sized = sizeFrom(t, &n);
    const int paren = t.indexOf(QLatin1Char('('));
    const QString base = (paren >= 0 ? t.left(paren) : t).trimmed();
    if (paren >= 0 && !sized)
        return false;
    auto fixed = [&](int code) {
        if (sized)
            return false;
        *type = code;
        *size = fixedSize(code);
        return true;
    };
    auto withSize = [&](int code) {
        if (!sized || n < 1 || n > maxVarSize)
            return false;
        *type = code;
        *size = n;
        return true;
    };
    if (base == QLatin1String("smallint"))
        return fixed(SmallInt);
    if (base == QLatin1String("int") || base == QLatin1String("integer"))
        return fixed(Integer);
    if (base == QLatin1String("float") || base == QLatin1String("double")
        || base == QLatin1String("real"))
        return fixed(Double);
    if (base == QLatin1String("datetime") || base == QLatin1String("date"))
        return fixed(DateTime);
    if (base == QLatin1String("bit"))
        return fixed(Bit);
    if (base == QLatin1String("text") || base == QLatin1String("ntext")
        || base == QLatin1String("memo"))
        return fixed(Text);
    if (base == QLatin1String("long varbinary") || base == QLatin1String("image"))
        return fixed(LongVarBinary);
    if (base == QLatin1String("varchar") || base == QLatin1String("nvarchar")
        || base == QLatin1String("char") || base == QLatin1String("nchar"))
        return withSize(VarChar);
    if (base == QLatin1String("varbinary") || base == QLatin1String("binary"))
        return withSize(VarBinary);
    return false;
}

// Fallback for declared types outside the dialect, matched by substrings in a fixed order. bit and
// bool come before int, and smallint and tinyint before int, so "BIGINT" gives Integer and
// "TINYINT" gives SmallInt. "nvarchar(max)" has no count and becomes Text, and an empty
// declaration also becomes Text.
void EngineTypes::mapDeclaredType(const QString &declared, int *type, int *size)
{
    if (parseDialectType(declared, type, size))
        return;
    const QString t = declared.toLower();
    int n = 0;
    const bool sized = sizeFrom(t, &n) && n > 0;
    if (t.contains(QLatin1String("bool")) || t.contains(QLatin1String("bit")))
        *type = Bit;
    else if (t.contains(QLatin1String("smallint")) || t.contains(QLatin1String("tinyint")))
        *type = SmallInt;
    else if (t.contains(QLatin1String("int")))
        *type = Integer;
    else if (t.contains(QLatin1String("char")) && sized)
        *type = VarChar;
    else if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text"))
             || t.contains(QLatin1String("clob")) || t.isEmpty())
        *type = Text;
    else if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
        *type = DateTime;
    else if (t.contains(QLatin1String("binary")) && sized && !t.contains(QLatin1String("long")))
        *type = VarBinary;
    else if (t.contains(QLatin1String("binary")) || t.contains(QLatin1String("blob"))
             || t.contains(QLatin1String("image")))
        *type = LongVarBinary;
    else if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa"))
             || t.contains(QLatin1String("doub")) || t.contains(QLatin1String("num"))
             || t.contains(QLatin1String("dec")))
        *type = Double;
    else
        *type = Text;
    *size = (*type == VarChar || *type == VarBinary) ? n : fixedSize(*type);
}

// VarChar, VarBinary and unknown codes give 0, since the first two carry their declared size.
int EngineTypes::fixedSize(int type)
{
    switch (type) {
    case SmallInt:
        return 2;
    case Integer:
        return 4;
    case Double:
    case DateTime:
        return 8;
    case Bit:
        return 2;
    case Text:
        return 32000;
    case LongVarBinary:
        return 65469;
    default:
        return 0;
    }
}

// Named constraints, so that a failed write maps back to the right code. No IN lists:
// SQLite builds a small table for one on every write.
QString EngineTypes::checkClause(const QString &c, int type, int size)
{
    // c is placed into the SQL as given. Text and LongVarBinary get no clause, so their checks are
    // the engine's only.
    switch (type) {
    case SmallInt:
    case Integer: {
        const QString limit = type == SmallInt ? QStringLiteral("32767") : QStringLiteral("2147483647");
        // dv_type requires true integer storage, so text or real values fail. "-%2-1" spells the
        // low bound as -32767-1, that is -32768.
        return QStringLiteral(" CONSTRAINT dv_type CHECK(%1 IS NULL OR typeof(%1) = 'integer')"
                              " CONSTRAINT dv_range CHECK(%1 BETWEEN -%2-1 AND %2)")
            .arg(c, limit);
    }
    case Double:
        return QStringLiteral(" CONSTRAINT dv_type CHECK(%1 IS NULL OR typeof(%1) = 'real' OR typeof(%1) = 'integer')").arg(c);
    case DateTime:
        // substr is 1-based, so positions 5 and 14 are the dash at index 4 and the colon at index
        // 13 of the stored form.
        return QStringLiteral(" CONSTRAINT dv_type CHECK(%1 IS NULL OR (typeof(%1)='text' AND length(%1)=19 "
                              "AND substr(%1,5,1)='-' AND substr(%1,14,1)=':'))")
            .arg(c);
    case Bit:
        return QStringLiteral(" CONSTRAINT dv_type CHECK(%1 IS NULL OR %1 = -1 OR %1 = 0)").arg(c);
    case VarChar:
        // length() counts characters here, matching textStorage's check. In the VarBinary clause,
        // the cast to BLOB makes length count bytes even when the value is text.
        return QStringLiteral(" CONSTRAINT dv_toolong CHECK(length(%1) <= %2)").arg(c).arg(size);
    case VarBinary:
        return QStringLiteral(" CONSTRAINT dv_toolong CHECK(length(CAST(%1 AS BLOB)) <= %2)").arg(c).arg(size);
    default:
        return QString();
    }
}

// SQLite names the failed constraint in its message, so the dv_ names chosen by checkClause lead
// back to the code the engine would have given. An unnamed failure gives CannotStore.
int32_t EngineTypes::checkFailureCode(const QString &message)
{
    if (message.contains(QLatin1String("dv_toolong")))
        return EngineError::TooLong;
    if (message.contains(QLatin1String("dv_range")))
        return EngineError::CannotStore;
    if (message.contains(QLatin1String("dv_type")))
        return EngineError::TypeConversion;
    return EngineError::CannotStore;
}

int32_t EngineTypes::toStorage(int type, int size, const QVariant &value, QVariant *stored)
{
    // An invalid or null value is stored as SQL NULL for every type and counts as success.
    if (!value.isValid() || value.isNull()) {
        *stored = QVariant();
        return 0;
    }
    switch (type) {
    case SmallInt:
    case Integer:
    case Double:
        return numberStorage(type, value, stored);
    case Bit:
        return bitStorage(value, stored);
    case DateTime:
        return dateStorage(value, stored);
    case VarChar:
    case Text:
        return textStorage(type, size, value, stored);
    case VarBinary:
    case LongVarBinary:
        return binaryStorage(type, size, value, stored);
    // Unknown type codes keep the value unchanged.
    default:
        *stored = value;
        return 0;
    }
}

QString EngineTypes::sqlLiteral(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(stored.toLongLong());
    // 17 significant digits read back as the same double. ".0" is added when there is neither a
    // point nor an exponent, so 3.0 prints "3.0" and SQLite reads it as a real, not an integer.
    case QMetaType::Double: {
        QString s = QString::number(stored.toDouble(), 'g', 17);
        if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
            s += QLatin1String(".0");
        return s;
    }
    case QMetaType::QByteArray:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(stored.toByteArray().toHex()));
    // Single quotes are doubled inside a quoted literal, so it's becomes 'it''s'.
    default: {
        QString s = stored.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Tries, in order: the fast ISO parse, the ISO or US formats chosen by monthFirst, the system
// locale's short then long date-time and date formats, the remaining format list, and finally
// time-only formats. Every Qt parse goes through the UTC helpers, so no daylight-saving gap
// invalidates a time.
bool EngineTypes::parseDate(const QString &text, bool monthFirst, QDateTime *out)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return false;
    static const QStringList iso = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy/MM/dd HH:mm:ss"), QStringLiteral("yyyy/MM/dd")};
    static const QStringList us = {
        QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy h:mm:ss AP"),
        QStringLiteral("M/d/yyyy H:mm"), QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy"), QStringLiteral("M/d/yy")};
    static const QStringList times = {QStringLiteral("H:mm:ss"), QStringLiteral("h:mm:ss AP"),
                                      QStringLiteral("H:mm"), QStringLiteral("h:mm AP")};
    auto tryFormats = [&](const QStringList &formats) {
        for (const QString &f : formats) {
            QDateTime dt = floatingFromString(t, f);
            if (dt.isValid()) {
                // Qt reads a two-digit year into the 1900s; moving years before 1930 ahead a
                // century puts 00 to 29 in the 2000s and 30 to 99 in the 1900s.
                if (f.endsWith(QLatin1String("yy")) && !f.endsWith(QLatin1String("yyyy"))
                    && dt.date().year() < 1930)
                    dt = dt.addYears(100);
                *out = dt;
                return true;
            }
        }
        return false;
    };
    if (parseIso(t, out))
        return true;
    if (!monthFirst && tryFormats(iso))
        return true;
    if (monthFirst && tryFormats(us))
        return true;
    const QLocale locale = QLocale::system();
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dt = floatingFromLocale(locale, t, f);
        if (dt.isValid()) {
            *out = dt;
            return true;
        }
        const QDate d = locale.toDate(t, f);
        if (d.isValid()) {
            *out = EngineTypes::floating(d, QTime(0, 0));
            return true;
        }
    }
    if (tryFormats(monthFirst ? iso : us))
        return true;
    for (const QString &f : times) {
        const QTime time = QTime::fromString(t, f);
        if (time.isValid()) {
            *out = EngineTypes::floating(QDate(1899, 12, 30), time);
            return true;
        }
    }
    return false;
}

// Qt::UTC keeps the given date and time exactly as written; no daylight-saving rules apply.
QDateTime EngineTypes::floating(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QString EngineTypes::isoText(const QDateTime &dateTime)
{
    return isoFromParts(dateTime.date(), dateTime.time());
}

// True only for the exact stored form: 19 characters with a space at index 10, so the T form gives
// false.
bool EngineTypes::isStoredDate(const QString &text)
{
    QDate date;
    QTime time;
    return text.size() == 19 && text.at(10) == QLatin1Char(' ') && parseIsoParts(text, &date, &time);
}

// Falls back to parseDate with day-first order; when nothing reads, the result stays an invalid
// QDateTime.
QDateTime EngineTypes::fromIsoText(const QString &text)
{
    QDateTime dt;
    if (!parseIso(text, &dt))
        parseDate(text, false, &dt);
    return dt;
}

// Refuses blank names, names over 128 characters, the listed characters, control characters below
// 32 and names starting with sqlite_ in any case, which SQLite keeps for itself. '.' is among the
// refused characters, and it is the same character that EngineSchema's order-table name holds.
bool EngineTypes::isValidName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.size() > maxNameLength)
        return false;
    static const QString forbidden = QStringLiteral("`.!'[]\"*?");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 32)
            return false;
    }
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString EngineTypes::quoted(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}
