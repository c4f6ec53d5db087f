#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

class ApiService;

// Downloads `url` into `directory` under `name` (one path component) and
// returns the file's path. The document goes first into a fresh file of the
// user's own in that directory and is then renamed over the name, so a link
// planted under the name is replaced, never followed; the file is owner-only.
// Throws HttpClientError, ArgumentError (a refused URL) or FileError.
QCoro::Task<QString> downloadIntoDirectory(ApiService &api, QString directory, QString name, QString url);

} // namespace quorvel::app
