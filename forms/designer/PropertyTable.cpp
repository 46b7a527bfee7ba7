/*
 * A static description of every property row: its tab group, display name, editor kind, help text
 * and fixed choices. It also lists which rows each kind of subject shows, and in what order.
 * descriptor builds the table once, sorted by id, and looks rows up by position, so ids must run
 * from zero without gaps and each appear once. help swaps in one subject-specific text, rows gives
 * each subject's list, and title and groupName give the captions the sheet uses.
 */
#include "PropertyTable.h"

#include <QHash>

#include <algorithm>

// Pairs of a caption and its semicolon-separated patterns, separated by "|". The first pair offers
// all six picture extensions at once, and the list ends with "||".
const QString PropertyTable::kPictureFilter = QStringLiteral(
    "All Pictures|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.xbm|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|XBM (*.xbm)|*.xbm||");

namespace {

using Id = PropertyTable::Id;
using G = PropertyTable::Group;
using E = PropertyTable::Editor;
using D = PropertyTable::Descriptor;

// Each entry holds the id, group, display name, editor, help and fixed choices, in that order. The
// order here is only for reading, because descriptor sorts by id. A fixed list stores the chosen
// index, so "Date/Time Picker" in Zoom type is stored as 2. Reordering choices therefore changes
// what stored indexes mean. List rows with no fixed choices, such as Form Source, Bound Field and
// the two column rows, get their choices from the model's context. An empty help string, as for
// the colours, leaves the information panel blank.
QVector<D> makeDescriptors()
{
    // Converts each literal from UTF-8 into a QString.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QVector<D> d = {
        {PropertyTable::ObjectName, G::General, s("Object Name"), E::Text,
         s("Name of the object used when referencing the object in event code or macros"), {}},
        {PropertyTable::Caption, G::General, s("Caption"), E::Text, s("Text to display in object"), {}},
        {PropertyTable::Top, G::General, s("Top"), E::Number, s("Distance from top"), {}},
        {PropertyTable::Left, G::General, s("Left"), E::Number, s("Distance from left"), {}},
        {PropertyTable::Height, G::General, s("Height"), E::Number,
         s("Height of object. For combo box objects, this is the hieght of the dropdown listbox"), {}},
        {PropertyTable::Width, G::General, s("Width"), E::Number, s("Width of object"), {}},
        {PropertyTable::PicturePath, G::General, s("Picture Path"), E::PicturePath,
         s("This is the path to the picture to be displayed in the picturebox"), {}},
        {PropertyTable::SetPath, G::General, s("Set Path"), E::List,
         s("This is the way to set the path of the picture while in form view."),
         {s("None"), s("Tap"), s("Double-Tap"), s("Tap Top Left"), s("Tap Top Right"), s("Tap Bottom Left"),
          s("Tap Bottom Right")}},
        {PropertyTable::StretchImage, G::General, s("Stretch image"), E::Check,
         s("When checked, the image will be stretched"), {}},
        {PropertyTable::Font, G::General, s("Font"), E::Font, s("Font of text in object"), {}},
        {PropertyTable::Foreground, G::General, s("Foreground"), E::Colour, QString(), {}},
        {PropertyTable::Background, G::General, s("Background"), E::Colour, QString(), {}},
        {PropertyTable::Locked, G::General, s("Locked"), E::Check,
         s("If checked object is locked and cannot be edited"), {}},
        {PropertyTable::ShowBorder, G::General, s("Show Border"), E::Check,
         s("If checked a border will be drawn around the object"), {}},
        {PropertyTable::Visible, G::General, s("Visible"), E::Check,
         s("If checked, object is visible in form view, otherwise it is hidden"), {}},
        {PropertyTable::ZoomType, G::General, s("Zoom type"), E::List,
         s("The dialog to to show when zoomed in on object. \"Default\" displays the enlarged text area or "
           "date/time picker depeding on the field that is bound to the object."),
         {s("Default"), s("Text Zoom"), s("Date/Time Picker"), s("None")}},
        {PropertyTable::TextAlignment, G::General, s("Text Alignment"), E::List, s("Horizonal alignment of text"),
         {s("Left"), s("Center"), s("Right")}},
        {PropertyTable::CheckboxAlignment, G::General, s("Checkbox Alignment"), E::List,
         s("Alignment of checkbox to left or right of checkbox caption"),
         {s("Checkbox Left"), s("Checkbox Right")}},
        {PropertyTable::RecPosBar, G::General, s("Rec. Pos. Bar"), E::List,
         s("The Record Position bar is the panel show in Form View which allows you to change records and "
           "displays the current and the number of records"),
         {s("Display at Top"), s("Display at Bottom"), s("Do not display")}},
        {PropertyTable::AllowClose, G::General, s("Allow close"), E::Check,
         s("Enables/disables the ability to close a form when viewing in form view. If unchecked, the user will "
           "not be able to close the form using the Exit or Close command from the File menu. NOTE however that "
           "this setting only applies when the form is loaded using a shortcut."),
         {}},
        {PropertyTable::ShowFrmDsgn, G::General, s("Show Frm Dsgn"), E::Check,
         s("Enables/disables the ability to switch to 'Form Design' while in 'Form View'. If unchecked, the "
           "'Form Design' menu item will not appear in the 'Form' menu while viewing a form. NOTE however that "
           "this setting only applies when the form is loaded using a shortcut."),
         {}},
        {PropertyTable::MaxHeight, G::General, s("Max Height"), E::Number,
         s("Maximum form height. If there is no more room on the form for new objects, increase this value. This "
           "value has no effect in Form View. In Form View, the form height is automatcially determined."),
         {}},
        {PropertyTable::FormStretch, G::General, s("Form Stretch"), E::List,
         s("If set to stretch, the form objects will stretch to fit the screen. For example, when stretch is "
           "enabled, a field which spanned the width of the screen in protrait mode will stretch to span the "
           "width of the screen when in landscape mode. "),
         {s("No Stretch"), s("Horizontally Stretch")}},
        {PropertyTable::FormSource, G::Data, s("Form Source"), E::List,
         s("Select the table or query to set as the form's source.  To set a custom SQL, select \"SQL : ...\""),
         {}},
        {PropertyTable::AccessType, G::Data, s("Access Type"), E::List,
         s("\"Read only\" will not allow any changes to be made to the table data from the form."),
         {s("0 - Read Only"), s("1 - Full Access"), s("2 - Save Only (no Add)")}},
        {PropertyTable::BoundField, G::Data, s("Bound Field"), E::List,
         s("Changes to the object will be saved to this field."), {}},
        {PropertyTable::DefaultValue, G::Data, s("Default Value"), E::Text,
         s("Value to place in a bound object when on new record. For checkbox objects a value of 1 means "
           "checked, 0 means unchecked and any other value means neither checked or unchecked. Unbound objects "
           "will be set this default value when the form is loaded. "),
         {}},
        {PropertyTable::AutoExpand, G::Data, s("Auto Expand"), E::Check,
         s("When Auto Expand is enabled (checked), a partial word being typed in the combo box will automatically "
           "be competed if a similar word is found in the combo box's list"),
         {}},
        {PropertyTable::UniqueOnly, G::Data, s("Unique only"), E::Check,
         s("When checked and the source is an SQL query, each value will appear only once (ie. no duplicate "
           "values)"),
         {}},
        {PropertyTable::RestrictInput, G::Data, s("Restrict Input"), E::List,
         s("'Allow any' - allow any value\n'List only, type or select' - allow only list values to be "
           "typed/selected\n'List only, select only' - allow only list values to be selected\n"),
         {s("Allow any"), s("List only, type or select"), s("List only, select only")}},
        {PropertyTable::SourceType, G::Data, s("Source Type"), E::List,
         s("Select 'SQL Result' to display a column of a SQL query in the list. Select 'Custom Values' to display "
           "custom values in the list"),
         {s("SQL Result"), s("Custom Values")}},
        {PropertyTable::Source, G::Data, s("Source"), E::SourceText,
         s("If 'SQL Result' is selected for Combo Source Type, this property  will be a SQL statemnt which returns "
           "one or more columns. If 'Custom Values' is selected, this property contains the values to show in the "
           "combo box dropdown listsbox"),
         {}},
        {PropertyTable::VisibleColumn, G::Data, s("Visible Column"), E::List,
         s("This is the number of a column in table returned by the 'Combo Source' property. This column's values "
           "will be shown in the combo box's listbox."),
         {}},
        {PropertyTable::ValueColumn, G::Data, s("Value Column"), E::List,
         s("This is the number of a column in table returned by the 'Combo Source' property. This column's value "
           "will be stored in the 'Bound Field'. "),
         {}},
        {PropertyTable::StoreRelativePath, G::Data, s("Store Relative Path"), E::Check,
         s("When this property is enabled (checked), the relative path to the image is stored in the bound field. "
           "The path is taken from the folder of the database, so the database and its pictures can move to "
           "another place together. When it is disabled, the full path is stored."),
         {}},
        {PropertyTable::OnClick, G::Events, s("onClick"), E::Code, s("Occurs when the object is tapped"), {}},
        {PropertyTable::OnDblclick, G::Events, s("onDblclick"), E::Code, s("Occurs when the object is double-tapped"),
         {}},
        {PropertyTable::OnChange, G::Events, s("onChange"), E::Code, s("Occurs when the user changes the object's value"),
         {}},
        {PropertyTable::OnGotFocus, G::Events, s("onGotFocus"), E::Code, s("Occurs when the object gets focus"), {}},
        {PropertyTable::OnLostFocus, G::Events, s("onLostFocus"), E::Code, s("Occurs when the object looses focus"),
         {}},
        {PropertyTable::OnLoadRec, G::Events, s("onLoadRec"), E::Code,
         s("Occurs after the object is populated when loading a record"), {}},
        {PropertyTable::OnPreSaveRec, G::Events, s("onPreSaveRec"), E::Code, s("Occurs before the record is saved"), {}},
        {PropertyTable::OnPostSaveRec, G::Events, s("onPostSaveRec"), E::Code, s("Occurs after the record is saved"),
         {}},
        {PropertyTable::OnDeleteRec, G::Events, s("onDeleteRec"), E::Code, s("Occurs before a record is deleted."), {}},
        {PropertyTable::OnInit, G::Events, s("onInit"), E::Code, s("Occurs once, when the form is opened."), {}},
        {PropertyTable::OnCloseCmd, G::Events, s("onCloseCmd"), E::Code,
         s("Occurs before the form is closed. If cancel() is called in this event, the form will NOT be closed."), {}},
        {PropertyTable::OnKeyPress, G::Events, s("onKeyPress"), E::Code,
         s("Occurs when a key is pressed on they keyboard or keypad. The key that was last pressed is stored in "
           "variable $keych"),
         {}},
        {PropertyTable::OnKeyUp, G::Events, s("onKeyUp"), E::Code,
         s("Occurs when the up key is pressed on they keyboard or keypad."), {}},
        {PropertyTable::OnKeyDown, G::Events, s("onKeyDown"), E::Code,
         s("Occurs when the down key is pressed on they keyboard or keypad."), {}},
        {PropertyTable::OnKeyLeft, G::Events, s("onKeyLeft"), E::Code,
         s("Occurs when the left key is pressed on they keyboard or keypad."), {}},
        {PropertyTable::OnKeyRight, G::Events, s("onKeyRight"), E::Code,
         s("Occurs when the right key is pressed on they keyboard or keypad."), {}},
    };
    // Returned unsorted; descriptor orders it before use.
    return d;
}

} // namespace

