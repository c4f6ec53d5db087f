/*
 * Implements the code step of the e-mail sign-in. LoginCodeScreen stacks a header, feature chips,
 * a CodeBoxRow of six CodeDigitBoxes, a confirm button, an error row, a clipboard banner and a
 * hint, framed by SignInFrame with CodeStepSidePanel beside them. Its state lives in m_busy,
 * m_error and m_clipboardCode, and render maps that state onto the widgets after every change. Box
 * callbacks move the focus, spread pasted digits through fillCodeDigits and start verifyLoginCode
 * once all six boxes are filled, while a timer polls the clipboard. Verification completes the
 * PIN, saves the tokens, loads the account and replaces the navigator's stack with a shell, or
 * else shows an error.
 */
#include "app/signin/login_code_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/routing/home_route.h"
#include "app/core/startup/platform_services.h"
#include "app/signin/clipboard_otp_banner.h"
#include "app/signin/code_digit_box.h"
#include "app/signin/sign_in_frame.h"
#include "app/signin/sign_in_parts.h"
#include "app/signin/signin_log.h"
#include "app/ui/screen_table.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::TextRole;
using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

namespace {

const QColor kErrorAccent(0xFF, 0x52, 0x52);
constexpr int kBoxGap = 10;

// The function-local static is shared by every screen and set through setShellFactory. While it is
// empty, the home route rule chooses the shell.
LoginCodeScreen::ShellFactory &shellFactory() {
    static LoginCodeScreen::ShellFactory factory;
    return factory;
}

// The row of the six boxes: it sizes them from the width it is given and
// centres them, 10 apart.
class CodeBoxRow : public QWidget {
public:
    explicit CodeBoxRow(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("codeDigitRow"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void addBox(CodeDigitBox *box) { m_boxes.append(box); }

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const int count = int(m_boxes.size());
        const int height = m_boxes.isEmpty() ? 0 : m_boxes.first()->height();
        // The natural width uses the minimum box width: 6*42 + 5*10 = 302. The height is taken
        // from the first box.
        return QSize(count * codeDigitBoxWidth(0) + (count - 1) * kBoxGap, height);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        const int count = int(m_boxes.size());
        const int boxWidth = codeDigitBoxWidth(width());
        // For example, a width of 500 gives boxes of 64, a total of 6*64 + 50 = 434 and a first x
        // of 33. A width of 302 gives boxes of 42 and a first x of 0.
        int x = (width() - (count * boxWidth + (count - 1) * kBoxGap)) / 2;
        for (CodeDigitBox *box : std::as_const(m_boxes)) {
            box->setBoxWidth(boxWidth);
            box->move(x, 0);
            x += boxWidth + kBoxGap;
        }
    }

private:
    QList<CodeDigitBox *> m_boxes;
};

} // namespace

CodeSentNotice::CodeSentNotice(const QString &email, toolkit::ThemeColor textColor, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("codeSentNotice"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *sent = new QLabel(QStringLiteral("Code gesendet an"), this);
    sent->setWordWrap(true);
    applySignInText(sent, TextRole::TitleMedium, textColor);
    auto *address = new QLabel(email, this);
    address->setObjectName(QStringLiteral("codeSentAddress"));
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    applySignInText(address, TextRole::TitleLarge, textColor, QFont::Bold);
    column->addWidget(sent);
    column->addWidget(address);
    column->addSpacing(16);
    const QList<std::pair<char32_t, QString>> rows = {
        {glyphs::mail, QStringLiteral("Posteingang & Spam prüfen")},
        {glyphs::hourglassEmpty, QStringLiteral("Code läuft nach kurzer Zeit ab")},
        {glyphs::notifications, QStringLiteral("Push-Benachrichtigungen nach Freigabe")},
    };
    for (const auto &row : rows) {
        column->addWidget(new SignInInfoRow(row.first, row.second, textColor, this));
        column->addSpacing(8);
    }
}

CodeStepSidePanel::CodeStepSidePanel(const QString &email, QWidget *parent)
    : SignInSidePanel(parent) {
    setObjectName(QStringLiteral("codeStepSidePanel"));
    column()->addWidget(
        new CodeSentNotice(email, [](const ThemeData &) { return SignInSidePanel::textColor(); }));
}

LoginCodeScreen::LoginCodeScreen(ApiService &api, QString email, QString token, QWidget *parent)
    : SignInStepScreen(parent)
    , m_api(api)
    , m_email(std::move(email))
    , m_token(std::move(token)) {
    setObjectName(QStringLiteral("loginCodeScreen"));
    setAccessibleName(QStringLiteral("Code eingeben"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new SignInHeader(glyphs::pin, QStringLiteral("Code eingeben"), u"An " % m_email, content));
    column->addSpacing(24);
    column->addWidget(makeFeatureChipRow({QStringLiteral("6-stellig"), QStringLiteral("Paste möglich"),
                                          QStringLiteral("Autom. Weiter nach Eingabe"),
                                          QStringLiteral("Clipboard-Erkennung")},
                                         content));
    column->addSpacing(32);

    auto *row = new CodeBoxRow(content);
    for (int i = 0; i < kCodeLength; ++i) {
        CodeDigitBox::Callbacks callbacks;
        // On the last box, i + 1 is out of range, and on the first box i - 1 is too. focusBox
        // ignores both.
        callbacks.onFilled = [this, i]() {
            focusBox(i + 1);
        };
        callbacks.onEmpty = [this, i]() {
            focusBox(i - 1);
        };
        callbacks.onPaste = [this](const QString &text) {
            fillCodeDigits(text);
        };
        callbacks.onComplete = [this]() {
            if (allBoxesFilled())
                QCoro::Task<> verifying = verifyLoginCode();
        };
        auto *box = new CodeDigitBox(i, std::move(callbacks), row);
        row->addBox(box);
        m_boxes.append(box);
    }
    m_boxRow = row;
    column->addWidget(row);
    column->addSpacing(28);

    m_confirm = new SignInActionButton(QStringLiteral("Bestätigen"), glyphs::checkCircle, content);
    m_confirm->setObjectName(QStringLiteral("loginCodeConfirmButton"));
    connect(m_confirm, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> verifying = verifyLoginCode(); });
    column->addWidget(m_confirm);

    m_errorRow = new QWidget(content);
    m_errorRow->setObjectName(QStringLiteral("loginCodeErrorRow"));
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 14, 0, 0);
    errorLayout->setSpacing(8);
    errorLayout->addWidget(
        new toolkit::IconLabel(glyphs::errorOutline, 20, toolkit::colors::fixed(kErrorAccent), m_errorRow));
    m_errorLabel = new QLabel(m_errorRow);
    m_errorLabel->setObjectName(QStringLiteral("loginCodeError"));
    m_errorLabel->setWordWrap(true);
    applySignInText(m_errorLabel, TextRole::BodyMedium, toolkit::colors::fixed(kErrorAccent));
    errorLayout->addWidget(m_errorLabel, 1);
    column->addWidget(m_errorRow);

    m_banner = new ClipboardOtpBanner(
        QString(),
        [this]() {
            // It pastes the code found at the last clipboard check, not what the clipboard holds
            // now.
            if (m_clipboardCode)
                fillCodeDigits(*m_clipboardCode, true);
        },
        [this]() { dismissBanner(); }, content);
    m_bannerHost = new QWidget(content);
    auto *bannerLayout = new QVBoxLayout(m_bannerHost);
    bannerLayout->setContentsMargins(0, 18, 0, 0);
    bannerLayout->addWidget(m_banner);
    column->addWidget(m_bannerHost);

    column->addSpacing(22);
    auto *hint =
        new QLabel(QStringLiteral("Falls keine E-Mail kam: Spam prüfen oder erneut anfordern."), content);
    hint->setObjectName(QStringLiteral("loginCodeHint"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWordWrap(true);
    applySignInText(hint, TextRole::BodySmall, onSurfaceAt(0.60));
    column->addWidget(hint);

    // The address is copied into the side-panel factory, so the factory does not refer to the
    // screen.
    const QString address = m_email;
    setFrame(new SignInFrame(
        content, [address] { return new CodeStepSidePanel(address); }, SignInFrame::NarrowBackground::Surface,
        this));
    setFocusProxy(m_boxes.first());

    // The clipboard is looked at once now and then every 4 s while the screen lives.
    m_clipboardTimer.setParent(this);
    m_clipboardTimer.setObjectName(QStringLiteral("clipboardTimer"));
    m_clipboardTimer.setInterval(kClipboardIntervalMs);
    connect(&m_clipboardTimer, &QTimer::timeout, this, &LoginCodeScreen::checkClipboardForCode);
    render();
    // Checking once right away lets a code already on the clipboard show up without waiting for
    // the first tick.
    checkClipboardForCode();
    m_clipboardTimer.start();
}

void LoginCodeScreen::setShellFactory(ShellFactory factory) {
    shellFactory() = std::move(factory);
}

QString LoginCodeScreen::code() const {
    QString joined;
    for (const CodeDigitBox *box : m_boxes)
        joined += box->text().trimmed();
    return joined;
}

bool LoginCodeScreen::allBoxesFilled() const {
    for (const CodeDigitBox *box : m_boxes) {
        if (box->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

void LoginCodeScreen::focusBox(int index) {
    // Indices outside 0 to 5 are ignored.
    if (index >= 0 && index < m_boxes.size())
        m_boxes[index]->setFocus(Qt::OtherFocusReason);
}

void LoginCodeScreen::fillCodeDigits(const QString &text, bool fromClipboard) {
    static const QRegularExpression nonDigit(QStringLiteral("\\D"));
    QString digits = text;
    digits.remove(nonDigit);
    // For example, "Code: 12-34-5678" becomes "12345678" and then "123456". "12" fills boxes 0 and
    // 1, clears the rest and focuses box 2.
    digits.truncate(kCodeLength);
    const int n = int(digits.size());
    for (int j = 0; j < kCodeLength; ++j)
        m_boxes[j]->setDigit(j < n ? QString(digits.at(j)) : QString());
    // With all six digits, the focus stays on the last box, because there is no seventh.
    focusBox(n == kCodeLength ? kCodeLength - 1 : n);
    // Only a fill from the banner clears the offered code. Other fills leave it until the next
    // check, which hides it once every box is full.
    if (fromClipboard) {
        m_clipboardCode.reset();
        render();
    }
    // The focus changes above emit no edit reports, so verification has to be started here.
    if (allBoxesFilled())
        QCoro::Task<> verifying = verifyLoginCode();
}

void LoginCodeScreen::checkClipboardForCode() {
    try {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        // If there is no clipboard, the text is empty and no code is found.
        const QString text = clipboard ? clipboard->text() : QString();
        const std::optional<QString> found = findCodeInText(text);
        bool anyEmpty = false;
        for (const CodeDigitBox *box : std::as_const(m_boxes))
            anyEmpty = anyEmpty || box->text().trimmed().isEmpty();
        // The code is offered only while a box is still empty. A dismissed code comes back at the
        // next check if it is still on the clipboard and a box is still empty.
        m_clipboardCode = (found && anyEmpty) ? found : std::nullopt;
        render();
    } catch (const std::exception &) {
        // A clipboard that cannot be read changes nothing.
    }
}

void LoginCodeScreen::dismissBanner() {
    m_clipboardCode.reset();
    render();
}

QCoro::Task<> LoginCodeScreen::verifyLoginCode() {
    // While a verification is running, further calls return at once.
    if (m_busy)
        co_return;
    const QString pin = code();
    // An incomplete code returns silently, and any previous error message stays.
    if (pin.size() < kCodeLength)
        co_return;
    m_busy = true;
    m_error.reset();
    render();

    // The QPointer tells whether the screen was deleted during an await. The service and the token
    // are copied to locals so they stay usable without touching members.
    const QPointer<LoginCodeScreen> self(this);
    ApiService &api = m_api;
    const QString token = m_token;
    bool failed = false;
    bool savingTokens = false;
    QString failure;
    try {
        QCoro::Task<TokenPair> completing = api.completeLoginPin(token, pin);
        const TokenPair tokens = co_await std::move(completing);
        if (!self)
            co_return; // the sign-in was left: nothing to store it for
        // Without the store no session survives: a failure here is said as
        // such, not as a general error the user cannot act on.
        savingTokens = true;
        QCoro::Task<> saving = api.saveTokens(tokens.accessToken, tokens.refreshToken);
        co_await std::move(saving);
        savingTokens = false;
        if (!self)
            co_return; // the stored session opens the shell at the next start
        QCoro::Task<Account> fetching = api.fetchMe();
        const Account account = co_await std::move(fetching);
        if (self) {
            // The shell a start with the stored token would open, so that a
            // technician is not left in the administrators' layout until the
            // next start; the sign-in pages cannot be reached by going back.
            const ShellFactory &factory = shellFactory();
            QWidget *shell = nullptr;
            if (factory) {
                shell = factory();
            } else if (chooseHomeRoute(account, api.preferDesktopMode().value()) == HomeRoute::AdminShell) {
                shell = createScreen(Screen::AdminShell);
            } else {
                QCoro::Task<> setUp = initMobilePlatformServices(); // runs on by itself
                shell = createScreen(Screen::MainShell);
            }
            // replaceAll takes the shell. Without a navigator the shell has no owner, so it is
            // deleted.
            if (toolkit::Navigator *navigator = toolkit::Navigator::of(self))
                navigator->replaceAll(shell);
            else
                delete shell;
        }
    } catch (const std::exception &error) {
        failed = true;
        failure = errorText(error);
    }
    // On success m_busy stays true, which keeps the confirm button disabled.
    if (!failed)
        co_return; // the busy flag stays set: the screen is gone right after
    qCDebug(lcSignIn).noquote() << u"Login Fehler: " % failure;
    if (!self)
        co_return;
    // A rejection is recognised by "401" in the error text, and never while tokens were being
    // saved. For example, a message containing "401 Unauthorized" counts as an invalid or expired
    // code.
    const bool rejected = !savingTokens && failure.contains(QStringLiteral("401"));
    m_busy = false;
    if (savingTokens)
        m_error =
            QStringLiteral("Der sichere Speicher des Systems ist nicht verfügbar. Anmeldung nicht möglich.");
    else if (rejected)
        m_error = QStringLiteral("Code ungültig oder abgelaufen");
    else
        m_error = QStringLiteral("Systemfehler, bitte erneut versuchen");
    render();
    if (rejected) {
        // An empty text clears all six boxes, and because nothing is filled, no verification
        // starts.
        fillCodeDigits(QString());
        focusBox(0);
    } else if (toolkit::Navigator *navigator = toolkit::Navigator::of(this)) {
        toolkit::SnackBarOptions options;
        options.durationMs = 4000;
        navigator->showSnackBar(*m_error, options);
    }
}

void LoginCodeScreen::render() {
    // render is idempotent, and every state change calls it.
    m_confirm->setBusy(m_busy, QStringLiteral("Prüfe Code..."));
    m_confirm->setEnabled(!m_busy);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorRow->setVisible(m_error.has_value());
    // setCode runs only when the code differs, so the 4 s poll does not re-lay out an unchanged
    // banner.
    if (m_clipboardCode && m_banner->code() != *m_clipboardCode)
        m_banner->setCode(*m_clipboardCode);
    m_bannerHost->setVisible(m_clipboardCode.has_value());
}

} // namespace quorvel::app
