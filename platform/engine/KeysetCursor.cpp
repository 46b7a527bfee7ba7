/*
 * Gives row-by-row access to a fixed list of rowids (the keyset), taken once when open() runs,
 * either from KeysetSorter or from a key query. Row values are read a page at a time into m_page
 * through two prepared fetch statements borrowed from the session. row() serves a row from that
 * page and loads another page when needed, and moves go through leaveRow(), which saves any
 * pending edit first. Edits collect values per field through startEdit() and setValue() or
 * setRawValue(), with m_dirty marking the fields set; update() then runs a cached INSERT or UPDATE
 * for exactly those fields. forEachValue(), columnTotal() and forEachRow() walk whole columns or
 * rows apart from the page, using one ordered rowid range scan where they can.
 */
#include "KeysetCursor.h"

#include "DateText.h"
#include "EngineError.h"
#include "EngineSession.h"
#include "EngineTypes.h"
#include "KeysetSorter.h"
#include "SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {

QString q(const QString &name)
{
    return EngineTypes::quoted(name);
}

// What a stored value looks like to the cursor's user.
QVariant fromStored(const QVariant &stored, int type)
{
    // A null or invalid value passes through unchanged.
    if (!stored.isValid())
        return stored;
    // DateTime columns store ISO text, which is shown as a QDateTime. Text that does not parse
    // stays as text.
    if (type == EngineTypes::DateTime && stored.typeId() == QMetaType::QString) {
        const QDateTime dt = EngineTypes::fromIsoText(stored.toString());
        return dt.isValid() ? QVariant(dt) : stored;
    }
    return stored;
}

}

KeysetCursor::KeysetCursor(const std::shared_ptr<EngineSession> &session)
    : m_session(session)
{
}

// The two fetch statements go back to the session for reuse under their SQL text. Statements this
// cursor prepared itself are finalized.
KeysetCursor::~KeysetCursor()
{
    m_session->giveBack(m_fetchSql, m_fetch);
    m_session->giveBack(m_fetchRangeSql, m_fetchRange);
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    for (sqlite3_stmt *s : std::as_const(m_writes))
        sqlite3_finalize(s);
}

// Fails with NoSuchTable or NoSuchColumn before running any SQL. Every failure sets *code and
// returns null, and the half-built cursor is then destroyed by its unique_ptr.
std::unique_ptr<EngineCursor> KeysetCursor::open(const std::shared_ptr<EngineSession> &session,
                                                 const SqlStatement &st, int32_t *code)
{
    std::unique_ptr<KeysetCursor> c(new KeysetCursor(session));
    const EngineTable *table = session->schema.table(st.table);
    if (!table) {
        *code = EngineError::NoSuchTable;
        return nullptr;
    }
    c->m_table = table->name;
    c->m_engineChecksOnly = table->engineChecksOnly;
    // Built in the order of m_fields, so column f of a fetch is field f.
    QStringList columns;
    for (const QString &name : st.fields) {
        const EngineColumn *col = table->column(name);
        if (!col) {
            *code = EngineError::NoSuchColumn;
            return nullptr;
        }
        c->m_fields.append(EngineField{col->name, col->type, col->size});
        columns.append(q(col->name));
    }

    int rc = SQLITE_OK;
    if (!st.scanSql.isEmpty()) {
        rc = KeysetSorter::sort(session->db, st.scanSql, st.scanDescending, &c->m_keys);
        if (rc != SQLITE_OK) {
            *code = session->codeFor(rc);
            return nullptr;
        }
    } else {
        // The key query's first column is read as a 64-bit rowid, in the order the query returns.
        sqlite3_stmt *keys = nullptr;
        const QByteArray keySql = st.keySql.toUtf8();
        rc = sqlite3_prepare_v2(session->db, keySql.constData(), -1, &keys, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(keys);
            *code = session->codeFor(rc);
            return nullptr;
        }
        while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
            c->m_keys.push_back(sqlite3_column_int64(keys, 0));
        sqlite3_finalize(keys);
        // The loop ends at SQLITE_DONE on success. Any other code means the keyset is incomplete,
        // so the open fails.
        if (rc != SQLITE_DONE) {
            *code = session->codeFor(rc);
            return nullptr;
        }
    }
    // From here on, the keys change only by update() appending an added row and deleteCurrent()
    // erasing one.
    c->m_keys.shrink_to_fit();

    // m_fetch reads one row, with fields from column 0. m_fetchRange puts the rowid in column 0,
    // so its fields start at column 1.
    c->m_fetchSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                        .arg(columns.join(QLatin1String(", ")), q(table->name))
                        .toUtf8();
    c->m_fetchRangeSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                             .arg(columns.join(QLatin1String(", ")), q(table->name))
                             .toUtf8();
    // A statement the session already holds for the same SQL is taken over. Only when there is
    // none is a new one prepared.
    for (auto [sql, stmt] : {std::pair{&c->m_fetchSql, &c->m_fetch}, std::pair{&c->m_fetchRangeSql, &c->m_fetchRange}}) {
        *stmt = session->takeStatement(*sql);
        if (!*stmt && (rc = sqlite3_prepare_v2(session->db, sql->constData(), -1, stmt, nullptr)) != SQLITE_OK) {
            *code = session->codeFor(rc);
            return nullptr;
        }
    }
    *code = EngineError::Ok;
    return c;
}

