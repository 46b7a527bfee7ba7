/*
 * Implements the "generate" command of the form tool. It parses the command line into a
 * FormWizardResult, opens the database file and installs a console dialog service as the global
 * instance. It then checks the form name and record source, lists the source's fields, generates
 * the form and stores it. Errors go to stderr and the stored-form report goes to stdout. The
 * result is Success, Usage for bad arguments or colours, or Failure for database, source or save
 * problems.
 */
#include "FormGenerateCommand.h"

#include "CDBConnection.h"
#include "ConsoleDialogService.h"
#include "DesignSource.h"
#include "FormGenerator.h"
#include "FormStore.h"
#include "SystemTables.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Drops debug, info and warning messages, so only critical and fatal ones reach stderr. This keeps
// the tool's output limited to its own messages.
void onlySeriousMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// "RRR#GGG#BBB" into a stored colour (red in the low byte); false when it is no colour.
bool parseColour(const QString &text, int &stored)
{
    const QStringList parts = text.split(QLatin1Char('#'));
    if (parts.size() != 3)
        return false;
    // Each part is trimmed and must be a whole number from 0 to 255, or the text is rejected and
    // stored is left unchanged.
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return false;
    }
    // For example, "255#128#0" gives 255 | (128 << 8) | 0 = 33023.
    stored = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    return true;
}

} // namespace

QString FormGenerateCommand::helpText()
{
    return QStringLiteral(
        "usage: dorvane-form generate DB SOURCE FORM [--fields A,B,...] [--blank] [--labels-above]\n"
        "                             [--read-only] [--back RRR#GGG#BBB] [--label-colour RRR#GGG#BBB]\n"
        "\n"
        "Makes a form as the form wizard does and stores it as FORM. SOURCE is the record source\n"
        "as the wizard lists it: \"Table: NAME\", \"Query: NAME\" or \"SQL  : STATEMENT\".\n"
        "  --fields        the fields on the form, in order (default: all, in source order)\n"
        "  --blank         no layout: the source, colour and access only\n"
        "  --labels-above  labels above the fields (default: to their left)\n"
        "  --read-only     records cannot be altered (default: full access)\n"
        "  --back, --label-colour   form background (default white), label text (default black)\n");
}

int FormGenerateCommand::main(int argc, char **argv)
{
    qInstallMessageHandler(onlySeriousMessages);
    // Without a display, QApplication needs the offscreen platform to start. A platform the user
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Skips the program name and the command word, leaving only this command's own arguments.
    const QStringList args = app.arguments().mid(2);
    // --help anywhere on the line wins over all other arguments, even invalid ones.
    if (args.contains(QLatin1String("--help"))) {
        out << helpText();
        return Success;
    }

    FormWizardResult result;
    bool fieldsGiven = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // An option that needs a value but comes last fails the value checks below. It then falls
        // into the "--" branch and is counted as unknown.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--fields") && hasValue) {
            fieldsGiven = true;
            // Repeated --fields options add to the same list, and empty items between commas are
            // skipped.
            for (const QString &field : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                result.fields << field.trimmed();
        } else if (arg == QLatin1String("--blank")) {
            result.generate = false;
        } else if (arg == QLatin1String("--labels-above")) {
            result.labelsLeft = false;
        } else if (arg == QLatin1String("--read-only")) {
            result.readOnly = true;
        } else if ((arg == QLatin1String("--back") || arg == QLatin1String("--label-colour")) && hasValue) {
            int &colour = arg == QLatin1String("--back") ? result.backColour : result.labelColour;
            if (!parseColour(args.at(++i), colour)) {
                err << "dorvane-form: " << args.at(i) << " is no colour (RRR#GGG#BBB, each 0 to 255)" << Qt::endl;
                return Usage;
            }
        } else if (arg.startsWith(QLatin1String("--"))) {
            // The empty entry makes the positional check fail even if three real arguments were
            // also given.
            positional << QString(); // an unknown option: fails the count below
        } else {
            positional << arg;
        }
    }
    // Exactly three positional arguments are required, and an unknown option always triggers the
    // usage text.
    if (positional.size() != 3 || positional.contains(QString())) {
        err << helpText();
        return Usage;
    }
    const QString database = positional.at(0);
    result.recordSource = positional.at(1);
    const QString name = positional.at(2).trimmed();

    CDBConnection connection;
    // A path that is not an existing file fails before open is tried.
    if (!QFileInfo(database).isFile() || !connection.open(database)) {
        err << "dorvane-form: cannot open the database " << database << Qt::endl;
        return Failure;
    }
    ConsoleDialogService dialogs(err);
    DialogService::setInstance(&dialogs);
    int code = Failure;
    {
        SystemTables::ensureFormTables(connection);
        FormStore store(connection);
        DesignSource source(connection);
        if (name.isEmpty()) {
            err << "dorvane-form: the form needs a name" << Qt::endl;
        } else if (!store.acceptNewName(name)) {
            // The reason was printed.
        } else if (const FormRecordSource::Result opened = source.open(result.recordSource);
                   opened != FormRecordSource::Result::Opened) {
            // Other failures are not reported here.
            if (opened == FormRecordSource::Result::Cancelled)
                err << "dorvane-form: the source has query variables, which cannot be asked for here; "
                       "give its SQL with the values instead"
                    << Qt::endl;
        } else {
            // All fields are listed in source order, with their types, whatever --fields selected.
            QVector<FormGenerator::Field> fields;
            for (const QString &field : source.fieldNames())
                fields.append({field, source.fieldType(field)});
            QStringList missing;
            // A type of 0 from fieldType is treated as no such field. This check runs before the
            // default list is filled, so it covers only fields named with --fields.
            for (const QString &wanted : std::as_const(result.fields))
                if (source.fieldType(wanted) == 0)
                    missing << wanted;
            // Without --fields, the form gets every source field in source order.
            if (!fieldsGiven)
                for (const FormGenerator::Field &field : std::as_const(fields))
                    result.fields << field.name;
            if (!missing.isEmpty()) {
                err << "dorvane-form: the source has no field " << missing.join(QStringLiteral(", ")) << Qt::endl;
            } else {
                FormDefinition form = FormGenerator().generate(result, fields);
                // The name is set after generation, so the name given on the command line is the
                // one stored.
                form.name = name;
                if (store.save(form)) {
                    out << "Stored the form '" << name << "' with " << form.objects.size() << " objects." << Qt::endl;
                    code = Success;
                } else {
                    err << "dorvane-form: Error saving form " << store.lastError() << Qt::endl;
                }
            }
        }
    }
    DialogService::setInstance(nullptr);
    connection.close();
    return code;
}
