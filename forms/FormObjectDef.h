#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

// One object of a form: what a stored object row means, and what a live object keeps.
// Positions are device pixels; the store converts them to and from stored units. Every
// member has the value an object row that lacks it loads with (see withDefaults).
class FormObjectDef {
public:
    // The kinds, numbered as stored in memory; kindCode() gives the stored code.
    enum Kind {
        TextBox = 0,
        Label = 1,
        CheckBox = 2,
        ComboBox = 3,
        Button = 4,
        Picture = 5,
        ListBox = 6,
        SubForm = 7,
    };
    static constexpr int kKindCount = 8;

    // Unset: no alignment style (left for text, the platform default for buttons).
    enum class Alignment { Unset, Left, Center, Right };
    enum ZoomType { ZoomDefault = 0, ZoomText = 1, ZoomDateTimePicker = 2, ZoomNone = 3 };
    enum RestrictInput { AllowAny = 0, ListTypeOrSelect = 1, ListSelectOnly = 2 };
    enum SetPathMode {
        SetPathNone = 0,
        SetPathTap = 1,
        SetPathDoubleTap = 2,
        SetPathTapTopLeft = 3,
        SetPathTapTopRight = 4,
        SetPathTapBottomLeft = 5,
        SetPathTapBottomRight = 6,
    };

    struct Font {
        QString face;
        double pointSize = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        bool operator==(const Font &o) const;
        bool operator!=(const Font &o) const { return !(*this == o); }
        // The base font with what this one sets (an empty face or no size keeps the base's).
        QFont appliedTo(const QFont &base) const;
        // What a font chosen in Qt's chooser is stored as.
        static Font of(const QFont &font);
    };

    // The items of a combo box or list box: an SQL statement, or custom values one per
    // line (kept as typed, lines joined by "\r\n").
    struct Source {
        bool isSql = false;
        QString text;
        // The custom values, one per line; empty for an SQL source.
        QStringList values() const;
        static Source sql(const QString &statement) { return {true, statement}; }
        static Source custom(const QStringList &values);
        bool operator==(const Source &o) const { return isSql == o.isSql && text == o.text; }
        bool operator!=(const Source &o) const { return !(*this == o); }
    };

    // Event code texts. Where text and combo boxes store onClick and onChange is the
    // store's business; here each event has its own member.
    struct Events {
        QString onClick;
        QString onChange;
        QString onLoadRec;
        QString onPreSaveRec;
        QString onPostSaveRec;
        QString onDblClick;
        QString onGotFocus;
        QString onLostFocus;
        bool operator==(const Events &o) const;
        bool operator!=(const Events &o) const { return !(*this == o); }
    };

    // Values stored with the default value and alignment that no live object uses; they
    // are written so that stored rows keep their shape, and always load as these.
    struct ReservedGroup {
        QString text1 = QStringLiteral("N");
        QString text2;
        bool flag1 = false;
        int number = -1;
        bool flag2 = true;
        bool operator==(const ReservedGroup &o) const;
    };

    // "<[unbound]>": the bound field of an object bound to no field.
    static const QString kUnbound;

    // "txt", "lbl", "chk", "dwn", "btn", "pic", "lsv", "sub".
    static QString kindCode(Kind kind);
    // False for any other code (such rows are skipped).
    static bool kindFromCode(const QString &code, Kind *kind);
    // "Text Box", "Label", "Check Box", "Combo Box", "Button", "Image", "List Box", "SubForm".
    static QString kindName(Kind kind);

    // A stored colour (red in the low byte, then green, then blue) and back.
    static QColor colour(int stored);
    static int storedColour(const QColor &colour);

    // An object of the kind with the defaults of a loaded row.
    static FormObjectDef withDefaults(Kind kind);

    // Which kinds have which properties (the store writes and reads only these).
    static bool hasBoundField(Kind kind);   // txt lbl chk dwn pic
    static bool hasCaption(Kind kind);      // lbl chk btn
    static bool hasLocked(Kind kind);       // txt lbl chk dwn sub
    static bool hasTagFormat(Kind kind);    // txt lbl chk dwn btn sub: default value, alignment, zoom
    static bool hasColoursAndFont(Kind kind); // all but pic

    Kind kind = TextBox;
    QString name;
    // The bound field (txt, lbl, chk, dwn, pic); kUnbound when unbound.
    QString boundField;
    // The form shown inside a subform; empty for a new form.
    QString subformName;
    QString caption;
    // Device pixels; right edge = x() + width(), bottom edge = y() + height(). A combo
    // box's rectangle reaches down to the bottom of its drop-down list.
    QRect rect;
    bool locked = false;
    int visible = 1;
    bool showBorder = false;
    Alignment alignment = Alignment::Unset;
    int zoomType = ZoomDefault;
    QString defaultValue;
    ReservedGroup reserved;
    // Colours as stored: red in the low byte, then green, then blue.
    int backColour = 0;
    int foreColour = 0;
    Font font;
    // Combo box and list box items.
    Source source;
    bool autoExpand = false;
    int valueColumn = -1;
    int visibleColumn = -1;
    int restrictInput = AllowAny;
    bool uniqueOnly = false;
    QString picturePath;
    bool stretchImage = true;
    int setPathMode = SetPathNone;
    bool storeRelativePath = false;
    Events events;
    QString validationRule;
    QString validationText;
    // Position in the save order: objects load in this order.
    int orderIndex = 0;

    bool isBound() const;
    // -1 means the first column.
    int effectiveValueColumn() const { return valueColumn < 0 ? 0 : valueColumn; }
    // -1 means the value column.
    int effectiveVisibleColumn() const { return visibleColumn < 0 ? effectiveValueColumn() : visibleColumn; }
    int bottomEdge() const { return rect.y() + rect.height(); }

    bool operator==(const FormObjectDef &o) const;
    bool operator!=(const FormObjectDef &o) const { return !(*this == o); }
};
