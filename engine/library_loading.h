#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

namespace quorvel::engine {

// A library that the host opens at run time (the App, the camera module).
struct OpenedLibrary {
    std::unique_ptr<QLibrary> library; // loaded; null on failure
    QString path;                      // the path that was tried (the first candidate when none exists)
    QString error;                     // one line, empty on success
};

// Opens the first of `candidates` that exists, binding every reference at
// once, so that a library that does not fit fails here rather than later.
// `what` names it in the error ("App library", "Camera module").
OpenedLibrary openFirstLibrary(const QStringList &candidates, const QString &what);

} // namespace quorvel::engine
