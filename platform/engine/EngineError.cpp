/*
 * Maps each engine code to the user text shown for it. Several codes may share one text, as
 * AccessDenied and NotUpdatable do, and any code without a case, Ok among them, yields nullptr.
 */
#include "EngineError.h"

namespace EngineError {

const char *message(int32_t code)
{
    switch (code) {
    case AccessDenied:
    case NotUpdatable:
        return "Cannot perform action. Table may be read-only.";
    case OutOfMemory:
        return "Out of memory.";
    case TypeConversion:
        return "A literal value in the command text cannot be converted to the type of the "
               "associated column forreasons other than data overflow.";
    case NoCommand:
        return "No command is set.";
    case NoSuchColumn:
        return "A specified column did not exist.";
    case Syntax:
        return "The command text contained one or more errors - typically a syntax error or "
               "unexpected keyword.";
    case TooLong:
        return "The field is too small to accept the amount of data you attempted to add. Try "
               "inserting less data.";
    case IndexExists:
        return "The specified index already exists in the current data source object.";
    case NoSuchIndex:
        return "The specified index does not exist in the current data source or does not apply "
               "to the specified table.";
    case NoSuchTable:
        return "The specified table does not exist.";
    case DuplicateField:
        return "A field name is identical in two or more elements.";
    case TableExists:
        return "The specified table already exists in the current data source.";
    case JoinNeedsIndex:
        return "Using an INNER JOIN statement with multiple tables requires that at least one of "
               "the tables is indexed on the joined terms.";
    case TypeCompare:
        return "Two fields of different type were compared.";
    case TooManyColumns:
        return "An attempt was made to use more columns than are allowed per table.";
    case CannotStore:
        return "A literal value in the command text could not be stored in the type specified by "
               "the associated column.";
    case Fail:
        return "The operation could not be completed.";
    // Callers must check for nullptr before using the text, for Ok as well as for unknown codes.
    default:
        return nullptr;
    }
}

}
