/*
 * Holds the rules for sick notes and sick reports. It maps a note's status to a German label and
 * an 0xAARRGGBB colour, formats a sick period as text, turns its days into local start and end
 * instants, and maps a photo's file extension to an upload suffix and content type.
 */
#include "app/employee/sick_notes/sick_note_rules.h"

#include "app/core/model/instant.h"
#include "app/core/vocabulary/status_colors.h"

namespace quorvel::app {

QString mySickNoteStatusLabel(const QString &status) {
    // The comparison is upper-cased, so "approved" matches as well; an unknown status, NEW
    // included, comes back exactly as stored.
    const QString upper = status.toUpper();
    if (upper == u"APPROVED")
        return QStringLiteral("Bestätigt");
    if (upper == u"REJECTED")
        return QStringLiteral("Abgelehnt");
    if (upper == u"PENDING")
        return QStringLiteral("In Prüfung");
    return status;
}

quint32 mySickNoteStatusColor(const QString &status) {
    const QString upper = status.toUpper();
    if (upper == u"APPROVED")
        return StatusGreen;
    if (upper == u"REJECTED")
        return StatusRed;
    // NEW shares orange with PENDING but keeps its raw label, because mySickNoteStatusLabel has no
    // case for it.
    if (upper == u"PENDING" || upper == u"NEW")
        return StatusOrange;
    return StatusGrey;
}

QString sickPeriodText(const QDate &first, const QDate &last) {
    const QString format = QStringLiteral("dd.MM.yy");
    return first.toString(format) % u" - " % last.toString(format);
}

SickPeriodBounds sickPeriodBounds(const QDate &first, const QDate &last) {
    // 23:59:59.999 of the last day: one millisecond before the next day starts.
    return {localDayStart(first), localDayEnd(last).addMSecs(-1)};
}

std::optional<CertificateType> certificateType(const QString &path) {
    // lastIndexOf gives -1 when there is no match, so +1 takes the whole string. For example,
    // "/tmp/a.JPEG" gives the name "a.JPEG" and the extension "jpeg", while "photo" with no dot
    // counts as its own extension and is refused.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const QString extension = name.mid(name.lastIndexOf(u'.') + 1).toLower();
    if (extension == u"png")
        return CertificateType{QStringLiteral("png"), QStringLiteral("image/png")};
    if (extension == u"jpg" || extension == u"jpeg")
        return CertificateType{QStringLiteral("jpg"), QStringLiteral("image/jpeg")};
    return std::nullopt;
}

} // namespace quorvel::app
