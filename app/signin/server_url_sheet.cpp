/*
 * Lets the user replace the API base URL in a bottom sheet. The field starts with the service's
 * current base URL, "Standard" refills it with the built-in default, and both "Anwenden" and
 * Return run applyServerUrl. That method validates the text with isAcceptableServerUrl, stores it
 * through ApiService and, on success, closes the overlay and signs out. render copies the optional
 * error into the label and into a qvError property on the field, then re-polishes the field so
 * style rules keyed on that property apply.
 */
#include "app/signin/server_url_sheet.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/signin/server_url_log.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel::app {

bool isAcceptableServerUrl(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // StrictMode rejects malformed input instead of correcting it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    const bool webScheme = scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
                           scheme.compare(u"https", Qt::CaseInsensitive) == 0;
    return webScheme && !url.host().isEmpty();
}

ServerUrlSheet::ServerUrlSheet(ApiService &api, QWidget *context, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_context(context) {
    setObjectName(QStringLiteral("serverUrlSheet"));
    setAccessibleName(QStringLiteral("API Base URL ändern"));
    auto *layout = new QVBoxLayout(this);
    // No on-screen keyboard on the desktop: the bottom padding is the plain 16.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("API Base URL ändern"), this);
    title->setObjectName(QStringLiteral("serverUrlSheetTitle"));
    toolkit::onThemeChanged(title, [title](const toolkit::ThemeData &t) {
        title->setFont(toolkit::TextStyle{16, QFont::Bold}.font(t.fontFamily));
    });
    layout->addWidget(title);

    auto *fieldLabel = toolkit::makeLabel(QStringLiteral("Base URL"), toolkit::TextRole::BodySmall, this);
    // The field is filled once, from the current base URL, when the sheet is built.
    m_field = new QLineEdit(m_api.apiBaseUrl().value(), this);
    m_field->setObjectName(QStringLiteral("serverUrlField"));
    m_field->setAccessibleName(QStringLiteral("Base URL"));
    m_field->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    fieldLabel->setBuddy(m_field);
    auto *fieldBox = new QVBoxLayout;
    fieldBox->setSpacing(4);
    fieldBox->addWidget(fieldLabel);
    fieldBox->addWidget(m_field);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("serverUrlError"));
    toolkit::setTextStyle(m_errorLabel, toolkit::TextRole::BodySmall);
    toolkit::onThemeChanged(m_errorLabel, [label = m_errorLabel](const toolkit::ThemeData &t) {
        label->setStyleSheet(QString(u"color: " % toolkit::cssColor(t.colors.error) % u";"));
    });
    fieldBox->addWidget(m_errorLabel);
    layout->addLayout(fieldBox);

    QPushButton *standard =
        toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Standard"), this);
    standard->setObjectName(QStringLiteral("serverUrlDefaultButton"));
    connect(standard, &QPushButton::clicked, this, &ServerUrlSheet::restoreDefault);
    layout->addWidget(standard, 0, Qt::AlignLeft);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    QPushButton *cancel =
        toolkit::makeButton(toolkit::ButtonVariant::Outlined, QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("serverUrlCancelButton"));
    QPushButton *apply =
        toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Anwenden"), this);
    apply->setObjectName(QStringLiteral("serverUrlApplyButton"));
    // An ignored horizontal policy with equal stretch makes both buttons share the row evenly,
    // whatever the width of their text.
    for (QPushButton *button : {cancel, apply}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        actions->addWidget(button, 1);
    }
    layout->addLayout(actions);

    // Cancel closes the overlay the sheet sits in; nothing is stored.
    connect(cancel, &QPushButton::clicked, this, [this]() {
        if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
            overlay->close();
    });
    // Nobody awaits this task. Once validation passes, m_applying stops a second press or Return
    // from starting another store while one is pending.
    connect(apply, &QPushButton::clicked, this, [this]() { QCoro::Task<> applying = applyServerUrl(); });
    connect(m_field, &QLineEdit::returnPressed, this,
            [this]() { QCoro::Task<> applying = applyServerUrl(); });
    render();
}

void ServerUrlSheet::render() {
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_field->setProperty("qvError", m_error.has_value());
    // Unpolish followed by polish makes the style read the changed property again; setting the
    // property alone does not restyle the widget.
    m_field->style()->unpolish(m_field);
    m_field->style()->polish(m_field);
}

// Only puts the default into the field and clears the error; nothing is stored until "Anwenden".
void ServerUrlSheet::restoreDefault() {
    m_field->setText(ApiService::defaultApiBaseUrl());
    m_error.reset();
    render();
}

QCoro::Task<> ServerUrlSheet::applyServerUrl() {
    if (m_applying)
        co_return;
    const QString url = m_field->text().trimmed();
    // An invalid URL only shows the error; m_applying stays false, so the user can correct the
    // text and try again.
    if (!isAcceptableServerUrl(url)) {
        m_error = QStringLiteral("Bitte eine gültige URL eingeben");
        render();
        co_return;
    }
    m_applying = true;
    ApiService &api = m_api; // outlives the sheet
    // The sheet or the opening screen may be gone when the await returns. These QPointers turn
    // null in that case, and everything after the await goes through them or through the local api
    // reference, never through this.
    const QPointer<ServerUrlSheet> self(this);
    const QPointer<QWidget> context = m_context;
    try {
        QCoro::Task<> storing = api.setApiBaseUrl(url);
        co_await std::move(storing);
    } catch (const std::exception &error) {
        // The log gets the error text but not the URL.
        qCWarning(lcServerUrl).noquote() << QStringLiteral("Base URL nicht gespeichert: ") + errorText(error);
        if (self) {
            // The old address stays in use; the sheet stays open for another try.
            self->m_applying = false;
            self->m_error = QStringLiteral(
                "Die Adresse konnte nicht gespeichert werden. Die bisherige Adresse bleibt aktiv.");
            self->render();
        }
        co_return;
    }
    qCInfo(lcServerUrl) << "base URL changed";
    // On success the sheet closes its overlay, if the sheet still exists.
    if (self) {
        if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(self))
            overlay->close();
    }
    // A new backend knows nobody: sign out, but only while the screen that
    // opened the switch is still there.
    if (context)
        api.logout();
}

QCoro::Task<> ServerUrlSheet::open(ApiService &api, QWidget *context) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // Without a navigator, no sheet is created and the task ends at once.
    if (!navigator)
        co_return;
    toolkit::BottomSheetOptions options;
    options.accessibleName = QStringLiteral("API Base URL ändern");
    QCoro::Task<QVariant> showing = navigator->showBottomSheet(new ServerUrlSheet(api, context), options);
    // The sheet's result value is ignored; only the moment it closes matters.
    co_await std::move(showing);
}

} // namespace quorvel::app
