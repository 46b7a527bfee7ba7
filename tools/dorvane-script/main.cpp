// dorvane-script: runs a file of event code (or standard input) without a window.
// Message boxes print as "[caption] text" and take their answers from --answer options in
// order; the run's result (0, or -2 after an error or cancel()) is printed last and
// decides the exit status (0 or 2).

#include "ConsoleDialogService.h"
#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptHost.h"
#include "ScriptVariables.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
class ConsoleHost : public ScriptHost {
public:
    explicit ConsoleHost(QTextStream &out) : m_out(out) {}
    void beep(const QString &) override { m_out << "[beep]" << Qt::endl; }

private:
    QTextStream &m_out;
};

int usage(QTextStream &err)
{
    err << "usage: dorvane-script [--answer yes|no|ok|cancel]... [--vars] [--event NAME] [FILE|-]" << Qt::endl;
    return 64;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    ConsoleDialogService dialogs(out);
    QString path = QStringLiteral("-");
    QString event = QStringLiteral("OnClick");
    bool showVariables = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--answer") && i + 1 < args.size()) {
            const QString answer = args.at(++i).toLower();
            if (answer == QLatin1String("yes"))
                dialogs.addAnswer(MsgAnswer::Yes);
            else if (answer == QLatin1String("no"))
                dialogs.addAnswer(MsgAnswer::No);
            else if (answer == QLatin1String("ok"))
                dialogs.addAnswer(MsgAnswer::Ok);
            else if (answer == QLatin1String("cancel"))
                dialogs.addAnswer(MsgAnswer::Cancel);
            else
                return usage(err);
        } else if (arg == QLatin1String("--vars")) {
            showVariables = true;
        } else if (arg == QLatin1String("--event") && i + 1 < args.size()) {
            event = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--")) || path != QLatin1String("-")) {
            return usage(err);
        } else {
            path = arg;
        }
    }

    QFile file;
    bool opened = false;
    if (path == QLatin1String("-"))
        opened = file.open(stdin, QIODevice::ReadOnly);
    else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        err << "dorvane-script: cannot read " << path << Qt::endl;
        return 66;
    }
    const QString code = QString::fromUtf8(file.readAll());

    if (!FunctionCatalogue::loadShared()) {
        err << "ERROR! Cannot open/find Dorvane file 'funct.lan'" << Qt::endl;
        return 69;
    }
    DialogService::setInstance(&dialogs);
    ConsoleHost host(out);
    ScriptHost::setInstance(&host);

    Interpreter interpreter;
    const int result = interpreter.runCode(nullptr, code, event, event, true);

    if (showVariables) {
        const QStringList names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "keych"};
        for (const QString &name : names) {
            const QString value = ScriptVariables::value(name);
            if (!value.isEmpty())
                out << "$" << name << " = " << value << Qt::endl;
        }
    }
    out << result << Qt::endl;
    ScriptHost::setInstance(nullptr);
    DialogService::setInstance(nullptr);
    return result == 0 ? 0 : 2;
}
