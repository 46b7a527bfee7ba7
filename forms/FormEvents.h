#pragma once

#include "FormDefinition.h"

#include <QString>

// The events of a form and of its objects: the names code runs under (they appear in the
// error report) and where each one's code is kept in the definitions.
class FormEvents {
public:
    enum class Form {
        OnInit,
        OnLoad,
        OnPreSave,
        OnPostSave,
        OnDelete,
        OnCloseCmd,
        OnKeyUp,
        OnKeyDown,
        OnKeyLeft,
        OnKeyRight,
        OnKeyPress
    };
    enum class Object { OnClick, OnDoubleClick, OnChange, OnGetFocus, OnLostFocus, OnLoadRecord, OnPreSave, OnPostSave };

    // "OnInit", "OnLoad", "OnPreSave", ... as code runs under them.
    static QString name(Form event);
    // "OnClick", "OnDoubleClick", "OnChange", "OnGetFocus", ...
    static QString name(Object event);

    static QString &code(FormDefinition::Events &events, Form event);
    static const QString &code(const FormDefinition::Events &events, Form event);
    static const QString &code(const FormObjectDef::Events &events, Object event);
    static QString &code(FormObjectDef::Events &events, Object event);
};
