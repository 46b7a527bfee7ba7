/*
 * Maps the form and object event enums to the names that event code runs under, and to the string
 * fields of the definitions that hold each event's code. The name() overloads give the names. The
 * code() overloads return a reference into the given Events struct, so a caller can read or assign
 * an event's code by its enum alone. The const overloads reuse the non-const mapping.
 */
#include "FormEvents.h"

QString FormEvents::name(Form event)
{
    switch (event) {
    case Form::OnInit: return QStringLiteral("OnInit");
    case Form::OnLoad: return QStringLiteral("OnLoad");
    case Form::OnPreSave: return QStringLiteral("OnPreSave");
    case Form::OnPostSave: return QStringLiteral("OnPostSave");
    case Form::OnDelete: return QStringLiteral("OnDelete");
    case Form::OnCloseCmd: return QStringLiteral("OnCloseCmd");
    case Form::OnKeyUp: return QStringLiteral("OnKeyUp");
    case Form::OnKeyDown: return QStringLiteral("OnKeyDown");
    case Form::OnKeyLeft: return QStringLiteral("OnKeyLeft");
    case Form::OnKeyRight: return QStringLiteral("OnKeyRight");
    case Form::OnKeyPress: return QStringLiteral("OnKeyPress");
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return QString();
}

QString FormEvents::name(Object event)
{
    switch (event) {
    case Object::OnClick: return QStringLiteral("OnClick");
    case Object::OnDoubleClick: return QStringLiteral("OnDoubleClick");
    case Object::OnChange: return QStringLiteral("OnChange");
    case Object::OnGetFocus: return QStringLiteral("OnGetFocus");
    case Object::OnLostFocus: return QStringLiteral("OnLostFocus");
    case Object::OnLoadRecord: return QStringLiteral("OnLoadRecord");
    case Object::OnPreSave: return QStringLiteral("OnPreSave");
    case Object::OnPostSave: return QStringLiteral("OnPostSave");
    }
    return QString();
}

QString &FormEvents::code(FormDefinition::Events &events, Form event)
{
    switch (event) {
    case Form::OnInit: return events.onInit;
    // Field names differ from event names: Form::OnLoad keeps its code in onLoadRec, OnPreSave in
    // onPreSaveRec and OnDelete in onDeleteRec.
    case Form::OnLoad: return events.onLoadRec;
    case Form::OnPreSave: return events.onPreSaveRec;
    case Form::OnPostSave: return events.onPostSaveRec;
    case Form::OnDelete: return events.onDeleteRec;
    case Form::OnCloseCmd: return events.onCloseCmd;
    case Form::OnKeyUp: return events.onKeyUp;
    case Form::OnKeyDown: return events.onKeyDown;
    case Form::OnKeyLeft: return events.onKeyLeft;
    case Form::OnKeyRight: return events.onKeyRight;
    case Form::OnKeyPress: return events.onKeyPress;
    }
    // Only a value outside the enum gets here; it is given onInit's field so that a reference is
    // still returned.
    return events.onInit;
}

const QString &FormEvents::code(const FormDefinition::Events &events, Form event)
{
    // Const is cast away only to reuse the switch above, and the result goes back as a const
    // reference.
    return code(const_cast<FormDefinition::Events &>(events), event);
}

QString &FormEvents::code(FormObjectDef::Events &events, Object event)
{
    switch (event) {
    case Object::OnClick: return events.onClick;
    // Object events use other spellings as well: OnDoubleClick maps to onDblClick and OnGetFocus
    // to onGotFocus.
    case Object::OnDoubleClick: return events.onDblClick;
    case Object::OnChange: return events.onChange;
    case Object::OnGetFocus: return events.onGotFocus;
    case Object::OnLostFocus: return events.onLostFocus;
    case Object::OnLoadRecord: return events.onLoadRec;
    case Object::OnPreSave: return events.onPreSaveRec;
    case Object::OnPostSave: return events.onPostSaveRec;
    }
    return events.onClick;
}

const QString &FormEvents::code(const FormObjectDef::Events &events, Object event)
{
    return code(const_cast<FormObjectDef::Events &>(events), event);
}
