/*
 * The constructor creates and opens a file in its own temporary folder. rowsOf and fields read a
 * SELECT through an engine cursor, and text() turns each value into text.
 */
#include "TempDatabase.h"

#include <QDateTime>

// m_path is built from m_dir in the initializer list, which works because m_dir is declared first.
TempDatabase::TempDatabase()
    : m_path(m_dir.filePath(QStringLiteral("test.cdb")))
{
    m_db.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path));
    m_db.open(m_path);
}

QString TempDatabase::text(const QVariant &value)
{
    // NULL values come back as invalid QVariants and are shown as "<null>".
    if (!value.isValid())
        return QStringLiteral("<null>");
    // Dates use one fixed format, so expectations do not depend on the locale.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

QStringList TempDatabase::rowsOf(EngineDatabase &db, const QString &sql)
{
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = db.openCursor(sql, &code);
    // A failed cursor gives a single row "error <hex code>".
    if (!cursor)
        return {QStringLiteral("error %1").arg(quint32(code), 0, 16)};
    QStringList out;
    for (bool ok = cursor->moveFirst(); ok; ok = cursor->moveNext()) {
        QStringList values;
        for (int i = 0; i < cursor->fieldCount(); ++i)
            values.append(text(cursor->value(i)));
        out.append(values.join(QLatin1Char('|')));
    }
    return out;
}

QStringList TempDatabase::fields(const QString &sql)
{
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = m_db.openCursor(sql, &code);
    QStringList out;
    // A failed cursor gives an empty list.
    for (int i = 0; cursor && i < cursor->fieldCount(); ++i)
        out.append(cursor->field(i).name);
    return out;
}
