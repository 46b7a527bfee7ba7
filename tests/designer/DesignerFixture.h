#pragma once

#include "CDBConnection.h"
#include "EngineError.h"
#include "Recordset.h"
#include "RecordsetText.h"
#include "ScriptedDialogService.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// A connection that fails the statements containing a given text, to show what a failure
// half-way through a change leaves behind.
class FailingConnection : public CDBConnection {
public:
    QString failOn;
    int32_t failCode = EngineError::Fail;
    QStringList sent;

    int32_t execute(const QString &sql) override
    {
        sent << sql;
        if (!failOn.isEmpty() && sql.contains(failOn))
            return failCode;
        return CDBConnection::execute(sql);
    }
};

// A fresh database file with the scripted dialogs.
class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("designer.cdb"));
        ASSERT_EQ(connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path)), EngineError::Ok);
        ASSERT_TRUE(connection.open(m_path));
    }

    void TearDown() override { EXPECT_EQ(dialogs.pendingAnswers(), 0); }

    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_EQ(connection.CDBConnection::execute(sql), EngineError::Ok) << sql.toStdString();
    }

    // Every row of a query as "a|b|c" display texts.
    QStringList rows(const QString &sql) { return RecordsetText::rows(connection, sql); }

    // The table's fields as the engine sees them: "name type size" in order.
    QStringList structure(const QString &table)
    {
        Recordset rs(&connection);
        QStringList out;
        EXPECT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)));
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << QStringLiteral("%1 %2 %3").arg(rs.fieldName(i)).arg(rs.fieldType(i)).arg(rs.fieldDefinedSize(i));
        return out;
    }

    ScriptedDialogService dialogs;
    FailingConnection connection;

private:
    QTemporaryDir m_dir;
    QString m_path;
};
