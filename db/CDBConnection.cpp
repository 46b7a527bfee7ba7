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

namespace {

struct ErrorText {
    uint32_t code;
    const char *text;
};

const ErrorText kErrorTexts[] = {
    {0x80070005u, "Cannot perform action. Table may be read-only."},
    {0x800A0CB3u, "Cannot perform action. Table may be read-only."},
    {0x8007000Eu, "Out of memory."},
    {0x80040E07u, "A literal value in the command text cannot be converted to the type of the "
                  "associated column forreasons other than data overflow."},
    {0x80040E0Cu, "No command is set."},
    {0x80040E11u, "A specified column did not exist."},
    {0x80040E14u, "The command text contained one or more errors - typically a syntax error or "
                  "unexpected keyword."},
    {0x80040E21u, "The field is too small to accept the amount of data you attempted to add. "
                  "Try inserting less data."},
    {0x80040E34u, "The specified index already exists in the current data source object."},
    {0x80040E35u, "The specified index does not exist in the current data source or does not "
                  "apply to the specified table."},
    {0x80040E37u, "The specified table does not exist."},
    {0x80040E3Eu, "A field name is identical in two or more elements."},
    {0x80040E3Fu, "The specified table already exists in the current data source."},
    {0x80040E40u, "Using an INNER JOIN statement with multiple tables requires that at least one "
                  "of the tables is indexed on the joined terms."},
    {0x80040E41u, "Two fields of different type were compared."},
    {0x80040E42u, "An attempt was made to use more columns than are allowed per table."},
    {0x80040E57u, "A literal value in the command text could not be stored in the type "
                  "specified by the associated column."},
};

} // namespace

struct CDBConnection::Impl {
    EngineDatabase engine;
    ValueConverter converter;
    QString path;
    QString title;
    bool reporting = true;
    QString formPassword;
    QString queryPassword;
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
    const QSet<Recordset *> left = d->recordsets;
    for (Recordset *recordset : left)
        recordset->forgetConnection();
}

QString CDBConnection::interpretError(int32_t code) const
{
    return errorMessage(code);
}

QString CDBConnection::errorMessage(int32_t code)
{
    const uint32_t unsignedCode = uint32_t(code);
    QString text = QStringLiteral("Error # %1\n").arg(QString::number(unsignedCode, 16).toUpper());
    for (const ErrorText &entry : kErrorTexts) {
        if (entry.code == unsignedCode) {
            text += QString::fromLatin1(entry.text);
            break;
        }
    }
    return text;
}

bool CDBConnection::flushVolume()
{
    return isOpen() && d->engine.flush() == EngineError::Ok;
}

int32_t CDBConnection::execute(const QString &sql)
{
    const int32_t code = d->engine.execute(sql);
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
    d->formPassword.clear();
    d->queryPassword.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (!(permissions & QFileDevice::WriteOwner))
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
    close();
    const int32_t code = d->engine.open(path);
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
