/*
 * Edits the type, status and period of one vacation request. The constructor hands the period to
 * the shared edit frame as local times and adds the two choice fields with the request's current
 * values. open() builds a dialog and passes it to the frame's open(). send() packs the current
 * field values into one update call.
 */
#include "app/admin/vacations/vacation_edit_dialog.h"

#include "app/admin/vacations/vacation_edit_rules.h"

#include <QComboBox>

namespace quorvel::app::admin {

VacationEditDialog::VacationEditDialog(VacationServices services, VacationRequest request,
                                       const QString &requesterName, QWidget *parent)
    : AdminEditDialog(QStringLiteral("Antrag bearbeiten"), requesterName, request.start.toLocalDateTime(),
                      request.end.toLocalDateTime(), parent)
    , m_services(std::move(services))
    , m_request(std::move(request)) {
    setObjectName(QStringLiteral("vacationEditDialog"));
    m_type = addChoiceField(QStringLiteral("Typ:"), QStringLiteral("vacationTypeField"),
                            vacationTypeOptions(), initialVacationType(m_request.type));
    m_status = addChoiceField(QStringLiteral("Status:"), QStringLiteral("vacationStatusField"),
                              vacationStatusOptions(), initialVacationStatus(m_request.status));
}

QCoro::Task<bool> VacationEditDialog::open(QWidget *context, VacationServices services,
                                           VacationRequest request, const QString &requesterName) {
    return AdminEditDialog::open(
        context, new VacationEditDialog(std::move(services), std::move(request), requesterName));
}

// The values are read when send() is called, before the returned task first suspends.
QCoro::Task<> VacationEditDialog::send() {
    // The call gets its values now: it does not reach back into the dialog.
    return m_services.updateVacation(
        m_request.id, VacationUpdate{choiceOf(m_status), choiceOf(m_type), periodStart(), periodEnd()});
}

} // namespace quorvel::app::admin
