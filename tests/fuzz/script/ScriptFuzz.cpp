// Feeds arbitrary text to the interpreter as event code, with a form that answers field,
// object and form-level calls, and dialogs that answer at once.

#include "DialogService.h"
#include "FormDispatch.h"
#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptHost.h"
#include "ScriptVariables.h"
#include "WaitWindow.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstddef>
#include <cstdint>

namespace {
class QuietDialogs : public DialogService {
public:
    MsgAnswer messageBox(const QString &, const QString &, MsgIcon, MsgButtons buttons, int) override
    {
        ++m_count;
        if (buttons == MsgButtons::YesNo)
            return m_count % 2 ? MsgAnswer::Yes : MsgAnswer::No;
        return MsgAnswer::Ok;
    }
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::unique_ptr<WaitWindow> showWait(const QString &, const QString &) override { return nullptr; }
    bool selectItems(const QString &, const QStringList &, QStringList &) override { return false; }

private:
    int m_count = 0;
};

// Never starts programs or touches files.
class QuietHost : public ScriptHost {
public:
    void beep(const QString &) override {}
    bool startProgram(const QString &, const QString &) override { return false; }
};

class FuzzForm : public FormDispatch {
public:
    bool callFunction(Interpreter &, const QString &name, const ScriptArgs &args, QString &result,
                      QString &error) override
    {
        if (name == QLatin1String("_delfile") || name == QLatin1String("exec"))
            return false;
        if (name.startsWith(QLatin1Char('_')))
            result = args.count > 0 ? args.at(0) : QStringLiteral("1");
        else if (args.count > 1)
            error = args.at(1);
        return true;
    }
    bool fieldValue(const QString &field, QString &value) override
    {
        value = field;
        return !field.isEmpty() && field.at(0).isLetter();
    }
    bool objectValue(const QString &name, QString &value) override
    {
        value = name + name;
        return name.size() % 2 == 0;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "script_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static FunctionCatalogue catalogue;
    static QuietDialogs dialogs;
    static QuietHost host;
    if (!catalogue.isLoaded()) {
        catalogue.load(QStringLiteral(DORVANE_FUNCT_LAN));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DialogService::setInstance(&dialogs);
        ScriptHost::setInstance(&host);
    }
    // _delfile and exec are left to the form above, which never runs them.
    static FunctionCatalogue safe = [] {
        FunctionCatalogue copy;
        QString text;
        for (const FunctionCatalogue::Record &r : catalogue.records()) {
            const int at = catalogue.find(r.name);
            if (at < 0)
                continue;
            const FunctionCatalogue::Entry &e = catalogue.entry(at);
            QString name = r.name;
            if (name == QLatin1String("_delfile") || name == QLatin1String("exec"))
                name = QStringLiteral("x") + name;
            text += r.display + QLatin1Char('\n') + name + QLatin1Char('\n') + QString::number(e.minimum)
                    + QLatin1Char('-') + QString::number(e.maximum) + QLatin1Char('\n') + r.category
                    + QLatin1Char('\n') + r.help + QLatin1Char('\n');
        }
        copy.loadText(text);
        return copy;
    }();

    ScriptVariables::reset();
    const QString code = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Interpreter interpreter(&safe);
    FuzzForm form;
    interpreter.runCode(size % 2 ? &form : nullptr, code, QStringLiteral("Fuzz"), QStringLiteral("OnClick"), true);
    return 0;
}
