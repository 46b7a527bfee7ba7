#pragma once

#include <QString>
#include <QStringList>

class FormObject;
class FormWindow;
class QTextStream;
class QWidget;

// Carries out written actions on an open form window as the user would (the run command
// of dorvane-form): moving between records, typing into objects, tapping, keys, saving,
// deleting, closing, and printing what the form shows.
//
//   goto N | first | last | next | prev | new | save | delete | duplicate | close | dump
//   set OBJECT TEXT | click OBJECT | dblclick OBJECT | focus OBJECT
//   key up|down|left|right|enter|tab|space|CHAR
// An object name with blanks is written in double quotes.
class FormActionRunner {
public:
    FormActionRunner(FormWindow &window, QTextStream &out);

    // False, with the reason, when the action is not one or names no object.
    bool run(const QString &action, QString &error);
    // Prints "OBJECT=value" for every object in object order, then "record=N of M"
    // (N is "new" on the new-record position). Line breaks in values print as \n.
    void dump();

    static QString help();

private:
    FormObject *takeObject(QString &rest, QString &error) const;
    bool setObject(FormObject *object, const QString &text);
    void click(FormObject *object, bool twice);
    bool key(const QString &name, QString &error);
    QWidget *keyTarget() const;

    FormWindow &m_window;
    QTextStream &m_out;
};
