#include "SubFormObject.h"

#include <QLabel>

namespace {
QString reason(const QString &inner, const QString &outer)
{
    if (inner.trimmed().isEmpty())
        return QStringLiteral("Subform is not assigned to a form");
    if (inner.trimmed().compare(outer.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("A form can't contain itself");
    return QStringLiteral("Form \"%1\" (not shown here yet)").arg(inner.trimmed());
}
} // namespace

SubFormObject::SubFormObject(const FormObjectDef &definition, const QString &outerForm, QWidget *surface,
                             QObject *parent)
    : FormObject(definition, parent)
    , m_placeholder(new QLabel(surface))
{
    m_placeholder->setText(QStringLiteral("Subform\n%1").arg(reason(definition.subformName, outerForm)));
    m_placeholder->setFrameShape(QFrame::Box);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    adopt(m_placeholder, true, false);
}

QWidget *SubFormObject::widget() const
{
    return m_placeholder;
}

QString SubFormObject::placeholderText() const
{
    return m_placeholder->text();
}
