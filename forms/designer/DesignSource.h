#pragma once

#include "FormRecordSource.h"

#include <QString>
#include <QStringList>

#include <memory>

class CDBConnection;
class Recordset;

// The records of the form's source while it is designed: what the field lists of the
// control panel and the property sheet offer, and the types the designer checks.
class DesignSource {
public:
    explicit DesignSource(CDBConnection &connection);
    ~DesignSource();

    void setVariablePrompt(FormRecordSource::VariablePrompt prompt) { m_prompt = std::move(prompt); }

    // Resolves and opens the source ("Table: x", "Query: x", "SQL  : ..."); a failure has
    // been told to the user. An empty source opens nothing and fails quietly.
    FormRecordSource::Result open(const QString &source);
    void close();
    bool isOpen() const;
    QString sql() const { return m_sql; }

    QStringList fieldNames() const;
    // The field's type code, 0 for a name that is no field.
    int fieldType(const QString &name) const;

private:
    CDBConnection &m_connection;
    std::unique_ptr<Recordset> m_records;
    FormRecordSource::VariablePrompt m_prompt;
    QString m_sql;
};
