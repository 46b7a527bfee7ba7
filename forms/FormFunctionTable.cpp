#include "FormFunctionTable.h"

#include "FormFunctionFamily.h"
#include "RecordPositionFunctions.h"

void FormFunctionTable::add(const QString &name, Function function)
{
    m_functions.insert(name, std::move(function));
}

const FormFunctionTable::Function *FormFunctionTable::find(const QString &name) const
{
    const auto it = m_functions.constFind(name);
    return it == m_functions.cend() ? nullptr : &it.value();
}

std::vector<std::unique_ptr<FormFunctionFamily>> FormFunctionTable::families(FormSession &session)
{
    std::vector<std::unique_ptr<FormFunctionFamily>> all;
    all.push_back(std::make_unique<RecordPositionFunctions>(session));
    return all;
}