int KeysetCursor::recordCount() const
{
    return int(m_keys.size());
}

int KeysetCursor::fieldCount() const
{
    return m_fields.size();
}

const EngineField &KeysetCursor::field(int index) const
{
    // An index out of range gets a shared default field rather than an error.
    static const EngineField none;
    return index >= 0 && index < m_fields.size() ? m_fields.at(index) : none;
}

bool KeysetCursor::isBof() const
{
    return m_pos < 0 || m_keys.empty();
}

bool KeysetCursor::isEof() const
{
    return m_pos >= recordCount() || m_keys.empty();
}

// False after deleteCurrent() even though m_pos is in range, because m_pos then indexes the row
// that followed the deleted one.
bool KeysetCursor::onRow() const
{
    return m_pos >= 0 && m_pos < recordCount() && !m_onDeleted;
}

// Leaving a row with an edit pending saves it first, as the device engine does.
bool KeysetCursor::leaveRow()
{
    if (m_edit != None && update() != EngineError::Ok)
        cancelUpdate();
    const bool wasDeleted = m_onDeleted;
    m_onDeleted = false;
    return wasDeleted;
}

bool KeysetCursor::moveFirst()
{
    leaveRow();
    // Position 0 is set even for an empty keyset, which then reads as both BOF and EOF.
    m_pos = 0;
    return !m_keys.empty();
}

bool KeysetCursor::moveLast()
{
    leaveRow();
    m_pos = m_keys.empty() ? 0 : recordCount() - 1;
    return !m_keys.empty();
}

// Example: keys 10, 20, 30 with m_pos 1 on 20. Deleting it leaves keys 10, 30 and m_pos 1, which
// already indexes 30. leaveRow() returns true, so m_pos is not advanced and the move lands on 30.
bool KeysetCursor::moveNext()
{
    // After a delete the position already shows the row that followed.
    if (!leaveRow() && m_pos < recordCount())
        ++m_pos;
    return m_pos >= 0 && m_pos < recordCount();
}

// From a deleted row, m_pos indexes the follower, so decrementing it reaches the row before the
// deleted one. m_pos stops at -1.
bool KeysetCursor::movePrevious()
{
    leaveRow();
    if (m_pos >= 0)
        --m_pos;
    return m_pos >= 0 && m_pos < recordCount();
}

bool KeysetCursor::moveTo(int row)
{
    // An out-of-range row is refused before leaveRow(), so a pending edit stays pending.
    if (row < 0 || row >= recordCount())
        return false;
    leaveRow();
    m_pos = row;
    return true;
}

// Keys that ascend without wide gaps (a plain scan of a table, its common case) are read
// with one range scan per page; any other order reads row by row.
bool KeysetCursor::loadPage(int row)
{
    // row() returns null when this fails.
    if (!m_session->isOpen() || !m_fetch)
        return false;
    // The page start is row rounded down to a multiple of pageSize, and end is clipped at the
    // record count. With a page size of 50, row 137 of 160 gives rows 100 to 149, and row 157
    // gives rows 150 to 159.
    const int start = row - row % pageSize;
    const int end = std::min(recordCount(), start + pageSize);
    const int fields = m_fields.size();
    // m_page holds the page row after row, with fields values per row.
    m_page.resize((end - start) * fields);
    // loadRange() declines keys that are not strictly ascending or are too sparse; loadEach() then
    // reads them one by one.
    if (!loadRange(start, end))
        loadEach(start, end);
    m_pageStart = start;
    m_pageRows = end - start;
    return true;
}

