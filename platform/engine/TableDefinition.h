#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The parts of a CREATE TABLE text as SQLite keeps it: each field's whole definition
// (type and constraints), the table constraints and the options after the field list,
// each exactly as written. A rebuild writes them back unchanged, so the primary key,
// AUTOINCREMENT, NOT NULL, UNIQUE, DEFAULT, CHECK, COLLATE and REFERENCES of a table
// made by any tool survive.
class TableDefinition {
public:
    struct Field {
        QString name;       // unquoted
        QString definition; // the whole text, name included
    };

    // False when the text is no CREATE TABLE with a field list.
    bool parse(const QString &createSql);

    const QVector<Field> &fields() const { return m_fields; }
    const QStringList &constraints() const { return m_constraints; }
    const QString &options() const { return m_options; }
    // The whole definition of a field (case-insensitive name), or "" when there is none.
    QString definition(const QString &field) const;
    bool withoutRowid() const;
    // Whether every CHECK is one of the engine's own named type checks ("dv_...").
    bool onlyEngineChecks() const { return m_onlyEngineChecks; }

private:
    QVector<Field> m_fields;
    QStringList m_constraints;
    QString m_options;
    bool m_onlyEngineChecks = true;
};
