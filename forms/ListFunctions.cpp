/*
 * Registers the list box script functions in a FormFunctionTable. Each handler finds its list
 * through list(), which puts into error why there is no form, no such object or no list box, then
 * checks the 1-based row and column numbers before calling ListBoxObject with 0-based ones.
 * Handlers answer through the result string and report failures through the error string.
 * selectRecord joins a list to the form's records through the bookmarks that populate stored in
 * the rows.
 */
#include "ListFunctions.h"

#include "ComboBoxObject.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "ListBoxObject.h"
#include "Recordset.h"
#include "SqlMerge.h"

namespace {
// The result strings selectRecord gives when the form did or did not move.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
}

ListBoxObject *ListFunctions::list(const QString &name, QString &error) const
{
    if (!FormFunctionChecks::hasForm(m_session, error))
        return nullptr;
    // An empty name takes the first list box in the order of the session's objects.
    if (name.trimmed().isEmpty()) {
        for (FormObject *object : m_session.objects())
            if (auto *found = qobject_cast<ListBoxObject *>(object))
                return found;
        error = QStringLiteral("Cannot find a List Box object on the form");
        return nullptr;
    }
    // When no object has the name, FormFunctionChecks::object has already set error; only the
    // wrong-type case replaces it.
    FormObject *object = FormFunctionChecks::object(m_session, name, error);
    auto *found = qobject_cast<ListBoxObject *>(object);
    if (object && !found)
        error = QStringLiteral("Object named '%1' is not a list box object!").arg(name);
    return found;
}

ListBoxObject *ListFunctions::cell(const ScriptArgs &args, int &row, int &column, QString &error) const
{
    ListBoxObject *found = list(args.at(0), error);
    // Short-circuiting checks parameter 2 before parameter 3; ranges are left to the callers.
    if (!found || !FormFunctionChecks::integer(args.at(1), 2, row, error)
        || !FormFunctionChecks::integer(args.at(2), 3, column, error))
        return nullptr;
    return found;
}

bool ListFunctions::separator(const QString &text, QString &error)
{
    // addRow and setHeader split on this one character, for example "a|b|c" with "|" gives three
    // cells.
    if (text.size() == 1)
        return true;
    error = QStringLiteral("The column separator character must be only 1 character.");
    return false;
}

void ListFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("lstpopulate"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                    QString &error) { populate(args, error); });
    // Both names share one handler, and the list name may be left out.
    for (const char *name : {"lstclear", "lstbxclear"}) {
        table.add(QLatin1String(name), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
            if (ListBoxObject *found = list(args.count > 0 ? args.at(0) : QString(), error))
                found->clearRows();
        });
    }
    table.add(QStringLiteral("lstadd"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        ListBoxObject *found = list(args.at(0), error);
        // The separator is checked before at(0) is read, so at(0) is only taken from a
        // one-character string.
        if (found && separator(args.at(2), error))
            found->addRow(args.at(1).split(args.at(2).at(0)));
    });
    table.add(QStringLiteral("lstsetheader"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                     QString &error) {
        ListBoxObject *found = list(args.at(0), error);
        if (found && separator(args.at(2), error))
            found->setHeader(args.at(1).split(args.at(2).at(0)));
    });
    table.add(QStringLiteral("lstset"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        int row = 0;
        int column = 0;
        ListBoxObject *found = cell(args, row, column, error);
        if (!found)
            return;
        // The row is checked first, so only the first bad number is reported.
        if (row < 1 || row > found->rowCount())
            error = QStringLiteral("Invalid row number ") + QString::number(row);
        else if (column < 1 || column > found->columnCount())
            error = QStringLiteral("Invalid column number ") + QString::number(column);
        else
            found->setCellText(row - 1, column - 1, args.at(3));
    });
    table.add(QStringLiteral("remove"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        remove(args, error);
    });
    table.add(QStringLiteral("_lstgetcount"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                     QString &error) {
        if (ListBoxObject *found = list(args.at(0), error))
            result = QString::number(found->rowCount());
    });
    table.add(QStringLiteral("_lstgetval"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        int row = 0;
        int column = 0;
        ListBoxObject *found = cell(args, row, column, error);
        if (!found)
            return;
        // For example, (list, 2, 1) reads the item at index 1, column 0.
        if (row < 1 || row > found->rowCount() || column < 1 || column > found->columnCount())
            error = QStringLiteral("Row: %1, Column: %2 does not exist").arg(row).arg(column);
        else
            result = found->cellText(row - 1, column - 1);
    });
    table.add(QStringLiteral("_lstgetsql"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        if (ListBoxObject *found = list(args.count > 0 ? args.at(0) : QString(), error))
            result = found->sql();
    });
    table.add(QStringLiteral("_lstselrec"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) { selectRecord(args, result, error); });
}

