#pragma once

// Runs a scope in a given local time zone (TZ) and restores the zone the
// program was started in, so a row whose expected instants were worked out
// for one zone holds wherever the tests run.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace quorvel::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray &zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ")) {
        if (!zone.isEmpty())
            apply(zone);
    }
    ~ScopedTimeZone() {
        if (m_had)
            apply(m_previous);
        else {
            qunsetenv("TZ");
            tzset();
        }
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    static void apply(const QByteArray &zone) {
        qputenv("TZ", zone);
        tzset();
    }
    bool m_had;
    QByteArray m_previous;
};

} // namespace quorvel::test
