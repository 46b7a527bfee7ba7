#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class CDBConnection;
class EngineCursor;

// One SQL statement's rows over a keyset cursor, with field access by index or name
// and the value conversions between field values and display text.
class Recordset {
public:
    // A by-name read of a field that the recordset lacks.
    static const QString kNoFieldMarker;   // "0100ERROR0010DOR_ERR_QUENTRILO_I"

    explicit Recordset(CDBConnection *connection);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool open(const QString &sql, int cursorType = 1, int lockType = 3);
    // Shows interpretError(lastError) titled "Error!" on failure.
    bool openOrReport(const QString &sql);
    bool openQuietly(const QString &sql);
    // Cancels a pending new or edited record.
    void close();
    bool isOpen() const;
    QString source() const;

    int recordCount() const;
    int fieldCount() const;
    int32_t lastError() const;
    bool isEof() const;
    bool isBof() const;
    int position() const;   // 0-based; -1 before the first, recordCount() after the last

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int row);
    qint64 bookmark() const;
    bool moveToBookmark(qint64 bookmark);

    bool addNew(bool updateAtOnce = false);
    bool update();
    bool cancelUpdate();
    bool deleteCurrent();
    bool editPending() const;

    int fieldIndex(const QString &name) const;   // case-insensitive; -1 if none
    QString fieldName(int index) const;
    int fieldType(int index) const;              // ADO type code; 0 for a bad index
    int fieldDefinedSize(int index) const;

    // Display text of the current row's value; "" for a bad index, kNoFieldMarker for
    // an unknown name ("" when the recordset has no connection at all).
    QString fieldText(int index);
    QString fieldText(const QString &name);
    // The raw value, a Boolean replaced by the true or false text.
    QVariant fieldValue(int index);
    QVariant fieldValue(const QString &name);

    // Converts the text for the field's type (reporting variant when report is true)
    // and assigns it; false, with the record unchanged, when the text does not fit.
    bool setField(int index, const QString &text, bool report = true);
    bool setField(const QString &name, const QString &text, bool report = true);

    EngineCursor *cursor() const;
    CDBConnection *connection() const;

private:
    friend class CDBConnection;
    // Called when the connection goes away before this recordset.
    void forgetConnection();

    struct Impl;
    std::unique_ptr<Impl> d;
};
