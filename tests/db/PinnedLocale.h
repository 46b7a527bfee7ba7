#pragma once

#include <QLocale>

// Pins the default locale for one test and restores the previous one afterwards.
class PinnedLocale {
public:
    explicit PinnedLocale(const char *name) : m_previous(QLocale()) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~PinnedLocale() { QLocale::setDefault(m_previous); }
    PinnedLocale(const PinnedLocale &) = delete;
    PinnedLocale &operator=(const PinnedLocale &) = delete;

private:
    QLocale m_previous;
};
