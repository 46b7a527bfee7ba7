#pragma once

#include "EngineField.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

// One stored value as SQLite holds it, for readers that format many values (a CSV export):
// no QVariant and no QString is made for it. Text (UTF-8) and bytes stay valid only while
// the visitor that receives them runs. Text fields always give text; a date field gives
// its stored text "yyyy-MM-dd HH:mm:ss".
struct EngineRawValue {
    enum Kind : char { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    const char *bytes = nullptr;
    int size = 0;
};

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
    // setValue for a value given raw (text as UTF-8, read during the call only): a reader
    // of many values (a CSV import) need not make a QVariant for each.
    virtual int32_t setRawValue(int index, const EngineRawValue &value)
    {
        return setValue(index, variantOf(value));
    }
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

    // Hands every row of the cursor, in its order, to visit as raw values (fieldCount() of
    // them); visit returns false to stop. The position is left as it was. False when the
    // rows could not be read.
    virtual bool forEachRow(const std::function<bool(const EngineRawValue *values)> &visit)
    {
        if (editPending())
            return false;
        const int kept = position();
        std::vector<EngineRawValue> raw(static_cast<size_t>(fieldCount()));
        std::vector<QByteArray> texts(static_cast<size_t>(fieldCount()));
        bool more = true;
        for (int row = 0; more && row < recordCount(); ++row) {
            if (!moveTo(row))
                return false;
            for (int f = 0; f < fieldCount(); ++f)
                raw[size_t(f)] = rawValue(value(f), &texts[size_t(f)]);
            more = visit(raw.data());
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

    // Values read ahead and kept are read again on their next use: the table was written
    // through another cursor.
    virtual void forgetCachedValues() {}

    // A raw value as a QVariant: null, qlonglong, double, QString or QByteArray.
    static QVariant variantOf(const EngineRawValue &raw)
    {
        switch (raw.kind) {
        case EngineRawValue::Integer:
            return qlonglong(raw.integer);
        case EngineRawValue::Real:
            return raw.real;
        case EngineRawValue::Text:
            return QString::fromUtf8(raw.bytes, raw.size);
        case EngineRawValue::Blob:
            return QByteArray(raw.bytes, raw.size);
        default:
            return QVariant();
        }
    }

protected:
    // A value as a raw one; text goes to *text, which must outlive the result.
    static EngineRawValue rawValue(const QVariant &value, QByteArray *text)
    {
        EngineRawValue raw;
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            raw.kind = EngineRawValue::Integer;
            raw.integer = value.toLongLong();
            break;
        case QMetaType::Double:
            raw.kind = EngineRawValue::Real;
            raw.real = value.toDouble();
            break;
        case QMetaType::QByteArray:
            *text = value.toByteArray();
            raw.kind = EngineRawValue::Blob;
            break;
        case QMetaType::QDateTime:
            *text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            raw.kind = EngineRawValue::Text;
            break;
        case QMetaType::UnknownType:
            return raw;
        default:
            *text = value.toString().toUtf8();
            raw.kind = EngineRawValue::Text;
            break;
        }
        if (raw.kind == EngineRawValue::Text || raw.kind == EngineRawValue::Blob) {
            raw.bytes = text->constData();
            raw.size = int(text->size());
        }
        return raw;
    }
};
