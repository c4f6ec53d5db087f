#pragma once

#include "app/admin/accounts/account_status_rules.h"

#include "toolkit/widgets/alert_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QPushButton;

namespace quorvel::app::admin {

// "Account-Status ändern": one outlined dropdown "Status" with the three
// values and nothing chosen at first; "Speichern" closes with the chosen
// status and stays disabled until there is one, "Abbrechen" closes without.
class AccountStatusDialog : public toolkit::AlertDialog {
    Q_OBJECT
public:
    explicit AccountStatusDialog(QWidget *parent = nullptr);

    // Opens it over the navigator of `context`; the chosen status after
    // "Speichern", nothing after any other close.
    static QCoro::Task<std::optional<QString>> open(QWidget *context);

    const AccountStatusChoice &choice() const { return m_choice; }
    QComboBox *statusBox() const { return m_box; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    AccountStatusChoice m_choice;
    QComboBox *m_box = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorvel::app::admin
