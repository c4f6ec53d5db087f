#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

namespace quorvel::app {

class ApiService;

// The name under which a payslip is written: only the last path component of
// the backend's file name, without path separators and control characters;
// when nothing usable is left (empty, "." or ".."), `fallback`. ".pdf" is
// appended when the name does not end with it in any letter case.
QString payslipDownloadName(const QString &fileName, const QString &fallback);

// Downloads `url` into `directory` under `name` (one path component) and
// returns the file's path. The document goes first into a fresh file of the
// user's own in that directory and is then renamed over the name, so a link
// planted under the name is replaced, never followed; the file is owner-only.
// Throws HttpClientError, ArgumentError (a refused URL) or FileError.
QCoro::Task<QString> downloadIntoDirectory(ApiService &api, QString directory, QString name, QString url);

// What the payslip screen tells the user when opening a payslip fails.
struct PayslipOpenFailure {
    QString message;
    bool logged = false; // also written to the debug log
};
PayslipOpenFailure payslipOpenFailure(const std::exception &error);

} // namespace quorvel::app
