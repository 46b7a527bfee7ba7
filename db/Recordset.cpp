/*
 * Wraps one engine cursor opened from an SQL statement, keeping the connection pointer, source
 * text, cached field count and last error code in a private Impl. The constructor registers with
 * the connection and the destructor unregisters. When the connection goes first it calls
 * forgetConnection, which closes the cursor and clears the pointer. Navigation and field calls
 * check for a cursor first and return false, -1, 0 or empty values when none is open. Field reads
 * and writes go through the connection's ValueConverter, and writes record their engine code in
 * lastError through track.
 */
#include "Recordset.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"
#include "EngineError.h"
#include "ValueConverter.h"

#include <QDebug>

const QString Recordset::kNoFieldMarker = QStringLiteral("0100ERROR0010DOR_ERR_QUENTRILO_I");

namespace {

// A failed write inside this layer is only written to the debug output.
void reportIssue(int32_t code)
{
    // The code is widened to long so that the argument matches the %ld format.
    qDebug().noquote() << QString::asprintf("_com_issue_error(%ld)", long(code));
}

} // namespace

struct Recordset::Impl {
    CDBConnection *connection = nullptr;
    std::unique_ptr<EngineCursor> cursor;
    QString source;
    // Copied from the cursor at open so that fieldIndex and hasField need no cursor call; close
    // resets it to 0, which makes every index fail hasField.
    int fieldCount = 0;
    // Set only by open and by writes that go through track; reads, navigation and cancelUpdate
    // leave it as it was.
    int32_t lastError = EngineError::Ok;

    // Valid indexes run from 0 to fieldCount - 1, so with 3 fields the index 3 fails, as does any
    // index once the recordset is closed.
    bool hasField(int index) const { return cursor && index >= 0 && index < fieldCount; }

    // Records the code of a write and tells whether it succeeded.
    bool track(int32_t code)
    {
        lastError = code;
        if (code != EngineError::Ok)
            reportIssue(code);
        return code == EngineError::Ok;
    }
};

Recordset::Recordset(CDBConnection *connection) : d(std::make_unique<Impl>())
{
    d->connection = connection;
    // The destructor detaches only while this pointer is still set, that is, when forgetConnection
    // has not cleared it.
    if (connection)
        connection->attach(this);
}

Recordset::~Recordset()
{
    // Closing first cancels any pending edit before the cursor is freed.
    close();
    if (d->connection)
        d->connection->detach(this);
}

void Recordset::forgetConnection()
{
    close();
    // With the pointer cleared, the destructor skips detach and every field read returns an empty
    // value.
    d->connection = nullptr;
}

// The engine's cursors are always keyset cursors; the cursor and lock types are kept in
// the signature for the callers that name them.
bool Recordset::open(const QString &sql, int cursorType, int lockType)
{
    Q_UNUSED(cursorType)
    Q_UNUSED(lockType)
    close();
    d->source = sql;
    if (!d->connection) {
        // Fail is stored so that openOrReport still has a code to show.
        d->lastError = EngineError::Fail;
        return false;
    }
    int32_t code = EngineError::Ok;
    d->cursor = d->connection->engine()->openCursor(sql, &code);
    if (!d->cursor) {
        // The engine may return no cursor while leaving the code at Ok; Fail is substituted so
        // that lastError never reads Ok after a failed open.
        d->lastError = code != EngineError::Ok ? code : EngineError::Fail;
        return false;
    }
    d->fieldCount = d->cursor->fieldCount();
    d->lastError = EngineError::Ok;
    return true;
}

bool Recordset::openOrReport(const QString &sql)
{
    if (open(sql))
        return true;
    // Without a connection, the static errorMessage supplies the text.
    const QString text = d->connection ? d->connection->interpretError(d->lastError)
                                       : CDBConnection::errorMessage(d->lastError);
    DialogService::instance().messageBox(text, QStringLiteral("Error!"), MsgIcon::Exclamation);
    return false;
}

bool Recordset::openQuietly(const QString &sql)
{
    // Uses open's default cursor and lock types and shows nothing; callers inspect lastError
    // themselves.
    return open(sql);
}

void Recordset::close()
{
    // A pending new or edited record is cancelled, not written, so closing never saves data.
    if (d->cursor && d->cursor->editPending())
        d->cursor->cancelUpdate();
    d->cursor.reset();
    d->fieldCount = 0;
    d->source.clear();
}

bool Recordset::isOpen() const
{
    return d->cursor != nullptr;
}

QString Recordset::source() const
{
    return d->source;
}

int Recordset::recordCount() const
{
    return d->cursor ? d->cursor->recordCount() : 0;
}

int Recordset::fieldCount() const
{
    return d->fieldCount;
}

int32_t Recordset::lastError() const
{
    return d->lastError;
}

