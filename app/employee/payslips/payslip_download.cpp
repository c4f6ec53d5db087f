/*
 * Turns a server-supplied file name into a local PDF download name, and maps a download error to a
 * German message plus a flag.
 */
#include "app/employee/payslips/payslip_download.h"

#include "app/core/api/http_error.h"
#include "app/core/model/errors.h"
#include "app/core/platform/private_downloads.h"

namespace quorvel::app {

namespace {

bool isSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

} // namespace

// Keeps only the part after the last slash or backslash, drops control characters and trims. An
// empty result, "." or ".." falls back to fallback, and ".pdf" is appended unless the name already
// ends with it in any case. For example, "a/b\Lohn 03" becomes "Lohn 03.pdf" before fittingName.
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
    return PrivateDownloads::fittingName(name);
}

// HTTP errors append the status code, and trimmed removes the trailing space when there is none.
// The flag is false for HTTP and format errors and true for every other error.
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
