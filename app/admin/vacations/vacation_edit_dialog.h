#pragma once

#include "app/admin/common/admin_edit_dialog.h"
#include "app/admin/vacations/vacation_services.h"
#include "app/core/records/vacation_request.h"

#include <qcoro/qcorotask.h>

class QComboBox;

namespace quorvel::app::admin {

// "Antrag bearbeiten": the period, type and status of one vacation request,
// on the administration's edit frame. A save sends all four values, changed
// or not; the dialog closes with true after it.
class VacationEditDialog : public AdminEditDialog {
    Q_OBJECT
public:
    VacationEditDialog(VacationServices services, VacationRequest request, const QString &requesterName,
                       QWidget *parent = nullptr);

    // Opens the dialog over the navigator of `context`; true after a save.
    static QCoro::Task<bool> open(QWidget *context, VacationServices services, VacationRequest request,
                                  const QString &requesterName);

    QComboBox *typeField() const { return m_type; }
    QComboBox *statusField() const { return m_status; }

protected:
    QCoro::Task<> send() override;

private:
    VacationServices m_services;
    VacationRequest m_request;
    QComboBox *m_type = nullptr;
    QComboBox *m_status = nullptr;
};

} // namespace quorvel::app::admin
