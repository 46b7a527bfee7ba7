#pragma once

#include "FormDefinition.h"
#include "FormObjectDef.h"

#include <QString>

// The texts packed into single columns of the form object table, written exactly as
// stored and read leniently: a missing separator, a non-number, a huge number or a cut
// item leaves the member as it was (the caller starts from the defaults).
//
//   N  ObjEvName   "\r\n%.6d\r\n%s\r\n%s\r\n%d": order index, object name, form name, 0
//   T  ObjTag      "\r\n%s\r\n%d\r\n%s//D|//B//|A\r\n+\r\n%s|%s|%s|%d|%s\r\n%d": alignment
//                  letter, zoom type, default value, reserved group, show border
//   P  ObjTag      "%s\r\n%d\r\n%d" (picture): path, show border, stretch image
//   S  ObjTag2     "%s\r\n%s" (picture): set path mode, store relative path
//   C  ObjTag2     "%s%s\r\n|/\|\r\n%s\r\n%d\r\n%s\r\n%d\r\n%d" (combo): "<<SQL:" and the
//                  statement or the custom values, auto expand, value column, unique only,
//                  visible column, restrict input
//   L  Field       "V\r\n|/\|\r\n%s\|\r\n%d" or "%s\|\r\n%d" (list): values or statement,
//                  background colour
//   E  ObjOnDblClickEv of the form's property row: the five key events
class FormPackedText {
public:
    static const QString kLineBreak;            // "\r\n"
    static const QString kDefaultTerminator;    // "//D|//B//|A\r\n+\r\n"
    static const QString kComboSeparator;       // "\r\n|/\|\r\n"
    static const QString kComboSqlPrefix;       // "<<SQL:"
    static const QString kListCustomPrefix;     // "V\r\n|/"
    static const QString kListSeparator;        // "\|\r\n"
    static const QString kKeyEventSeparator;    // "{|\r\nfuncSpace()\r\n|}"
    static const QString kValidationSeparator;  // "{|*\r\n*|}"

    // N: the order index sorts rows in save order, as the text starts with a line break
    // and six zero-padded digits.
    static QString objectNameText(int orderIndex, const QString &objectName,
                                  const QString &formName);
    // The object name of an N text; an older text (not starting with a carriage return)
    // is the name itself.
    static QString objectName(const QString &text);

    // T, for all kinds but picture and list box.
    static QString tagText(const FormObjectDef &def);
    static void readTag(const QString &text, FormObjectDef &def);

    // P and S, for picture boxes.
    static QString pictureTagText(const FormObjectDef &def);
    static void readPictureTag(const QString &text, FormObjectDef &def);
    static QString pathModeText(const FormObjectDef &def);
    static void readPathMode(const QString &text, FormObjectDef &def);

    // C, for combo boxes. An older text that ends after "unique only" makes the visible
    // column the value column and the object 100 pixels taller (older rows stored only
    // the edit's height, the list needs room).
    static QString comboTagText(const FormObjectDef &def);
    static void readComboTag(const QString &text, FormObjectDef &def);
    static constexpr int kOlderComboListHeight = 100;

    // L, for list boxes: the source and the background colour (0xFFFFFF when missing).
    static QString listSourceText(const FormObjectDef &def);
    static void readListSource(const QString &text, FormObjectDef &def);

    // E: onKeyUp, onKeyDown, onKeyRight, onKeyLeft, onKeyPress.
    static QString keyEventsText(const FormDefinition::Events &events);
    static void readKeyEvents(const QString &text, FormDefinition::Events &events);

    // The validation rule and text, joined by their separator.
    static QString validationText(const QString &rule, const QString &message);
    static void readValidation(const QString &text, QString &rule, QString &message);

    // The design size "%dX%dX%dX%d"; a zero or missing value leaves the member as it is.
    static QString designSizeText(const QSize &client, const QSize &screen);
    static void readDesignSize(const QString &text, QSize &client, QSize &screen);

    // "T" or "F".
    static QString flagText(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }
    // A whole number written as the text alone ("12", "-1", "+3"); nothing otherwise.
    static bool readNumber(QStringView text, int *number);
};
