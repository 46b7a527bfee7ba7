#pragma once

#include "FormObjectDef.h"

#include <QString>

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
    };

    static FormObject *create(const FormObjectDef &definition, QWidget *surface, const Context &context,
                              QObject *parent);
};
