#include "app/employee/payslips/payslip_download.h"

#include "app/core/api/api_service.h"
#include "app/core/api/http_error.h"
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

QString payslipDownloadName(const QString &fileName, const QString &fallback) {
    qsizetype start = fileName.size();
    while (start > 0 && !isSeparator(fileName.at(start - 1)))
        --start;
    QString name;
    name.reserve(fileName.size() - start);
    for (qsizetype i = start; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.category() != QChar::Other_Control)
            name.append(c);
    }
    name = name.trimmed();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = fallback;
    if (!name.toLower().endsWith(u".pdf"))
        name += u".pdf";
    return name;
}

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

PayslipOpenFailure payslipOpenFailure(const std::exception &error) {
    if (const auto *http = dynamic_cast<const HttpClientError *>(&error)) {
        const std::optional<int> status = http->statusCode();
        const QString code = status ? QString::number(*status) : QString();
        const QString message = u"Download fehlgeschlagen: " % code;
        return {message.trimmed(), false};
    }
    if (dynamic_cast<const FormatError *>(&error))
        return {QStringLiteral("Datei ist beschädigt oder kein gültiges Base64."), false};
    return {QStringLiteral("Download fehlgeschlagen. Bitte versuche es später erneut."), true};
}

} // namespace quorvel::app
