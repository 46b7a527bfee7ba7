/*
 * Classifies SQL by asking the connection's engine for its statement kind, and runs a writing
 * statement directly, reporting the engine's error text or a short success message.
 */
#include "ChangingStatement.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineDatabase.h"
#include "EngineError.h"

const QString ChangingStatement::kTitle = QStringLiteral("SQL Statement");

namespace {

EngineDatabase::StatementKind kindOf(CDBConnection &connection, const QString &sql)
{
    EngineDatabase *engine = connection.engine();
    // Without an engine the kind is Invalid, so isChanging answers false.
    return engine ? engine->statementKind(sql) : EngineDatabase::StatementKind::Invalid;
}

} // namespace

bool ChangingStatement::isChanging(CDBConnection &connection, const QString &sql)
{
    const EngineDatabase::StatementKind kind = kindOf(connection, sql);
    return kind == EngineDatabase::StatementKind::RecordChange
        || kind == EngineDatabase::StatementKind::StructureChange;
}

bool ChangingStatement::run(CDBConnection &connection, const QString &sql)
{
    // records can only be true when kindOf found an engine, and the success message below reads
    // changedRecords from that engine.
    const bool records = kindOf(connection, sql) == EngineDatabase::StatementKind::RecordChange;
    const int32_t code = connection.execute(sql);
    DialogService &dialogs = DialogService::instance();
    if (code != EngineError::Ok) {
        // The message is the connection's own reading of the failure code.
        dialogs.messageBox(connection.interpretError(code), QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    const QString text = records
        ? QStringLiteral("The statement was run: %1 records affected.").arg(connection.engine()->changedRecords())
        : QStringLiteral("The statement was run.");
    dialogs.messageBox(text, kTitle, MsgIcon::Information);
    return true;
}
