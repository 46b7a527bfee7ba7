#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <clocale>

// Runs a test with the C library's locale (what printf, strtod and friends follow) and Qt's
// default locale both set to the given one ("de_DE.UTF-8"), restoring both afterwards.
// Qt's system locale is fixed when the process starts; whole suites also run under LC_ALL.
class ProcessLocale {
public:
    explicit ProcessLocale(const char *name)
        : m_previousC(std::setlocale(LC_ALL, nullptr)), m_previousQt(QLocale())
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, m_previousC.constData());
        QLocale::setDefault(m_previousQt);
    }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;

    // False when the system lacks the locale (scripts/setup generates the test locales).
    bool ok() const { return m_ok; }

private:
    QByteArray m_previousC;
    QLocale m_previousQt;
    bool m_ok = false;
};
