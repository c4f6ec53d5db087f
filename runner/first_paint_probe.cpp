/*
 * Measures start-up with an application-wide event filter. It waits for the first paint event sent
 * to a widget that inherits the named class. A queued call then prints the monotonic time in
 * nanoseconds and the resident memory, and exits the event loop with 0.
 */
#include "runner/first_paint_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace quorvel::runner {

namespace {

// Reads VmRSS from /proc/self/status: the line "VmRSS:   51200 kB" yields 51200. Returns -1 when
// the file cannot be opened or has no such line.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(const QByteArray &className, QObject *parent)
        : QObject(parent)
        , m_className(className) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // m_seen makes only the first matching paint count; later paints are ignored.
        if (!m_seen && event->type() == QEvent::Paint && watched->inherits(m_className.constData())) {
            m_seen = true;
            // Reported after this paint and the rest of its frame.
            QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
        }
        // Always false, so every event, paints included, still reaches its target.
        return false;
    }

private:
    void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Seconds times 10^9 plus nanoseconds, in 64 bits.
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        std::printf("first-paint %lld %ld\n", ns, residentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QByteArray m_className;
    bool m_seen = false;
};

} // namespace

void installFirstPaintProbe(QApplication *application, const QByteArray &className) {
    application->installEventFilter(new FirstPaintProbe(className, application));
}

void installFirstPaintProbeFromEnvironment(QApplication *application) {
    const QByteArray className = qgetenv(kFirstPaintProbeVariable);
    if (!className.isEmpty())
        installFirstPaintProbe(application, className);
}

} // namespace quorvel::runner
