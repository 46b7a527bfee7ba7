#pragma once

#include "FormObjectDef.h"

#include <QString>
#include <QStringList>

class CDBConnection;
class FormObject;
class QObject;
class QWidget;

// Makes the live object of a definition, its widget placed on the form surface.
class FormObjectFactory {
public:
    struct Context {
        QString formName;        // subforms name the form they sit in
        QString databaseFolder;  // relative picture paths start here
        QString trueText = QStringLiteral("True");
        QString falseText = QStringLiteral("False");
        // Subforms: the database their forms are read from, whether the form is being
        // designed, and the forms this one sits in (outermost first; a form may not show
        // any of them).
        CDBConnection *connection = nullptr;
        bool design = false;
        QStringList containers;
        // In the designer a subform leaves its frame empty for the designer to fill (with a
        // designer of the shown form) instead of drawing a still picture of it.
        bool designInPlace = false;
    };

    static FormObject *create(const FormObjectDef &definition, QWidget *surface, const Context &context,
                              QObject *parent);
};
