/*
 * Locates the App library, opens it and resolves its entry point. candidatePaths lists the
 * locations for the platform. load leaves the search to openFirstLibrary, then takes the opened
 * QLibrary, keeps it in a process-wide list so it is never unloaded, and resolves the entry
 * symbol.
 */
#include "engine/app_loader.h"

#include "engine/library_loading.h"

#include <QDir>
#include <QLibrary>

namespace quorvel::engine {

namespace {
// The loaded App libraries stay loaded, and their QLibrary objects stay
// reachable from here for the life of the process: kept, not lost.
QList<QLibrary *> &keptLibraries() {
    // The list is created on the heap and never deleted, so no static destructor touches it at
    // exit.
    static auto *kept = new QList<QLibrary *>;
    return *kept;
}
} // namespace

QStringList AppLoader::candidatePaths(const QString &executableDir) {
    const QDir dir(executableDir);
#if defined(Q_OS_MACOS)
    return {dir.absoluteFilePath(QStringLiteral("../Frameworks/App.framework/App")),
            dir.absoluteFilePath(QStringLiteral("libApp.dylib"))};
#else
    return {dir.absoluteFilePath(QStringLiteral("libApp.so")),
            QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../lib/quorvel/libApp.so")))};
#endif
}

AppLoader::Result AppLoader::load(const QStringList &candidates) {
    OpenedLibrary opened = openFirstLibrary(candidates, QStringLiteral("App library"));
    Result result;
    result.path = opened.path;
    result.error = opened.error;
    if (!opened.library)
        return result;
    // The library is released and kept before the entry point is resolved, so it stays loaded even
    // when the symbol is missing.
    QLibrary *library = opened.library.release();
    keptLibraries().append(library);
    result.entry = reinterpret_cast<QuorvelAppMain>(library->resolve(QUORVEL_APP_ENTRY_SYMBOL));
    if (!result.entry)
        result.error = QStringLiteral("App library has no entry point %1: %2")
                           .arg(QLatin1String(QUORVEL_APP_ENTRY_SYMBOL), result.path);
    return result;
}

} // namespace quorvel::engine
