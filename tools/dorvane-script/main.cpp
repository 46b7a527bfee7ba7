// dorvane-script: runs a file of event code (or standard input) without a window.
// Message boxes print as "[caption] text" and take their answers from --answer options in
// order; the run's result (0, or -2 after an error or cancel()) is printed last and
// decides the exit status (0 or 2).
//
// With --db the code belongs to that database: the record and data functions work on it
// (and the code asks before it starts a program or changes a file, answered by
// --answer once|always|refuse). With --form as well, the code runs against that form's
// real form view, offscreen, on the record --record names (from 1), so the record and
// object functions of forms can be used.

#include "CDBConnection.h"
#include "ConsoleDialogService.h"
#include "FormSession.h"
#include "FormWindow.h"
#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptHost.h"
#include "ScriptVariables.h"
#include "SettingsKey.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {
class ConsoleHost : public ScriptHost {
public:
    explicit ConsoleHost(QTextStream &out) : m_out(out) {}
    void beep(const QString &) override { m_out << "[beep]" << Qt::endl; }
    bool playSound(const QString &path, bool, bool) override
    {
        m_out << "[sound] " << path << Qt::endl;
        return true;
    }

private:
    QTextStream &m_out;
};

struct Options {
    QString path = QStringLiteral("-");
    QString event = QStringLiteral("OnClick");
    QString database;
    QString form;
    int record = 1;
    bool showVariables = false;
};

int usage(QTextStream &err)
{
    err << "usage: dorvane-script [--answer yes|no|ok|cancel|once|always|refuse]... [--vars] [--event NAME]"
           " [--db DB [--form FORM [--record N]]] [FILE|-]"
        << Qt::endl;
    return 64;
}

bool parse(const QStringList &args, Options &options, ConsoleDialogService &dialogs)
{
    const QHash<QString, MsgAnswer> answers = {{"yes", MsgAnswer::Yes}, {"no", MsgAnswer::No},
                                               {"ok", MsgAnswer::Ok}, {"cancel", MsgAnswer::Cancel}};
    const QStringList choices = {"once", "always", "refuse"};
    bool pathGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--answer") && hasValue) {
            const QString answer = args.at(++i).toLower();
            if (answers.contains(answer))
                dialogs.addAnswer(answers.value(answer));
            else if (choices.contains(answer))
                dialogs.addChoice(int(choices.indexOf(answer)));
            else
                return false;
        } else if (arg == QLatin1String("--vars")) {
            options.showVariables = true;
        } else if (arg == QLatin1String("--event") && hasValue) {
            options.event = args.at(++i);
        } else if (arg == QLatin1String("--db") && hasValue) {
            options.database = args.at(++i);
        } else if (arg == QLatin1String("--form") && hasValue) {
            options.form = args.at(++i);
        } else if (arg == QLatin1String("--record") && hasValue) {
            bool ok = false;
            options.record = args.at(++i).toInt(&ok);
            if (!ok || options.record < 1)
                return false;
        } else if (arg.startsWith(QLatin1String("--")) || pathGiven) {
            return false;
        } else {
            options.path = arg;
            pathGiven = true;
        }
    }
    return options.form.isEmpty() || !options.database.isEmpty();
}

bool readCode(const QString &path, QString &code)
{
    QFile file;
    bool opened = false;
    if (path == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (opened)
        code = QString::fromUtf8(file.readAll());
    return opened;
}

// Lets the window finish what the code left for afterwards (a form loaded by frmload).
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void printVariables(QTextStream &out)
{
    const QStringList names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "keych"};
    for (const QString &name : names) {
        const QString value = ScriptVariables::value(name);
        if (!value.isEmpty())
            out << "$" << name << " = " << value << Qt::endl;
    }
}
} // namespace

int main(int argc, char **argv)
{
    // A database brings the form view with it: widgets, drawn offscreen.
    bool withDatabase = false;
    for (int i = 1; i < argc; ++i)
        withDatabase = withDatabase || QByteArray(argv[i]) == "--db";
    if (withDatabase && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(withDatabase ? new QApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
    QTextStream out(stdout);
    QTextStream err(stderr);

    ConsoleDialogService dialogs(out);
    Options options;
    if (!parse(app->arguments().mid(1), options, dialogs))
        return usage(err);
    QString code;
    if (!readCode(options.path, code)) {
        err << "dorvane-script: cannot read " << options.path << Qt::endl;
        return 66;
    }
    if (!FunctionCatalogue::loadShared()) {
        err << "ERROR! Cannot open/find Dorvane file 'funct.lan'" << Qt::endl;
        return 69;
    }
    DialogService::setInstance(&dialogs);
    ConsoleHost host(out);
    ScriptHost::setInstance(&host);
    // The console services go when main ends, after the form window that uses them.
    struct Uninstall {
        ~Uninstall()
        {
            ScriptHost::setInstance(nullptr);
            DialogService::setInstance(nullptr);
        }
    } uninstall;

    int result = 0;
    if (options.database.isEmpty()) {
        Interpreter interpreter;
        result = interpreter.runCode(nullptr, code, options.event, options.event, true);
    } else {
        CDBConnection connection;
        if (!connection.open(options.database)) {
            err << "dorvane-script: cannot open the database " << options.database << Qt::endl;
            return 66;
        }
        SettingsKey settings;
        connection.setBooleanTexts(settings.readString(QStringLiteral("TrueString"), QStringLiteral("True")),
                                   settings.readString(QStringLiteral("FalseString"), QStringLiteral("False")));
        if (options.form.isEmpty()) {
            // The code of the database alone: the data functions, no form.
            FormSession session(connection);
            result = session.interpreter().runCode(&session, code, options.event, options.event, true);
        } else {
            auto window = std::make_unique<FormWindow>(connection);
            if (!window->open(options.form)) {
                err << "dorvane-script: cannot open the form " << options.form << Qt::endl;
                return 65;
            }
            window->show();
            QCoreApplication::processEvents();
            FormSession *session = window->session();
            // A record the form does not have is a wrong command line, not the new-record
            // position: code meant for a stored record must not run on an empty one.
            if (options.record > qMax(1, session->recordCount())) {
                err << "dorvane-script: the form " << options.form << " has no record " << options.record
                    << " (it has " << session->recordCount() << ")" << Qt::endl;
                return 65;
            }
            if (options.record > 1 && !session->showRecord(options.record - 1)) {
                err << "dorvane-script: the form cannot stand on record " << options.record << Qt::endl;
                return 65;
            }
            result = session->interpreter().runCode(session, code, options.event, options.event, true);
            settle();
        }
    }

    if (options.showVariables)
        printVariables(out);
    out << result << Qt::endl;
    return result == 0 ? 0 : 2;
}
