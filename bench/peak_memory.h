#pragma once

// The resident memory of the benchmark process, from /proc/self (Linux).

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quorvel::bench {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline qint64 statusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Lets VmHWM restart from the present resident set.
inline bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace quorvel::bench
