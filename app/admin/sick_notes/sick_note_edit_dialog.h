#pragma once

#include "app/admin/common/admin_edit_dialog.h"
#include "app/admin/sick_notes/sick_admin_services.h"
#include "app/core/records/sick_note.h"

class QComboBox;

namespace quorvel::app::admin {

// "Krankmeldung bearbeiten": a note's period and status (PENDING, APPROVED,
// REJECTED) in the administration's edit frame; a save sends both, changed
// or not, and closes with true.
class SickNoteEditDialog : public AdminEditDialog {
    Q_OBJECT
public:
    SickNoteEditDialog(SickAdminServices services, SickNote note, const QString &ownerName,
                       QWidget *parent = nullptr);

    // Opens the dialog over the navigator of `context`; true after a save.
    static QCoro::Task<bool> open(QWidget *context, SickAdminServices services, SickNote note,
                                  const QString &ownerName);

    QString selectedStatus() const;
    QComboBox *statusField() const { return m_status; }

protected:
    QCoro::Task<> send() override;

private:
    SickAdminServices m_services;
    SickNote m_note;
    QComboBox *m_status = nullptr;
};

} // namespace quorvel::app::admin
