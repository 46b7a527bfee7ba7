#include "CsvImporter.h"

#include "CDBConnection.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"
#include "EngineError.h"
#include "EngineTypes.h"
#include "FieldTypes.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "ValueConverter.h"
#include "WaitWindow.h"

#include <QDate>
#include <QStringEncoder>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>

const QString CsvImporter::kErrorTable = QStringLiteral("DOR_ImportData_ERRORS");
const QString CsvImporter::kCreateErrorTable = QStringLiteral(
    "CREATE TABLE [DOR_ImportData_ERRORS] ('CSVLine' int,'ReadValue' Text, 'ColumnNumber' "
    "int,'ErrorDescription' varchar(255))");
const QString CsvImporter::kDropErrorTable = QStringLiteral("DROP TABLE [DOR_ImportData_ERRORS]");
const QString CsvImporter::kSelectErrorTable =
    QStringLiteral("SELECT * FROM [DOR_ImportData_ERRORS]");

namespace {

constexpr int kProgressStep = 20;
// Records per engine transaction: large enough to be fast, small enough that a crash
// loses little.
constexpr int kRecordsPerCommit = 100000;
constexpr int kDescriptionSize = 255;

const QString kOpenError =
    QStringLiteral("Open CSV error! Make sure the file is not in use by another program");
const QString kEmptyFile = QStringLiteral("The CSV file is empty!");
const QString kHeaderQuestion = QStringLiteral(
    "If the first line of the CSV file contains field names, the first line of the CSV file "
    "will be skipped.\n\nDoes the first line of the CSV file contain the field names?");
const QString kNewHeaderQuestion = QStringLiteral(
    "If the first line of the CSV file contains field names, they will be used as the field "
    "names in the generated table.\n\nDoes the first line of the CSV file contain the field "
    "names?");
const QString kCreateFailed = QStringLiteral("Could not create DOR_ImportData_ERRORS table!");
const QString kOpenFailed = QStringLiteral("Could not open DOR_ImportData_ERRORS table!");
const QString kFourBadLines = QStringLiteral(
    "The first 4 records in the CSV had errors. It is recommeneded that you stop the import "
    "and check the data to make sure it is valid before continuing.  Would you like to "
    "continue importing data from the CSV file?");
const QString kTypeMismatch = QStringLiteral("Type mismatch error: expecting data of type ");
const QString kErrorsTail = QStringLiteral(
    "Dorvane created a table called DOR_ImportData_ERRORS, where the CSVLine field contains "
    "the line number where the error occurred. You may delete this table when you are "
    "finished with it.");
const QString kNamePrompt = QStringLiteral(
    "Enter the name of the table to be created, where the imported data will be stored.");
const QString kNameDefault = QStringLiteral("Type Table Name Here");
const QString kNoName = QStringLiteral("Please enter a Table Name");
const QString kMemoryError = QStringLiteral(
    "ERROR! Not enough memory or another error has occured : Could not create table due to "
    "memory error!");
const QString kBadName = QStringLiteral(
    "Error in Table Name! Table name cannot contain the following characters: ` . ! \u2019 [ ] "
    "\" * ?");
const QString kTableExists = QStringLiteral("A Table with than name already exists!");
const QString kOpenNewFailed = QStringLiteral("Error openning new table!");

QString notEnoughText(int given, int required)
{
    return QStringLiteral("There was not enough data on the CSV line to store in all the "
                          "fields. Only the first %1 fields were transfered into the record. "
                          "However %2 fields were required.")
        .arg(given)
        .arg(required);
}

const QString kExtraText = QStringLiteral(
    "There were extra fields that were not added to the table because the table does not "
    "conain any more fields. The field [ReadValue] in this table contains the remaining data.");

// A date written "yyyy-MM-dd" with an optional " HH:mm" or " HH:mm:ss" (or "T" before
// the time), as the engine stores dates: true with the stored text in stored[0..18].
// Such dates are the common case of imports, and handing the engine its own form spares
// the locale-aware parse, which costs a time-zone look-up per value.
bool isoDateText(QStringView text, char *stored)
{
    const qsizetype size = text.size();
    if (size != 10 && size != 16 && size != 19)
        return false;
    const auto number = [&text](int from, int digits, int *out) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        *out = value;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(0, 4, &year) || text.at(4) != QLatin1Char('-') || !number(5, 2, &month)
        || text.at(7) != QLatin1Char('-') || !number(8, 2, &day))
        return false;
    if (size > 10) {
        if ((text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T'))
            || !number(11, 2, &hour) || text.at(13) != QLatin1Char(':') || !number(14, 2, &minute))
            return false;
        if (size == 19 && (text.at(16) != QLatin1Char(':') || !number(17, 2, &second)))
            return false;
    }
    if (year < 100 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    std::copy_n("0000-00-00 00:00:00", 19, stored);
    const auto put = [stored](int at, int digits, int value) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            stored[i] = char('0' + value % 10);
    };
    put(0, 4, year);
    put(5, 2, month);
    put(8, 2, day);
    put(11, 2, hour);
    put(14, 2, minute);
    put(17, 2, second);
    return true;
}

// Whole numbers and decimals of up to 19 digits without an exponent, the most common
// numbers in files, read without the cost of a general parse: whole numbers exactly, and
// decimals when their digits and their power of ten are exact doubles (then one correctly
// rounded division gives what a full parse gives). False for anything else.
bool readSimpleNumber(const char *text, qsizetype size, double *number)
{
    const bool negative = size > 0 && text[0] == '-';
    quint64 digits = 0;
    int count = 0;
    int fraction = -1;
    for (qsizetype i = negative ? 1 : 0; i < size; ++i) {
        const char c = text[i];
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (c < '0' || c > '9' || count == 19)
            return false;
        digits = digits * 10 + quint64(c - '0');
        ++count;
        if (fraction >= 0)
            ++fraction;
    }
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (count == 0 || digits > quint64(1) << 53)
        return false;
    const double value = double(digits) / powers[fraction < 0 ? 0 : fraction];
    *number = negative ? -value : value;
    return true;
}

// A number written with a "." point (as CSV files hold them) as the value of a numeric
// field, the way the field's conversion makes it: whole-number fields round half away
// from zero (as the engine does for SQL and the grid) and refuse numbers outside their
// range. Other when the text is no such number: the conversion asks the system locale
// first, which is slow per value, so only such texts go there.
CsvImporter::Reading plainNumberValue(int type, QStringView text, EngineRawValue *value)
{
    // Digits, sign, point and exponent only, parsed without any locale.
    char buffer[64];
    qsizetype size = text.size();
    if (size == 0 || size >= qsizetype(sizeof buffer))
        return CsvImporter::Reading::Other;
    const QChar *in = text.constData();
    if (*in == QLatin1Char('+')) {
        ++in;
        --size;
    }
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i].unicode();
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return CsvImporter::Reading::Other;
        buffer[i] = char(c);
    }
    double number = 0;
    if (!readSimpleNumber(buffer, size, &number)) {
        const std::from_chars_result result = std::from_chars(buffer, buffer + size, number);
        if (result.ec != std::errc() || result.ptr != buffer + size || !std::isfinite(number))
            return CsvImporter::Reading::Other;
    }
    if (type == FieldTypes::Float) {
        value->kind = EngineRawValue::Real;
        value->real = number;
        return CsvImporter::Reading::Stored;
    }
    const double whole = std::round(number);
    const double low = type == FieldTypes::SmallInteger ? -32768.0 : -2147483648.0;
    const double high = type == FieldTypes::SmallInteger ? 32767.0 : 2147483647.0;
    if (whole < low || whole > high)
        return CsvImporter::Reading::Mismatch;
    value->kind = EngineRawValue::Integer;
    value->integer = qint64(whole);
    return CsvImporter::Reading::Stored;
}

