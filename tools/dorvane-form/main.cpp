// dorvane-form: forms and stored queries of a database without the window.
//   dorvane-form COMMAND DATABASE [ARGUMENTS]   (dorvane-form --help lists them)

#include "ConsoleDialogService.h"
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
