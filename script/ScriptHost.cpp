/*
 * Does the default host's desktop actions, and sends the checked calls through CodePermission
 * before the virtual action runs, so an installed host replaces only the actions and never the
 * question. instance() returns the host set by setInstance, or a static default host while none is
 * set.
 */
#include "ScriptHost.h"

#include "CodePermission.h"
#include "Shell.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#ifdef DORVANE_MULTIMEDIA
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#endif

namespace {
// Not owned: whoever installs a host keeps it alive while it is set.
ScriptHost *g_host = nullptr;
}

void ScriptHost::beep(const QString &)
{
    // Headless tools run under a QCoreApplication, where the cast fails and nothing sounds; the
    // kind is ignored here.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

bool ScriptHost::startProgram(const QString &program, const QString &parameters)
{
    const QString path = program.trimmed();
    if (path.isEmpty())
        return false;
    // A document (a file that is not a program) opens with the desktop's program for it.
    const QFileInfo info(path);
    // Executables and paths that are not files go to Shell::startProgram, with the parameters
    // split at blanks except inside double quotes: "\"my file.txt\" /p" gives two arguments.
    if (info.isFile() && !info.isExecutable())
        return Shell::openDocument(path);
    return Shell::startProgram(path, QProcess::splitCommand(parameters));
}

bool ScriptHost::deleteFile(const QString &path)
{
    return QFile::remove(path);
}

bool ScriptHost::playSound(const QString &path, bool async, bool loop)
{
    if (!QFileInfo(path).isFile())
        return false;
#ifdef DORVANE_MULTIMEDIA
    // One effect at a time: a new sound stops the one before (as the looping one must).
    static QSoundEffect *effect = nullptr;
    // Created on the first call, parented to the application, and reused by every later call.
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect->play();
    // Only a one-shot synchronous play waits, until playing stops or for 30 seconds at most; a
    // sound that has already ended is not waited for.
    if (!async && !loop) {
        QEventLoop wait;
        QObject::connect(effect, &QSoundEffect::playingChanged, &wait, [&wait] {
            if (!effect->isPlaying())
                wait.quit();
        });
        QTimer::singleShot(30000, &wait, &QEventLoop::quit);
        if (effect->isPlaying() || effect->status() == QSoundEffect::Loading)
            wait.exec();
    }
    // A failed load reads as Error; an asynchronous play that is still loading returns true before
    // its outcome is known.
    return effect->status() != QSoundEffect::Error;
#else
    // Without multimedia support, an existing file gives a plain beep and true.
    Q_UNUSED(async)
    Q_UNUSED(loop)
    beep(QStringLiteral("default"));
    return true;
#endif
}

bool ScriptHost::startProgramFor(const QString &database, const QString &program, const QString &parameters,
                                 QString &refusal)
{
    // The user is shown the program with its parameters, or the program alone when they are blank.
    const QString shown = parameters.trimmed().isEmpty() ? program : program + QLatin1Char(' ') + parameters;
    if (!CodePermission::ask(CodePermission::Reach::StartProgram, database, shown,
                             QStringLiteral("start the program"), refusal))
        return false;
    return startProgram(program, parameters);
}

bool ScriptHost::deleteFileFor(const QString &database, const QString &path, QString &refusal)
{
    if (!CodePermission::ask(CodePermission::Reach::ChangeFiles, database, path, QStringLiteral("delete the file"),
                             refusal))
        return false;
    return deleteFile(path);
}

bool ScriptHost::mayWriteFile(const QString &database, const QString &path, QString &refusal)
{
    return CodePermission::ask(CodePermission::Reach::ChangeFiles, database, path, QStringLiteral("write the file"),
                               refusal);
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
