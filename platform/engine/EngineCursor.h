#pragma once

#include "EngineField.h"

#include <QVariant>
#include <QVector>

#include <cstdint>

// A keyset cursor over one SELECT. At open it knows the row count and the key of every
// row in the query's order; values are read on demand. A SELECT over one table is
// updatable; joins, grouping, views and the catalogue give a read-only cursor whose
// writes answer EngineError::NotUpdatable.
//
// Values: null is an invalid QVariant; smallint/int/bit give qlonglong (bit: -1 or 0),
// float gives double, datetime gives QDateTime, varchar/text give QString, binary
// gives QByteArray.
class EngineCursor {
public:
    virtual ~EngineCursor() = default;

    virtual int recordCount() const = 0;
    virtual int fieldCount() const = 0;
    virtual const EngineField &field(int index) const = 0;
    virtual bool isUpdatable() const = 0;

    // Position: 0-based row, -1 before the first (BOF), recordCount() after the last (EOF).
    virtual int position() const = 0;
    virtual bool isBof() const = 0;
    virtual bool isEof() const = 0;
    virtual bool moveFirst() = 0;
    virtual bool moveLast() = 0;
    virtual bool moveNext() = 0;
    virtual bool movePrevious() = 0;
    virtual bool moveTo(int row) = 0;

    // Value of the current row (or of the pending new/edited row).
    virtual QVariant value(int index) = 0;

    // A bookmark stays valid for the row while the cursor is open.
    virtual qint64 bookmark() const = 0;
    virtual bool moveToBookmark(qint64 bookmark) = 0;

    // Editing: addNew starts a new row, setValue edits the current or new row,
    // update writes it (committed when it returns), cancelUpdate drops the edit.
    virtual int32_t addNew() = 0;
    virtual int32_t setValue(int index, const QVariant &value) = 0;
    virtual int32_t update() = 0;
    virtual void cancelUpdate() = 0;
    virtual bool editPending() const = 0;
    virtual int32_t deleteCurrent() = 0;

    // Values read ahead and kept are read again on their next use: the table was written
    // through another cursor.
    virtual void forgetCachedValues() {}
};
