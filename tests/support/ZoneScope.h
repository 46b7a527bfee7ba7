#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Runs a test in the given time zone (TZ) and restores the process's zone after.
class ZoneScope {
public:
    explicit ZoneScope(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};
