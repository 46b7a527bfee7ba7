/*
 * Builds the widget of a subform object: a frame with a zero-margin layout into which the
 * constructor puts a placeholder label, an embedded FormWindow in form view, or a still picture of
 * the named form's objects in design view. A process-wide set of form names open in a designer,
 * compared by trimmed lower-case key, lets design view refuse a form that a designer already
 * shows. The list of containing form names is passed down to inner windows and pictures, so nested
 * subforms can detect a form that would contain itself. setValue saves and then reopens the inner
 * form's records.
 */
#include "SubFormObject.h"

#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"

#include <QFrame>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

QSet<QString> &openInDesigner()
{
    // A function-local static, created on first use and shared by every subform object;
    // designerOpened and designerClosed are the only writers.
    static QSet<QString> names;
    return names;
}

} // namespace

SubFormObject::SubFormObject(const FormObjectDef &definition, const FormObjectFactory::Context &context,
                             QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
    , m_frame(new QFrame(surface))
{
    auto *layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    adopt(m_frame, false, false);

    const QString shown = definition.subformName.trimmed();
    const QString self = key(shown);
    // Example: form A shows subform B, so B's inner window gets the containers [A]; a subform
    // inside B naming " a " has the key "a", which matches A, and shows the placeholder instead of
    // nesting without end.
    const bool containsItself = !shown.isEmpty()
                                && (self == key(context.formName)
                                    || std::any_of(context.containers.cbegin(), context.containers.cend(),
                                                   [&self](const QString &outer) { return key(outer) == self; }));
    // The order matters: self-containment wins over the designer conflict, an empty name is
    // checked before the connection, and without a connection only the name is shown.
    if (containsItself)
        showPlaceholder(QStringLiteral("A form can't contain itself"));
    else if (context.design && !shown.isEmpty() && isOpenInDesigner(shown))
        showPlaceholder(QStringLiteral("Form can only be displayed once in form design view"));
    else if (shown.isEmpty() && context.design && context.designInPlace)
        return; // a designer of a new, empty form takes the frame
    else if (shown.isEmpty())
        showPlaceholder(context.design ? QStringLiteral("<[New form]>")
                                       : QStringLiteral("Subform is not assigned to a form"));
    else if (!context.connection)
        showPlaceholder(shown);
    else if (context.design)
        buildDesignPicture(context);
    else
        buildInnerView(context);
}

SubFormObject::~SubFormObject()
{
    // The inner form goes with the frame; its own objects first, while it still has them.
    delete m_inner;
}

QWidget *SubFormObject::widget() const
{
    return m_frame;
}

QString SubFormObject::key(const QString &formName)
{
    // " Orders " and "orders" give the same key.
    return formName.trimmed().toLower();
}

void SubFormObject::designerOpened(const QString &formName)
{
    // Blank names are never recorded, while designerClosed removes whatever key it is given.
    if (!formName.trimmed().isEmpty())
        openInDesigner().insert(key(formName));
}

void SubFormObject::designerClosed(const QString &formName)
{
    openInDesigner().remove(key(formName));
}

bool SubFormObject::isOpenInDesigner(const QString &formName)
{
    return openInDesigner().contains(key(formName));
}

void SubFormObject::showPlaceholder(const QString &reason)
{
    // The label is created once and reused; later calls only replace its text.
    if (!m_placeholder) {
        m_placeholder = new QLabel(m_frame);
        m_placeholder->setFrameShape(QFrame::Box);
        m_placeholder->setAlignment(Qt::AlignCenter);
        m_placeholder->setWordWrap(true);
        m_placeholder->setAutoFillBackground(true);
        m_frame->layout()->addWidget(m_placeholder);
    }
    m_placeholder->setText(QStringLiteral("Subform\n%1").arg(reason));
}

QString SubFormObject::placeholderText() const
{
    return m_placeholder ? m_placeholder->text() : QString();
}

void SubFormObject::buildInnerView(const FormObjectFactory::Context &context)
{
    const QString shown = m_definition.subformName.trimmed();
    // Existence is checked before any window is created, so a missing form adds nothing to the
    // frame except the placeholder.
    if (!FormStore(*context.connection).exists(shown)) {
        showPlaceholder(QStringLiteral("Form \"%1\" not found").arg(shown));
        return;
    }
    m_inner = new FormWindow(*context.connection, m_frame);
    // The inner window gets the outer containers plus this form's name, for its own subforms'
    // containment check.
    QStringList containers = context.containers;
    containers << context.formName;
    m_inner->setEmbedded(containers);
    m_frame->layout()->addWidget(m_inner);
    if (!m_inner->open(m_definition.subformName.trimmed())) {
        // Deleting the window clears the QPointer, so innerWindow and innerSession return null and
        // the destructor's delete does nothing.
        delete m_inner;
        showPlaceholder(QStringLiteral("Form \"%1\" could not be loaded").arg(m_definition.subformName.trimmed()));
        return;
    }
    m_inner->show();
}

// The designer shows what the form holds, still: its objects as they are designed.
void SubFormObject::buildDesignPicture(const FormObjectFactory::Context &context)
{
    FormDefinition form;
    FormStore store(*context.connection);
    if (!store.exists(m_definition.subformName.trimmed())) {
        showPlaceholder(QStringLiteral("Form \"%1\" not found").arg(m_definition.subformName.trimmed()));
        return;
    }
    // The existence check runs even here, so a missing form still gets its placeholder; otherwise
    // the frame is left to the in-place designer.
    if (context.designInPlace)
        return;
    if (!store.load(m_definition.subformName.trimmed(), form)) {
        showPlaceholder(QStringLiteral("Form \"%1\" could not be loaded").arg(m_definition.subformName.trimmed()));
        return;
    }
    auto *picture = new QWidget(m_frame);
    picture->setObjectName(QStringLiteral("SubformPicture"));
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, FormObjectDef::colour(form.backColour));
    picture->setPalette(palette);
    picture->setAutoFillBackground(true);
    m_frame->layout()->addWidget(picture);
    // The picture's objects are built with this form counted among the containers, so a subform
    // inside the picture applies the same checks.
    FormObjectFactory::Context inner = context;
    inner.containers << context.formName;
    inner.formName = m_definition.subformName.trimmed();
    for (const FormObjectDef &def : std::as_const(form.objects)) {
        // Owned by the picture: the objects go with it.
        FormObject *object = FormObjectFactory::create(def, picture, inner, picture);
        if (!object)
            continue;
        // Text boxes and bound labels show the bracketed field name, such as "[Price]", instead of
        // data.
        if (def.kind == FormObjectDef::TextBox || (def.kind == FormObjectDef::Label && def.isBound()))
            object->fillFromRecord(QStringLiteral("[%1]").arg(def.boundField));
    }
}

bool SubFormObject::setValue(const QString &value, QString &error)
{
    FormSession *inner = innerSession();
    // Design view and every placeholder case have no inner window, so setobj on them fails with
    // this message.
    if (!inner) {
        error = QStringLiteral("Object named '%1' shows no form.").arg(name());
        return false;
    }
    const FormSession::SaveOutcome outcome = inner->confirmAndSave();
    // Only a failed or cancelled save stops the reopen; any other outcome goes on.
    if (outcome == FormSession::SaveOutcome::Failed || outcome == FormSession::SaveOutcome::Cancelled) {
        error = QStringLiteral("The changes of the record of subform '%1' were not saved.").arg(name());
        return false;
    }
    // An empty or blank value reopens the inner form on its own record source.
    const QString sql = value.trimmed().isEmpty() ? inner->sourceSql() : value.trimmed();
    if (!inner->reopen(sql, 0)) {
        error = QStringLiteral("SQL statement error");
        return false;
    }
    return true;
}

FormWindow *SubFormObject::innerWindow() const
{
    return m_inner;
}

FormSession *SubFormObject::innerSession() const
{
    return m_inner ? m_inner->session() : nullptr;
}