// Refuses unless the page's keys strictly ascend and span less than twice their count. Keys 5, 6,
// 8, 9 span 4, which is below 8, so one scan reads them. Keys 5, 6, 8, 20 span 15, so they go row
// by row.
bool KeysetCursor::loadRange(int start, int end)
{
    const qint64 first = m_keys[size_t(start)];
    const qint64 last = m_keys[size_t(end - 1)];
    for (int i = start + 1; i < end; ++i) {
        if (m_keys[size_t(i)] <= m_keys[size_t(i - 1)])
            return false;
    }
    // Gaps of rows outside the keyset would be read for nothing.
    if (quint64(last) - quint64(first) >= quint64(end - start) * 2)
        return false;
    sqlite3_bind_int64(m_fetchRange, 1, first);
    sqlite3_bind_int64(m_fetchRange, 2, last);
    const int fields = m_fields.size();
    QVariant *page = m_page.data();
    // Rows deleted behind the cursor's back read as empty values.
    const auto clearTo = [&](int i, int to) {
        std::fill(page + (i - start) * fields, page + (to - start) * fields, QVariant());
    };
    int i = start;
    // Merges the returned rows with the page's keys. Keys passed over are cleared, and a row whose
    // rowid is not in the keyset is skipped. Example: keys 5, 6, 8 and rows 5, 6, 7, 8: row 7
    // stops the scan at key 8, which does not match, so the loop continues.
    while (i < end && sqlite3_step(m_fetchRange) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_int64(m_fetchRange, 0);
        int next = i;
        while (next < end && m_keys[size_t(next)] < key)
            ++next;
        clearTo(i, next);
        i = next;
        if (i == end || m_keys[size_t(i)] != key)
            continue;
        QVariant *values = page + (i - start) * fields;
        for (int f = 0; f < fields; ++f)
            values[f] = EngineSession::columnValue(m_fetchRange, f + 1, m_fields.at(f).type);
        ++i;
    }
    // Keys after the last returned row have no row in the table.
    clearTo(i, end);
    // The reset leaves the statement ready for the next page, which binds its own range.
    sqlite3_reset(m_fetchRange);
    return true;
}

