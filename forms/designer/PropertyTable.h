#pragma once

#include "FormObjectDef.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rows of the property sheet, as data: for each property its tab, the name shown, the
// kind of editor, its help text and, for lists, its choices; and for each subject (a kind
// of object, the form, several objects) which rows it shows, in order. The sheet reads
// this table rather than building a form per kind, so a new property or subject is a few
// lines here.
class PropertyTable {
public:
    enum class Group { General, Data, Events };
    enum class Editor {
        Text,        // one line
        Number,      // a whole number of pixels
        Check,
        List,        // fixed choices (the index is the value) or a list filled from the form
        Font,        // Qt's font chooser
        Colour,      // Qt's colour chooser
        Code,        // the event-code editor
        PicturePath, // a path with a picture file chooser
        SourceText,  // SQL or custom values, several lines
    };
    enum Id {
        ObjectName, Caption, Top, Left, Height, Width, PicturePath, SetPath, StretchImage, Font, Foreground,
        Background, Locked, ShowBorder, Visible, ZoomType, TextAlignment, CheckboxAlignment, RecPosBar, AllowClose,
        ShowFrmDsgn, MaxHeight, FormStretch,
        FormSource, AccessType, BoundField, DefaultValue, AutoExpand, UniqueOnly, RestrictInput, SourceType, Source,
        VisibleColumn, ValueColumn, StoreRelativePath,
        OnClick, OnDblclick, OnChange, OnGotFocus, OnLostFocus, OnLoadRec, OnPreSaveRec, OnPostSaveRec,
        OnDeleteRec, OnInit, OnCloseCmd, OnKeyPress, OnKeyUp, OnKeyDown, OnKeyLeft, OnKeyRight,
        kIdCount
    };
    // The kinds of objects (by their number), then the form itself and several objects.
    enum class Subject { TextBox, Label, CheckBox, ComboBox, Button, Picture, ListBox, SubForm, Form, Several };

    struct Descriptor {
        Id id;
        Group group;
        QString name;
        Editor editor;
        QString help;
        QStringList choices; // fixed lists; empty for lists the sheet fills
    };

    static const Descriptor &descriptor(Id id);
    // The help text of the row for this subject (the bound field's differs for pictures).
    static QString help(Id id, Subject subject);
    static QVector<Id> rows(Subject subject);
    // A subform object's rows without those of the form it shows (when it shows none).
    static QVector<Id> subformOwnRows();
    static bool shows(Subject subject, Id id) { return rows(subject).contains(id); }
    static Subject subjectOf(FormObjectDef::Kind kind) { return static_cast<Subject>(kind); }
    // "Properties - Text Box", ..., "Form Properties and Events", "Properties - Several Objects".
    static QString title(Subject subject);
    static QString groupName(Group group);
    static bool isEvent(Id id) { return descriptor(id).editor == Editor::Code; }

    // The picture file chooser's filter.
    static const QString kPictureFilter;
};