// The text as UTF-8 in *out (kept from value to value, so rarely allocating).
void setUtf8(QStringView text, std::string *out)
{
    const qsizetype size = text.size();
    const char16_t *in = text.utf16();
    out->resize(size_t(size));
    qsizetype i = 0;
    for (; i < size && in[i] < 0x80; ++i)
        (*out)[size_t(i)] = char(in[i]);
    if (i == size)
        return;
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    out->resize(size_t(i + encoder.requiredSpace(size - i)));
    char *end = encoder.appendToBuffer(out->data() + i, text.mid(i));
    out->resize(size_t(end - out->data()));
}

// Write failures caused by the values of one record; any other failure is the database's.
bool isValueError(int32_t code)
{
    return code == EngineError::TooLong || code == EngineError::TypeConversion
        || code == EngineError::CannotStore;
}

EngineDatabase *engineOf(const Recordset &recordset)
{
    CDBConnection *connection = recordset.connection();
    return connection ? connection->engine() : nullptr;
}

} // namespace

CsvImporter::CsvImporter(const Options &options)
    : m_options(options), m_reader(options.separator, options.quote)
{
}

CsvImporter::~CsvImporter() = default;

MsgAnswer CsvImporter::ask(const QString &text, const QString &title, MsgButtons buttons) const
{
    return DialogService::instance().messageBox(text, title, MsgIcon::Question, buttons);
}

