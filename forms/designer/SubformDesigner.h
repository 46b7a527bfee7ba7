#pragma once

#include "FormObjectFactory.h"

#include <QString>
#include <QWidget>

#include <memory>

class CDBConnection;
class DesignActions;
class DesignModel;
class DesignSelection;
class DesignSource;
class DesignSurface;
class FormScrollArea;

// A designer of the form a subform shows, in the subform's place inside the designer of
// the form around it: the form's objects on a design surface of their own, without a
// border, panel or menus. It is edited with the mouse and the keyboard as the outer form is;
// the outer designer saves it with its own form and asks for it when it is left.
class SubformDesigner : public QWidget {
    Q_OBJECT
public:
    // Opens the named form (a new, empty one for an empty name); isValid() says whether
    // it could be read. outer is the context of the surface the subform sits on.
    SubformDesigner(CDBConnection &connection, const QString &formName, const QString &subformName,
                    const FormObjectFactory::Context &outer, QWidget *parent = nullptr);
    ~SubformDesigner() override;

    bool isValid() const { return m_valid; }
    DesignModel &model() const { return *m_model; }
    DesignSelection &selection() const { return *m_selection; }
    DesignActions &actions() const { return *m_actions; }
    DesignSurface *surface() const { return m_surface; }

    // The key of the form shown (trimmed, lower case; "" for a new form).
    QString formKey() const;
    bool isChanged() const;
    // The subform object's name, which the delete question gives.
    void setSubformName(const QString &name);
    // While the designer moves from one subform object to its replacement the form is not
    // counted as open in a designer (the replacement would show the placeholder).
    void setRegistered(bool on);

    // Takes mouse and keyboard again after the outer surface made its objects inert.
    void activate();

signals:
    // The form was saved under the name.
    void saved(const QString &name);

private:
    void fitSurface();

    CDBConnection &m_connection;
    std::unique_ptr<DesignModel> m_model;
    std::unique_ptr<DesignSelection> m_selection;
    std::unique_ptr<DesignSource> m_source;
    std::unique_ptr<DesignActions> m_actions;
    FormScrollArea *m_scroll = nullptr;
    DesignSurface *m_surface = nullptr;
    QString m_registeredName;
    bool m_registered = false;
    bool m_valid = false;
};
