/*
 * Keeps the installed dialog service in one global pointer that instance() dereferences.
 */
#include "DialogService.h"

#include <QtGlobal>

namespace {
DialogService *g_service = nullptr;
}

DialogService &DialogService::instance()
{
    Q_ASSERT(g_service);
    return *g_service;
}

void DialogService::setInstance(DialogService *service)
{
    g_service = service;
}
