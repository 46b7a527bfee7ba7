/*
 * Gives each Results page test its own database file in a temporary folder, opened on one
 * connection, with a people table of three records. Bob has no Age and Cy has no Score, and Member
 * stores -1 for true and 0 for false. The page is shown and events are processed before the test
 * body runs, so it starts at its real size with zoom at 100.
 */
#pragma once

#include "CDBConnection.h"
#include "EngineError.h"
#include "QtPrinters.h"
#include "Recordset.h"
#include "RecordsetText.h"
#include "ResultsPage.h"
#include "ScriptedDialogService.h"
#include "SettingsKey.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh database with a small "people" table, a Results page on it and the scripted
// dialogs. LastZoom starts at 100.
class ResultsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("results.cdb"));
        ASSERT_EQ(m_connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path)), EngineError::Ok);
        ASSERT_TRUE(m_connection.open(m_path));
        run({QStringLiteral("CREATE TABLE [people] ('Name' varchar(50),'Age' int,'Member' bit,'Score' float)"),
             QStringLiteral("INSERT INTO [people] VALUES (\"Ann Lee\", 30, -1, 1.5)"),
             QStringLiteral("INSERT INTO [people] VALUES (\"Bob\", NULL, 0, 2.5)"),
             QStringLiteral("INSERT INTO [people] VALUES (\"Cy\", 40, -1, NULL)")});
        SettingsKey(QStringLiteral("TableView")).writeNumber(QStringLiteral("LastZoom"), 100);
        page = std::make_unique<ResultsPage>(m_connection);
        page->resize(700, 400);
        page->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // page is declared before the connection, so without this reset it would be destroyed
        // after the connection it was built on.
        page.reset();
        // Each test must use up every answer it queued, so a dialog that never opened fails the
        // test.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }

    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            EXPECT_EQ(m_connection.execute(sql), EngineError::Ok) << sql.toStdString();
    }

    void showPeople() { page->showSql(QStringLiteral("SELECT * FROM [people]"), QStringLiteral("people")); }

    // Every row of a query as "a|b|c" display texts.
    QStringList rows(const QString &sql) { return RecordsetText::rows(m_connection, sql); }

    CDBConnection &connection() { return m_connection; }

    ScriptedDialogService dialogs;
    std::unique_ptr<ResultsPage> page;

private:
    QTemporaryDir m_dir;
    QString m_path;
    CDBConnection m_connection;
};
