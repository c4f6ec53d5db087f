#include "app/core/api/document_download.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel::app {

namespace {

bool isSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

void removeQuietly(const QString &path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

QCoro::Task<QString> downloadIntoDirectory(ApiService &api, QString directory, QString name, QString url) {
    const QDir dir(directory);
    const QString target = dir.absoluteFilePath(name);
    // One component inside the directory, nothing else.
    if (name.isEmpty() || name == u"." || name == u".." ||
        std::any_of(name.begin(), name.end(), isSeparator) ||
        QFileInfo(target).absolutePath() != dir.absolutePath())
        throw FileError(QStringLiteral("Dateiname außerhalb des Download-Verzeichnisses"), name);

    // A fresh, exclusively created file of our own: nobody else can have put a link there.
    QTemporaryFile staging(dir.absoluteFilePath(QStringLiteral(".payslip-XXXXXX.part")));
    staging.setAutoRemove(false);
    if (!staging.open())
        throw FileError(staging.errorString(), directory);
    const QString stagingPath = staging.fileName();
    staging.close();

    try {
        QCoro::Task<> download = api.downloadToFile(stagingPath, url);
        co_await std::move(download);
    } catch (...) {
        removeQuietly(stagingPath);
        throw;
    }
    // rename(2) replaces whatever lies under the name (a link included) without following it.
    if (std::rename(QFile::encodeName(stagingPath).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        removeQuietly(stagingPath);
        throw FileError(reason, target);
    }
    co_return target;
}

} // namespace quorvel::app
