/*
 * Runs the first sign-in step: it checks an e-mail address, requests a login PIN for it and pushes
 * LoginCodeScreen with the returned token. validateLoginEmail is the single rule behind two
 * things. One is m_valid, recomputed on each text change, which enables the send button. The other
 * is the visible error, which appears only once m_interacted is set by a user edit or a send
 * attempt. render maps m_interacted, m_valid and m_busy onto the error label, the field's qvError
 * property and the button. requestLoginCode is a coroutine whose failures become snackbars, with
 * status 418 given its own text and error colours.
 */
#include "app/signin/login_email_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/api/http_error.h"
#include "app/signin/login_code_screen.h"
#include "app/signin/sign_in_frame.h"
#include "app/signin/sign_in_parts.h"
#include "app/signin/signin_log.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::TextRole;
namespace glyphs = toolkit::glyphs;

std::optional<QString> validateLoginEmail(const std::optional<QString> &text) {
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("E-Mail ist ein Pflichtfeld");
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!pattern.match(trimmed).hasMatch())
        return QStringLiteral("Bitte eine gültige E-Mail-Adresse eingeben");
    return std::nullopt;
}

EmailStepSidePanel::EmailStepSidePanel(QWidget *parent)
    : SignInSidePanel(parent) {
    setObjectName(QStringLiteral("emailStepSidePanel"));
    column()->setSpacing(16);
    addInfoRow(glyphs::mail, QStringLiteral("Code kommt per E-Mail"));
    addInfoRow(glyphs::schedule, QStringLiteral("Gültig für kurze Zeit"));
    addInfoRow(glyphs::verifiedUser, QStringLiteral("Login nur für freigeschaltete Accounts"));
}

LoginEmailScreen::LoginEmailScreen(ApiService &api, QWidget *parent)
    : SignInStepScreen(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("loginEmailScreen"));
    setAccessibleName(QStringLiteral("Login per E-Mail-Code"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SignInHeader(glyphs::email, QStringLiteral("Login per E-Mail-Code"),
                                       QStringLiteral("Einmalcode senden und sicher anmelden"), content));
    column->addSpacing(24);
    column->addWidget(
        makeFeatureChipRow({QStringLiteral("Kein Passwort merken"), QStringLiteral("Gültig für 10 Minuten"),
                            QStringLiteral("Schneller Versand")},
                           content));
    column->addSpacing(28);

    auto *label = new QLabel(QStringLiteral("E-Mail Adresse"), content);
    label->setObjectName(QStringLiteral("loginEmailLabel"));
    applySignInText(label, TextRole::LabelLarge, onSurfaceAt(0.75));
    m_field = new toolkit::TextField(toolkit::glyphIcon(glyphs::mail, onSurfaceAt(0.60)), content);
    m_field->setObjectName(QStringLiteral("loginEmailField"));
    m_field->setAccessibleName(QStringLiteral("E-Mail Adresse"));
    m_field->setPlaceholderText(QStringLiteral("vorname.nachname@firma.de"));
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    label->setBuddy(m_field);
    toolkit::onThemeChanged(m_field, [field = m_field](const toolkit::ThemeData &t) {
        // A filled field: the highest surface container behind the text.
        field->setStyleSheet(
            QString(u"QLineEdit#loginEmailField { background-color: " %
                    toolkit::cssColor(toolkit::withOpacity(t.colors.surfaceContainerHighest, 0.6)) %
                    u"; padding-left: 6px; }"));
    });
    column->addWidget(label);
    column->addSpacing(6);
    column->addWidget(m_field);
    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("loginEmailError"));
    m_error->setWordWrap(true);
    applySignInText(m_error, TextRole::BodySmall, toolkit::colors::error());
    column->addSpacing(4);
    column->addWidget(m_error);
    column->addSpacing(20);

    m_send = new SignInActionButton(QStringLiteral("Code senden"), glyphs::send, content);
    m_send->setObjectName(QStringLiteral("loginEmailSendButton"));
    column->addWidget(m_send);

    // textEdited fires only for user edits, so text set by code does not reveal the error early.
    connect(m_field, &QLineEdit::textEdited, this, [this]() { m_interacted = true; });
    // textChanged also covers text set by code, which keeps m_valid current in every case.
    connect(m_field, &QLineEdit::textChanged, this, &LoginEmailScreen::onTextChanged);
    // The field's send action looks only at the valid flag.
    connect(m_field, &QLineEdit::returnPressed, this, [this]() {
        if (m_valid)
            QCoro::Task<> requesting = requestLoginCode();
    });
    // A click needs no m_valid check here, because the button is disabled while the address is
    // invalid and requestLoginCode validates again anyway.
    connect(m_send, &QPushButton::clicked, this, [this]() { QCoro::Task<> requesting = requestLoginCode(); });

    setFrame(new SignInFrame(
        content, [] { return new EmailStepSidePanel; }, SignInFrame::NarrowBackground::Surface, this));
    setFocusProxy(m_field);
    render();
}

