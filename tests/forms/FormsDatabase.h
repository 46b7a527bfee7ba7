#pragma once

#include "CDBConnection.h"
#include "FormDefinition.h"
#include "Recordset.h"
#include "RecordsetText.h"
#include "SystemTables.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh database with the form tables and a Products table to bind objects to.
class FormsDatabase {
public:
    explicit FormsDatabase(bool withFormTables = true)
        : m_path(m_dir.filePath(QStringLiteral("forms.cdb")))
    {
        EXPECT_EQ(m_connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path)), 0);
        EXPECT_TRUE(m_connection.open(m_path));
        if (withFormTables)
            SystemTables::ensureFormTables(m_connection);
        run({QStringLiteral("CREATE TABLE [Products] ('Code' varchar(10), 'Name' varchar(60), 'InStock' bit)")});
    }

    CDBConnection &connection() { return m_connection; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            EXPECT_EQ(m_connection.execute(sql), 0) << sql.toStdString();
    }

    QStringList rows(const QString &sql) { return RecordsetText::rows(m_connection, sql); }
    QStringList columns(const QString &table) { return RecordsetText::columns(m_connection, table); }

    // Every stored row of the form tables, values as stored (not as shown), in engine order.
    QStringList storedRows()
    {
        QStringList out;
        for (const char *table : {"dSysDorvaneFormsLst_DoNoEdit", "dSysDorvaneFormsObj_DoNoEdit"}) {
            Recordset rs(&m_connection);
            EXPECT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table))));
            for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
                QStringList fields;
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const QVariant v = rs.fieldValue(i);
                    fields << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
                }
                out << fields.join(QLatin1Char('|'));
            }
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    CDBConnection m_connection;
};

// One object of each kind, with values that differ from the defaults.
FormDefinition sampleForm(const QString &name = QStringLiteral("Stock"));
