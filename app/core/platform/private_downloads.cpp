/*
 * Keeps a per-user downloads folder under the cache location and shortens file names to a byte
 * limit. folder and clear derive the same path from folderPath, and both treat a symbolic link or
 * non-directory at that path as something to delete rather than follow. fittingName cuts names
 * with leadingBytes, which counts UTF-8 bytes but never splits a character.
 */
#include "app/core/platform/private_downloads.h"

#include "app/core/model/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel::app {

namespace {

// Read, write and execute for the owner only, which is mode 0700; execute is what lets the owner
// enter and list the directory.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString folderPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .absoluteFilePath(QStringLiteral("downloads"));
}

// Whole characters: a surrogate pair is never split.
QString leadingBytes(const QString &text, qsizetype limit) {
    QString kept;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by another unit is taken as a two-unit pair; a lone high
        // surrogate at the end is taken by itself.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const qsizetype size = character.toUtf8().size();
        // Stops at the first character that would overflow. For example, "aé" with limit 2 keeps
        // "a": 'a' takes 1 byte, 'é' takes 2, and 1 + 2 > 2.
        if (bytes + size > limit)
            break;
        kept += character;
        bytes += size;
        i += length;
    }
    return kept;
}

} // namespace

QString PrivateDownloads::folder() {
    const QString path = folderPath();
    const QFileInfo info(path);
    // isSymLink comes first because exists follows links, and a dangling link reports as not
    // existing.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        if (!QFile::remove(path))
            throw FileError(QStringLiteral("Download-Verzeichnis belegt"), path);
    }
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("Download-Verzeichnis nicht anlegbar"), path);
    // Applied on every call, so an existing folder with wider permissions is narrowed again.
    if (!QFile::setPermissions(path, kOwnerOnly))
        throw FileError(QStringLiteral("Download-Verzeichnis nicht zu schützen"), path);
    return path;
}

bool PrivateDownloads::clear() {
    const QString path = folderPath();
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path); // the link only, never what it points to
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

QString PrivateDownloads::fittingName(const QString &name, qsizetype limit) {
    if (name.toUtf8().size() <= limit)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 means a name like ".profile" has no extension. The span counted includes the dot
    // itself.
    const bool hasExtension = dot > 0 && name.size() - dot <= 16;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    const QString stem = hasExtension ? name.left(dot) : name;
    const qsizetype room = limit - extension.toUtf8().size();
    // The extension alone fills the limit, so the whole name is cut instead. Otherwise, with limit
    // 10, "abcdefghijkl.pdf" keeps 6 bytes of stem and becomes "abcdef.pdf".
    if (room <= 0)
        return leadingBytes(name, limit);
    return leadingBytes(stem, room) + extension;
}

} // namespace quorvel::app