void KeysetCursor::loadEach(int start, int end)
{
    // One read transaction for the page: outside one, every lookup would lock the file,
    // check it for changes and unlock it again.
    sqlite3 *db = m_session->db;
    // A transaction is begun only in autocommit mode. Inside a caller's transaction the reads join
    // it, and only a transaction begun here is committed here.
    const bool own = sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const int fields = m_fields.size();
    for (int i = start; i < end; ++i) {
        sqlite3_bind_int64(m_fetch, 1, m_keys[size_t(i)]);
        QVariant *values = m_page.data() + (i - start) * fields;
        // A key with no row reads as empty values in every field.
        const bool found = sqlite3_step(m_fetch) == SQLITE_ROW;
        for (int f = 0; f < fields; ++f)
            values[f] = found ? EngineSession::columnValue(m_fetch, f, m_fields.at(f).type) : QVariant();
        sqlite3_reset(m_fetch);
    }
    if (own)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// After a write only the written row changed: it is read again in its place in the page,
// so writing row after row (Replace All) does not read the whole page each time.
void KeysetCursor::reloadRow(int index)
{
    // A row outside the cached page just drops the page, so the next row() call loads the page
    // afresh.
    if (!m_fetch || m_pageStart < 0 || index < m_pageStart || index >= m_pageStart + m_pageRows) {
        dropPage();
        return;
    }
    const int fields = m_fields.size();
    QVariant *values = m_page.data() + (index - m_pageStart) * fields;
    sqlite3_bind_int64(m_fetch, 1, m_keys[size_t(index)]);
    const bool found = sqlite3_step(m_fetch) == SQLITE_ROW;
    for (int f = 0; f < fields; ++f)
        values[f] = found ? EngineSession::columnValue(m_fetch, f, m_fields.at(f).type) : QVariant();
    sqlite3_reset(m_fetch);
}

void KeysetCursor::dropPage()
{
    // The buffer is kept so that the next load reuses its allocation.
    m_pageStart = -1;
    m_pageRows = 0;
}

// The returned pointer may be moved or overwritten by the next page load or reloadRow(). It is
// null when the index is out of range or no page can be loaded.
const QVariant *KeysetCursor::row(int index)
{
    if (index < 0 || index >= recordCount())
        return nullptr;
    if (m_pageStart < 0 || index < m_pageStart || index >= m_pageStart + m_pageRows) {
        if (!loadPage(index))
            return nullptr;
    }
    return m_page.constData() + (index - m_pageStart) * m_fields.size();
}

QVariant KeysetCursor::value(int index)
{
    if (index < 0 || index >= m_fields.size())
        return QVariant();
    // While editing, the edit buffers win over the table. A new record reads as null in fields not
    // yet set.
    if (m_edit != None) {
        if (m_edit == Adding && !m_dirty.at(index))
            return QVariant();
        const int type = m_fields.at(index).type;
        // Raw values are turned into a QVariant here, and date texts back into QDateTime.
        return m_isRaw[size_t(index)] ? fromStored(variantOf(m_editRaw[size_t(index)]), type)
                                      : fromStored(m_editValues.at(index), type);
    }
    if (!onRow())
        return QVariant();
    const QVariant *values = row(m_pos);
    return values ? values[index] : QVariant();
}

qint64 KeysetCursor::bookmark() const
{
    // The bookmark is the rowid. 0 means there is no current row.
    return onRow() ? m_keys[size_t(m_pos)] : 0;
}

bool KeysetCursor::moveToBookmark(qint64 bookmark)
{
    // A linear search over the keyset.
    const auto it = std::find(m_keys.begin(), m_keys.end(), bookmark);
    if (it == m_keys.end())
        return false;
    return moveTo(int(it - m_keys.begin()));
}

int32_t KeysetCursor::addNew()
{
    if (m_edit != None) {
        // If saving the pending edit fails, its code is returned and that edit stays pending.
        const int32_t code = update();
        if (code)
            return code;
    }
    startEdit(Adding);
    return EngineError::Ok;
}

// Values not set since are never read (value() and update() look at m_dirty first), so a
// record after record import does not clear them.
void KeysetCursor::startEdit(Edit edit)
{
    // The buffers are resized only when the field count changes, so their allocations carry over
    // from record to record. Only m_dirty and m_isRaw are reset.
    m_edit = edit;
    const int fields = m_fields.size();
    if (m_editValues.size() != fields) {
        m_editValues = QVector<QVariant>(fields);
        m_editRaw.resize(size_t(fields));
        m_rawTexts.resize(size_t(fields));
    }
    m_dirty.fill(false, fields);
    m_isRaw.assign(size_t(fields), 0);
}

namespace {

bool isStoredInteger(const EngineField &field, qlonglong n)
{
    // Bits are stored as -1 for true and 0 for false. SmallInt takes 16-bit values, and Integer
    // 32-bit values. Any other type takes no integer as stored, so those go through conversion.
    if (field.type == EngineTypes::Bit)
        return n == 0 || n == -1;
    if (field.type == EngineTypes::SmallInt)
        return n >= -32768 && n <= 32767;
    return field.type == EngineTypes::Integer && n >= -2147483648LL && n <= 2147483647LL;
}

bool isStoredDouble(const EngineField &field, double d)
{
    // NaN and infinities are not stored form, so they go through toStorage().
    return field.type == EngineTypes::Double && std::isfinite(d);
}

// The length of UTF-8 text in UTF-16 units, the measure of a varchar's size: one per
// sequence, two for the four-byte ones.
qsizetype utf16Length(const char *bytes, int size)
{
    // "é" (C3 A9) counts 1, since A9 is a continuation byte. A four-byte sequence starting F0
    // counts 2, one for its lead byte being a sequence start and one for it being at least F0.
    qsizetype length = 0;
    for (int i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        length += (c & 0xC0) != 0x80;
        length += c >= 0xF0;
    }
    return length;
}

// A date in its stored form "yyyy-MM-dd HH:mm:ss", given as UTF-8.
bool isStoredDate(const char *bytes, int size)
{
    // The text must be exactly 19 bytes. Each byte is widened unchanged, which matches the text
    // only for ASCII, and position 10 must be the space before DateText::readIso checks the rest.
    if (size != 19)
        return false;
    char16_t text[19];
    for (int i = 0; i < 19; ++i)
        text[i] = static_cast<unsigned char>(bytes[i]);
    QDate date;
    QTime time;
    return text[10] == u' ' && DateText::readIso(QStringView(text, 19), &date, &time);
}

}

// The value is read in place without copying. VarChar length is counted in UTF-16 units, the same
// measure utf16Length() gives raw text. Any other variant type, such as int, bool or QDateTime,
// returns false and so goes through conversion.
bool KeysetCursor::isStoredForm(const EngineField &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        return field.type == EngineTypes::Text
            || (field.type == EngineTypes::VarChar && text.size() <= field.definedSize)
            || (field.type == EngineTypes::DateTime && EngineTypes::isStoredDate(text));
    }
    case QMetaType::LongLong:
        return isStoredInteger(field, *static_cast<const qlonglong *>(value.constData()));
    case QMetaType::Double:
        return isStoredDouble(field, *static_cast<const double *>(value.constData()));
    default:
        return false;
    }
}

bool KeysetCursor::isStoredForm(const EngineField &field, const EngineRawValue &value)
{
    // Blob and Null kinds are never stored form.
    switch (value.kind) {
    case EngineRawValue::Text:
        return field.type == EngineTypes::Text
            || (field.type == EngineTypes::VarChar && utf16Length(value.bytes, value.size) <= field.definedSize)
            || (field.type == EngineTypes::DateTime && isStoredDate(value.bytes, value.size));
    case EngineRawValue::Integer:
        return isStoredInteger(field, value.integer);
    case EngineRawValue::Real:
        return isStoredDouble(field, value.real);
    default:
        return false;
    }
}

