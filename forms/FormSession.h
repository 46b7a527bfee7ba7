#pragma once

#include "FormDefinition.h"
#include "FormDispatch.h"
#include "FormEvents.h"
#include "FormFunctionTable.h"
#include "FormHost.h"
#include "FormRecordSource.h"
#include "Interpreter.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class CDBConnection;
class FormFunctionFamily;
class FormObject;
class Recordset;
class SubFormObject;

// A form running in form view, without its widgets: the record source and its recordset,
// record movement, confirm-and-save, adding, duplicating, deleting and closing, the access
// type, and the form's and objects' events in their fixed order. It reaches the objects
// through FormObject and the window through FormHost. It is also the form side of event
// code: [field] and {object} references, and the form-level built-ins of its function
// families.
class FormSession : public QObject, public FormDispatch {
    Q_OBJECT
public:
    enum class OpenResult { Opened, Failed, Cancelled, SourceFailed };
    enum class SaveOutcome { NothingToSave, Failed, Cancelled, Saved };
    enum class Key { Up, Down, Left, Right };

    // The File menu options, from the settings FrmNoConfirmSave, FrmNoConfirmAdd and
    // FrmDblTap (1 means on).
    struct Settings {
        bool confirmSave = true;
        bool confirmAdd = true;
        bool doubleTapZoom = true;
    };
    static Settings storedSettings();
    static void storeSettings(const Settings &settings);

    explicit FormSession(CDBConnection &connection, QObject *parent = nullptr);
    ~FormSession() override;

    void setHost(FormHost *host);
    FormHost &host() const { return *m_host; }
    void setVariablePrompt(FormRecordSource::VariablePrompt prompt) { m_variablePrompt = std::move(prompt); }
    // Set before open: the records open on this SQL instead of the form's record source.
    void setSqlOverride(const QString &sql) { m_sqlOverride = sql; }

    // Opening, before any object exists: the record source resolved and opened, the
    // settings read, the definition loaded. accessOverride: "" keeps the stored access
    // type, "1" full access, "2" save only, anything else read only.
    OpenResult open(const QString &name, const QString &accessOverride = QString(), bool allowVariables = true,
                    const QSize &clientSize = QSize(), const QSize &screenSize = QSize());
    // The live objects the window built from definition().objects, in the same order:
    // fields are bound, lists filled, unbound objects show their defaults. Returns what
    // could not be read (broken list sources), one line each, or "".
    QString attachObjects(const QVector<FormObject *> &objects);
    // The first object becomes current, onInit runs and the first record is shown.
    void start();

    CDBConnection &connection() const { return m_connection; }
    // Whether a form runs (its records are open); a session that opened no form serves
    // the code of a database alone.
    bool hasForm() const;
    Recordset &records() const { return *m_records; }
    // A second recordset for catalogue and lookup queries.
    Recordset &lookup() const { return *m_lookup; }
    Interpreter &interpreter() { return m_interpreter; }
    FormFunctionTable &functions() { return m_functions; }

    const FormDefinition &definition() const { return m_definition; }
    FormDefinition &definition() { return m_definition; }
    QString formName() const { return m_definition.name; }
    // The SQL of the record source, and the SQL the records are open on (with filters
    // and sorts).
    QString sourceSql() const { return m_sourceSql; }
    QString currentSql() const { return m_currentSql; }

    const QVector<FormObject *> &objects() const { return m_objects; }
    FormObject *object(const QString &name) const;
    FormObject *currentObject() const { return m_current; }
    void setCurrentObject(FormObject *object) { m_current = object; }

    int accessType() const { return m_definition.accessType; }
    bool hasNewRecordPosition() const { return m_definition.accessType == FormDefinition::FullAccess; }
    int recordCount() const;
    int currentIndex() const { return m_index; }
    bool isOnNewRecord() const { return m_index >= recordCount(); }
    bool isChanged() const { return m_changed; }
    void markChanged() { setChanged(true); }
    bool justDeleted() const { return m_justDeleted; }

    Settings settings() const { return m_settings; }
    void setSettings(const Settings &settings) { m_settings = settings; }

    // Events fire only in form view.
    void setEventsEnabled(bool on) { m_eventsEnabled = on; }

    // Shows record index (0-based; the record count is the new-record position) after
    // the pending-changes check; false when the form stays where it is.
    bool showRecord(int index);
    bool moveFirst() { return showRecord(0); }
    bool movePrevious() { return showRecord(m_index - 1); }
    bool moveNext() { return showRecord(m_index + 1); }
    bool moveLast() { return showRecord(recordCount() - 1); }
    bool newRecord();
    // Shows the current record again, discarding unsaved edits.
    void reloadRecord();

    // The pending-changes check: asks when the options say so, then saves.
    SaveOutcome confirmAndSave();
    // Writes the shown record (or adds the new one); false when it failed.
    bool saveRecord();
    // Deletes the shown record, asking first when ask is true; true when it was deleted.
    bool deleteRecord(bool ask);
    bool duplicateRecord();
    // The pending-changes check, then onCloseCmd: true when the form may close.
    bool requestClose();
    // Opens the records on another SQL (a filter, a sort) and shows the record at index;
    // false, with everything as it was, when the SQL cannot be opened.
    bool reopen(const QString &sql, int index = 0);

    // Runs an event's code (nothing when it has none): 0, or -2 when it was stopped.
    int runFormEvent(FormEvents::Form event);
    int runObjectEvent(FormObject *object, FormEvents::Object event);

    // What the user did, as the window reports it.
    void objectEdited(FormObject *object);
    void objectTapped(FormObject *object);
    void objectDoubleTapped(FormObject *object);
    void focusMoved(FormObject *from, FormObject *to);
    // A cursor key: true when it ran the key's code and is used up.
    bool cursorKey(Key key);
    // Enter or Space: true when the current object is a button whose click ran.
    bool activateKey();
    // A typed character: true when onKeyPress stopped it from reaching the object.
    bool characterTyped(const QString &character);

    // FormDispatch
    bool callFunction(Interpreter &interpreter, const QString &name, const ScriptArgs &args, QString &result,
                      QString &error) override;
    bool fieldValue(const QString &field, QString &value) override;
    bool objectValue(const QString &name, QString &value) override;
    void closeWaitMessage() override;
    QString databasePath() const override;

signals:
    void changedStateChanged(bool changed);

private:
    void setChanged(bool changed);
    void fillObjects();
    bool maySaveCurrent() const;
    bool writeRecord();
    bool failSave(FormObject *object);
    bool copyRecordAsNew();
    SaveOutcome confirmAndSaveSubforms();

    CDBConnection &m_connection;
    std::unique_ptr<Recordset> m_records;
    std::unique_ptr<Recordset> m_lookup;
    Interpreter m_interpreter;
    FormFunctionTable m_functions;
    std::vector<std::unique_ptr<FormFunctionFamily>> m_families;
    FormHost m_noHost;
    FormHost *m_host = &m_noHost;
    FormRecordSource::VariablePrompt m_variablePrompt;
    QString m_sqlOverride;

    FormDefinition m_definition;
    QString m_sourceSql;
    QString m_currentSql;
    QVector<FormObject *> m_objects;
    QVector<SubFormObject *> m_subforms;
    // What each bound object showed when the record was shown: values nobody changed are
    // not written back (a conversion round trip could otherwise alter them).
    QHash<const FormObject *, QString> m_shownValues;
    FormObject *m_current = nullptr;
    int m_index = 0;
    bool m_changed = false;
    bool m_justDeleted = false;
    bool m_eventsEnabled = true;
    Settings m_settings;
};
