/*
 * Declares the read-only cursor whose rows open reads entirely into memory. Counts, navigation and
 * bookmarks all answer from that copy. A bookmark is just the row index, so moveToBookmark is
 * moveTo and fails for any index outside the rows.
 */
#pragma once

#include "EngineCursor.h"

#include <QStringList>

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class EngineSession;

// A read-only cursor for joins, grouping, views and the catalogue: the rows are read at
// open. Every write answers EngineError::NotUpdatable.
class SnapshotCursor : public EngineCursor {
public:
    static std::unique_ptr<EngineCursor> open(const std::shared_ptr<EngineSession> &session,
                                              const QString &sql, int32_t *code,
                                              const QStringList &declaredTypes = {});

    int recordCount() const override { return m_rows.size(); }
    int fieldCount() const override { return m_fields.size(); }
    const EngineField &field(int index) const override;
    bool isUpdatable() const override { return false; }

    int position() const override { return m_pos; }
    // On an empty result BOF and EOF both hold, whatever the position.
    bool isBof() const override { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEof() const override { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool moveFirst() override;
    bool moveLast() override;
    bool moveNext() override;
    bool movePrevious() override;
    bool moveTo(int row) override;

    QVariant value(int index) override;

    // The position itself serves as the bookmark. It stays meaningful because the rows never
    // change after open.
    qint64 bookmark() const override { return m_pos; }
    bool moveToBookmark(qint64 bookmark) override { return moveTo(int(bookmark)); }

    int32_t addNew() override;
    int32_t setValue(int index, const QVariant &value) override;
    int32_t update() override;
    void cancelUpdate() override {}
    bool editPending() const override { return false; }
    int32_t deleteCurrent() override;

private:
    QVector<EngineField> m_fields;
    // One vector per row, each with fieldCount() values, in the order the query returned them.
    QVector<QVector<QVariant>> m_rows;
    // The value is -1 before the first row and m_rows.size() after the last.
    int m_pos = 0;
};
