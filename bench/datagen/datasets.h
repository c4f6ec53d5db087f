#pragma once

#include <QByteArray>
#include <QtGlobal>

// Large JSON data sets in the backend's wire form, for benchmarks and for
// filling the development backend. The same seed gives the same bytes on
// every platform and compiler.
namespace quorvel::datagen {

// splitmix64: tiny, fast, and fully specified (unlike the distributions of
// <random>, whose results differ between standard libraries).
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed) {}
    quint64 next();
    // Uniform in [0, bound).
    quint64 below(quint64 bound) { return next() % bound; }
    bool chance(int percent) { return below(100) < quint64(percent); }

private:
    quint64 m_state;
};

// A JSON list of `count` service entries as GET /services/admin sends them:
// about 250 bytes each, 300 technicians, 40 catalogue types, three states, a
// provision as a number, a German decimal text or none, now and then null
// values, empty notes and non-ASCII text.
QByteArray serviceEntriesJson(int count, quint64 seed);

// A JSON list of `count` accounts as GET /account sends them, with e-mail
// objects, scope lists, BAE values and ramp-up dates.
QByteArray accountsJson(int count, quint64 seed);

} // namespace quorvel::datagen
