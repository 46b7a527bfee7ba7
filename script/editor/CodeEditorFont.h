#pragma once

#include <QFont>
#include <QString>

// The font of the event-code editor, kept in the setting FormView/CodeEditorFont as four
// flag characters ("T" or "F": bold, italic, underline, strikeout), the point size and,
// after "-", the face name: "FFFF9-Tahoma".
class CodeEditorFont {
public:
    static const QString kDefault;

    // A text that cannot be read, in whole or in part, gives the default for that part.
    static QFont parse(const QString &text);
    static QString format(const QFont &font);

    static QFont stored();
    static void store(const QFont &font);
};
