#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class CDBConnection;
class FunctionCatalogue;

// What the event-code editor offers beside the text: the database's tables and their
// fields, the variables, the form's objects and the built-in functions by category, with
// the help text of each picked item and the text that inserting it puts into the code.
class CodePickLists {
public:
    enum Category {
        Tables = 0,
        Variables,
        FormObjects,
        DateTime,
        Numbers,
        Inspection,
        Text,
        FormObject,
        ListCombo,
        Records,
        ProgramFlow,
        Database,
        Form,
        AllFunctions,
        Help,
        kCategoryCount
    };

    // A form object as the editor shows it.
    struct ObjectInfo {
        QString name;
        QString kindName;   // "Text Box", "Label", ...
        QString boundField; // "<[unbound]>" when not bound
    };

    // The category names, in the order offered: "Tables", "Variables", "Form Objects",
    // "Functions: Date/Time", ... "Functions: All", "(Help)".
    static QStringList categoryNames();

    // connection may be null (no tables); catalogue null means no functions.
    CodePickLists(CDBConnection *connection, const FunctionCatalogue *catalogue,
                  const QVector<ObjectInfo> &objects = {});

    QStringList items(Category category) const;
    QStringList fields(const QString &table) const;

    QString help(Category category, const QString &item) const;
    QString fieldHelp(const QString &table, const QString &field) const;

    // What Insert puts at the caret: [table], $n, {object}, the call pattern, [field].
    static QString insertText(Category category, const QString &item);
    static QString fieldInsertText(const QString &field);

    static const QString kVariableHelp;

private:
    CDBConnection *m_connection;
    const FunctionCatalogue *m_catalogue;
    QVector<ObjectInfo> m_objects;
};