void LoginEmailScreen::onTextChanged() {
    // m_valid ignores m_interacted, so the button can be disabled before any error is shown.
    m_valid = !validateLoginEmail(m_field->text()).has_value();
    render();
}

void LoginEmailScreen::render() {
    const std::optional<QString> error = m_interacted ? validateLoginEmail(m_field->text()) : std::nullopt;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    // qvError is a dynamic property for style sheet selectors. Unpolishing and repolishing makes
    // them re-evaluate, and that happens only when the value flips.
    if (m_field->property("qvError").toBool() != error.has_value()) {
        m_field->setProperty("qvError", error.has_value());
        m_field->style()->unpolish(m_field);
        m_field->style()->polish(m_field);
    }
    m_send->setBusy(m_busy, QStringLiteral("Sendet..."));
    m_send->setEnabled(!m_busy && m_valid);
}

QCoro::Task<> LoginEmailScreen::requestLoginCode() {
    // A send attempt counts as interaction, so an invalid address shows its message.
    m_interacted = true;
    if (validateLoginEmail(m_field->text())) {
        render();
        co_return;
    }
    // The trimmed address is both sent and handed to the next screen.
    const QString email = m_field->text().trimmed();
    m_busy = true;
    render();

    const QPointer<LoginEmailScreen> self(this);
    ApiService &api = m_api;
    try {
        QCoro::Task<QString> requesting = api.requestLoginPin(email);
        const QString token = co_await std::move(requesting);
        if (self) {
            if (toolkit::Navigator *navigator = toolkit::Navigator::of(self))
                navigator->push(new LoginCodeScreen(api, email, token), toolkit::ResultCallback());
        }
    } catch (const HttpClientError &error) {
        if (self) {
            toolkit::Navigator *navigator = toolkit::Navigator::of(self);
            const toolkit::ThemeData &t = toolkit::currentTheme();
            toolkit::SnackBarOptions options;
            options.durationMs = 4000;
            QString text;
            if (error.statusCode() == 418) {
                // No registered, activated account has this address.
                text = QStringLiteral(
                    "Es scheint so, als wenn die E-Mail Adresse noch nicht freigeschaltet oder "
                    "registriert ist.\nSollte es weiterhin Probleme geben, wende dich an deine "
                    "Firma.");
                options.background = t.colors.error;
                options.foreground = t.colors.onError;
            } else {
                // Other client errors show the error text in the default snackbar colours.
                text = u"Fehler: " % errorText(error);
            }
            if (navigator)
                navigator->showSnackBar(text, options);
        }
    } catch (const std::exception &error) {
        // An answer of the wrong shape: no message, the busy state ends.
        qCDebug(lcSignIn).noquote() << QStringLiteral("Code-Anforderung fehlgeschlagen: ") + errorText(error);
    }
    // The busy state ends after every outcome, success included. So once the pushed code screen is
    // left, this screen is ready to send again.
    if (!self)
        co_return;
    m_busy = false;
    render();
}

} // namespace quorvel::app
