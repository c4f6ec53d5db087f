#pragma once

#include "app/core/records/service_entry.h"
#include "toolkit/widgets/alert_dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel::toolkit {
class Spinner;
}

namespace quorvel::app::services {

// "Status aktualisieren": one drop-down of the three statuses; "Speichern"
// sends a changed status with exactly one request and closes with true,
// an unchanged one closes without a request. While the request runs every
// input is disabled and nothing closes the dialog (no Escape, no tap
// outside); a failure shows "Fehler beim Speichern: …" and keeps the dialog
// open with its choice.
class ServiceStatusDialog : public toolkit::AlertDialog {
    Q_OBJECT
public:
    using UpdateStatus = std::function<QCoro::Task<>(QString entryId, QString status)>;

    ServiceStatusDialog(ServiceEntry entry, UpdateStatus updateStatus, QWidget *parent = nullptr);

    // Opens it over the navigator of `context`; true after a saved change.
    static QCoro::Task<bool> open(QWidget *context, ServiceEntry entry, UpdateStatus updateStatus);

    QCoro::Task<> saveServiceStatus();

    const ServiceEntry &entry() const { return m_entry; }
    const QString &selected() const { return m_selected; }
    bool isSaving() const { return m_saving; }
    QComboBox *statusBox() const { return m_box; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *waitLabel() const { return m_wait; }

private:
    void render();
    void closeWith(bool saved);

    ServiceEntry m_entry;
    UpdateStatus m_updateStatus;
    QString m_selected;
    bool m_saving = false;
    QComboBox *m_box = nullptr;
    QLabel *m_wait = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
};

} // namespace quorvel::app::services
