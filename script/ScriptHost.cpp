#include "ScriptHost.h"

#include <QProcess>
#include <QStringList>

namespace {
ScriptHost *g_host = nullptr;
}

void ScriptHost::beep(const QString &)
{
}

bool ScriptHost::startProgram(const QString &program, const QString &parameters)
{
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, QProcess::splitCommand(parameters));
}

ScriptHost &ScriptHost::instance()
{
    static ScriptHost fallback;
    return g_host ? *g_host : fallback;
}

void ScriptHost::setInstance(ScriptHost *host)
{
    g_host = host;
}
