/*
 * Registers three script functions that move records between the database and CSV files. The
 * export checks its codes and characters, opens the SQL quietly on the session's connection, asks
 * ScriptHost::mayWriteFile about the path, and then hands the options and records to CsvExporter.
 * The imports check their 0/1 flags and build CsvImporter options. They then either create a new
 * table from the file or open the given SQL as the target recordset. Each function sets result to
 * "1" or "0" only when it runs to the end; a failed check sets error and leaves result untouched.
 */
#include "CsvFunctions.h"

#include "CsvExporter.h"
#include "CsvImporter.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "Recordset.h"
#include "ScriptHost.h"

namespace {
// "1" and "0" serve both as the functions' success results and as the only flag spellings
// importFile accepts.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
const QString kBadSql = QStringLiteral("Error in SQL statment parameter. Please check the SQL command.");

// One character, or the default for an empty text.
bool characterOf(const QString &text, QChar fallback, QChar &character)
{
    if (text.isEmpty()) {
        character = fallback;
        return true;
    }
    // The text is not trimmed, so a lone blank is kept as a usable separator or quote, while " ,"
    // is two characters and is refused.
    if (text.size() != 1)
        return false;
    character = text.at(0);
    return true;
}

// For example, invalidValue("quote", "ab", "one character.") gives: 'quote' parameter value "ab"
// is invalid. Must be one character.
QString invalidValue(const QString &parameter, const QString &value, const QString &allowed)
{
    return QStringLiteral("'%1' parameter value \"%2\" is invalid. Must be %3").arg(parameter, value, allowed);
}
} // namespace

void CsvFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("_exporttocsv"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                     QString &error) { exportFile(args, result, error); });
    table.add(QStringLiteral("_importfromcsv"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                       QString &error) { importFile(args, false, result, error); });
    table.add(QStringLiteral("_importnewfromcsv"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                          QString &error) { importFile(args, true, result, error); });
}

void CsvFunctions::exportFile(const ScriptArgs &args, QString &result, QString &error)
{
    const QString path = args.at(1).trimmed();
    const QString showMessages = args.at(2).trimmed();
    const QString ifExists = args.at(3).trimmed();
    const QString fieldNames = args.at(4).trimmed();
    // The value must be exactly one digit from 0 to 3. An empty value, "03" and "4" are all
    // refused before anything is opened.
    if (ifExists.size() != 1 || ifExists.at(0) < QLatin1Char('0') || ifExists.at(0) > QLatin1Char('3')) {
        error = invalidValue(QStringLiteral("ifFileExists"), ifExists, QStringLiteral("one of 0, 1, 2 or 3."));
        return;
    }
    // The same single-digit rule applies here, but with 0 to 2 as the range.
    if (fieldNames.size() != 1 || fieldNames.at(0) < QLatin1Char('0') || fieldNames.at(0) > QLatin1Char('2')) {
        error = invalidValue(QStringLiteral("exportFieldNames"), fieldNames, QStringLiteral("one of 0, 1 or 2."));
        return;
    }
    CsvExporter::Options options;
    // The option's own default serves both as the fallback and as the output, so an empty argument
    // keeps the exporter's default separator.
    if (!characterOf(args.at(5), options.separator, options.separator)) {
        error = invalidValue(QStringLiteral("separator"), args.at(5), QStringLiteral("one character."));
        return;
    }
    if (!characterOf(args.at(6), options.quote, options.quote)) {
        error = invalidValue(QStringLiteral("quote"), args.at(6), QStringLiteral("one character."));
        return;
    }
    // The order of checks is arguments, then the query, then the file permission. A bad argument
    // is therefore reported before the SQL runs or mayWriteFile is consulted.
    Recordset records(&m_session.connection());
    // Every failure to open the query reports the same fixed kBadSql text.
    if (!records.openQuietly(FormFunctionChecks::selectOf(args.at(0)))) {
        error = kBadSql;
        return;
    }
    // mayWriteFile fills error itself when it refuses, so this return leaves result unset.
    if (!ScriptHost::mayWriteFile(m_session.databasePath(), path, error))
        return;
    // showMessages is not validated: only exactly "1" makes the export interactive, and any other
    // text means silent.
    options.interactive = showMessages == kOne;
    // The earlier check guarantees toInt sees one digit from 0 to 3, so only those values reach
    // the enum casts here and below.
    options.ifExists = CsvExporter::ExistsChoice(ifExists.toInt());
    options.header = CsvExporter::HeaderChoice(fieldNames.toInt());
    result = CsvExporter(options).run(path, records) ? kOne : kZero;
}

void CsvFunctions::importFile(const ScriptArgs &args, bool newTable, QString &result, QString &error)
{
    const QString path = args.at(1).trimmed();
    const QString showSuccess = args.at(2).trimmed();
    const QString logErrors = args.at(3).trimmed();
    // Both flags must be exactly "1" or "0" after trimming.
    if (showSuccess != kOne && showSuccess != kZero) {
        error = invalidValue(QStringLiteral("showSuccessMessage"), showSuccess, QStringLiteral("0, 1."));
        return;
    }
    if (logErrors != kOne && logErrors != kZero) {
        error = invalidValue(QStringLiteral("logImportErrors"), logErrors, QStringLiteral("0, 1."));
        return;
    }
    CsvImporter::Options options;
    // Imports never run interactively; only the summary and the error log can be switched on.
    options.interactive = false;
    options.showSummary = showSuccess == kOne;
    options.logErrors = logErrors == kOne;
    // hasFieldNames is not validated: anything other than "1" means the file has no header row.
    options.header = args.at(4).trimmed() == kOne ? CsvImporter::HasHeader : CsvImporter::NoHeader;
    CsvImporter importer(options);
    // For a new table, argument 0 is a trimmed table name and no recordset is opened. Otherwise
    // argument 0 is opened as the import target.
    if (newTable) {
        result = importer.importNewTable(path, &m_session.connection(), args.at(0).trimmed()) ? kOne : kZero;
        return;
    }
    Recordset target(&m_session.connection());
    if (!target.openQuietly(FormFunctionChecks::selectOf(args.at(0)))) {
        error = kBadSql;
        return;
    }
    result = importer.importInto(path, target) ? kOne : kZero;
}