// Values in their stored form are kept as given, texts copied into the field's own buffer;
// anything else takes the QVariant path and its conversion.
int32_t KeysetCursor::setRawValue(int index, const EngineRawValue &value)
{
    // Falls back to the QVariant path when there is no edit, the index is out of range or the
    // value needs converting.
    if (m_edit == None || index < 0 || index >= m_fields.size() || !isStoredForm(m_fields.at(index), value))
        return EngineCursor::setRawValue(index, value);
    EngineRawValue &kept = m_editRaw[size_t(index)];
    // The caller's bytes are not referenced after this call: bytes is re-pointed at m_rawTexts,
    // which bindStored() binds as SQLITE_STATIC.
    kept = value;
    if (value.kind == EngineRawValue::Text) {
        std::string &text = m_rawTexts[size_t(index)];
        text.resize(size_t(value.size));
        std::copy_n(value.bytes, value.size, text.data());
        kept.bytes = text.data();
    }
    m_isRaw[size_t(index)] = 1;
    m_dirty[index] = true;
    return EngineError::Ok;
}

int32_t KeysetCursor::setValue(int index, const QVariant &value)
{
    if (index < 0 || index >= m_fields.size())
        return EngineError::NoSuchColumn;
    // The first value set on a row begins Editing by copying the current row. Dates are turned
    // into ISO text so that every buffer holds stored form.
    if (m_edit == None) {
        if (!onRow())
            return EngineError::Fail;
        const QVariant *values = row(m_pos);
        if (!values)
            return EngineError::Fail;
        startEdit(Editing);
        for (int f = 0; f < m_fields.size(); ++f) {
            const QVariant &v = values[f];
            m_editValues[f] = v.typeId() == QMetaType::QDateTime ? QVariant(EngineTypes::isoText(v.toDateTime())) : v;
        }
    }
    const EngineField &f = m_fields.at(index);
    // Values already in their stored form (texts for text fields, whole numbers in range,
    // -1 and 0 for bits, finite doubles) are kept as given: the common case of imports.
    m_isRaw[size_t(index)] = 0;
    if (isStoredForm(f, value)) {
        m_editValues[index] = value;
    } else if (f.type == EngineTypes::VarChar && value.typeId() == QMetaType::QString) {
        return EngineError::TooLong;
    } else {
        const int32_t code = EngineTypes::toStorage(f.type, f.definedSize, value, &m_editValues[index]);
        if (code)
            return code;
    }
    m_dirty[index] = true;
    return EngineError::Ok;
}

