/*
 * Runs one open form over a recordset. open resolves the record source (or m_sqlOverride) and
 * loads the definition; attachObjects binds the objects to fields; start runs OnInit and shows the
 * first record. All navigation goes through showRecord, which first settles unsaved edits with
 * confirmAndSave (subforms first), then fills the objects and runs the load events. An index equal
 * to the record count is the new-record position (newRecord shows recordCount()). Event code runs
 * through m_interpreter, and a nonzero result vetoes save, delete and close; the host is told of
 * position and changed-state changes.
 */
#include "FormSession.h"

#include "CDBConnection.h"
#include "ComboBoxObject.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "EngineError.h"
#include "FieldTypes.h"
#include "FormFunctionChecks.h"
#include "FormFunctionFamily.h"
#include "FormObject.h"
#include "FormStore.h"
#include "Recordset.h"
#include "ScriptVariables.h"
#include "SettingsKey.h"
#include "SubFormObject.h"

namespace {

const QString kFormView = QStringLiteral("FormView");

// A message box with only an OK button, with an exclamation icon unless another icon is given.
void tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Exclamation)
{
    DialogService::instance().messageBox(text, title, icon, MsgButtons::Ok);
}

// Fields of these types are filled from raw bytes rather than from text.
bool isBinary(int type)
{
    return type == FieldTypes::Binary || type == FieldTypes::LongBinary;
}

} // namespace

// A missing value reads as 1. A setting is on only when the stored number is exactly 1.
FormSession::Settings FormSession::storedSettings()
{
    SettingsKey key(kFormView);
    Settings settings;
    settings.confirmSave = key.readNumber(QStringLiteral("FrmNoConfirmSave"), 1) == 1;
    settings.confirmAdd = key.readNumber(QStringLiteral("FrmNoConfirmAdd"), 1) == 1;
    settings.doubleTapZoom = key.readNumber(QStringLiteral("FrmDblTap"), 1) == 1;
    return settings;
}

// Writes 1 or 0, the values storedSettings tests for.
void FormSession::storeSettings(const Settings &settings)
{
    SettingsKey key(kFormView);
    key.writeNumber(QStringLiteral("FrmNoConfirmSave"), settings.confirmSave ? 1 : 0);
    key.writeNumber(QStringLiteral("FrmNoConfirmAdd"), settings.confirmAdd ? 1 : 0);
    key.writeNumber(QStringLiteral("FrmDblTap"), settings.doubleTapZoom ? 1 : 0);
}