const PropertyTable::Descriptor &PropertyTable::descriptor(Id id)
{
    // A function-local static, built on the first call and reused afterwards; C++ makes that first
    // construction thread-safe.
    static const QVector<D> table = [] {
        QVector<D> byId = makeDescriptors();
        // Sorting by id places the entry with id k at index k, provided the ids run 0, 1, 2...
        // without gaps or repeats. A missing id shifts every later entry to the wrong row. A
        // repeated id does the same and also lengthens the table.
        std::sort(byId.begin(), byId.end(), [](const D &a, const D &b) { return a.id < b.id; });
        return byId;
    }();
    // at asserts in debug builds for an id past the end of the table.
    return table.at(id);
}

QString PropertyTable::help(Id id, Subject subject)
{
    // For a picture, the bound field holds a picture path, so it gets its own text. Every other
    // row and subject uses the descriptor's help unchanged.
    if (id == BoundField && subject == Subject::Picture)
        return QStringLiteral(
            "The path in the bound field is displayed in the picture box. To change the picture being displayed "
            "while in form view, see the 'Set Path' property in the general tab. The new picture's path will be "
            "stored in the bound field when the record is saved.");
    return descriptor(id).help;
}

// The order here is the order of rows in the sheet. It also sets the tab order, since the sheet
// makes a group's tab at that group's first row. Each id appears at most once per subject, which
// the sheet needs because editors are kept in a hash by id. For example, a text box shows its
// General rows, then Bound Field and Default Value on Data, then eight events.
QVector<PropertyTable::Id> PropertyTable::rows(Subject subject)
{
    switch (subject) {
    case Subject::TextBox:
        return {ObjectName, Top, Left, Height, Width, Font, Foreground, Background, Locked, ShowBorder, Visible,
                ZoomType, TextAlignment,
                BoundField, DefaultValue,
                OnClick, OnDblclick, OnChange, OnGotFocus, OnLostFocus, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::Label:
        return {ObjectName, Caption, Top, Left, Height, Width, Font, Foreground, Background, ShowBorder, Visible,
                TextAlignment,
                BoundField,
                OnClick, OnDblclick, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::CheckBox:
        return {ObjectName, Caption, Top, Left, Height, Width, Font, Foreground, Background, Locked, ShowBorder,
                Visible, TextAlignment,
                BoundField, DefaultValue,
                OnClick, OnGotFocus, OnLostFocus, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::Button:
        return {ObjectName, Caption, Top, Left, Height, Width, Font, Foreground, Background, Visible, TextAlignment,
                OnClick, OnGotFocus, OnLostFocus, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::ComboBox:
        return {ObjectName, Top, Left, Height, Width, Font, Foreground, Background, Locked, Visible, ZoomType,
                BoundField, DefaultValue, AutoExpand, UniqueOnly, RestrictInput, SourceType, Source, VisibleColumn,
                ValueColumn,
                OnClick, OnDblclick, OnChange, OnGotFocus, OnLostFocus, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::Picture:
        return {ObjectName, Top, Left, Height, Width, PicturePath, SetPath, StretchImage, ShowBorder, Visible,
                BoundField, StoreRelativePath,
                OnClick, OnDblclick, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    case Subject::ListBox:
        return {ObjectName, Top, Left, Height, Width, Font, Foreground, Background, Visible,
                UniqueOnly, SourceType, Source,
                OnClick, OnDblclick, OnChange, OnLoadRec, OnPreSaveRec, OnPostSaveRec};
    // The appended form rows share no id with the object's own rows, so the combined list still
    // has no repeats.
    case Subject::SubForm:
        // The object's own rows, then those of the form it shows.
        return subformOwnRows()
               + QVector<Id>{RecPosBar, MaxHeight, FormStretch,
                             FormSource, AccessType,
                             OnLoadRec, OnPreSaveRec, OnPostSaveRec, OnDeleteRec, OnInit, OnCloseCmd, OnKeyUp,
                             OnKeyDown, OnKeyLeft, OnKeyRight};
    case Subject::Form:
        return {MaxHeight, RecPosBar, FormStretch, Background, AllowClose, ShowFrmDsgn,
                FormSource, AccessType,
                OnInit, OnLoadRec, OnPreSaveRec, OnPostSaveRec, OnDeleteRec, OnCloseCmd, OnKeyPress, OnKeyUp,
                OnKeyDown, OnKeyLeft, OnKeyRight};
    case Subject::Several:
        // Several objects share only font and colours, all in the General group, so the sheet
        // shows one tab.
        return {Font, Foreground, Background};
    }
    // Reached only for a value outside the enumeration; such a subject shows no rows.
    return {};
}

// The rows belonging to the subform object itself. The SubForm list appends the shown form's rows
// after these.
QVector<PropertyTable::Id> PropertyTable::subformOwnRows()
{
    return {ObjectName, Top, Left, Height, Width, Background, Locked, Visible};
}

QString PropertyTable::title(Subject subject)
{
    switch (subject) {
    case Subject::Form: return QStringLiteral("Form Properties and Events");
    case Subject::Several: return QStringLiteral("Properties - Several Objects");
    // Other subjects are cast to FormObjectDef::Kind to get their name. This relies on each object
    // subject having the same value as its kind, so a text box yields "Properties - " followed by
    // that kind's name.
    default: return QStringLiteral("Properties - ") + FormObjectDef::kindName(static_cast<FormObjectDef::Kind>(subject));
    }
}

QString PropertyTable::groupName(Group group)
{
    switch (group) {
    case Group::General: return QStringLiteral("General");
    case Group::Data: return QStringLiteral("Data");
    case Group::Events: return QStringLiteral("Events");
    }
    // Reached only for a value outside the enumeration; an empty name gives an untitled tab.
    return QString();
}
