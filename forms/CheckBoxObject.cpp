/*
 * Presents a three-state check box as a form field. Record text is matched against the true and
 * false texts given at construction to pick a state, and the default value "1" or "0" picks one
 * too. The state is turned back into the saved text by textToSave and into the script value by
 * value(). Clicks reach the form as the object's click unless they come while the object is
 * filling.
 */
#include "CheckBoxObject.h"

#include <QCheckBox>

// Taps go from clear to checked to the third state and back to clear, so a first tap on
// a clear box checks it.
class CheckBoxObject::Box : public QCheckBox {
public:
    Box(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

protected:
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked: setCheckState(Qt::Checked); break;
        case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
        case Qt::PartiallyChecked: setCheckState(Qt::Unchecked); break;
        }
    }
};

CheckBoxObject::CheckBoxObject(const FormObjectDef &definition, QWidget *surface, const QString &trueText,
                               const QString &falseText, QObject *parent)
    : FormObject(definition, parent)
    , m_box(new Box(definition.caption, surface))
    , m_trueText(trueText)
    , m_falseText(falseText)
{
    // Tristate must be on so that the third state set by showRecordText and showDefault holds, and
    // so that the tap cycle in Box can reach it.
    m_box->setTristate(true);
    if (definition.alignment == FormObjectDef::Alignment::Right)
        m_box->setLayoutDirection(Qt::RightToLeft);
    if (definition.showBorder)
        m_box->setStyleSheet(QStringLiteral("QCheckBox { border: 1px solid palette(window-text); }"));
    if (definition.locked) {
        // Locked boxes show their value and take no taps or keys.
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_box->setFocusPolicy(Qt::NoFocus);
    }
    // A click that arrives while filling() is true is not passed on as the form's click.
    connect(m_box, &QCheckBox::clicked, this, [this] {
        if (!filling())
            emit clicked(this);
    });
    adopt(m_box);
}

QWidget *CheckBoxObject::widget() const
{
    return m_box;
}

bool CheckBoxObject::textToSave(QString &text, QString &problem) const
{
    problem.clear();
    switch (m_box->checkState()) {
    case Qt::Checked: text = QStringLiteral("-1"); break;
    case Qt::Unchecked: text = QStringLiteral("0"); break;
    // The third state saves an empty text, so a record text that matched neither the true nor the
    // false text saves back empty unless the box is tapped.
    case Qt::PartiallyChecked: text.clear(); break;
    }
    return true;
}

QString CheckBoxObject::value() const
{
    switch (m_box->checkState()) {
    case Qt::Checked: return QStringLiteral("True");
    case Qt::Unchecked: return QStringLiteral("False");
    case Qt::PartiallyChecked: break;
    }
    return QStringLiteral("Int");
}

bool CheckBoxObject::setValue(const QString &value, QString &error)
{
    error.clear();
    // Only exact "1" or "true" in any case checks the box; "-1", "yes" or "True " all clear it,
    // and setValue never gives the third state.
    const bool on = value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    m_box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return true;
}

void CheckBoxObject::showRecordText(const QString &text)
{
    // Case is ignored: with a true text of "Yes", the record text "YES" checks the box. Any text
    // matching neither gives the third state.
    if (text.compare(m_trueText, Qt::CaseInsensitive) == 0)
        m_box->setCheckState(Qt::Checked);
    else if (text.compare(m_falseText, Qt::CaseInsensitive) == 0)
        m_box->setCheckState(Qt::Unchecked);
    else
        m_box->setCheckState(Qt::PartiallyChecked);
}

void CheckBoxObject::showDefault()
{
    const QString &value = m_definition.defaultValue;
    // Unlike record text, the default is compared exactly: "1" checks, "0" clears, and anything
    // else, "-1" included, gives the third state.
    if (value == QLatin1String("1"))
        m_box->setCheckState(Qt::Checked);
    else if (value == QLatin1String("0"))
        m_box->setCheckState(Qt::Unchecked);
    else
        m_box->setCheckState(Qt::PartiallyChecked);
}

void CheckBoxObject::showInexistentField()
{
    // The caption is replaced by the marker text and the box disabled, so a box whose field is
    // missing cannot be tapped.
    m_box->setText(kInexistentField);
    m_box->setEnabled(false);
}
