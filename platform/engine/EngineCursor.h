#pragma once

#include "EngineField.h"

#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>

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

    // Hands the value of one field in each row of the cursor (rows added through it
    // included) to visit, in no particular order: for totals and counts over the rows a
    // view shows. The position is left as it was. False when the values cannot be read.
    virtual bool forEachValue(int index, const std::function<void(const QVariant &)> &visit)
    {
        if (index < 0 || index >= fieldCount() || editPending())
            return false;
        const int kept = position();
        for (int row = 0; row < recordCount(); ++row) {
            if (!moveTo(row))
                return false;
            visit(value(index));
        }
        if (kept >= 0 && kept < recordCount())
            moveTo(kept);
        return true;
    }

    // The sum and (unless count is null) the count of the non-null values of one field
    // over the cursor's rows.
    virtual bool columnTotal(int index, double *sum, qint64 *count)
    {
        *sum = 0;
        qint64 values = 0;
        const bool read = forEachValue(index, [sum, &values](const QVariant &value) {
            if (!value.isValid())
                return;
            *sum += value.toDouble();
            ++values;
        });
        if (count)
            *count = values;
        return read;
    }
};
