/*
 * Runs the "run" command as a program of its own, with a widgets application on the offscreen
 * platform unless the environment names another one. It reads the arguments that follow "run",
 * opens the database and then the form window, and passes each --do action to FormActionRunner in
 * order, stopping at the first action that fails. A RunDialogService holding the --answer texts is
 * the dialog instance while the window lives, and it is removed only after the window is gone.
 */
#include "FormRunCommand.h"

#include "CDBConnection.h"
#include "FormActionRunner.h"
#include "FormWindow.h"
#include "RunDialogService.h"
#include "SettingsKey.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Standard error carries the command's own errors: the toolkit's notes about the missing
// screen and the like are left out.
void onlySeriousMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only critical and fatal messages pass through; warnings, debug and info messages are
    // dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

QString FormRunCommand::helpText()
{
    return QStringLiteral("usage: dorvane-form run DB FORM [--answer TEXT]... [--do ACTION]...\n"
                          "\n"
                          "Opens the form's view (without showing a window) and does the actions in order.\n"
                          "Message boxes print as [caption] text and take the --answer texts in order\n"
                          "(yes, no, ok, cancel; input boxes take the text, file choosers the path).\n"
                          "Actions:\n")
           + FormActionRunner::help();
}

int FormRunCommand::main(int argc, char **argv)
{
    // Installed before QApplication is built, so the notes printed while the platform starts are
    // filtered too; it replaces the handler that main installed before.
    qInstallMessageHandler(onlySeriousMessages);
    // The form window is real, but nobody looks at it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfen"));
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Skips the program path and the word "run", which main uses to choose this command.
    QStringList args = app.arguments().mid(2);
    if (args.contains(QLatin1String("--help"))) {
        out << helpText();
        return Success;
    }
    QStringList answers;
    QStringList actions;
    QStringList positional;
    // An --answer or --do that is the last argument has no value and falls to the option branch.
    // An unknown option adds an empty positional, so "DB FORM --do" gives [DB, FORM, ""], which
    // has three entries and ends in Usage.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if ((arg == QLatin1String("--answer") || arg == QLatin1String("--do")) && i + 1 < args.size())
            (arg == QLatin1String("--answer") ? answers : actions) << args.at(++i);
        else if (arg.startsWith(QLatin1String("--")))
            positional << QString(); // an unknown option: fails the count below
        else
            positional << arg;
    }
    if (positional.size() != 2 || positional.contains(QString())) {
        err << helpText();
        return Usage;
    }
    const QString database = positional.at(0);
    const QString formName = positional.at(1);

    CDBConnection connection;
    // A path that is not an existing file is refused before any open is tried.
    if (!QFileInfo(database).isFile() || !connection.open(database)) {
        err << "dorvane-form: cannot open the database " << database << Qt::endl;
        return Failure;
    }
    SettingsKey root;
    // The texts for true and false come from the settings, with "True" and "False" when the
    // settings do not hold them.
    connection.setBooleanTexts(root.readString(QStringLiteral("TrueString"), QStringLiteral("True")),
                               root.readString(QStringLiteral("FalseString"), QStringLiteral("False")));
    RunDialogService dialogs(out, answers);
    // Installed before the window is made, so every box the form raises goes to the console and
    // takes the scripted answers.
    DialogService::setInstance(&dialogs);

    int code = Success;
    {
        // The enclosing braces destroy the window before the dialog service is removed and the
        // connection is closed, so the window's teardown still finds both.
        FormWindow window(connection);
        if (!window.open(formName)) {
            err << "dorvane-form: cannot open the form " << formName << Qt::endl;
            code = Failure;
        } else {
            window.show();
            // Lets the events queued while the form opened and showed run before the first action.
            QApplication::processEvents();
            FormActionRunner runner(window, out);
            // After the first action that fails, its error is printed and the remaining actions
            // are skipped.
            for (const QString &action : std::as_const(actions)) {
                QString error;
                if (!runner.run(action, error)) {
                    err << "dorvane-form: " << error << Qt::endl;
                    code = Failure;
                    break;
                }
            }
        }
        // What is still unsaved stays unsaved: nothing was confirmed.
    }
    DialogService::setInstance(nullptr);
    connection.close();
    return code;
}
