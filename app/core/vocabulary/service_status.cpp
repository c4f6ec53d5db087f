/*
 * Gives service entries their German status labels and colours. Labels come from a static table of
 * the three service statuses. Colours reuse the vacation colours, except that NEW is grey here.
 */
#include "app/core/vocabulary/service_status.h"

#include "app/core/vocabulary/status_colors.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

namespace quorvel::app {

const QList<ServiceStatusLabel> &serviceStatusLabels() {
    static const QList<ServiceStatusLabel> labels{
        {QStringLiteral("PENDING"), QStringLiteral("In Prüfung")},
        {QStringLiteral("APPROVED"), QStringLiteral("Genehmigt")},
        {QStringLiteral("REJECTED"), QStringLiteral("Abgelehnt")},
    };
    return labels;
}

QString serviceStatusLabel(const QString &status) {
    // The lookup ignores case: "approved" finds "Genehmigt".
    const QString key = status.toUpper();
    for (const auto &entry : serviceStatusLabels()) {
        if (entry.first == key)
            return entry.second;
    }
    // An unknown status comes back unchanged, not upper-cased.
    return status;
}

quint32 serviceStatusColor(const QString &status) {
    // The same colours as vacations and sick notes, but services know no NEW.
    if (status.compare(u"NEW", Qt::CaseInsensitive) == 0)
        return StatusGrey;
    return vacationStatusColor(status);
}

} // namespace quorvel::app
