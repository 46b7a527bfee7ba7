#pragma once

#include "ScriptedDialogService.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CDBConnection;

// Clean settings, a temporary folder for databases and a scripted dialog service.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString pathOf(const QString &fileName) const;
    // Creates a database file and runs the statements in it; returns its path.
    QString makeDatabase(const QString &fileName, const QStringList &statements = {});
    // A database with a Contacts table (three rows) and an Orders table.
    QString makeSampleDatabase(const QString &fileName);

    static QVariant setting(const QString &key);
    static void setSetting(const QString &key, const QVariant &value);
    static bool hasSetting(const QString &key);
    // The names of the user tables of a database file, read through a fresh connection.
    static QStringList tablesOf(const QString &path);

    QTemporaryDir m_dir;
    ScriptedDialogService m_dialogs;
};
