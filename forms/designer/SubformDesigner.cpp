/*
 * Embeds a designer for the form a subform shows. It loads that form into its own model and builds
 * a DesignActions over the model, selection and source, then puts a DesignSurface in a scroll
 * area. The surface's width follows the width stored in the model, and dragging the surface's edge
 * writes a new width back through changeForm. While valid and registered, the form's name is
 * reported to SubFormObject as open in a designer. That registration is redone after each save, so
 * it follows the model's current name, and is dropped in the destructor.
 */
#include "SubformDesigner.h"

#include "DesignActions.h"
#include "DesignModel.h"
#include "DesignSelection.h"
#include "DesignSource.h"
#include "DesignSurface.h"
#include "FormDesigner.h"
#include "FormScrollArea.h"
#include "SubFormObject.h"

#include <QScrollBar>
#include <QVBoxLayout>

SubformDesigner::SubformDesigner(CDBConnection &connection, const QString &formName, const QString &subformName,
                                 const FormObjectFactory::Context &outer, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_model(std::make_unique<DesignModel>())
    , m_selection(std::make_unique<DesignSelection>())
    , m_source(std::make_unique<DesignSource>(connection))
{
    setObjectName(QStringLiteral("SubformDesigner"));
    FormDefinition form;
    // When the form cannot be read the constructor stops here, so m_actions, m_scroll and
    // m_surface stay null and isValid() reports false.
    m_valid = FormDesigner::loadForDesign(connection, formName.trimmed(), form);
    if (!m_valid)
        return;
    // An empty name after loading marks a new form, which goes through loadNew instead of load.
    if (form.name.isEmpty()) {
        // A new form starts white, as the wizard makes them, not black.
        form.backColour = 0xFFFFFF;
        m_model->loadNew(form, false);
    }
    else
        m_model->load(form);

    // These lambdas read m_scroll and m_surface only when called, so they see the widgets created
    // further down. The visible area is the scroll offsets plus the viewport size, in surface
    // coordinates.
    DesignActions::View view;
    view.visibleArea = [this] {
        return QRect(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value(),
                     m_scroll->viewport()->width(), m_scroll->viewport()->height());
    };
    view.formSize = [this] { return m_surface->formSize(); };
    // The source stays closed: nothing is added here from the panel, and opening it could
    // ask for query variables each time the outer form is drawn.
    m_actions = std::make_unique<DesignActions>(connection, *m_model, *m_selection, *m_source, view);
    m_actions->restart();
    m_actions->placement().setSnapStep(DesignPlacement::storedSnapStep());
    // Called only now because setSubformName does nothing until m_actions exists.
    setSubformName(subformName);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new FormScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SubformDesignScrollArea"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The outer form's name is appended to the containers and the inner form's name becomes
    // formName, so the surface knows the chain of forms it sits in. For a new form formName is
    // empty.
    FormObjectFactory::Context context = outer;
    context.containers << outer.formName;
    context.formName = form.name;
    m_surface = new DesignSurface(*m_actions, *m_model, *m_selection, context);
    m_scroll->setWidget(m_surface);
    layout->addWidget(m_scroll);
    // Sets the width once before the connection below keeps it in step with later form changes.
    fitSurface();
    connect(m_model.get(), &DesignModel::formChanged, this, &SubformDesigner::fitSurface);
    connect(m_surface, &DesignSurface::formWidthChanged, this, [this](int width) {
        FormDefinition properties = m_model->form();
        properties.designClientSize.setWidth(width);
        m_model->changeForm(properties, QStringLiteral("Form Width"));
    });
    // Re-registers only if already registered, so a save while setRegistered(false) is in force
    // does not register the form again.
    connect(m_actions.get(), &DesignActions::saved, this, [this](const QString &name) {
        if (m_registered)
            setRegistered(true);
        emit saved(name);
    });
    setRegistered(true);
}

SubformDesigner::~SubformDesigner()
{
    // The model's last signals (its history cleared) reach no one outside.
    disconnect(m_model.get(), nullptr, nullptr, nullptr);
    disconnect(m_model->undoStack(), nullptr, nullptr, nullptr);
    // Runs while m_model still exists, since setRegistered reads the model's form name.
    setRegistered(false);
    // The surface's objects point into the model: they go first.
    delete m_scroll;
}

QString SubformDesigner::formKey() const
{
    return SubFormObject::key(m_model->formName());
}

bool SubformDesigner::isChanged() const
{
    return m_valid && m_model->isChanged();
}

void SubformDesigner::setSubformName(const QString &name)
{
    if (m_actions)
        m_actions->setSubformContext(name);
}

// The old registration is always closed under the name it was made with, and a new one is made
// under the model's current name. So a repeated setRegistered(true) after a rename moves the entry
// from the old name to the new one. An invalid designer never registers.
void SubformDesigner::setRegistered(bool on)
{
    if (m_registered)
        SubFormObject::designerClosed(m_registeredName);
    m_registered = on && m_valid;
    m_registeredName = m_model->formName();
    if (m_registered)
        SubFormObject::designerOpened(m_registeredName);
}

void SubformDesigner::fitSurface()
{
    m_surface->setFormWidth(m_model->form().designClientSize.width());
}

// Clears WA_TransparentForMouseEvents from this widget up to, but not including, the enclosing
// DesignSurface (or up to the top if there is none). It then clears it on the scroll area, its
// viewport, both scroll bars and its own surface, and gives the surface strong focus so it takes
// keys.
void SubformDesigner::activate()
{
    for (QWidget *w = this; w && !qobject_cast<DesignSurface *>(w); w = w->parentWidget())
        w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!m_scroll)
        return;
    for (QWidget *w : {static_cast<QWidget *>(m_scroll), m_scroll->viewport(),
                       static_cast<QWidget *>(m_scroll->horizontalScrollBar()),
                       static_cast<QWidget *>(m_scroll->verticalScrollBar()), static_cast<QWidget *>(m_surface)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_surface->setFocusPolicy(Qt::StrongFocus);
}
