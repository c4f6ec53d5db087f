#pragma once

#include "app/core/api/document_download.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

namespace quorvel::app {

// The name under which a payslip is written: only the last path component of
// the backend's file name, without path separators and control characters;
// when nothing usable is left (empty, "." or ".."), `fallback`. ".pdf" is
// appended when the name does not end with it in any letter case. A name
// longer than file systems allow is shortened before its ".pdf".
QString payslipDownloadName(const QString &fileName, const QString &fallback);

// What the payslip screen tells the user when opening a payslip fails.
struct PayslipOpenFailure {
    QString message;
    bool logged = false; // also written to the debug log
};
PayslipOpenFailure payslipOpenFailure(const std::exception &error);

} // namespace quorvel::app