// lstpopulate(list, SQL) or lstpopulate(SQL) for the first list box. "*" fills the list
// again from the SQL it was filled with; "*" and more text drops that SQL for the rest.
void ListFunctions::populate(const ScriptArgs &args, QString &error)
{
    const bool named = args.count >= 2;
    ListBoxObject *found = list(named ? args.at(0) : QString(), error);
    if (!found)
        return;
    // With one parameter, that parameter is the SQL.
    QString sql = (named ? args.at(1) : args.at(0)).trimmed();
    if (sql.startsWith(QLatin1Char('*')))
        sql = sql.size() == 1 ? found->sql() : sql.mid(1).trimmed();
    if (!found->populate(m_session.lookup(), sql))
        error = QStringLiteral("SQL statement error");
}

void ListFunctions::remove(const ScriptArgs &args, QString &error)
{
    if (!FormFunctionChecks::hasForm(m_session, error))
        return;
    // An empty name finds only list boxes, never combo boxes.
    FormObject *object = args.at(0).trimmed().isEmpty() ? list(QString(), error)
                                                        : FormFunctionChecks::object(m_session, args.at(0), error);
    if (!object)
        return;
    auto *listBox = qobject_cast<ListBoxObject *>(object);
    auto *combo = qobject_cast<ComboBoxObject *>(object);
    if (!listBox && !combo) {
        error = QStringLiteral("Object named '%1' is not a list or combo box object!").arg(args.at(0));
        return;
    }
    int row = 0;
    if (!FormFunctionChecks::integer(args.at(1), 2, row, error))
        return;
    const int count = listBox ? listBox->rowCount() : combo->itemCount();
    if (row < 1 || row > count) {
        error = QStringLiteral("Invalid row number ") + QString::number(row);
        return;
    }
    if (listBox)
        listBox->removeRow(row - 1);
    else
        combo->removeItem(row - 1);
}

// The record of the selected row, when the list was filled from the table the form shows:
// "1" when the form moved there, else "0".
void ListFunctions::selectRecord(const ScriptArgs &args, QString &result, QString &error)
{
    ListBoxObject *found = list(args.count > 0 ? args.at(0) : QString(), error);
    if (!found)
        return;
    result = kZero;
    const int row = found->selectedRow();
    const qint64 bookmark = row < 0 ? -1 : found->rowBookmark(row);
    // The row's record belongs to the form's records only when both SQL texts give the same table
    // name, ignoring case.
    const QString listTable = SqlMerge::fromName(found->sql());
    if (bookmark < 0 || listTable.isEmpty()
        || listTable.compare(SqlMerge::fromName(m_session.currentSql()), Qt::CaseInsensitive) != 0)
        return;
    Recordset &records = m_session.records();
    // The recordset is moved to the row's bookmark only to learn its position, then moved back, so
    // showRecord makes the form's move itself; the position is not restored when there was no
    // current bookmark.
    const qint64 remembered = records.bookmark();
    const bool held = records.moveToBookmark(bookmark);
    const int index = records.position();
    if (remembered >= 0)
        records.moveToBookmark(remembered);
    if (!held)
        return;
    // A failed showRecord returns the value of FormFunctionChecks::stopRun instead of "0".
    if (m_session.showRecord(index))
        result = kOne;
    else
        result = FormFunctionChecks::stopRun();
}
