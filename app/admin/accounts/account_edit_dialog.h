#pragma once

#include "app/admin/accounts/account_edit_rules.h"
#include "app/admin/accounts/account_services.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class Chip;
}

namespace quorvel::app::admin {

// Creates a new account or edits one: names, e-mail, BAE, working days,
// holiday days and the ramp-up start. Never scopes, status or company.
// Closes with true after a successful save; any other close gives nothing.
class AccountEditDialog : public QWidget {
    Q_OBJECT
public:
    // `narrow`: the layout below 600 px of window width (title row with a
    // close icon, scrolling form, two equal buttons).
    AccountEditDialog(AccountServices services, std::optional<Account> account, bool narrow,
                      QWidget *parent = nullptr);

    // Opens the dialog over the navigator of `context`; true after a save.
    static QCoro::Task<bool> open(QWidget *context, AccountServices services, std::optional<Account> account);

    QCoro::Task<> saveAccount();
    QCoro::Task<> pickOnboardDate();

    AccountFormValues values() const;
    bool isBusy() const { return m_busy; }
    bool isNarrow() const { return m_narrow; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QAction *clearOnboardAction() const { return m_clearOnboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildForm();
    QLineEdit *addField(QWidget *form, QVBoxLayout *layout, const QString &label, const QString &name,
                        const QString &text);
    void render();
    void close(bool saved);

    AccountServices m_services;
    std::optional<Account> m_account;
    bool m_narrow = false;
    bool m_busy = false;
    qint64 m_mask = 31;

    QLineEdit *m_firstname = nullptr;
    QLineEdit *m_lastname = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_bae = nullptr;
    QLabel *m_baeError = nullptr;
    QList<toolkit::Chip *> m_weekdays;
    QLabel *m_maskText = nullptr;
    QLineEdit *m_holidayDays = nullptr;
    QLineEdit *m_onboard = nullptr;
    QAction *m_clearOnboard = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorvel::app::admin
