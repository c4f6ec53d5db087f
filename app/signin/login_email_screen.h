#pragma once

#include "app/signin/sign_in_side_panel.h"
#include "app/signin/sign_in_step_screen.h"

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;

namespace quorvel::app {

class ApiService;
class SignInActionButton;

// The error text for an e-mail field's text (absent counts as ""), or none
// when the trimmed text is an address: "E-Mail ist ein Pflichtfeld" when
// empty, "Bitte eine gültige E-Mail-Adresse eingeben" when it does not match
// ^[^@\s]+@[^@\s]+\.[^@\s]+$.
std::optional<QString> validateLoginEmail(const std::optional<QString> &text);

// The side panel of the e-mail step: three rows.
class EmailStepSidePanel : public SignInSidePanel {
    Q_OBJECT
public:
    explicit EmailStepSidePanel(QWidget *parent = nullptr);
};

// The first step of the passwordless sign-in: the user types the address of
// the account, the backend mails a six-digit code, and the code step opens
// with the attempt's token.
class LoginEmailScreen : public SignInStepScreen {
    Q_OBJECT
public:
    explicit LoginEmailScreen(ApiService &api, QWidget *parent = nullptr);

    // Asks for a code for the trimmed address and opens the code step; the
    // button and the field's send action start it, nobody waits for it.
    QCoro::Task<> requestLoginCode();

    bool isBusy() const { return m_busy; }
    bool isValid() const { return m_valid; }

private:
    void onTextChanged();
    void render();

    ApiService &m_api;
    bool m_busy = false;
    bool m_valid = false;
    bool m_interacted = false; // the error shows once the user has typed

    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    SignInActionButton *m_send = nullptr;
};

} // namespace quorvel::app
