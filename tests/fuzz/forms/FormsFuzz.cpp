// Feeds arbitrary text to the readers of the texts packed into form object rows, and
// arbitrary rows to the row reader, and checks that what they make of it survives being
// written and read again.
//   forms_fuzz [corpus folder] -max_total_time=600
// The input is split at the byte 0x1F into the values of one object row; each reader
// also gets the whole input as its text.

#include "FormPackedText.h"
#include "FormRowCodec.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every packed reader, on the text; then the same readers on what the writers make of
// the result must give the same definition.
void packedFormats(const QString &text, FormObjectDef::Kind kind)
{
    FormObjectDef once = FormObjectDef::withDefaults(kind);
    FormPackedText::readTag(text, once);
    FormPackedText::readPictureTag(text, once);
    FormPackedText::readPathMode(text, once);
    FormPackedText::readComboTag(text, once);
    const FormObjectDef::Source comboSource = once.source;
    FormPackedText::readListSource(text, once);

    FormObjectDef twice = FormObjectDef::withDefaults(kind);
    twice.rect = once.rect;
    FormPackedText::readTag(FormPackedText::tagText(once), twice);
    FormPackedText::readPictureTag(FormPackedText::pictureTagText(once), twice);
    FormPackedText::readPathMode(FormPackedText::pathModeText(once), twice);
    FormObjectDef combo = once;
    combo.source = comboSource;
    FormPackedText::readComboTag(FormPackedText::comboTagText(combo), twice);
    check(twice.source == comboSource);
    check(twice.rect == once.rect); // a written combo text never makes the object taller
    FormPackedText::readListSource(FormPackedText::listSourceText(once), twice);
    check(twice == once);

    FormDefinition::Events events;
    FormPackedText::readKeyEvents(text, events);
    FormDefinition::Events again;
    FormPackedText::readKeyEvents(FormPackedText::keyEventsText(events), again);
    check(again == events);

    QString rule, message;
    FormPackedText::readValidation(text, rule, message);
    if (!rule.contains(FormPackedText::kValidationSeparator)) {
        QString rule2, message2;
        FormPackedText::readValidation(FormPackedText::validationText(rule, message), rule2, message2);
        check(rule2 == rule && message2 == message);
    }

    QSize client(-1, -1), screen(-1, -1);
    FormPackedText::readDesignSize(text, client, screen);
    QSize client2(-1, -1), screen2(-1, -1);
    FormPackedText::readDesignSize(FormPackedText::designSizeText(client, screen), client2, screen2);
    check(client2 == client && screen2 == screen);

    const QString name = FormPackedText::objectName(text);
    if (!name.contains(FormPackedText::kLineBreak))
        check(FormPackedText::objectName(FormPackedText::objectNameText(7, name, text)) == name);
}

// A row of the values in the input (texts; number columns get the text too, which the
// row reads leniently), read as an object and as form properties.
void rows(const QStringList &values)
{
    FormObjectRow row;
    for (int c = 0; c < FormObjectRow::ColumnCount && c < values.size(); ++c)
        row.setText(FormObjectRow::Column(c), values.at(c));
    FormObjectDef def;
    if (FormRowCodec::readObject(row, def)) {
        FormObjectDef again;
        check(FormRowCodec::readObject(FormRowCodec::writeObject(def, values.value(0), 0), again));
        // The name cannot survive a line break inside it; everything else must.
        if (!def.name.contains(FormPackedText::kLineBreak))
            check(again == def);
    }
    FormDefinition form;
    FormRowCodec::readFormProperties(row, form);
    FormDefinition again;
    FormRowCodec::readFormProperties(FormRowCodec::writeFormProperties(form), again);
    again.name = form.name;
    check(again == form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto kind = FormObjectDef::Kind(size % FormObjectDef::kKindCount);
    packedFormats(text, kind);
    QStringList values = text.split(QChar(0x1F));
    // The kind column gets one of the known codes more often than chance would give.
    if (values.size() > FormObjectRow::ObjType && values.at(FormObjectRow::ObjType).size() == 1)
        values[FormObjectRow::ObjType] = FormObjectDef::kindCode(
            FormObjectDef::Kind(values.at(FormObjectRow::ObjType).at(0).unicode() % FormObjectDef::kKindCount));
    rows(values);
    return 0;
}
