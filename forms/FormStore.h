#pragma once

#include "FormDefinition.h"
#include "FormObjectRow.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class CDBConnection;
class Recordset;

// Loads and saves forms: one row per form in the form list table, one row per object
// and one property row ("fprop") per form in the form object table. Every load and
// save first adds the columns of later generations to an older object table.
//
// A save rewrites all rows of the form in one transaction: it succeeds whole or leaves
// the stored form as it was.
class FormStore {
public:
    static const QString kDesignerPasswordRow; // "__#vc#_Ucwtru": never a form

    struct LoadOptions {
        // "" keeps the stored access type; "2" forces save only, "1" full access,
        // anything else read only.
        QString accessOverride;
        // The form client size and screen size of the moment: what a design size that
        // was not stored becomes.
        QSize clientSize;
        QSize screenSize;
    };

    // What keeps a name from being given to a new form.
    enum class NameProblem { None, QuoteCharacter, CannotCheck, Exists };

    // factor: the screen's high-resolution factor f (1 on the desktop).
    explicit FormStore(CDBConnection &connection, int factor = 1);

    // The stored form names in the engine's order, as stored.
    QStringList formNames() const;
    bool exists(const QString &name) const;
    // The record source text of the form's list row; false when there is no such row.
    bool recordSource(const QString &name, QString &source) const;

    // Replaces form by the stored form (objects in save order, content height set).
    // False when the form tables cannot be read; a form without a list row or property
    // row loads with the defaults.
    bool load(const QString &name, FormDefinition &form, const LoadOptions &options = {});
    // Writes the form under its own name, or under another one (save as): the objects in
    // their order (numbered from 0), then the property row, then the list row.
    bool save(const FormDefinition &form);
    bool save(const FormDefinition &form, const QString &name);
    // Deletes the form's objects, then its list entry.
    bool remove(const QString &name);
    // Stores the form under the new name and removes the old one, in one transaction.
    bool rename(const QString &oldName, const QString &newName);

    // The checks before a new name is used (save of a new form, save as, rename).
    NameProblem checkNewName(const QString &name) const;
    // The same, telling the user what is wrong; true when the name can be used.
    bool acceptNewName(const QString &name) const;

    // The object rows of a form in load order, as stored, and its property row (empty
    // when it has none). False when the table cannot be read.
    bool storedRows(const QString &name, QVector<FormObjectRow> &objects,
                    FormObjectRow &properties);

    // Why the last load, save, remove or rename failed.
    QString lastError() const { return m_error; }

    // The name between double quotes, inner double quotes doubled.
    static QString quoted(const QString &name);

private:
    struct Columns;
    bool openObjects(Recordset &recordset, const QString &sql);
    bool fail(const QString &message, int32_t code = 0);
    bool writeRow(Recordset &recordset, const Columns &columns, const FormObjectRow &row);
    bool deleteAll(Recordset &recordset);
    bool writeForm(const FormDefinition &form, const QString &name, const QString &replaced);
    bool deleteForm(const QString &name);
    bool saveRows(const FormDefinition &form, const QString &name);
    bool writeListRow(const FormDefinition &form, const QString &name);

    CDBConnection &m_connection;
    int m_factor = 1;
    QString m_error;
};
