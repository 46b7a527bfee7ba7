#pragma once

#include "CDBConnection.h"
#include "EngineError.h"
#include "Recordset.h"
#include "RecordsetText.h"
#include "ScriptedDialogService.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh database in a temporary folder with a scripted dialog service, and helpers to
// write and read the CSV files of a test.
class CsvFixture : public ::testing::Test {
protected:
    CsvFixture() : m_dbPath(m_dir.filePath(QStringLiteral("test.cdb")))
    {
        EXPECT_EQ(m_connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_dbPath)),
                  EngineError::Ok);
        EXPECT_TRUE(m_connection.open(m_dbPath));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_EQ(m_connection.execute(sql), EngineError::Ok) << sql.toStdString();
    }

    // Every row of a query as "a|b|c" display texts.
    QStringList rows(const QString &sql) { return RecordsetText::rows(m_connection, sql); }

    QStringList columns(const QString &table) { return RecordsetText::columns(m_connection, table); }

    bool tableExists(const QString &table) { return RecordsetText::tableExists(m_connection, table); }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    static QByteArray readBytes(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static QByteArray unicode(const QString &text)
    {
        return QByteArray("\xFF\xFE", 2)
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }

    // The text of a file written by the export (Unicode with its mark).
    static QString unicodeText(const QString &file)
    {
        const QByteArray bytes = readBytes(file);
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << file.toStdString();
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }

    QTemporaryDir m_dir;
    QString m_dbPath;
    CDBConnection m_connection;
    ScriptedDialogService m_dialogs;
};

// Pins the default locale for one test and restores the previous one afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const char *name) : m_previous(QLocale())
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};
