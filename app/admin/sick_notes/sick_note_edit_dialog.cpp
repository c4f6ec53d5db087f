/*
 * Builds the sick-note edit dialog on the shared admin edit frame and sends what it collects. The
 * constructor gives the frame its title, the owner name and the note's start and end as local
 * date-times, then adds one status choice. open() hands a new dialog to the frame's awaitable
 * open. send() packs the chosen status and the frame's period into one update for the note's id.
 */
#include "app/admin/sick_notes/sick_note_edit_dialog.h"

#include "app/admin/sick_notes/sick_admin_rules.h"

#include <QComboBox>

namespace quorvel::app::admin {

SickNoteEditDialog::SickNoteEditDialog(SickAdminServices services, SickNote note, const QString &ownerName,
                                       QWidget *parent)
    : AdminEditDialog(QStringLiteral("Krankmeldung bearbeiten"), ownerName, note.start.toLocalDateTime(),
                      note.end.toLocalDateTime(), parent)
    , m_services(std::move(services))
    , m_note(std::move(note)) {
    setObjectName(QStringLiteral("sickNoteEditDialog"));
    // The preselected choice is whatever sickEditInitialStatus derives from the stored status, not
    // necessarily the stored text itself.
    m_status = addChoiceField(QStringLiteral("Status:"), QStringLiteral("sickStatusField"),
                              sickEditStatusOptions(), sickEditInitialStatus(m_note.status));
}

QCoro::Task<bool> SickNoteEditDialog::open(QWidget *context, SickAdminServices services, SickNote note,
                                           const QString &ownerName) {
    return AdminEditDialog::open(context,
                                 new SickNoteEditDialog(std::move(services), std::move(note), ownerName));
}

QString SickNoteEditDialog::selectedStatus() const {
    return choiceOf(m_status);
}

QCoro::Task<> SickNoteEditDialog::send() {
    // The call gets copies: it outlives a dialog that closes meanwhile.
    return m_services.updateSickNote(m_note.id, SickNoteUpdate{selectedStatus(), periodStart(), periodEnd()});
}

} // namespace quorvel::app::admin