void CsvImporter::tell(const QString &text, const QString &title, MsgIcon icon) const
{
    if (m_options.interactive)
        DialogService::instance().messageBox(text, title, icon);
}

// Opens the file and finds its first line that is not blank.
bool CsvImporter::openFile(const QString &path, bool tellEmpty)
{
    m_hasPending = false;
    if (!m_file.openForReading(path)) {
        tell(kOpenError, QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }
    m_reader.setLineSource(CsvValueReader::EndingLineSource(
        [this](QString &line, QString *ending) { return m_file.readLine(line, ending); }));
    if (!nextRecordLine(m_pendingLine, m_pendingNumber)) {
        if (tellEmpty)
            tell(kEmptyFile, QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    m_hasPending = true;
    return true;
}

// Whether the line holds nothing but blanks (the separator is never a blank).
bool CsvImporter::isBlankLine(const QString &line) const
{
    for (const QChar c : line) {
        if (c == m_options.separator || (c != QLatin1Char(' ') && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

// The next line that holds anything; blank lines anywhere are passed over. The line is
// kept as read: the value reader skips blanks around values, and a quoted value going
// on to the next lines keeps its own.
bool CsvImporter::nextRecordLine(QString &line, int &number)
{
    if (m_hasPending) {
        m_hasPending = false;
        line = m_pendingLine;
        number = m_pendingNumber;
        return true;
    }
    while (m_reader.takeLine(line)) {
        if (!isBlankLine(line)) {
            number = m_reader.lineNumber();
            return true;
        }
    }
    return false;
}

// A UTF-8 file with bytes that are not UTF-8 is read as UTF-8, the bad bytes as U+FFFD;
// the user hears of them first and may stop.
bool CsvImporter::acceptInvalidBytes()
{
    m_invalidBytes = m_file.invalidBytes();
    if (m_invalidBytes == 0 || !m_options.interactive)
        return true;
    const QString text =
        QStringLiteral("The CSV file is UTF-8 text, but %1 of its bytes are not valid UTF-8. They will be read "
                       "as the character \uFFFD.\n\nWould you like to continue importing data from the CSV file?")
            .arg(m_invalidBytes);
    return ask(text, QStringLiteral("Invalid characters"), MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CsvImporter::decideHeader(const QString &question)
{
    if (m_options.header != AskHeader)
        return m_options.header == HasHeader;
    if (!m_options.interactive)
        return false;
    return ask(question, QStringLiteral("Field names?"), MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CsvImporter::importInto(const QString &path, Recordset &target)
{
    resetCounts();
    if (!target.isOpen() || !target.cursor()->isUpdatable()) {
        tell(CDBConnection::errorMessage(EngineError::NotUpdatable), QStringLiteral("Error!"),
             MsgIcon::Stop);
        return false;
    }
    if (!openFile(path, true) || !acceptInvalidBytes())
        return false;
    const bool skipFirst = decideHeader(kHeaderQuestion);
    return runImport(target, skipFirst);
}

QStringList CsvImporter::firstRecordValues()
{
    QString line;
    int number = 0;
    QStringList values;
    if (!nextRecordLine(line, number))
        return values;
    m_reader.setLine(line);
    while (!m_reader.atEnd() && values.size() < kMaxColumns)
        values << m_reader.next();
    return values;
}

// Field names from the header cells, or Field1..n. A header cell is made usable as a
// name, since no table name the user could give would cure a bad column name: an empty
// cell is numbered, characters names cannot hold (the forbidden ones, control characters,
// NUL) become "_", a name too long for the engine is cut, and a repeated name gets a
// number.
QStringList CsvImporter::columnNames(const QStringList &header, bool useHeader)
{
    static const QString forbidden = QStringLiteral("`.!'[]\"*?");
    const auto fit = [](QString name) {
        while (name.size() > 1 && !EngineTypes::isValidName(name)) {
            name.chop(1);
            if (name.size() > 1 && name.back().isHighSurrogate())
                name.chop(1);
        }
        return name;
    };
    QStringList names;
    for (int i = 0; i < header.size(); ++i) {
        QString name = useHeader ? header.at(i).trimmed() : QString();
        for (QChar &c : name) {
            if (forbidden.contains(c) || c.category() == QChar::Other_Control
                || (c.isSpace() && c != QLatin1Char(' ')))
                c = QLatin1Char('_');
        }
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            name.prepend(QLatin1Char('_')); // SQLite keeps such names for itself
        name = fit(name.trimmed());
        if (name.isEmpty())
            name = QStringLiteral("Field%1").arg(i + 1);
        QString base = name;
        for (int n = 2; names.contains(name, Qt::CaseInsensitive); ++n) {
            const QString number = QString::number(n);
            name = fit(base + number);
            if (!name.endsWith(number)) {
                base = fit(base.left(base.size() - number.size()));
                name = base + number;
            }
        }
        names << name;
    }
    return names;
}

bool CsvImporter::askTableName(QString &name, bool first)
{
    QString text = first ? kNameDefault : name;
    for (;;) {
        if (!DialogService::instance().inputBox(QStringLiteral("Import CVS table name"),
                                                kNamePrompt, text))
            return false;
        name = text.trimmed();
        if (!name.isEmpty())
            return true;
        DialogService::instance().messageBox(kNoName, QStringLiteral("Error!"),
                                             MsgIcon::Exclamation);
    }
}

// Runs the CREATE TABLE; returns the message for a failure, "" on success.
QString CsvImporter::createTable(CDBConnection *connection, const QString &columns,
                                 const QString &name, int32_t *result)
{
    const int32_t code = *result = connection->execute(QStringLiteral("CREATE TABLE [") + name
                                             + QStringLiteral("] (") + columns
                                             + QStringLiteral(")"));
    switch (code) {
    case EngineError::Ok:
        return QString();
    case EngineError::OutOfMemory:
        return kMemoryError;
    case EngineError::Syntax:
        return kBadName;
    case EngineError::TableExists:
        return kTableExists;
    default:
        return connection->interpretError(code);
    }
}

bool CsvImporter::importNewTable(const QString &path, CDBConnection *connection,
                                 const QString &tableName)
{
    resetCounts();
    m_createdTable.clear();
    if (!connection || !connection->isOpen() || !openFile(path, true) || !acceptInvalidBytes())
        return false;
    const bool names = decideHeader(kNewHeaderQuestion);
    QStringList columns;
    for (const QString &column : columnNames(firstRecordValues(), names))
        columns << QStringLiteral("'") + column + QStringLiteral("' text");
    const QString columnList = columns.join(QLatin1Char(','));

    QString name = tableName.trimmed();
    for (bool firstAsk = true;; firstAsk = false) {
        if (name.isEmpty() || !firstAsk) {
            if (!m_options.interactive || !askTableName(name, firstAsk))
                return false;
        }
        int32_t code = EngineError::Ok;
        const QString failure = createTable(connection, columnList, name, &code);
        if (failure.isEmpty())
            break;
        if (failure == kMemoryError) {
            tell(kMemoryError, QStringLiteral("ERROR!"), MsgIcon::Stop);
            return false;
        }
        if (failure == kBadName && EngineTypes::isValidName(name)) {
            // The name is fine: asking for another would not help.
            tell(connection->interpretError(code), QStringLiteral("Error!"), MsgIcon::Stop);
            return false;
        }
        tell(failure, QStringLiteral("Error!"), MsgIcon::Stop);
    }
    m_createdTable = name;

    Recordset target(connection);
    if (!target.openQuietly(QStringLiteral("Select * FROM [") + name + QStringLiteral("]"))) {
        tell(kOpenNewFailed, QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }
    // The first line was read for the names; read the file again from its start.
    m_file.close();
    if (!openFile(path, true))
        return false;
    return runImport(target, names);
}

bool CsvImporter::prepareErrorTable(CDBConnection *connection, const QString &targetSource)
{
    m_errors.reset();
    if (!m_options.logErrors)
        return true;
    // Importing into the error table itself would drop the table being filled.
    if (targetSource.contains(kErrorTable, Qt::CaseInsensitive)) {
        tell(kCreateFailed, QStringLiteral("ERROR"), MsgIcon::Stop);
        return false;
    }
    if (Recordset(connection).openQuietly(kSelectErrorTable))
        connection->execute(kDropErrorTable);
    if (connection->execute(kCreateErrorTable) != EngineError::Ok) {
        tell(kCreateFailed, QStringLiteral("ERROR"), MsgIcon::Stop);
        return false;
    }
    m_errors = std::make_unique<Recordset>(connection);
    if (!m_errors->openQuietly(kSelectErrorTable)) {
        m_errors.reset();
        tell(kOpenFailed, QStringLiteral("ERROR"), MsgIcon::Stop);
        return false;
    }
    return true;
}

void CsvImporter::showProgress(WaitWindow *wait, QString &shown) const
{
    const double share = m_file.size() > 0 ? 100.0 * double(m_file.position()) / double(m_file.size())
                                           : 100.0;
    const QString text = QString::asprintf("Importing data\n%.1f%% complete.", share);
    // Only a changed text is shown: each change repaints the window.
    if (text != shown)
        wait->setText(shown = text);
}

// Ends the running transaction. Records count as imported only once their transaction is
// committed; when the commit fails they are gone, and the import stops.
bool CsvImporter::commitPending(EngineDatabase *engine)
{
    const int32_t code = engine->commitBulk();
    if (code == EngineError::Ok) {
        m_imported += m_pending;
    } else {
        engine->rollbackBulk();
        m_lost += m_pending;
        m_failure = code;
    }
    m_pending = 0;
    return code == EngineError::Ok;
}

bool CsvImporter::runImport(Recordset &target, bool skipFirst)
{
    CDBConnection *connection = target.connection();
    EngineDatabase *engine = engineOf(target);
    if (!engine || !prepareErrorTable(connection, target.source()))
        return false;
    std::unique_ptr<WaitWindow> wait;
    if (m_options.interactive)
        wait = DialogService::instance().showWait(QStringLiteral("Please wait..."),
                                                  QStringLiteral("Importing data"));
    // Every value is converted for its field before it is written.
    const bool checksSkipped = engine->skipTypeChecks(SqlMerge::fromName(target.source()));
    engine->beginBulk();

    QString line;
    int number = 0;
    if (skipFirst)
        firstRecordValues();
    int records = 0;
    int badRecords = 0;
    QString shown;
    while (m_failure == EngineError::Ok && nextRecordLine(line, number)) {
        if (!importRecord(target, line, number))
            ++badRecords;
        ++records;
        if (m_failure != EngineError::Ok)
            break;
        if (wait && records % kProgressStep == 0)
            showProgress(wait.get(), shown);
        if (records % kRecordsPerCommit == 0) {
            if (!commitPending(engine))
                break;
            engine->beginBulk();
        }
        if (records == 4 && badRecords == 4 && m_options.interactive) {
            if (!commitPending(engine))
                break;
            const MsgAnswer answer = ask(kFourBadLines, QStringLiteral("Continue?"), MsgButtons::YesNo);
            engine->beginBulk();
            if (answer != MsgAnswer::Yes)
                break;
        }
    }
    // After a failed write too: what SQLite kept of the transaction is committed.
    commitPending(engine);
    if (checksSkipped)
        engine->restoreTypeChecks();
    connection->flushVolume();
    wait.reset();
    m_file.close();
    finish(connection);
    return m_lost == 0 && m_failure == EngineError::Ok;
}

void CsvImporter::resetCounts()
{
    m_imported = 0;
    m_pending = 0;
    m_lost = 0;
    m_errorCount = 0;
    m_failure = EngineError::Ok;
    m_invalidBytes = 0;
    m_failedLine = 0;
    m_batchLine = 0;
}

QVariant CsvImporter::valueFor(const Recordset &target, int field, const QString &text)
{
    const EngineField &info = target.cursor()->field(field);
    std::string utf8;
    EngineRawValue raw;
    switch (readInPlace(info, text, &raw, &utf8)) {
    case Reading::Stored:
        return raw.kind == EngineRawValue::Text ? QVariant(text) : EngineCursor::variantOf(raw);
    case Reading::Mismatch:
        return ValueConverter::kInvalidMarker;
    case Reading::Other:
        break;
    }
    return target.connection()->converter().toValue(info.type, info.definedSize, text, false);
}

// The common forms (ISO dates, numbers with a "." point, 1 and 0 for Booleans, texts that
// fit) are read from the text in place into *value, texts as UTF-8 in *utf8; Other leaves
// the text to the field's conversion.
CsvImporter::Reading CsvImporter::readInPlace(const EngineField &info, QStringView text, EngineRawValue *value,
                                              std::string *utf8)
{
    switch (info.type) {
    case FieldTypes::DateTime: {
        utf8->resize(19);
        if (isoDateText(text.trimmed(), utf8->data())) {
            value->kind = EngineRawValue::Text;
            value->bytes = utf8->data();
            value->size = int(utf8->size());
            return Reading::Stored;
        }
        break;
    }
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
    case FieldTypes::Float:
        if (!text.isEmpty())
            return plainNumberValue(info.type, text.trimmed(), value);
        break;
    case FieldTypes::Boolean:
        if (text.size() == 1 && (text.front() == QLatin1Char('1') || text.front() == QLatin1Char('0'))) {
            value->kind = EngineRawValue::Integer;
            value->integer = text.front() == QLatin1Char('1') ? -1 : 0;
            return Reading::Stored;
        }
        break;
    case FieldTypes::Characters:
    case FieldTypes::Memo:
        // The field's conversion refuses a text too long or holding a NUL.
        if ((info.type == FieldTypes::Memo || info.definedSize <= 0 || text.size() <= info.definedSize)
            && std::find(text.begin(), text.end(), QChar(0)) == text.end()) {
            setUtf8(text, utf8);
            value->kind = EngineRawValue::Text;
            value->bytes = utf8->data();
            value->size = int(utf8->size());
            return Reading::Stored;
        }
        break;
    default:
        break;
    }
    return Reading::Other;
}

// Sets one field of the new record from its CSV text: false when the text does not fit
// the field, else *code is the cursor's answer.
bool CsvImporter::storeValue(EngineCursor *cursor, const Recordset &target, int field, QStringView text,
                             int32_t *code)
{
    const EngineField &info = cursor->field(field);
    EngineRawValue raw;
    switch (readInPlace(info, text, &raw, &m_utf8)) {
    case Reading::Stored:
        *code = cursor->setRawValue(field, raw);
        return true;
    case Reading::Mismatch:
        return false;
    case Reading::Other:
        break;
    }
    const QVariant value = target.connection()->converter().toValue(info.type, info.definedSize, text.toString(), false);
    if (ValueConverter::isInvalid(value))
        return false;
    *code = cursor->setValue(field, value);
    return true;
}

// Adds one record; false when anything on the line could not be stored.
bool CsvImporter::importRecord(Recordset &target, QString &line, int number)
{
    EngineCursor *cursor = target.cursor();
    const int fieldCount = target.fieldCount();
    const int errorsBefore = m_errorCount;
    // The reader takes the line and hands back the buffer of the one before, so that the
    // next line is read without a new allocation.
    m_reader.swapLine(line);
    if (const int32_t code = cursor->addNew(); code != EngineError::Ok) {
        logError(number, m_reader.text(), 0, CDBConnection::errorMessage(code));
        return false;
    }
    int given = 0;
    int stored = 0;
    for (; given < fieldCount && !m_reader.atEnd(); ++given) {
        const QStringView text = m_reader.nextView(&m_scratch);
        int32_t code = EngineError::Ok;
        if (!storeValue(cursor, target, given, text, &code)) {
            logError(number, text.toString(), given + 1,
                     kTypeMismatch + FieldTypes::name(cursor->field(given).type));
            continue;
        }
        if (code != EngineError::Ok) {
            logError(number, text.toString(), given + 1, CDBConnection::errorMessage(code));
            continue;
        }
        ++stored;
    }
    if (given < fieldCount)
        logError(number, QString(), given + 1, notEnoughText(given, fieldCount));
    if (!m_reader.atEnd())
        logError(number, m_reader.rest(), fieldCount + 1, kExtraText);

    if (stored == 0) {
        cursor->cancelUpdate();
    } else if (const int32_t code = cursor->update(); code != EngineError::Ok) {
        cursor->cancelUpdate();
        if (isValueError(code)) {
            logError(number, m_reader.text(), 0, CDBConnection::errorMessage(code));
        } else {
            // The database itself failed (a full disk, a lock): nothing more can be stored.
            m_failure = code;
            m_failedLine = number;
        }
    } else {
        if (m_pending == 0)
            m_batchLine = number;
        ++m_pending;
    }
    return m_errorCount == errorsBefore;
}

void CsvImporter::logError(int line, const QString &readValue, int column,
                           const QString &description)
{
    ++m_errorCount;
    if (!m_errors)
        return;
    EngineCursor *cursor = m_errors->cursor();
    if (cursor->addNew() != EngineError::Ok)
        return;
    cursor->setValue(0, qlonglong(line));
    cursor->setValue(1, readValue);
    cursor->setValue(2, qlonglong(column));
    cursor->setValue(3, description.left(kDescriptionSize));
    if (cursor->update() != EngineError::Ok)
        cursor->cancelUpdate();
}

void CsvImporter::finish(CDBConnection *connection)
{
    m_errors.reset();
    if (m_failure != EngineError::Ok) {
        // Only what was committed is reported as imported.
        const int from = m_lost > 0 ? m_batchLine : m_failedLine;
        const QString text =
            QStringLiteral("Only %1 records were imported. The database could not save the data from line %2 of "
                           "the CSV file on, so it was not imported (the disk may be full or the database in use "
                           "by another program).\n\n%3")
                .arg(m_imported)
                .arg(from)
                .arg(connection->interpretError(m_failure));
        if (m_options.showSummary)
            DialogService::instance().messageBox(text, QStringLiteral("Errors in import"), MsgIcon::Stop);
        return;
    }
    if (m_errorCount == 0) {
        if (m_options.logErrors)
            connection->execute(kDropErrorTable);
        if (m_options.showSummary)
            DialogService::instance().messageBox(
                QStringLiteral("Successfully imported %1 records from the CSV file.").arg(m_imported),
                QStringLiteral("Success!"), MsgIcon::Information);
        return;
    }
    if (!m_options.showSummary)
        return;
    QString text = QStringLiteral("%1 records were imported however %2 errors occured. ")
                       .arg(m_imported)
                       .arg(m_errorCount);
    if (m_options.logErrors)
        text += kErrorsTail;
    DialogService::instance().messageBox(text, QStringLiteral("Errors in import"),
                                         MsgIcon::Exclamation);
}
