/*
 * Wraps a recordset opened from the form's source through FormRecordSource::open and keeps the
 * resolved SQL while it is open. The field queries answer empty, or 0, while nothing is open.
 */
#include "DesignSource.h"

#include "Recordset.h"

DesignSource::DesignSource(CDBConnection &connection)
    : m_connection(connection)
    , m_records(std::make_unique<Recordset>(&connection))
{
}

DesignSource::~DesignSource() = default;

FormRecordSource::Result DesignSource::open(const QString &source)
{
    // Any earlier source is closed first, so a failed or empty open leaves nothing open.
    close();
    if (source.trimmed().isEmpty())
        return FormRecordSource::Result::Failed;
    QString sql;
    const FormRecordSource::Result result = FormRecordSource::open(m_connection, source, true, m_prompt, *m_records, sql);
    // The SQL is kept only on success; any other result closes again and clears it.
    if (result == FormRecordSource::Result::Opened)
        m_sql = sql;
    else
        close();
    return result;
}

void DesignSource::close()
{
    m_records->close();
    m_sql.clear();
}

bool DesignSource::isOpen() const
{
    return m_records->isOpen();
}

QStringList DesignSource::fieldNames() const
{
    QStringList out;
    if (!isOpen())
        return out;
    for (int i = 0; i < m_records->fieldCount(); ++i)
        out << m_records->fieldName(i);
    return out;
}

int DesignSource::fieldType(const QString &name) const
{
    if (!isOpen())
        return 0;
    // The name is trimmed before the lookup, so " Price " finds the field Price.
    const int index = m_records->fieldIndex(name.trimmed());
    return index < 0 ? 0 : m_records->fieldType(index);
}
