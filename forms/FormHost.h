#pragma once

#include <QString>

class FormObject;

// What a form session asks of the window that shows it. A session without a window
// (tests of the logic alone) gets these no-ops.
class FormHost {
public:
    enum class View { FormView, FormDesign, TableView, SingleRecordView };

    virtual ~FormHost() = default;

    // A record (or the new-record position, index == count) is shown, or the count changed.
    virtual void positionChanged(int index, int count) { (void)index; (void)count; }
    // The record became changed or unchanged.
    virtual void changedStateChanged(bool changed) { (void)changed; }
    virtual void focusForm() {}
    virtual void focusObject(FormObject *object) { (void)object; }
    // The zoom dialog of a text box or combo box (double-tap zoom).
    virtual void zoomObject(FormObject *object) { (void)object; }
    // The form's own commands that event code can give: closing (true when it closed),
    // another view, scrolling.
    virtual bool closeForm() { return false; }
    virtual bool switchView(View view) { (void)view; return false; }
    virtual void scrollForm(int amount) { (void)amount; }
    // Loads another stored form in place of this one once the running code has finished:
    // on sql instead of its record source when sql is not empty, with access as opening
    // takes it ("" the stored access type). False when the window cannot load forms.
    virtual bool loadForm(const QString &name, const QString &sql, const QString &access)
    {
        (void)name; (void)sql; (void)access;
        return false;
    }
    // Closes the form and ends the program; true when it closed.
    virtual bool quitProgram() { return false; }
};
