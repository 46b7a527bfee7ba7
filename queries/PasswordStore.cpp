/*
 * Reads and writes the password digests that live in the form object table's special row, and
 * turns typed passwords into the digest form that is compared against them. It also gets and sets
 * the copy remembered on the connection.
 */
#include "PasswordStore.h"

#include "CDBConnection.h"
#include "Recordset.h"

#include <QCryptographicHash>

const QString PasswordStore::kSpecialRow = QStringLiteral("__#vc#_Ucwtru");

// Each UTF-16 unit is written low byte first, then high byte. For example, "ab" gives the bytes 61
// 00 62 00, and their MD5 is returned as 32 lower-case hex digits. An empty password still yields
// a non-empty digest.
QString PasswordStore::digest(const QString &password)
{
    QByteArray bytes;
    bytes.reserve(password.size() * 2);
    for (const QChar c : password) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Both passwords share the one special row, each in its own column.
QString PasswordStore::column(Kind kind)
{
    return kind == Kind::FormDesigner ? QStringLiteral("ObjTag") : QStringLiteral("ObjTag2");
}

// stored and rowExists are cleared first, so a failed open or a missing row leaves "" and false. A
// row whose column is empty reports rowExists true with stored "".
bool PasswordStore::read(CDBConnection &connection, Kind kind, QString &stored, bool *rowExists)
{
    stored.clear();
    if (rowExists)
        *rowExists = false;
    Recordset rs(&connection);
    const QString sql = QStringLiteral(
        "SELECT [%1] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = '__#vc#_Ucwtru'")
                            .arg(column(kind));
    if (!rs.openQuietly(sql))
        return false;
    if (rs.recordCount() > 0 && rs.moveFirst() && !rs.isEof()) {
        if (rowExists)
            *rowExists = true;
        stored = rs.fieldText(0);
    }
    return true;
}

QString PasswordStore::remembered(CDBConnection &connection, Kind kind)
{
    return kind == Kind::FormDesigner ? connection.rememberedFormPassword()
                                      : connection.rememberedQueryPassword();
}

void PasswordStore::remember(CDBConnection &connection, Kind kind, const QString &stored)
{
    if (kind == Kind::FormDesigner)
        connection.setRememberedFormPassword(stored);
    else
        connection.setRememberedQueryPassword(stored);
}
