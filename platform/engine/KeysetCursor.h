#pragma once

#include "EngineCursor.h"
#include "EngineSchema.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

class EngineSession;
struct SqlStatement;
struct sqlite3_stmt;

// An updatable cursor over a SELECT on one table. At open it reads the rowid of every row
// in the query's order (8 bytes a row); values are read by rowid a page at a time.
class KeysetCursor : public EngineCursor {
public:
    static std::unique_ptr<EngineCursor> open(const std::shared_ptr<EngineSession> &session,
                                              const SqlStatement &statement, int32_t *code);
    ~KeysetCursor() override;

    int recordCount() const override;
    int fieldCount() const override;
    const EngineField &field(int index) const override;
    bool isUpdatable() const override { return true; }

    int position() const override { return m_pos; }
    bool isBof() const override;
    bool isEof() const override;
    bool moveFirst() override;
    bool moveLast() override;
    bool moveNext() override;
    bool movePrevious() override;
    bool moveTo(int row) override;

    QVariant value(int index) override;

    qint64 bookmark() const override;
    bool moveToBookmark(qint64 bookmark) override;

    int32_t addNew() override;
    int32_t setValue(int index, const QVariant &value) override;
    int32_t setRawValue(int index, const EngineRawValue &value) override;
    int32_t update() override;
    void cancelUpdate() override;
    bool editPending() const override { return m_edit != None; }
    int32_t deleteCurrent() override;
    bool forEachValue(int index, const std::function<void(const QVariant &)> &visit) override;
    bool columnTotal(int index, double *sum, qint64 *count) override;
    bool forEachRow(const std::function<bool(const EngineRawValue *values)> &visit) override;
    void forgetCachedValues() override { dropPage(); }

private:
    enum Edit { None, Editing, Adding };
    static const int pageSize = 128;

    explicit KeysetCursor(const std::shared_ptr<EngineSession> &session);
    bool onRow() const;
    bool leaveRow();
    bool loadPage(int row);
    bool loadRange(int start, int end);
    void loadEach(int start, int end);
    const QVariant *row(int index);
    void dropPage();
    void reloadRow(int index);
    sqlite3_stmt *statement(const QString &sql, int32_t *code);
    QString writeSql(const std::vector<int> &dirty) const;
    static bool isStoredForm(const EngineField &field, const QVariant &value);
    static bool isStoredForm(const EngineField &field, const EngineRawValue &value);
    void startEdit(Edit edit);
    void bindStored(sqlite3_stmt *stmt, int index, int field, size_t slot);

    std::shared_ptr<EngineSession> m_session;
    QString m_table;
    bool m_engineChecksOnly = false;
    QVector<EngineField> m_fields;
    std::vector<qint64> m_keys;
    int m_pos = 0;
    bool m_onDeleted = false;

    sqlite3_stmt *m_fetch = nullptr;
    sqlite3_stmt *m_fetchRange = nullptr;
    QByteArray m_fetchSql;
    QByteArray m_fetchRangeSql;
    int m_pageStart = -1;
    int m_pageRows = 0;
    QVector<QVariant> m_page; // m_pageRows rows of fieldCount() values

    Edit m_edit = None;
    QVector<QVariant> m_editValues; // stored form
    QVector<bool> m_dirty;
    // Values set raw (m_isRaw) are kept here instead of m_editValues, their texts in
    // m_rawTexts: an import's values reach SQLite without a QVariant or QString each.
    std::vector<EngineRawValue> m_editRaw;
    std::vector<std::string> m_rawTexts;
    std::vector<char> m_isRaw;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<quint64, sqlite3_stmt *> m_writes; // by edit kind and dirty fields
    std::vector<int> m_dirtyList;
    std::vector<std::string> m_textBuffers; // UTF-8 of bound texts, one per parameter
};