// There are two recordsets on the one connection: m_records holds the form's records and m_lookup
// is lent to objects loading their items. Each function family registers its functions into
// m_functions, which callFunction searches.
FormSession::FormSession(CDBConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_records(std::make_unique<Recordset>(&connection))
    , m_lookup(std::make_unique<Recordset>(&connection))
{
    m_families = FormFunctionTable::families(*this);
    for (const auto &family : m_families)
        family->addTo(m_functions);
}

FormSession::~FormSession() = default;

void FormSession::setHost(FormHost *host)
{
    // A null host is replaced by m_noHost, so m_host does not become null through this call.
    m_host = host ? host : &m_noHost;
}

FormSession::OpenResult FormSession::open(const QString &name, const QString &accessOverride, bool allowVariables,
                                          const QSize &clientSize, const QSize &screenSize)
{
    FormStore store(m_connection);
    QString source;
    // Failed means the form's record source could not be read; SourceFailed means the source would
    // not open.
    if (!store.recordSource(name, source))
        return OpenResult::Failed;
    FormRecordSource::Result opened = FormRecordSource::Result::Failed;
    // An override SQL is opened as it stands, with no variable prompting. It fails when it does
    // not open.
    if (m_sqlOverride.isEmpty()) {
        opened = FormRecordSource::open(m_connection, source, allowVariables, m_variablePrompt, *m_records,
                                        m_sourceSql);
    } else if (m_records->openQuietly(m_sqlOverride)) {
        m_sourceSql = m_sqlOverride;
        opened = FormRecordSource::Result::Opened;
    }
    switch (opened) {
    case FormRecordSource::Result::Opened:
        break;
    case FormRecordSource::Result::Cancelled:
        return OpenResult::Cancelled;
    case FormRecordSource::Result::Failed:
        return OpenResult::SourceFailed;
    }
    // m_currentSql starts as the source SQL; reopen replaces it and leaves m_sourceSql as it is.
    m_currentSql = m_sourceSql;
    // Settings are read again on each open, so changes stored since the last open take effect.
    m_settings = storedSettings();
    FormStore::LoadOptions options;
    options.accessOverride = accessOverride;
    options.clientSize = clientSize;
    options.screenSize = screenSize;
    if (!store.load(name, m_definition, options))
        return OpenResult::Failed;
    m_definition.name = name;
    return OpenResult::Opened;
}

// Returns the objects' item-loading problems joined by newlines, or an empty string. Field names
// are trimmed before lookup. A field that is not found binds as kMissingField with type 0, and a
// data-aware object with no bound field is filled as new. Subforms are collected for the save and
// close cascades.
QString FormSession::attachObjects(const QVector<FormObject *> &objects)
{
    m_objects = objects;
    m_subforms.clear();
    QStringList problems;
    for (FormObject *object : objects) {
        if (auto *subform = qobject_cast<SubFormObject *>(object))
            m_subforms << subform;
        const FormObjectDef &def = object->definition();
        if (object->isDataAware() && def.isBound()) {
            const int index = m_records->fieldIndex(def.boundField.trimmed());
            object->bind(index < 0 ? FormObject::kMissingField : index, index < 0 ? 0 : m_records->fieldType(index));
        } else if (object->isDataAware()) {
            object->fillNew();
        }
        const QString problem = object->loadItems(*m_lookup);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems.join(QLatin1Char('\n'));
}

void FormSession::start()
{
    // The first object is current until focus or a tap moves it. OnInit runs before any record is
    // shown.
    m_current = m_objects.isEmpty() ? nullptr : m_objects.first();
    runFormEvent(FormEvents::Form::OnInit);
    showRecord(0);
}

FormObject *FormSession::object(const QString &name) const
{
    // Case-insensitive; the first object with the name wins.
    for (FormObject *object : m_objects)
        if (object->name().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

bool FormSession::hasForm() const
{
    return m_records->isOpen();
}

int FormSession::recordCount() const
{
    return m_records->recordCount();
}

void FormSession::setChanged(bool changed)
{
    // The host and the signal hear only real changes.
    if (m_changed == changed)
        return;
    m_changed = changed;
    m_host->changedStateChanged(changed);
    emit changedStateChanged(changed);
}

bool FormSession::maySaveCurrent() const
{
    // Read-only never saves. An existing record saves under any other access, and a new record
    // only under full access.
    if (m_definition.accessType == FormDefinition::ReadOnly)
        return false;
    return !isOnNewRecord() || m_definition.accessType == FormDefinition::FullAccess;
}

// ---- showing records

bool FormSession::showRecord(int index)
{
    // Trace: with 5 records and an edited new record (index 5), a request for 5 becomes 6. After
    // the add the count is 6, so index 6 is the fresh new position. Without a new-record position
    // the target is pulled back to count - 1. A failed or cancelled save returns false and leaves
    // the position unchanged.
    if (!m_records->isOpen())
        return false;
    int count = recordCount();
    int target = qBound(0, index, count);
    // Adding the pending new record makes room for a fresh new-record position.
    if (isOnNewRecord() && m_changed && target == count)
        ++target;
    const SaveOutcome outcome = confirmAndSave();
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Cancelled)
        return false;
    count = recordCount();
    if (!hasNewRecordPosition() && target >= count)
        target = qMax(0, count - 1);
    target = qMin(target, count);
    // At target == count (the new record) the cursor is not moved.
    if (target < count)
        m_records->moveTo(target);
    m_index = target;
    fillObjects();
    m_justDeleted = false;
    m_host->positionChanged(m_index, count);
    // OnLoad sees the filled objects. Clearing the changed state last drops anything marked as
    // changed during filling or loading.
    runFormEvent(FormEvents::Form::OnLoad);
    m_host->focusForm();
    setChanged(false);
    return true;
}

void FormSession::fillObjects()
{
    // On a new record no shown values are recorded, so writeRecord writes every bound object.
    const bool onNew = isOnNewRecord();
    m_shownValues.clear();
    for (FormObject *object : std::as_const(m_objects)) {
        if (object->isBound()) {
            if (onNew) {
                object->fillNew();
            } else {
                if (isBinary(object->fieldType()))
                    object->fillFromBinary(m_records->fieldValue(object->fieldIndex()).toByteArray());
                else
                    object->fillFromRecord(m_records->fieldText(object->fieldIndex()));
                m_shownValues.insert(object, object->value());
            }
        }
        // Runs for every object, bound or not.
        runObjectEvent(object, FormEvents::Object::OnLoadRecord);
    }
}

bool FormSession::newRecord()
{
    return showRecord(recordCount());
}

void FormSession::reloadRecord()
{
    // Clearing first means showRecord finds nothing to save and refills the objects from the
    // record, discarding the edits.
    setChanged(false);
    showRecord(m_index);
}

// ---- saving

FormSession::SaveOutcome FormSession::confirmAndSave()
{
    // The records shown in subforms belong to this record: their changes are settled first.
    const SaveOutcome inner = confirmAndSaveSubforms();
    // Returns Failed or Cancelled from the first subform that fails or is cancelled.
    if (inner == SaveOutcome::Failed || inner == SaveOutcome::Cancelled)
        return inner;
    // Nothing is saved after a delete, on a read-only form, or without edits.
    if (!m_changed || m_justDeleted || m_definition.accessType == FormDefinition::ReadOnly)
        return SaveOutcome::NothingToSave;
    const bool onNew = isOnNewRecord();
    // A new record on a save-only form is added without asking.
    const bool askAdd = m_settings.confirmAdd && onNew && m_definition.accessType != FormDefinition::SaveOnly;
    if ((m_settings.confirmSave && !onNew) || askAdd) {
        const QString text = askAdd
            ? QStringLiteral("Add Record?\nAdd changes to record?\n\nIf you would like records to be added "
                             "automatically without this prompt, uncheck \"Confirm Add\" in the File Menu.")
            : QStringLiteral("Save Record?\nSave changes to record?\n\nIf you would like records to be saved "
                             "automatically without this prompt, uncheck \"Confirm Save\" in the File Menu.");
        const MsgAnswer answer = DialogService::instance().messageBox(text, QStringLiteral("Save?"), MsgIcon::Question,
                                                                      MsgButtons::YesNoCancel);
        // No drops the edits and lets the caller go on. Cancel, or any answer other than Yes or
        // No, stops it.
        if (answer == MsgAnswer::No) {
            setChanged(false);
            return SaveOutcome::NothingToSave;
        }
        if (answer != MsgAnswer::Yes)
            return SaveOutcome::Cancelled;
    }
    return saveRecord() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool FormSession::saveRecord()
{
    // A pending edit is dropped first. A save that maySaveCurrent does not allow counts as done,
    // with the changes dropped. A nonzero OnPreSave result vetoes the save.
    if (!m_records->isOpen())
        return false;
    if (m_records->editPending())
        m_records->cancelUpdate();
    if (!maySaveCurrent()) {
        setChanged(false);
        return true;
    }
    if (runFormEvent(FormEvents::Form::OnPreSave) != 0) {
        m_records->cancelUpdate();
        return false;
    }
    if (!isOnNewRecord()) {
        // The cursor may have moved since the record was shown (fieldValue and copies move it), so
        // it is placed on m_index again.
        if (!m_records->moveTo(m_index)) {
            tell(QStringLiteral("Cannot move to specific record in table! Record cannot be saved!"),
                 QStringLiteral("Error"));
            m_host->focusForm();
            return true;
        }
        if (!m_records->cursor() || !m_records->cursor()->isUpdatable()) {
            tell(QStringLiteral("Failed to modify record in table! ")
                     + m_connection.interpretError(EngineError::NotUpdatable),
                 QStringLiteral("Error"));
            return false;
        }
    } else if (!m_records->addNew()) {
        tell(QStringLiteral("Failed to a new record to the form!"), QStringLiteral("Error"));
        return false;
    }
    // After writing, OnPostSave runs and the host gets the count, which grows when a record was
    // added.
    if (!writeRecord())
        return false;
    m_justDeleted = false;
    setChanged(false);
    runFormEvent(FormEvents::Form::OnPostSave);
    m_host->positionChanged(m_index, recordCount());
    return true;
}

// Every bound object's value into the pending record, between its own save events, then
// the record committed.
bool FormSession::writeRecord()
{
    // An object whose value equals the one last shown is not written, but both of its save events
    // still run. The first failure cancels the pending record and focuses that object.
    for (FormObject *object : std::as_const(m_objects)) {
        if (!object->isBound())
            continue;
        runObjectEvent(object, FormEvents::Object::OnPreSave);
        const auto shown = m_shownValues.constFind(object);
        if (shown != m_shownValues.cend() && shown.value() == object->value()) {
            runObjectEvent(object, FormEvents::Object::OnPostSave);
            continue;
        }
        QString text;
        QString problem;
        if (!object->textToSave(text, problem)) {
            tell(problem, ComboBoxObject::notInListTitle());
            return failSave(object);
        }
        if (!m_records->setField(object->fieldIndex(), text, true)) {
            if (object->kind() == FormObjectDef::Picture)
                tell(QStringLiteral("Path to image filename cannot be saved in this type of field. The path may "
                                    "not be compatible with this type of field or the path may be too large for "
                                    "this field. It is reccommended that picturebox objectsbe bound to Text fields"),
                     QStringLiteral("Error"));
            return failSave(object);
        }
        runObjectEvent(object, FormEvents::Object::OnPostSave);
    }
    if (!m_records->update()) {
        // The engine refused the record (a unique index, say): nothing is written and the
        // edits stay in the objects.
        const int32_t code = m_records->lastError();
        m_records->cancelUpdate();
        tell(QStringLiteral("Failed to modify record in table! ") + m_connection.interpretError(code),
             QStringLiteral("Error"));
        return false;
    }
    // The committed values become the shown values, so an immediate second save writes nothing.
    for (const FormObject *object : std::as_const(m_objects))
        if (object->isBound())
            m_shownValues.insert(object, object->value());
    return true;
}

bool FormSession::failSave(FormObject *object)
{
    // Returns false so callers can return it directly.
    m_records->cancelUpdate();
    m_host->focusObject(object);
    m_current = object;
    return false;
}

// ---- delete, duplicate, close

bool FormSession::deleteRecord(bool ask)
{
    // Possible only on an existing record of a form that is not read-only. A nonzero OnDelete
    // result vetoes the delete.
    if (!m_records->isOpen() || isOnNewRecord() || m_definition.accessType == FormDefinition::ReadOnly)
        return false;
    // No is the default answer, as everywhere a prompt deletes.
    if (ask
        && !DialogService::instance().confirmDestructive(
            QStringLiteral("Are you sure you want to DELETE the current record?"), QStringLiteral("Confirmation"),
            MsgIcon::Question))
        return false;
    if (runFormEvent(FormEvents::Form::OnDelete) != 0)
        return false;
    if (!m_records->moveTo(m_index) || !m_records->deleteCurrent()) {
        tell(QStringLiteral("Record could not be deleted!\n\n") + m_connection.interpretError(m_records->lastError()),
             QStringLiteral("Error!"));
        return false;
    }
    // Stops showRecord's confirmAndSave from saving edits of the deleted record. Example: deleting
    // index 4 of 5 leaves 4 records and shows index 3; deleting index 2 shows index 2.
    m_justDeleted = true;
    const int count = recordCount();
    // The same index now holds the next record; after the last one, the new last.
    showRecord(count > 0 ? qMin(m_index, count - 1) : 0);
    return true;
}

bool FormSession::duplicateRecord()
{
    // Needs a new-record position. The current record is saved first, then the copy is shown at
    // index count - 1.
    if (!m_records->isOpen() || !hasNewRecordPosition())
        return false;
    if (isOnNewRecord()) {
        tell(QStringLiteral("Can't duplicate new record!"), QStringLiteral("Error!"));
        return false;
    }
    const SaveOutcome outcome = confirmAndSave();
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Cancelled)
        return false;
    if (!copyRecordAsNew())
        return false;
    return showRecord(recordCount() - 1);
}

bool FormSession::copyRecordAsNew()
{
    EngineCursor *cursor = m_records->cursor();
    // All values are read from the record at m_index before addNew, then set one by one. The
    // copying stops at the first value the cursor refuses.
    if (!cursor || !m_records->moveTo(m_index))
        return false;
    QVector<QVariant> values;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        values << cursor->value(f);
    bool ok = m_records->addNew();
    for (int f = 0; f < values.size() && ok; ++f)
        ok = cursor->setValue(f, values.at(f)) == EngineError::Ok;
    if (ok && m_records->update())
        return true;
    const int32_t code = m_records->lastError();
    m_records->cancelUpdate();
    tell(QStringLiteral("Failed to a new record to the form!\n") + m_connection.interpretError(code),
         QStringLiteral("Error"));
    return false;
}

FormSession::SaveOutcome FormSession::confirmAndSaveSubforms()
{
    // Returns NothingToSave even when subforms saved; callers test only for Failed and Cancelled.
    for (SubFormObject *subform : std::as_const(m_subforms)) {
        if (FormSession *inner = subform->innerSession()) {
            const SaveOutcome outcome = inner->confirmAndSave();
            if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Cancelled)
                return outcome;
        }
    }
    return SaveOutcome::NothingToSave;
}

bool FormSession::requestClose()
{
    // Subforms close first: their changes, then their own close code.
    for (SubFormObject *subform : std::as_const(m_subforms))
        if (FormSession *inner = subform->innerSession(); inner && !inner->requestClose())
            return false;
    // With events disabled the form closes after saving, without its close code.
    const SaveOutcome outcome = confirmAndSave();
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Cancelled)
        return false;
    if (!m_eventsEnabled)
        return true;
    // A nonzero result keeps the form open.
    if (runFormEvent(FormEvents::Form::OnCloseCmd) != 0)
        return false;
    // Done once: a second close request does not ask the code again.
    m_definition.events.onCloseCmd.clear();
    return true;
}

bool FormSession::reopen(const QString &sql, int index)
{
    // The new recordset opens before the old one closes, so SQL that fails leaves the form on its
    // current records.
    auto records = std::make_unique<Recordset>(&m_connection);
    if (!records->openQuietly(sql))
        return false;
    m_records->close();
    m_records = std::move(records);
    m_currentSql = sql;
    // Fields may sit elsewhere in the new SQL.
    for (FormObject *object : std::as_const(m_objects)) {
        if (object->isBound()) {
            const int field = m_records->fieldIndex(object->definition().boundField.trimmed());
            object->bind(field < 0 ? FormObject::kMissingField : field, field < 0 ? 0 : m_records->fieldType(field));
        }
    }
    // Clearing the changed state stops showRecord from saving old edits into the new recordset.
    // m_index is pulled within the new count before the record is shown.
    setChanged(false);
    m_justDeleted = false;
    m_index = qMin(m_index, recordCount());
    return showRecord(index);
}

// ---- events and user actions

int FormSession::runFormEvent(FormEvents::Form event)
{
    const QString &code = FormEvents::code(m_definition.events, event);
    // Returns 0 when events are off or there is no code. Callers treat a nonzero result as a veto
    // or as the key being handled.
    if (!m_eventsEnabled || code.isEmpty())
        return 0;
    const QString name = FormEvents::name(event);
    // The code may change the text it runs from; the run keeps its own copy.
    const QString text = code;
    return m_interpreter.runCode(this, text, name, name, true);
}

int FormSession::runObjectEvent(FormObject *object, FormEvents::Object event)
{
    const QString &code = FormEvents::code(object->definition().events, event);
    if (!m_eventsEnabled || code.isEmpty())
        return 0;
    const QString text = code;
    // Like runFormEvent, but the object's name is passed as well.
    return m_interpreter.runCode(this, text, object->name(), FormEvents::name(event), false, object->name());
}

void FormSession::objectEdited(FormObject *object)
{
    // Marks the form as changed before OnChange runs.
    setChanged(true);
    runObjectEvent(object, FormEvents::Object::OnChange);
}

void FormSession::objectTapped(FormObject *object)
{
    if (object->becomesCurrentOnTap())
        m_current = object;
    // A check box tap is itself an edit; other kinds are marked through objectEdited.
    if (object->kind() == FormObjectDef::CheckBox)
        setChanged(true);
    runObjectEvent(object, FormEvents::Object::OnClick);
}

void FormSession::objectDoubleTapped(FormObject *object)
{
    runObjectEvent(object, FormEvents::Object::OnDoubleClick);
    // Text boxes always zoom; combo boxes zoom only when bound, and either only when double-tap
    // zoom is on.
    const bool zooms = object->kind() == FormObjectDef::TextBox
                       || (object->kind() == FormObjectDef::ComboBox && object->isBound());
    if (zooms && m_settings.doubleTapZoom)
        m_host->zoomObject(object);
}

void FormSession::focusMoved(FormObject *from, FormObject *to)
{
    if (from)
        runObjectEvent(from, FormEvents::Object::OnLostFocus);
    if (to) {
        m_current = to;
        runObjectEvent(to, FormEvents::Object::OnGetFocus);
    }
}

bool FormSession::cursorKey(Key key)
{
    // The default only covers the switch; every Key value sets its own event.
    FormEvents::Form event = FormEvents::Form::OnKeyUp;
    switch (key) {
    case Key::Up: event = FormEvents::Form::OnKeyUp; break;
    case Key::Down: event = FormEvents::Form::OnKeyDown; break;
    case Key::Left: event = FormEvents::Form::OnKeyLeft; break;
    case Key::Right: event = FormEvents::Form::OnKeyRight; break;
    }
    // Returns true only when the form has code for the key, so the caller can otherwise handle the
    // key itself.
    if (!m_eventsEnabled || FormEvents::code(m_definition.events, event).isEmpty())
        return false;
    runFormEvent(event);
    return true;
}

bool FormSession::activateKey()
{
    // Only a current button gets OnClick.
    if (!m_current || m_current->kind() != FormObjectDef::Button)
        return false;
    runObjectEvent(m_current, FormEvents::Object::OnClick);
    return true;
}

bool FormSession::characterTyped(const QString &character)
{
    // The typed character is put in the keych variable for the OnKeyPress code; the result is true
    // when that code returns nonzero.
    ScriptVariables::set(u"keych", character);
    return runFormEvent(FormEvents::Form::OnKeyPress) != 0;
}

// ---- event code's view of the form

bool FormSession::callFunction(Interpreter &interpreter, const QString &name, const ScriptArgs &args,
                               QString &result, QString &error)
{
    // Returns false only when no family registered the name. A function's own failure comes back
    // through error, with true.
    const FormFunctionTable::Function *function = m_functions.find(name);
    if (!function)
        return false;
    (*function)(interpreter, args, result, error);
    return true;
}

bool FormSession::fieldValue(const QString &field, QString &value)
{
    // An unknown field gives false. On the new record the value is empty and the result is true.
    const int index = m_records->fieldIndex(field);
    if (index < 0)
        return false;
    value.clear();
    if (isOnNewRecord())
        return true;
    // Moves the cursor back to the shown record if something moved it.
    if (m_records->position() != m_index)
        m_records->moveTo(m_index);
    value = FormFunctionChecks::codeText(*m_records, index);
    return true;
}

bool FormSession::objectValue(const QString &name, QString &value)
{
    const FormObject *found = object(name);
    if (!found)
        return false;
    value = found->value();
    return true;
}

void FormSession::closeWaitMessage()
{
    // Tells every function family that the run failed.
    for (const auto &family : m_families)
        family->runFailed();
}

QString FormSession::databasePath() const
{
    // Empty when the connection is closed.
    return m_connection.isOpen() ? m_connection.path() : QString();
}
