/*
 * Converts between the columns of a form-table row and an object definition, and between the
 * form's own property row and the form's properties. readObject takes the kind from ObjType,
 * starts from that kind's defaults and fills only the columns the kind uses; writeObject writes
 * the same columns with the same per-kind choices, so the two must change together. The property
 * row reuses the object columns for other meanings and carries kPropertyType in ObjType. Packed
 * text values go through FormPackedText.
 */
#include "FormRowCodec.h"

#include "FormPackedText.h"

#include <limits>

const QString FormRowCodec::kPropertyType = QStringLiteral("fprop");

using Row = FormObjectRow;

namespace {

// Saturates a 64-bit result to the int range instead of letting it wrap; 3,000,000,000 becomes
// 2,147,483,647.
int clampToInt(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

// The column's integer, or fallback when the row holds no integer there.
int storedOr(const Row &row, Row::Column column, int fallback)
{
    return row.integer(column).value_or(fallback);
}

} // namespace

// Factors below 1 count as 1, so there is no division by zero. Example: 100 pixels at factor 2
// gives 100 x 15 = 1500, then 1500 / 2 = 750.
int FormRowCodec::toStored(int pixels, int factor)
{
    // Multiplied as whole numbers first, then divided (truncating).
    return clampToInt(qint64(pixels) * 15 / qMax(1, factor));
}

// Divides by 15 before multiplying, so the remainder is lost: 750 at factor 2 gives 50 x 2 = 100
// pixels. A round trip can lose a pixel: 3 pixels at factor 2 store as 45 / 2 = 22 and load as 22
// / 15 = 1, times 2 = 2.
int FormRowCodec::toPixels(int stored, int factor)
{
    return clampToInt(qint64(stored / 15) * qMax(1, factor));
}

bool FormRowCodec::readObject(const Row &row, FormObjectDef &def, int factor)
{
    FormObjectDef::Kind kind;
    // An unknown kind returns here, before def is assigned.
    if (!FormObjectDef::kindFromCode(row.text(Row::ObjType), &kind))
        return false;
    // Columns this kind does not read keep these defaults.
    def = FormObjectDef::withDefaults(kind);

    const QString field = row.text(Row::Field);
    // The Field column means something different for each kind. For a kind with a bound field,
    // empty text keeps the default field. A kind without one takes the text as it stands, even
    // when it is empty.
    if (kind == FormObjectDef::ListBox)
        FormPackedText::readListSource(field, def);
    else if (kind == FormObjectDef::SubForm)
        def.subformName = field;
    else if (!FormObjectDef::hasBoundField(kind) || !field.isEmpty())
        def.boundField = field;
    if (FormObjectDef::hasCaption(kind))
        def.caption = row.text(Row::ObjCaption);

    // A missing coordinate or size loads as 0.
    const int left = toPixels(storedOr(row, Row::ObjLeft, 0), factor);
    const int top = toPixels(storedOr(row, Row::ObjTop, 0), factor);
    def.rect = QRect(left, top, toPixels(storedOr(row, Row::ObjWidth, 0), factor),
                     toPixels(storedOr(row, Row::ObjHeight, 0), factor));
    // A button is always loaded unlocked.
    if (FormObjectDef::hasLocked(kind))
        def.locked = row.flag(Row::ObjLocked);

    // Pictures have their own tag format; the other kinds with a tag use the general reader.
    if (kind == FormObjectDef::Picture)
        FormPackedText::readPictureTag(row.text(Row::ObjTag), def);
    else if (FormObjectDef::hasTagFormat(kind))
        FormPackedText::readTag(row.text(Row::ObjTag), def);
    // ObjTag2 is also read per kind. A list box is unique-only just when the text is exactly "T".
    if (kind == FormObjectDef::ComboBox)
        FormPackedText::readComboTag(row.text(Row::ObjTag2), def);
    else if (kind == FormObjectDef::ListBox)
        def.uniqueOnly = row.text(Row::ObjTag2) == QLatin1String("T");
    else if (kind == FormObjectDef::Picture)
        FormPackedText::readPathMode(row.text(Row::ObjTag2), def);
    // The bounding runs after the tag readers, so the final rectangle stays within kMaxPixels
    // whatever they set.
    const auto bounded = [](int pixels) { return qBound(-kMaxPixels, pixels, kMaxPixels); };
    def.rect = QRect(bounded(def.rect.x()), bounded(def.rect.y()), bounded(def.rect.width()),
                     bounded(def.rect.height()));

    // A missing colour keeps the kind's default colour. A missing point size gives 0.
    if (FormObjectDef::hasColoursAndFont(kind)) {
        // A list box's colour comes with its source.
        if (kind != FormObjectDef::ListBox)
            def.backColour = storedOr(row, Row::ObjBGc, def.backColour);
        def.foreColour = storedOr(row, Row::ObjFGc, def.foreColour);
        def.font.face = row.text(Row::ObjFntNm);
        def.font.pointSize = row.real(Row::ObjFntSz).value_or(0);
        def.font.bold = row.flag(Row::ObjFntBl);
        def.font.italic = row.flag(Row::ObjFntIt);
        def.font.underline = row.flag(Row::ObjFntUn);
        def.font.strikeOut = row.flag(Row::ObjFntSt);
    }
    // Rows from before objects could be hidden have no value: they were all visible.
    def.visible = storedOr(row, Row::ObjVis, 1);
    // writeObject packs the save order, the name and the form name into this column; only the name
    // is taken back.
    def.name = FormPackedText::objectName(row.text(Row::ObjEvName));

    // Text and combo boxes keep onChange where the others keep onClick.
    const bool swapped = kind == FormObjectDef::TextBox || kind == FormObjectDef::ComboBox;
    FormObjectDef::Events &e = def.events;
    (swapped ? e.onChange : e.onClick) = row.text(Row::ObjOnClick);
    (swapped ? e.onClick : e.onChange) = row.text(Row::ObjEv0);
    e.onLoadRec = row.text(Row::ObjOnLoadRecEv);
    e.onPreSaveRec = row.text(Row::ObjOnPreSaveRecEv);
    e.onPostSaveRec = row.text(Row::ObjOnPostSaveRecEv);
    e.onDblClick = row.text(Row::ObjOnDblClickEv);
    e.onGotFocus = row.text(Row::ObjOnGotFocus);
    e.onLostFocus = row.text(Row::ObjOnLostFocus);

    // Stored, but never given to a live object.
    FormPackedText::readValidation(row.text(Row::ObjValidationRuleTest), def.validationRule,
                                   def.validationText);
    def.validationRule.clear();
    def.validationText.clear();
    def.reserved = FormObjectDef::ReservedGroup();
    return true;
}

// The column layout must stay the mirror of readObject: Field, Tag, Tag2 and the event columns
// follow the same kind tests there and here.
Row FormRowCodec::writeObject(const FormObjectDef &def, const QString &formName, int orderIndex,
                              int factor)
{
    const FormObjectDef::Kind kind = def.kind;
    Row row;
    row.setText(Row::FName, formName);
    if (kind == FormObjectDef::ListBox)
        row.setText(Row::Field, FormPackedText::listSourceText(def));
    else if (kind == FormObjectDef::SubForm)
        row.setText(Row::Field, def.subformName);
    else
        row.setText(Row::Field, def.boundField);
    row.setText(Row::ObjType, FormObjectDef::kindCode(kind));
    if (FormObjectDef::hasCaption(kind))
        row.setText(Row::ObjCaption, def.caption);
    // Each value goes through toStored, so truncation can make a later load differ by a pixel from
    // what was saved.
    row.setInteger(Row::ObjTop, toStored(def.rect.y(), factor));
    row.setInteger(Row::ObjLeft, toStored(def.rect.x(), factor));
    row.setInteger(Row::ObjHeight, toStored(def.rect.height(), factor));
    row.setInteger(Row::ObjWidth, toStored(def.rect.width(), factor));
    if (FormObjectDef::hasLocked(kind))
        row.setFlag(Row::ObjLocked, def.locked);

    if (kind == FormObjectDef::Picture)
        row.setText(Row::ObjTag, FormPackedText::pictureTagText(def));
    else if (FormObjectDef::hasTagFormat(kind))
        row.setText(Row::ObjTag, FormPackedText::tagText(def));
    if (kind == FormObjectDef::ComboBox)
        row.setText(Row::ObjTag2, FormPackedText::comboTagText(def));
    else if (kind == FormObjectDef::ListBox)
        row.setText(Row::ObjTag2, FormPackedText::flagText(def.uniqueOnly));
    else if (kind == FormObjectDef::Picture)
        row.setText(Row::ObjTag2, FormPackedText::pathModeText(def));

    // Kinds without colours and font leave these columns unset in the row.
    if (FormObjectDef::hasColoursAndFont(kind)) {
        row.setInteger(Row::ObjBGc, def.backColour);
        row.setInteger(Row::ObjFGc, def.foreColour);
        row.setText(Row::ObjFntNm, def.font.face);
        row.setReal(Row::ObjFntSz, def.font.pointSize);
        row.setFlag(Row::ObjFntBl, def.font.bold);
        row.setFlag(Row::ObjFntIt, def.font.italic);
        row.setFlag(Row::ObjFntUn, def.font.underline);
        row.setFlag(Row::ObjFntSt, def.font.strikeOut);
    }
    row.setInteger(Row::ObjVis, def.visible);
    // Packs the save order index together with the name and the form name; readObject recovers
    // only the name.
    row.setText(Row::ObjEvName, FormPackedText::objectNameText(orderIndex, def.name, formName));

    const bool swapped = kind == FormObjectDef::TextBox || kind == FormObjectDef::ComboBox;
    const FormObjectDef::Events &e = def.events;
    // The swap must match readObject's, or a text or combo box's onChange and onClick would trade
    // places on each save.
    row.setText(Row::ObjOnClick, swapped ? e.onChange : e.onClick);
    row.setText(Row::ObjEv0, swapped ? e.onClick : e.onChange);
    row.setText(Row::ObjOnLoadRecEv, e.onLoadRec);
    row.setText(Row::ObjOnPreSaveRecEv, e.onPreSaveRec);
    row.setText(Row::ObjOnPostSaveRecEv, e.onPostSaveRec);
    row.setText(Row::ObjOnDblClickEv, e.onDblClick);
    row.setText(Row::ObjOnGotFocus, e.onGotFocus);
    row.setText(Row::ObjOnLostFocus, e.onLostFocus);
    // Written from the definition, although readObject reads this column and then clears both
    // values.
    row.setText(Row::ObjValidationRuleTest,
                FormPackedText::validationText(def.validationRule, def.validationText));
    return row;
}

// The object columns are reused here under other meanings, for example ObjCaption holds the
// OnLoadRec code. The mapping must stay in step with writeFormProperties.
void FormRowCodec::readFormProperties(const Row &row, FormDefinition &form, int factor)
{
    FormDefinition::Events &e = form.events;
    e.onLoadRec = row.text(Row::ObjCaption);
    e.onPreSaveRec = row.text(Row::ObjEvName);
    e.onPostSaveRec = row.text(Row::ObjOnClick);
    e.onDeleteRec = row.text(Row::ObjEv0);
    e.onInit = row.text(Row::ObjOnLoadRecEv);
    e.onCloseCmd = row.text(Row::ObjValidationRuleTest);
    FormPackedText::readKeyEvents(row.text(Row::ObjOnDblClickEv), e);

    // ObjTop is read as text. "2" means at the bottom and "3" means hidden; any other non-empty
    // text means at the top, and the writer uses 1 for that. Empty text falls back to the ObjFntBl
    // flag.
    const QString bar = row.text(Row::ObjTop);
    if (bar.isEmpty()) // older forms: shown at the top, or not at all
        form.positionBar = row.flag(Row::ObjFntBl) ? FormDefinition::BarAtTop
                                                   : FormDefinition::BarHidden;
    else if (bar == QLatin1String("2"))
        form.positionBar = FormDefinition::BarAtBottom;
    else if (bar == QLatin1String("3"))
        form.positionBar = FormDefinition::BarHidden;
    else
        form.positionBar = FormDefinition::BarAtTop;
    form.showFormDesign = row.text(Row::ObjLeft) == QLatin1String("1");
    form.allowClose = row.flag(Row::ObjFntIt);

    // The stored height is the pixel height divided by the factor. It is used only when it is at
    // least kMinMaxHeight x factor; otherwise the default is used. Either value is then multiplied
    // back: 300 at factor 2 gives 600. The comparison is made in 64 bits, so the product cannot
    // overflow.
    const int f = qMax(1, factor);
    const std::optional<int> height = row.integer(Row::ObjHeight);
    const int stored = height && qint64(*height) >= qint64(FormDefinition::kMinMaxHeight) * f
        ? *height : FormDefinition::kDefaultMaxHeight;
    form.maxHeight = clampToInt(qint64(stored) * f);
    form.stretch = row.text(Row::ObjWidth) == QLatin1String("1")
        ? FormDefinition::StretchHorizontally : FormDefinition::NoStretch;
    FormPackedText::readDesignSize(row.text(Row::ObjTag), form.designClientSize,
                                   form.designScreenSize);
}

// ObjType carries kPropertyType in place of an object kind code.
Row FormRowCodec::writeFormProperties(const FormDefinition &form, int factor)
{
    Row row;
    row.setText(Row::FName, form.name);
    row.setText(Row::ObjType, kPropertyType);
    const FormDefinition::Events &e = form.events;
    row.setText(Row::ObjCaption, e.onLoadRec);
    row.setText(Row::ObjEvName, e.onPreSaveRec);
    row.setText(Row::ObjOnClick, e.onPostSaveRec);
    row.setText(Row::ObjEv0, e.onDeleteRec);
    row.setText(Row::ObjOnLoadRecEv, e.onInit);
    row.setText(Row::ObjValidationRuleTest, e.onCloseCmd);
    row.setText(Row::ObjOnDblClickEv, FormPackedText::keyEventsText(e));
    row.setFlag(Row::ObjFntIt, form.allowClose);
    row.setInteger(Row::ObjLeft, form.showFormDesign ? 1 : 0);
    // Uses 2 for the bottom, 3 for hidden and 1 for the top, matching the reader.
    row.setInteger(Row::ObjTop, form.positionBar == FormDefinition::BarAtBottom ? 2
                                : form.positionBar == FormDefinition::BarHidden ? 3 : 1);
    // Integer division: 601 pixels at factor 2 store as 300 and read back as 600.
    row.setInteger(Row::ObjHeight, form.maxHeight / qMax(1, factor));
    row.setInteger(Row::ObjWidth, form.stretch == FormDefinition::StretchHorizontally ? 1 : 0);
    row.setText(Row::ObjTag,
                FormPackedText::designSizeText(form.designClientSize, form.designScreenSize));
    return row;
}
