#pragma once

#include "app/signin/sign_in_side_panel.h"
#include "app/signin/sign_in_step_screen.h"

#include <QList>
#include <QTimer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;

namespace quorvel::app {

class ApiService;
class ClipboardOtpBanner;
class CodeDigitBox;
class SignInActionButton;

// "Code gesendet an" with the address, then three rows: the content of the
// code step's side panel.
class CodeSentNotice : public QWidget {
    Q_OBJECT
public:
    CodeSentNotice(const QString &email, toolkit::ThemeColor textColor, QWidget *parent = nullptr);
};

class CodeStepSidePanel : public SignInSidePanel {
    Q_OBJECT
public:
    explicit CodeStepSidePanel(const QString &email, QWidget *parent = nullptr);
};

// The second step of the passwordless sign-in: six one-digit boxes that
// advance on their own and take a pasted code whole, a banner that offers a
// code found on the clipboard, and the verification that stores the tokens,
// loads the account and replaces the whole navigator stack with the admin
// shell.
class LoginCodeScreen : public SignInStepScreen {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static constexpr int kClipboardIntervalMs = 4000;

    // `email` trimmed; `token` the sign-in attempt's token.
    LoginCodeScreen(ApiService &api, QString email, QString token, QWidget *parent = nullptr);

    // Distributes the digits of `text` over the boxes (at most six), moves the
    // focus and verifies once all boxes are filled. `fromClipboard`: the text
    // came from the banner, which then goes away.
    void fillCodeDigits(const QString &text, bool fromClipboard = false);
    // Nobody waits for it; the busy flag keeps a second one from starting.
    QCoro::Task<> verifyLoginCode();
    // Offers the first run of exactly six digits on the clipboard while a box is empty.
    void checkClipboardForCode();

    QString code() const; // the trimmed texts of the boxes, joined
    bool isBusy() const { return m_busy; }
    std::optional<QString> clipboardCode() const { return m_clipboardCode; }
    std::optional<QString> errorMessage() const { return m_error; }
    CodeDigitBox *box(int index) const { return m_boxes.value(index); }

    // The page that a sign-in shows alone; empty: the shell the home route
    // rule chooses for the account. For tests.
    using ShellFactory = std::function<QWidget *()>;
    static void setShellFactory(ShellFactory factory);

private:
    void render();
    bool allBoxesFilled() const;
    void focusBox(int index);
    void dismissBanner();

    ApiService &m_api;
    QString m_email;
    QString m_token;
    bool m_busy = false;
    std::optional<QString> m_clipboardCode;
    std::optional<QString> m_error;
    QTimer m_clipboardTimer;

    QList<CodeDigitBox *> m_boxes;
    QWidget *m_boxRow = nullptr;
    SignInActionButton *m_confirm = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_bannerHost = nullptr;
    ClipboardOtpBanner *m_banner = nullptr;
};

} // namespace quorvel::app
