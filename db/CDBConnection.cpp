/*
 * Wraps one engine database and keeps per-session settings in a private Impl: the open file's path
 * and title, the Boolean texts (through the converter), the reporting switch and two remembered
 * passwords. Recordsets register through attach and detach, so close can shut each one before the
 * engine closes. Statements go through execute, which logs failures; executeAndReport also shows a
 * box built by interpretError when reporting is on.
 */
#include "CDBConnection.h"

#include "DialogService.h"
#include "EngineDatabase.h"
#include "EngineError.h"
#include "Recordset.h"
#include "ValueConverter.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>


struct CDBConnection::Impl {
    EngineDatabase engine;
    ValueConverter converter;
    QString path;
    QString title;
    bool reporting = true;
    QString formPassword;
    QString queryPassword;
    // Raw pointers the connection does not own; a recordset is in the set between its attach and
    // detach calls.
    QSet<Recordset *> recordsets;

    void closeRecordsets()
    {
        // Closing may not add or remove members, but iterate a copy to be safe.
        const QSet<Recordset *> open = recordsets;
        for (Recordset *recordset : open)
            recordset->close();
    }
};

CDBConnection::CDBConnection() : d(std::make_unique<Impl>()) {}

CDBConnection::~CDBConnection()
{
    close();
    // Any recordset still in the set after close is told to forget this connection, because the
    // object is about to go away.
    const QSet<Recordset *> left = d->recordsets;
    for (Recordset *recordset : left)
        recordset->forgetConnection();
}

QString CDBConnection::interpretError(int32_t code) const
{
    QString text = errorMessage(code);
    // A general failure says what failed, when the engine knows it.
    const QString detail = d->engine.lastMessage();
    // Only the general-failure code gets the engine's last message appended; other codes show the
    // fixed message alone.
    if (code == EngineError::Fail && !detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

QString CDBConnection::errorMessage(int32_t code)
{
    // The code is shown as its unsigned 32-bit value in upper-case hex, so -1 gives "Error #
    // FFFFFFFF" and a newline; a code without a known message ends there.
    QString text = QStringLiteral("Error # %1\n").arg(QString::number(uint32_t(code), 16).toUpper());
    if (const char *message = EngineError::message(code))
        text += QString::fromLatin1(message);
    return text;
}

bool CDBConnection::flushVolume()
{
    // A closed connection returns false without asking the engine to flush.
    return isOpen() && d->engine.flush() == EngineError::Ok;
}

int32_t CDBConnection::execute(const QString &sql)
{
    const int32_t code = d->engine.execute(sql);
    // A failure is logged with the hex code, the SQL and the engine's message, and the code is
    // returned unchanged so the caller decides what to do.
    if (code != EngineError::Ok)
        qDebug().noquote() << QStringLiteral("execute failed (%1): %2 | %3")
                                  .arg(uint32_t(code), 0, 16)
                                  .arg(sql, d->engine.lastMessage());
    return code;
}

int32_t CDBConnection::executeAndReport(const QString &sql)
{
    const int32_t code = execute(sql);
    if (code != EngineError::Ok && d->reporting)
        DialogService::instance().messageBox(interpretError(code), QStringLiteral("Error!"),
                                             MsgIcon::Stop);
    return code;
}

void CDBConnection::close()
{
    // Recordsets are closed first, while the engine is still open.
    d->closeRecordsets();
    if (d->engine.isOpen())
        d->engine.close();
    d->path.clear();
    d->title.clear();
}

bool CDBConnection::isOpen() const
{
    return d->engine.isOpen();
}

bool CDBConnection::open(const QString &path)
{
    // The passwords are cleared before any check, so even a failed open forgets them.
    d->formPassword.clear();
    d->queryPassword.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (!(permissions & QFileDevice::WriteOwner))
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
    // The current database closes only after the new path is known to be a file; a missing path
    // leaves it open.
    close();
    const int32_t code = d->engine.open(path);
    // A negative code, or an engine that did not end up open, counts as failure; path and title
    // then stay empty because close cleared them.
    if (code < 0 || !d->engine.isOpen()) {
        qDebug().noquote() << QStringLiteral("open failed (%1): %2 | %3")
                                  .arg(uint32_t(code), 0, 16)
                                  .arg(path, d->engine.lastMessage());
        return false;
    }
    d->path = path;
    d->title = info.fileName();
    return true;
}

QString CDBConnection::path() const
{
    return d->path;
}

QString CDBConnection::title() const
{
    return d->title;
}

QString CDBConnection::trueText() const
{
    return d->converter.trueText();
}

QString CDBConnection::falseText() const
{
    return d->converter.falseText();
}

void CDBConnection::setBooleanTexts(const QString &trueText, const QString &falseText)
{
    d->converter.setBooleanTexts(trueText, falseText);
}

void CDBConnection::setReporting(bool on)
{
    d->reporting = on;
}

bool CDBConnection::reporting() const
{
    return d->reporting;
}

QString CDBConnection::rememberedFormPassword() const
{
    return d->formPassword;
}

QString CDBConnection::rememberedQueryPassword() const
{
    return d->queryPassword;
}

void CDBConnection::setRememberedFormPassword(const QString &password)
{
    d->formPassword = password;
}

void CDBConnection::setRememberedQueryPassword(const QString &password)
{
    d->queryPassword = password;
}

EngineDatabase *CDBConnection::engine() const
{
    return &d->engine;
}

const ValueConverter &CDBConnection::converter() const
{
    return d->converter;
}

void CDBConnection::attach(Recordset *recordset)
{
    d->recordsets.insert(recordset);
}

void CDBConnection::detach(Recordset *recordset)
{
    d->recordsets.remove(recordset);
}
