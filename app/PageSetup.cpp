/*
 * Registers the application's real pages and commands in the static hooks of MainWindow,
 * DbasePage, WindowLoop and Startup, and uninstall resets those hooks to empty. Each page factory
 * builds a page and wires its signals or host callbacks back into the MainWindow, so the Results
 * source, the view mode and the list rows persist in the window while its pages are destroyed and
 * rebuilt on every switch. The variable-handling closure holds the session by reference, so the
 * session must outlive the installation.
 */
#include "PageSetup.h"

#include "CsvCommands.h"
#include "DatabaseSession.h"
#include "DbasePage.h"
#include "FormDesigner.h"
#include "FormWindow.h"
#include "ListPage.h"
#include "MainWindow.h"
#include "QueryBuilderDialog.h"
#include "QueryVariables.h"
#include "Recordset.h"
#include "ResultsPage.h"
#include "ShortcutCommand.h"
#include "Startup.h"
#include "TableDesignerWidget.h"
#include "VariableDialog.h"
#include "WindowLoop.h"

namespace {

QWidget *createResultsPage(MainWindow *window, QWidget *parent)
{
    auto *page = new ResultsPage(window->session().connection(), parent);
    page->showSource(window->sourceSql(), window->unfilteredSql(), window->tableName(),
                     window->viewMode() == 2 ? ResultsPage::SingleRecordView : ResultsPage::TableView);
    // The page reports its current source and mode back to the window, so a rebuilt Results page
    // and the window's state() show the same thing.
    QObject::connect(page, &ResultsPage::sourceChanged, window,
                     [window](const QString &table, const QString &sql, const QString &unfiltered) {
                         window->setResultsSource(table, sql, unfiltered);
                     });
    QObject::connect(page, &ResultsPage::modeChanged, window, [window](int mode) { window->setViewMode(mode); });
    QObject::connect(page, &ResultsPage::designViewRequested, window, [window](const QString &table) {
        // The switch destroys the Results page, so both steps run after its handler.
        window->postShowPage(MainWindow::Dbase);
        // Posted after the page switch, and queued calls to one object run in order, so the new
        // Dbase page exists when this runs; if the table cannot be selected, the Tables tab stays.
        QMetaObject::invokeMethod(
            window,
            [window, table] {
                if (auto *dbase = qobject_cast<DbasePage *>(window->page())) {
                    if (dbase->selectTable(table))
                        dbase->showSubTab(DbasePage::FieldsTab);
                }
            },
            Qt::QueuedConnection);
    });
    return page;
}

QWidget *createListPage(ListPage::Mode mode, MainWindow *window, QWidget *parent)
{
    const bool queries = mode == ListPage::Mode::Queries;
    ListPage::Host host;
    host.connection = &window->session().connection();
    host.results = &window->session().results();
    host.showResults = [window](const QString &sql) {
        // A query shown from the list has no table name, and its SQL serves as both the filtered
        // and the unfiltered source.
        window->setResultsSource(QString(), sql, sql);
        window->postShowPage(MainWindow::Results);
    };
    host.showForm = [window](const QString &name) {
        FormRequest request;
        request.formName = name;
        request.mode = FormRequest::kFormView;
        // runForm ends the main window, and the form runs once the modal loop has returned.
        window->runForm(request);
    };
    host.designForm = [window](const QString &name) {
        FormRequest request;
        request.formName = name;
        request.mode = FormRequest::kFormDesign;
        window->runForm(request);
    };
    host.renameForm = [window](const QString &oldName, const QString &newName) {
        return FormDesigner::renameForm(window->session().connection(), oldName, newName);
    };
    host.createShortcut = [window, queries](const QString &name) {
        ShortcutCommand(queries ? ShortcutCommand::Kind::Query : ShortcutCommand::Kind::Form, window->databasePath(),
                        name)
            .run();
    };
    // The last row is read from the window and written back through rememberRow, so the selection
    // survives the page being rebuilt.
    host.selectedRow = queries ? window->queriesRow() : window->formsRow();
    host.rememberRow = [window, queries](int row) {
        if (queries)
            window->setQueriesRow(row);
        else
            window->setFormsRow(row);
    };
    return new ListPage(mode, host, parent);
}

} // namespace

void PageSetup::install(DatabaseSession &session)
{
    MainWindow::setPageFactory(MainWindow::Results, createResultsPage);
    MainWindow::setPageFactory(MainWindow::Queries, [](MainWindow *window, QWidget *parent) {
        return createListPage(ListPage::Mode::Queries, window, parent);
    });
    MainWindow::setPageFactory(MainWindow::Forms, [](MainWindow *window, QWidget *parent) {
        return createListPage(ListPage::Mode::Forms, window, parent);
    });
    DbasePage::setCsvImporter([](MainWindow *window) {
        QString created;
        CsvCommands::importNewTable(&window->session().connection(), &created);
        return created;
    });
    DbasePage::setDesignerFactory([](MainWindow *window, const QString &table, QWidget *parent) -> QWidget * {
        // A recordset left open on the table would not see its new structure.
        window->session().results().close();
        auto *designer = new TableDesignerWidget(&window->session().connection(), parent);
        designer->openTable(table);
        return designer;
    });
    QueryBuilderDialog::installAdvancedFilter();
    FormDesigner::install();
    WindowLoop::setFormRunner([](const FormRequest &request, DatabaseSession &session) {
        // A design request with an empty name starts the wizard; a named one opens the designer;
        // view and shortcut requests open the form window, whose flag is true only for
        // kFromShortcut (mode 3).
        if (request.mode == FormRequest::kFormDesign && request.formName.isEmpty())
            return FormDesigner::runWizard(session.connection());
        if (request.mode == FormRequest::kFormDesign)
            return FormDesigner::run(session.connection(), request.formName);
        return FormWindow::run(session.connection(), request.formName, request.mode == FormRequest::kFromShortcut);
    });
    Startup::setVariableHandling(&QueryVariables::count, [&session](QString &sql) {
        return VariableDialog::assign(session.connection(), session.results(), sql);
    });
}

void PageSetup::uninstall()
{
    // Null factories make MainWindow use its built-in placeholder pages again.
    for (int page : {MainWindow::Results, MainWindow::Queries, MainWindow::Forms})
        MainWindow::setPageFactory(page, nullptr);
    DbasePage::setCsvImporter(nullptr);
    DbasePage::setDesignerFactory(nullptr);
    Startup::setVariableHandling(nullptr, nullptr);
    WindowLoop::setFormRunner(nullptr);
    FormDesigner::uninstall();
    ResultsPage::setAdvancedFilterHandler(nullptr);
}
