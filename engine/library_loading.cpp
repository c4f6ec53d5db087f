/*
 * Opens the first candidate path that exists, resolving every symbol at load time. The result
 * carries either a loaded library or a one-line error, never both.
 */
#include "engine/library_loading.h"

#include <QFileInfo>
#include <QLibrary>

namespace quorvel::engine {

OpenedLibrary openFirstLibrary(const QStringList &candidates, const QString &what) {
    OpenedLibrary opened;
    for (const QString &path : candidates) {
        if (QFileInfo::exists(path)) {
            opened.path = path;
            break;
        }
    }
    if (opened.path.isEmpty()) {
        // With no existing candidate, the message names the first one; an empty list gives an
        // empty path.
        opened.path = candidates.value(0);
        opened.error = QStringLiteral("%1 not found: %2").arg(what, opened.path);
        return opened;
    }
    auto library = std::make_unique<QLibrary>(opened.path);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    // On failure the QLibrary is released here and `library` stays null.
    if (!library->load()) {
        opened.error =
            QStringLiteral("%1 cannot be loaded: %2 (%3)").arg(what, opened.path, library->errorString());
        return opened;
    }
    opened.library = std::move(library);
    return opened;
}

} // namespace quorvel::engine