sqlite3_stmt *KeysetCursor::statement(const QString &sql, int32_t *code)
{
    // Statements are cached by SQL text. Beyond 16 entries the whole cache is finalized and
    // cleared, so a pointer from here is good only until the next call.
    sqlite3_stmt *stmt = m_statements.value(sql);
    if (stmt)
        return stmt;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_session->db, utf8.constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        *code = m_session->codeFor(rc);
        return nullptr;
    }
    if (m_statements.size() > 16) {
        for (sqlite3_stmt *s : std::as_const(m_statements))
            sqlite3_finalize(s);
        m_statements.clear();
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

// One row at a time: OR FAIL spares SQLite the statement journal that a possible
// CHECK failure would otherwise cost on every write, with the same outcome.
QString KeysetCursor::writeSql(const std::vector<int> &dirty) const
{
    // Parameters are numbered in dirty order, so bindStored() can bind the i-th dirty field as
    // ?(i+1). Example: dirty fields A and C give INSERT OR FAIL INTO T (A, C) VALUES (?1, ?2) when
    // adding, and UPDATE OR FAIL T SET A = ?1, C = ?2 WHERE rowid = ?3 when editing.
    QStringList names;
    for (int f : dirty)
        names.append(q(m_fields.at(f).name));
    if (m_edit == Adding) {
        if (dirty.empty())
            return QStringLiteral("INSERT OR FAIL INTO %1 DEFAULT VALUES").arg(q(m_table));
        QStringList marks;
        for (size_t i = 0; i < dirty.size(); ++i)
            marks.append(QStringLiteral("?%1").arg(i + 1));
        return QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES (%3)")
            .arg(q(m_table), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    QStringList sets;
    for (size_t i = 0; i < dirty.size(); ++i)
        sets.append(QStringLiteral("%1 = ?%2").arg(names.at(int(i))).arg(i + 1));
    return QStringLiteral("UPDATE OR FAIL %1 SET %2 WHERE rowid = ?%3")
        .arg(q(m_table), sets.join(QLatin1String(", ")))
        .arg(dirty.size() + 1);
}

// Text goes to SQLite as UTF-8 from buffers kept across writes: no conversion inside
// SQLite and no allocation per value. The buffers stay untouched until the next bind.
void KeysetCursor::bindStored(sqlite3_stmt *stmt, int index, int field, size_t slot)
{
    // Raw values bind from m_rawTexts or their number. Only Text, Integer and Real are ever kept
    // raw.
    if (m_isRaw[size_t(field)]) {
        const EngineRawValue &raw = m_editRaw[size_t(field)];
        if (raw.kind == EngineRawValue::Text)
            sqlite3_bind_text64(stmt, index, raw.bytes, sqlite3_uint64(raw.size), SQLITE_STATIC, SQLITE_UTF8);
        else if (raw.kind == EngineRawValue::Integer)
            sqlite3_bind_int64(stmt, index, raw.integer);
        else
            sqlite3_bind_double(stmt, index, raw.real);
        return;
    }
    const QVariant &stored = m_editValues.at(field);
    if (stored.typeId() != QMetaType::QString) {
        EngineSession::bindValue(stmt, index, stored);
        return;
    }
    // Each dirty position has its own buffer, so the texts bound earlier in the same write stay in
    // place.
    std::string &buffer = m_textBuffers[slot];
    const QString &text = *static_cast<const QString *>(stored.constData());
    const ushort *in = text.utf16();
    const qsizetype size = text.size();
    buffer.resize(size_t(size));
    qsizetype i = 0;
    // ASCII is copied one unit per byte. At the first other unit, the whole text is converted to
    // UTF-8 instead. "abc" is copied as 3 bytes; "aé" stops at index 1 and becomes the 3 bytes 61
    // C3 A9.
    for (; i < size && in[i] < 0x80; ++i)
        buffer[size_t(i)] = char(in[i]);
    if (i < size)
        buffer = text.toStdString();
    sqlite3_bind_text64(stmt, index, buffer.data(), buffer.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int32_t KeysetCursor::update()
{
    // With no edit there is nothing to write. An edit with no fields set, or on a deleted row,
    // just ends.
    if (m_edit == None)
        return EngineError::Ok;
    if (!m_session->isOpen())
        return EngineError::Fail;
    if (m_session->readOnly)
        return EngineError::AccessDenied;
    std::vector<int> &dirty = m_dirtyList;
    dirty.clear();
    quint64 mask = 0;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_dirty.at(f)) {
            dirty.push_back(f);
            // One bit per dirty field. f % 63 only wraps for tables of 63 or more fields, which do
            // not use the mask.
            mask |= quint64(1) << (f % 63);
        }
    }
    if (m_edit == Editing && (dirty.empty() || !onRow())) {
        cancelUpdate();
        return EngineError::Ok;
    }
    // Prepared once per kind of write; tables of more than 63 fields share by SQL text.
    const quint64 key = m_fields.size() < 63 ? (mask << 1) | (m_edit == Adding ? 1 : 0) : 0;
    int32_t code = EngineError::Ok;
    sqlite3_stmt *stmt = key ? m_writes.value(key) : nullptr;
    if (!stmt) {
        stmt = statement(writeSql(dirty), &code);
        if (!stmt)
            return code;
        if (key) {
            // Moving the statement into m_writes keeps a cache flush in statement() from
            // finalizing it. m_writes entries live until the cursor is destroyed.
            m_statements.remove(m_statements.key(stmt));
            m_writes.insert(key, stmt);
        }
    }
    // Sized before binding: a growing vector would move the texts already bound.
    if (m_textBuffers.size() < dirty.size())
        m_textBuffers.resize(dirty.size());
    for (size_t i = 0; i < dirty.size(); ++i)
        bindStored(stmt, int(i) + 1, dirty.at(i), i);
    // The rowid binds after the values, as the last parameter writeSql() numbered.
    if (m_edit == Editing)
        sqlite3_bind_int64(stmt, int(dirty.size()) + 1, m_keys[size_t(m_pos)]);
    // Every value was converted by toStorage, which lets in only what the checks let in.
    m_session->skipChecks(m_session->trustCursorWrites && m_engineChecksOnly);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    // On failure the edit stays pending, so values can be changed and update() retried, or the
    // edit cancelled.
    if (rc != SQLITE_DONE)
        return m_session->codeFor(rc);

    if (m_edit == Adding) {
        // The new rowid goes at the end of the keyset whatever its sort order, and the cursor
        // moves onto it.
        m_keys.push_back(sqlite3_last_insert_rowid(m_session->db));
        m_pos = recordCount() - 1;
        m_onDeleted = false;
    } else {
        reloadRow(m_pos);
    }
    m_edit = None;
    return EngineError::Ok;
}

void KeysetCursor::cancelUpdate()
{
    // Only the mode is cleared. The buffers are reused by the next startEdit().
    m_edit = None;
}

int32_t KeysetCursor::deleteCurrent()
{
    // A pending new record is dropped rather than saved. A pending edit of the current row is also
    // dropped, at m_edit = None below.
    if (m_edit == Adding)
        cancelUpdate();
    if (!onRow())
        return EngineError::Fail;
    if (!m_session->isOpen())
        return EngineError::Fail;
    if (m_session->readOnly)
        return EngineError::AccessDenied;
    m_edit = None;
    int32_t code = EngineError::Ok;
    sqlite3_stmt *stmt = statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(q(m_table)), &code);
    if (!stmt)
        return code;
    sqlite3_bind_int64(stmt, 1, m_keys[size_t(m_pos)]);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        return m_session->codeFor(rc);
    // m_pos now indexes the following key, or equals the record count when the last row was
    // deleted, which reads as EOF. m_onDeleted keeps onRow() false until the next move.
    m_keys.erase(m_keys.begin() + m_pos);
    dropPage();
    m_onDeleted = true;
    return EngineError::Ok;
}

// One ordered scan of the table over the range of the keys, matched against the keys in
// ascending order: as quick as SQLite's own pass over the column.
bool KeysetCursor::forEachValue(int index, const std::function<void(const QVariant &)> &visit)
{
    if (index < 0 || index >= m_fields.size() || !m_session->isOpen())
        return false;
    if (m_keys.empty())
        return true;
    // Unordered keys are visited in rowid order through a sorted copy, not in cursor order. Keys
    // with no row are skipped, not visited.
    std::vector<qint64> sortedCopy;
    const std::vector<qint64> *keys = &m_keys;
    if (!std::is_sorted(m_keys.begin(), m_keys.end())) {
        sortedCopy = m_keys;
        std::sort(sortedCopy.begin(), sortedCopy.end());
        keys = &sortedCopy;
    }
    int32_t code = EngineError::Ok;
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                                       .arg(q(m_fields.at(index).name), q(m_table)),
                                   &code);
    if (!stmt)
        return false;
    sqlite3_bind_int64(stmt, 1, keys->front());
    sqlite3_bind_int64(stmt, 2, keys->back());
    const int type = m_fields.at(index).type;
    size_t next = 0;
    int rc = SQLITE_ROW;
    while (next < keys->size() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_int64(stmt, 0);
        while (next < keys->size() && (*keys)[next] < key)
            ++next; // a row deleted behind the cursor's back
        if (next < keys->size() && (*keys)[next] == key) {
            visit(EngineSession::columnValue(stmt, 1, type));
            ++next;
        }
    }
    sqlite3_reset(stmt);
    // False only when a step fails.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// When the keys are every row of the table (a view of a whole table, whatever its order:
// as many keys as rows, from the first rowid to the last), SQLite adds the column up
// itself; otherwise the values are visited. The count is skipped when not wanted.
bool KeysetCursor::columnTotal(int index, double *sum, qint64 *count)
{
    *sum = 0;
    if (count)
        *count = 0;
    if (index < 0 || index >= m_fields.size() || !m_session->isOpen())
        return false;
    if (m_keys.empty())
        return true;
    // Example: keys 3, 1, 2 over a table of rows 1, 2, 3 give a count of 3, a minimum of 1 and a
    // maximum of 3, all matching, so SQLite sums the column.
    const auto [low, high] = std::minmax_element(m_keys.begin(), m_keys.end());
    int32_t code = EngineError::Ok;
    // Three sub-queries, so that each takes SQLite's shortcut instead of a scan.
    sqlite3_stmt *rows = statement(QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT min(rowid) FROM %1), "
                                                  "(SELECT max(rowid) FROM %1)")
                                       .arg(q(m_table)),
                                   &code);
    if (!rows)
        return false;
    const bool whole = sqlite3_step(rows) == SQLITE_ROW && sqlite3_column_int64(rows, 0) == qint64(m_keys.size())
        && sqlite3_column_int64(rows, 1) == *low && sqlite3_column_int64(rows, 2) == *high;
    sqlite3_reset(rows);
    if (!whole) {
        qint64 ignored = 0;
        // The base class totals the visited values. A dummy count is used when the caller wants
        // none.
        return EngineCursor::columnTotal(index, sum, count ? count : &ignored);
    }
    const QString column = q(m_fields.at(index).name);
    // total() gives 0.0 rather than NULL when nothing is summed, and count(column) counts only
    // non-null values.
    sqlite3_stmt *stmt = statement(count ? QStringLiteral("SELECT total(%1), count(%1) FROM %2").arg(column, q(m_table))
                                         : QStringLiteral("SELECT total(%1) FROM %2").arg(column, q(m_table)),
                                   &code);
    if (!stmt)
        return false;
    const bool read = sqlite3_step(stmt) == SQLITE_ROW;
    if (read) {
        *sum = sqlite3_column_double(stmt, 0);
        if (count)
            *count = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_reset(stmt);
    return read;
}

// Keys in ascending order (a plain scan of a table) are read in one ordered pass over
// their range; any other order reads row by row.
bool KeysetCursor::forEachRow(const std::function<bool(const EngineRawValue *values)> &visit)
{
    // Refused while an edit is pending. The raw values point into SQLite's column buffers and hold
    // only during each visit call, since the next step or reset releases them. visit returns false
    // to stop the walk.
    if (!m_session->isOpen() || !m_fetch || m_edit != None)
        return false;
    if (m_keys.empty())
        return true;
    const int fields = m_fields.size();
    std::vector<EngineRawValue> raw(static_cast<size_t>(fields));
    // Text fields always read as text, whatever SQLite stored, and so do DateTime fields unless
    // stored as a blob. Blobs in other fields stay blobs, and bits read as -1 or 0.
    const auto read = [&](sqlite3_stmt *stmt, int first) {
        for (int f = 0; f < fields; ++f) {
            EngineRawValue &v = raw[size_t(f)];
            const int column = first + f;
            const int type = m_fields.at(f).type;
            const int storage = sqlite3_column_type(stmt, column);
            v.kind = EngineRawValue::Null;
            if (storage == SQLITE_NULL)
                continue;
            if (storage == SQLITE_BLOB && !EngineTypes::isText(type)) {
                v.kind = EngineRawValue::Blob;
                v.bytes = static_cast<const char *>(sqlite3_column_blob(stmt, column));
                v.size = sqlite3_column_bytes(stmt, column);
            } else if (storage == SQLITE_INTEGER && !EngineTypes::isText(type) && type != EngineTypes::DateTime) {
                v.kind = EngineRawValue::Integer;
                v.integer = sqlite3_column_int64(stmt, column);
                if (type == EngineTypes::Bit)
                    v.integer = v.integer != 0 ? -1 : 0;
            } else if (storage == SQLITE_FLOAT && !EngineTypes::isText(type) && type != EngineTypes::DateTime) {
                v.kind = EngineRawValue::Real;
                v.real = sqlite3_column_double(stmt, column);
            } else {
                v.kind = EngineRawValue::Text;
                v.bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
                v.size = sqlite3_column_bytes(stmt, column);
            }
        }
    };
    bool more = true;
    if (std::is_sorted(m_keys.begin(), m_keys.end())) {
        int32_t code = EngineError::Ok;
        QStringList columns;
        for (const EngineField &f : std::as_const(m_fields))
            columns << q(f.name);
        sqlite3_stmt *stmt = statement(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                                           .arg(columns.join(QLatin1String(", ")), q(m_table)),
                                       &code);
        if (!stmt)
            return false;
        sqlite3_bind_int64(stmt, 1, m_keys.front());
        sqlite3_bind_int64(stmt, 2, m_keys.back());
        size_t next = 0;
        int rc = SQLITE_ROW;
        // One record is visited per key in key order. Keys passed over get an all-null record.
        while (more && next < m_keys.size() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const qint64 key = sqlite3_column_int64(stmt, 0);
            // Rows deleted behind the cursor's back read as empty values.
            for (; more && next < m_keys.size() && m_keys[next] < key; ++next) {
                std::fill(raw.begin(), raw.end(), EngineRawValue());
                more = visit(raw.data());
            }
            if (more && next < m_keys.size() && m_keys[next] == key) {
                read(stmt, 1);
                more = visit(raw.data());
                ++next;
            }
        }
        sqlite3_reset(stmt);
        // Keys beyond the last returned row get null records, but only once the scan ended
        // normally.
        for (; more && rc == SQLITE_DONE && next < m_keys.size(); ++next) {
            std::fill(raw.begin(), raw.end(), EngineRawValue());
            more = visit(raw.data());
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // Keys in any other order are read one by one in cursor order, with a null record for each
    // missing row.
    for (size_t i = 0; more && i < m_keys.size(); ++i) {
        sqlite3_bind_int64(m_fetch, 1, m_keys[i]);
        if (sqlite3_step(m_fetch) == SQLITE_ROW)
            read(m_fetch, 0);
        else
            std::fill(raw.begin(), raw.end(), EngineRawValue());
        more = visit(raw.data());
        sqlite3_reset(m_fetch);
    }
    return true;
}
