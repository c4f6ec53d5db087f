#pragma once

#include "engine/app_host.h"

#include <QString>
#include <QStringList>

class QLibrary;

namespace quorvel::engine {

// Finds and opens the App library and resolves its entry point.
class AppLoader {
public:
    // Where the App library is looked for, first match wins: beside the
    // executable (build tree), then the installed layouts.
    static QStringList candidatePaths(const QString &executableDir);

    struct Result {
        QuorvelAppMain entry = nullptr;
        QString path;  // the path that was tried (the first candidate when none exists)
        QString error; // one line, empty on success
    };
    // The library stays loaded for the rest of the process.
    static Result load(const QStringList &candidates);
};

} // namespace quorvel::engine
