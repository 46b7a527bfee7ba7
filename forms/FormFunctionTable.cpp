/*
 * Holds the form-level built-ins by name and looks them up, with a small round-robin cache of
 * recent lookups in front of the hash. It also builds every function family for a form session;
 * the families register their functions through add().
 */
#include "FormFunctionTable.h"

#include "CodeRecordsetFunctions.h"
#include "ComboFunctions.h"
#include "CsvFunctions.h"
#include "FileFunctions.h"
#include "FormFunctionFamily.h"
#include "FormViewFunctions.h"
#include "ListFunctions.h"
#include "ObjectFunctions.h"
#include "ObjectPropertyFunctions.h"
#include "RecordEditFunctions.h"
#include "RecordMoveFunctions.h"
#include "RecordPositionFunctions.h"
#include "RelatedFieldFunctions.h"
#include "SqlDataFunctions.h"
#include "WaitAndSoundFunctions.h"

void FormFunctionTable::add(const QString &name, Function function)
{
    // Inserting may rehash and move the stored functions, so every cached pointer is dropped. A
    // name added twice keeps the later function.
    m_functions.insert(name, std::move(function));
    // Values may have moved in the hash.
    for (Recent &recent : m_recent)
        recent = Recent();
}

const FormFunctionTable::Function *FormFunctionTable::find(const QString &name) const
{
    // A hit needs the same string storage, not just equal text. The same parsed name object
    // matches, while an equal string built elsewhere misses and goes through the hash.
    for (const Recent &recent : m_recent)
        if (recent.function && recent.name.constData() == name.constData() && recent.name.size() == name.size())
            return recent.function;
    const auto it = m_functions.constFind(name);
    if (it == m_functions.cend())
        return nullptr;
    // Slots are overwritten in turn, so they hold the last eight names found through the hash; the
    // ninth such name replaces the first.
    Recent &slot = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % kRecent;
    // Copying the name shares its storage, which keeps that storage alive for the pointer
    // comparison above.
    slot.name = name;
    slot.function = &it.value();
    return slot.function;
}

std::vector<std::unique_ptr<FormFunctionFamily>> FormFunctionTable::families(FormSession &session)
{
    // The caller owns the families, and each one is made on the same session.
    std::vector<std::unique_ptr<FormFunctionFamily>> all;
    all.push_back(std::make_unique<RecordPositionFunctions>(session));
    all.push_back(std::make_unique<RecordMoveFunctions>(session));
    all.push_back(std::make_unique<RecordEditFunctions>(session));
    all.push_back(std::make_unique<CodeRecordsetFunctions>(session));
    all.push_back(std::make_unique<SqlDataFunctions>(session));
    all.push_back(std::make_unique<RelatedFieldFunctions>(session));
    all.push_back(std::make_unique<CsvFunctions>(session));
    all.push_back(std::make_unique<FileFunctions>(session));
    all.push_back(std::make_unique<FormViewFunctions>(session));
    all.push_back(std::make_unique<ObjectFunctions>(session));
    all.push_back(std::make_unique<ObjectPropertyFunctions>(session));
    all.push_back(std::make_unique<WaitAndSoundFunctions>(session));
    all.push_back(std::make_unique<ListFunctions>(session));
    all.push_back(std::make_unique<ComboFunctions>(session));
    return all;
}
