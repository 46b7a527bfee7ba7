#pragma once

#include "EngineDatabase.h"
#include "QtPrinters.h"

#include <QStringList>
#include <QTemporaryDir>

// A fresh database file in a temporary folder, opened, with helpers that run SQL and
// give the rows back as text ("a|b|c" per row) for compact expectations.
class TempDatabase {
public:
    TempDatabase();
    EngineDatabase &db() { return m_db; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    int32_t exec(const QString &sql) { return m_db.execute(sql); }
    // Rows of a SELECT, or {"error <hex code>"}.
    QStringList rows(const QString &sql) { return rowsOf(m_db, sql); }
    static QStringList rowsOf(EngineDatabase &db, const QString &sql);
    // The field names of a SELECT.
    QStringList fields(const QString &sql);
    static QString text(const QVariant &value);

private:
    QTemporaryDir m_dir;
    QString m_path;
    EngineDatabase m_db;
};
