#pragma once

#include "CommandLine.h"
#include "FormRequest.h"
#include "StartupRequest.h"

#include <QString>

#include <functional>

class CDBConnection;

// The start-up decisions without a window: which database to open, whether the table,
// query or form a shortcut names still exists, and what the main window shows first.
class Startup {
public:
    // Counts the !..! variables of an SQL text: 0 none, 1 some, -1 malformed.
    using VariableCounter = std::function<int(const QString &sql)>;
    // Asks for the variables' values; true with the substituted SQL, false on Cancel.
    using VariableAssigner = std::function<bool(QString &sql)>;

    explicit Startup(CDBConnection &connection);

    // Chooses and opens the database, checks the target and fills the request.
    // Every problem is reported through the dialog service.
    void run(const CommandLine &commandLine);

    const StartupRequest &request() const { return m_request; }
    bool hasFormRequest() const { return m_hasForm; }
    const FormRequest &formRequest() const { return m_form; }

    // The query-variable handling used for "/q" (the queries layer plugs in its own).
    static void setVariableHandling(VariableCounter counter, VariableAssigner assigner);

    // Stores the applications folder as ProgramsPath (rewritten at every start).
    static void storeProgramsPath();
    // Reads TrueString/FalseString (with their defaults) into the connection.
    static void applyBooleanTexts(CDBConnection &connection);

private:
    QString chooseDatabase(const CommandLine &commandLine) const;
    bool openDatabase(const QString &path, bool fromCommandLine);
    bool checkTarget(CommandLine::Mode mode, const QString &name, QString &sql);
    bool checkForm(const QString &name);
    bool checkTable(const QString &name);
    bool checkQuery(const QString &name, QString &sql);
    bool hasRows(const QString &sql);
    void fillRequest(CommandLine::Mode mode, const QString &name, const QString &sql);
    static void shortcutError(const QString &text);

    CDBConnection &m_connection;
    StartupRequest m_request;
    FormRequest m_form;
    bool m_hasForm = false;
};
