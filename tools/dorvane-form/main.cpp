// dorvane-form: forms and stored queries of a database without the window.
//   dorvane-form COMMAND DATABASE [ARGUMENTS]   (dorvane-form --help lists them)

#include "ConsoleDialogService.h"
#include "FormGenerateCommand.h"
#include "FormRunCommand.h"
#include "FormTool.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The engine's debug notes (each failed statement) are no message for the user.
void quietDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietDebug);
    // run opens the real form view: it makes the widgets' application itself.
    if (argc > 1 && qstrcmp(argv[1], "run") == 0)
        return FormRunCommand::main(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "generate") == 0)
        return FormGenerateCommand::main(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The program's message boxes print to standard error and take their first button.
    ConsoleDialogService dialogs(err);
    DialogService::setInstance(&dialogs);
    const int code = FormTool(out, err).run(app.arguments().mid(1));
    DialogService::setInstance(nullptr);
    return code;
}