bool Recordset::isEof() const
{
    // With no cursor, both isEof and isBof are true, so a loop guarded by !isEof runs zero times.
    return !d->cursor || d->cursor->isEof();
}

bool Recordset::isBof() const
{
    return !d->cursor || d->cursor->isBof();
}

int Recordset::position() const
{
    return d->cursor ? d->cursor->position() : -1;
}

bool Recordset::moveFirst()
{
    return d->cursor && d->cursor->moveFirst();
}

bool Recordset::moveLast()
{
    return d->cursor && d->cursor->moveLast();
}

bool Recordset::moveNext()
{
    return d->cursor && d->cursor->moveNext();
}

bool Recordset::movePrevious()
{
    return d->cursor && d->cursor->movePrevious();
}

bool Recordset::moveTo(int row)
{
    return d->cursor && d->cursor->moveTo(row);
}

qint64 Recordset::bookmark() const
{
    return d->cursor ? d->cursor->bookmark() : -1;
}

bool Recordset::moveToBookmark(qint64 bookmark)
{
    return d->cursor && d->cursor->moveToBookmark(bookmark);
}

bool Recordset::addNew(bool updateAtOnce)
{
    // Tracked as Fail so that lastError reflects the attempt.
    if (!d->cursor)
        return d->track(EngineError::Fail);
    if (!d->track(d->cursor->addNew()))
        return false;
    // With updateAtOnce the new record is written straight away; otherwise it stays pending until
    // update or cancelUpdate.
    return !updateAtOnce || update();
}

bool Recordset::update()
{
    return d->track(d->cursor ? d->cursor->update() : EngineError::Fail);
}

bool Recordset::cancelUpdate()
{
    // Unlike update, this changes neither lastError nor the debug output; it only reports whether
    // a cursor was open.
    if (!d->cursor)
        return false;
    d->cursor->cancelUpdate();
    return true;
}

bool Recordset::deleteCurrent()
{
    return d->track(d->cursor ? d->cursor->deleteCurrent() : EngineError::Fail);
}

bool Recordset::editPending() const
{
    return d->cursor && d->cursor->editPending();
}

int Recordset::fieldIndex(const QString &name) const
{
    // Linear scan, so with duplicate names the first index wins; fieldCount is 0 when closed, so
    // the cursor is never touched then.
    for (int i = 0; i < d->fieldCount; ++i)
        if (d->cursor->field(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Recordset::fieldName(int index) const
{
    return d->hasField(index) ? d->cursor->field(index).name : QString();
}

int Recordset::fieldType(int index) const
{
    return d->hasField(index) ? d->cursor->field(index).type : 0;
}

int Recordset::fieldDefinedSize(int index) const
{
    return d->hasField(index) ? d->cursor->field(index).definedSize : 0;
}

QString Recordset::fieldText(int index)
{
    if (!d->hasField(index) || !d->connection)
        return QString();
    return d->connection->converter().displayText(d->cursor->value(index), fieldType(index));
}

QString Recordset::fieldText(const QString &name)
{
    // Without a connection there is no recordset to lack the field: reads are empty.
    if (!d->connection)
        return QString();
    const int index = fieldIndex(name);
    // An unknown name yields the marker instead of an empty string, so callers can tell a missing
    // field from an empty value.
    return index < 0 ? kNoFieldMarker : fieldText(index);
}

QVariant Recordset::fieldValue(int index)
{
    if (!d->hasField(index) || !d->connection)
        return QVariant();
    return d->connection->converter().displayValue(d->cursor->value(index), fieldType(index));
}

QVariant Recordset::fieldValue(const QString &name)
{
    if (!d->connection)
        return QVariant();
    const int index = fieldIndex(name);
    return index < 0 ? QVariant(kNoFieldMarker) : fieldValue(index);
}

bool Recordset::setField(int index, const QString &text, bool report)
{
    if (!d->hasField(index) || !d->connection)
        return false;
    const EngineField &field = d->cursor->field(index);
    const ValueConverter &converter = d->connection->converter();
    // With report true, toValue shows messages and rejects over-long text; otherwise
    // toValueQuietly cuts Characters text to the defined size.
    const QVariant value = report
        ? converter.toValue(field.type, field.definedSize, text, true)
        : converter.toValueQuietly(field.type, field.definedSize, text);
    // A rejected conversion returns before the cursor is touched, so the record and lastError stay
    // unchanged.
    if (ValueConverter::isInvalid(value))
        return false;
    return d->track(d->cursor->setValue(index, value));
}

bool Recordset::setField(const QString &name, const QString &text, bool report)
{
    // An unknown name gives -1, which hasField rejects, so the call returns false.
    return setField(fieldIndex(name), text, report);
}

EngineCursor *Recordset::cursor() const
{
    return d->cursor.get();
}

CDBConnection *Recordset::connection() const
{
    return d->connection;
}
