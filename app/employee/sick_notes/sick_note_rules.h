#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The rules of the employee's own sick notes and of the sick report (QtCore only).
namespace quorvel::app {

// Label and colour (0xAARRGGBB) of an own note's status, compared upper-cased:
// APPROVED "Bestätigt" green, REJECTED "Abgelehnt" red, PENDING "In Prüfung"
// orange, NEW its stored text in orange, anything else its stored text in grey.
QString mySickNoteStatusLabel(const QString &status);
quint32 mySickNoteStatusColor(const QString &status);

// "dd.MM.yy - dd.MM.yy".
QString sickPeriodText(const QDate &first, const QDate &last);

// The instants a sick report sends: the first day at 00:00:00.000 and the
// last day at 23:59:59.999, local time.
struct SickPeriodBounds {
    QDateTime start;
    QDateTime end;
};
SickPeriodBounds sickPeriodBounds(const QDate &first, const QDate &last);

// How a certificate photo is uploaded: the suffix and the content type.
struct CertificateType {
    QString suffix;      // "jpg" or "png"
    QString contentType; // "image/jpeg" or "image/png"
};
// By the lower-cased extension of the file name (after the last "/"; the part
// after its last ".", a name without "." being its own extension): "jpg" and
// "jpeg" upload as "jpg", "png" as "png"; anything else is refused (none).
std::optional<CertificateType> certificateType(const QString &path);

} // namespace quorvel::app
