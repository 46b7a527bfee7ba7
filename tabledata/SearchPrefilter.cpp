#include "SearchPrefilter.h"

#include "CDBConnection.h"
#include "EngineCursor.h"
#include "Recordset.h"
#include "SqlMerge.h"

#include <QSet>

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// The characters beyond ASCII that a case-insensitive search takes for an ASCII letter
// (the Kelvin sign for k, the long s for s): SQLite's lower() does not know them.
QString foldedTwins(const QString &lowerFind)
{
    static const QHash<QChar, QString> twins = [] {
        QHash<QChar, QString> map;
        for (uint code = 0x80; code <= 0xffff; ++code) {
            const QChar c(static_cast<char16_t>(code));
            if (c.isSurrogate())
                continue;
            const QChar folded = c.toCaseFolded();
            if (folded.unicode() <= 0x7f)
                map[folded] += c;
        }
        return map;
    }();
    QString out;
    for (const QChar c : lowerFind)
        out += twins.value(c);
    return out;
}

} // namespace

SearchPrefilter::SearchPrefilter(CDBConnection &connection)
    : m_connection(connection)
{
}

SearchPrefilter::~SearchPrefilter() = default;

QString SearchPrefilter::candidateSql(const QString &table, const QStringList &fields, const QString &find,
                                      bool matchCase)
{
    if (fields.isEmpty() || find.isEmpty() || (!matchCase && !isAscii(find)))
        return QString();
    // Without Match Case both sides are lowered: in ASCII, where lower() and the search's
    // case folding agree; a cell holding a twin of a letter of the text is kept as well.
    // A text without letters matches the same with and without case: no lowering then.
    if (find.toLower() == find && find.toUpper() == find && foldedTwins(find).isEmpty())
        matchCase = true;
    const QString needle = QStringLiteral("\"%1\"").arg(SqlMerge::quoteValue(matchCase ? find : find.toLower()));
    QSet<QChar> seen;
    QStringList twins;
    if (!matchCase) {
        for (const QChar c : foldedTwins(find.toLower())) {
            if (!seen.contains(c)) {
                seen.insert(c);
                twins << QStringLiteral("\"%1\"").arg(c);
            }
        }
    }
    QStringList conditions;
    for (const QString &field : fields) {
        const QString column = QStringLiteral("[%1]").arg(field);
        conditions << QStringLiteral("instr(%1, %2) > 0").arg(matchCase ? column : QStringLiteral("lower(%1)").arg(column),
                                                             needle);
        for (const QString &twin : twins)
            conditions << QStringLiteral("instr(%1, %2) > 0").arg(column, twin);
    }
    QStringList columns;
    for (const QString &field : fields)
        columns << QStringLiteral("[%1]").arg(field);
    return QStringLiteral("SELECT %1 FROM [%2] WHERE %3")
        .arg(columns.join(QStringLiteral(", ")), table, conditions.join(QStringLiteral(" OR ")));
}

bool SearchPrefilter::open(const QString &table, const QStringList &fields, const QString &find, bool matchCase)
{
    m_records.reset();
    m_rows.clear();
    const QString sql = candidateSql(table, fields, find, matchCase);
    if (sql.isEmpty())
        return false;
    auto records = std::make_unique<Recordset>(&m_connection);
    // Only a keyset on the table gives the table's own keys to match rows by.
    if (!records->openQuietly(sql) || !records->cursor() || !records->cursor()->isUpdatable())
        return false;
    const int count = records->recordCount();
    m_rows.reserve(count);
    qint64 first = 0;
    qint64 last = 0;
    for (int row = 0; row < count; ++row) {
        if (!records->moveTo(row))
            continue;
        const qint64 key = records->bookmark();
        first = m_rows.isEmpty() ? key : qMin(first, key);
        last = m_rows.isEmpty() ? key : qMax(last, key);
        m_rows.insert(key, row);
    }
    m_firstKey = first;
    m_kept.clear();
    if (!m_rows.isEmpty() && quint64(last - first) < (quint64(1) << 28)) {
        m_kept.assign(size_t(last - first + 1), false);
        for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
            m_kept[size_t(it.key() - first)] = true;
    }
    m_records = std::move(records);
    return true;
}

bool SearchPrefilter::isOpen() const
{
    return m_records != nullptr;
}

int SearchPrefilter::rowCount() const
{
    return m_records ? m_records->recordCount() : 0;
}

int SearchPrefilter::rowOf(qint64 key) const
{
    if (!m_kept.empty() && (key < m_firstKey || quint64(key - m_firstKey) >= m_kept.size()
                            || !m_kept[size_t(key - m_firstKey)]))
        return -1;
    return m_rows.value(key, -1);
}

QString SearchPrefilter::text(int row, int slot)
{
    if (!m_records || !m_records->moveTo(row))
        return QString();
    return m_records->fieldText(slot);
}
