#pragma once

#include "CDBConnection.h"
#include "EngineError.h"
#include "QtPrinters.h"
#include "Recordset.h"
#include "RecordsetText.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh database file in a temporary folder, open on its own connection.
class TestDatabase {
public:
    explicit TestDatabase(const QString &name = QStringLiteral("test.cdb"))
        : m_path(m_dir.filePath(name))
    {
        EXPECT_EQ(m_connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path)),
                  EngineError::Ok);
        EXPECT_TRUE(m_connection.open(m_path));
    }

    CDBConnection &connection() { return m_connection; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Runs statements that must succeed.
    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            EXPECT_EQ(m_connection.execute(sql), EngineError::Ok) << sql.toStdString();
    }

    // Opens the database again, as the program does when it is chosen anew.
    void reopen() { EXPECT_TRUE(m_connection.open(m_path)); }

    // The field names of a table, in order; empty when it cannot be opened.
    QStringList columns(const QString &table) { return RecordsetText::columns(m_connection, table); }

    // Every row of a query as "a|b|c" display texts.
    QStringList rows(const QString &sql) { return RecordsetText::rows(m_connection, sql); }

    bool tableExists(const QString &table) { return RecordsetText::tableExists(m_connection, table); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    CDBConnection m_connection;
};
