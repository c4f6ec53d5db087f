/*
 * Builds the start page of the sign-in: a header, the logo, the product name, three feature chips,
 * the start button and a help line in one column, which a SignInFrame shows beside a
 * LoginWelcomePanel when wide or alone when narrow. The logo path is process-wide and can be
 * replaced through setLogoPath; if that image does not load, an icon of the same height takes its
 * place. The start button pushes a LoginEmailScreen that shares this page's ApiService. Theme
 * changes and frame layout changes both call render.
 */
#include "app/signin/login_landing_screen.h"

#include "app/core/api/api_service.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/sign_in_frame.h"
#include "app/signin/sign_in_parts.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/text_label.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::TextRole;
namespace glyphs = toolkit::glyphs;

namespace {

// The logo height in device-independent pixels. The fallback icon uses the same size, so the
// column keeps its height either way.
constexpr int kLogoHeight = 110;

// A function-local static holds the path set by setLogoPath; it is created on first use and lasts
// for the whole process. Empty means the built-in resource.
QString &logoOverride() {
    static QString path;
    return path;
}

// The logo at 110 high, its width following from the image; the primary
// coloured icon of the same size when the image cannot be loaded.
QWidget *makeLogo(QWidget *parent) {
    // The format is named, so that no image plug-in is loaded to find it out.
    const QPixmap image(LoginLandingScreen::logoPath(), "PNG");
    // A null pixmap covers both a missing file and data that does not decode as PNG.
    if (image.isNull()) {
        auto *icon =
            new toolkit::IconLabel(glyphs::verifiedUser, kLogoHeight, toolkit::colors::primary(), parent);
        icon->setObjectName(QStringLiteral("loginLogoFallback"));
        return icon;
    }
    auto *logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("loginLogo"));
    // The pixmap is scaled to the device pixels of the parent's screen so it stays sharp there.
    const qreal ratio = parent->devicePixelRatioF();
    // The asset is drawn for twice the logo's height, so a screen of ratio 2
    // takes it as it is.
    const int height = qRound(kLogoHeight * ratio);
    // Scaling is skipped when the image already has the target pixel height. Example: at ratio
    // 1.5, qRound(110 × 1.5) = 165 device pixels, so a taller asset is scaled down to 165.
    QPixmap scaled =
        image.height() == height ? image : image.scaledToHeight(height, Qt::SmoothTransformation);
    // With the ratio set, 165 device pixels count as 110 logical ones, and the label's fixed size
    // is taken from that logical size, so the label fits the image exactly.
    scaled.setDevicePixelRatio(ratio);
    logo->setPixmap(scaled);
    logo->setFixedSize(scaled.deviceIndependentSize().toSize());
    return logo;
}

} // namespace

// Adds a headline, a body text, 12 pixels of space and three info rows to the panel's column, in
// that order.
LoginWelcomePanel::LoginWelcomePanel(QWidget *parent)
    : SignInSidePanel(parent) {
    setObjectName(QStringLiteral("loginWelcomePanel"));
    addText(QStringLiteral("Willkommen zurück"), TextRole::HeadlineSmall);
    addText(
        QStringLiteral("Schneller Zugriff auf deine Dienste, Urlaube und Nachrichten. Jede Anmeldung wird "
                       "abgesichert und protokolliert."),
        TextRole::BodyMedium, 0.85);
    column()->addSpacing(12);
    addInfoRow(glyphs::security, QStringLiteral("Mehrstufige Prüfung"));
    addInfoRow(glyphs::verifiedUser, QStringLiteral("Zero-Trust ready"));
    addInfoRow(glyphs::adminPanelSettings, QStringLiteral("Manuelle Freigabe nach Registrierung"));
}

// Falls back to the resource path when no override has been set, or when it was reset with an
// empty string.
QString LoginLandingScreen::logoPath() {
    const QString &path = logoOverride();
    return path.isEmpty() ? QStringLiteral(":/assets/quorvel_launcher.png") : path;
}

void LoginLandingScreen::setLogoPath(const QString &path) {
    logoOverride() = path;
}

LoginLandingScreen::LoginLandingScreen(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("loginLandingScreen"));
    setAccessibleName(QStringLiteral("Anmelden"));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("loginLandingContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new SignInHeader(glyphs::lockOutline, QStringLiteral("Anmelden"),
                                       QStringLiteral("Sicherer Zugang für Mitarbeitende"), content));
    column->addSpacing(32);
    column->addWidget(makeLogo(content), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *product = new QLabel(QStringLiteral("Quorvel Employee"), content);
    product->setObjectName(QStringLiteral("loginProductName"));
    product->setAlignment(Qt::AlignHCenter);
    applySignInText(product, TextRole::TitleLarge);
    column->addWidget(product);
    column->addSpacing(28);
    column->addWidget(makeFeatureChipRow({QStringLiteral("Passwortlos per OTP"),
                                          QStringLiteral("Ende-zu-Ende Verschlüsselung"),
                                          QStringLiteral("Desktop & Mobile ready")},
                                         content));
    column->addSpacing(28);
    auto *start = new SignInActionButton(QStringLiteral("Login starten"), glyphs::login, content);
    start->setObjectName(QStringLiteral("loginStartButton"));
    connect(start, &QPushButton::clicked, this, &LoginLandingScreen::openEmailStep);
    column->addWidget(start);
    column->addSpacing(20);
    auto *help = new toolkit::WrappedLabel(
        QStringLiteral("Probleme beim Login? Wende dich an deinen Innendienst."), content);
    help->setObjectName(QStringLiteral("loginHelpText"));
    help->setAlignment(Qt::AlignHCenter);
    applySignInText(help, TextRole::BodySmall, onSurfaceAt(0.60));
    column->addWidget(help);

    // The factory makes a new welcome panel each time the frame switches to its wide card, because
    // the frame deletes the panel together with the card when it turns narrow.
    m_frame = new SignInFrame(
        content, [] { return new LoginWelcomePanel; }, SignInFrame::NarrowBackground::Page, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // Every rebuild (theme, layout) installs the interceptor again, as each
    // build of this page does; installing replaces the earlier one.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { render(); });
    connect(m_frame, &SignInFrame::layoutChanged, this, &LoginLandingScreen::render);
}

void LoginLandingScreen::render() {
    // Only installs the interceptor again; this page draws nothing here.
    m_api.installAuthInterceptor();
}

// Without a navigator above this widget, the press does nothing. The pushed screen gets an empty
// result callback, so no result comes back to this page.
void LoginLandingScreen::openEmailStep() {
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->push(new LoginEmailScreen(m_api), toolkit::ResultCallback());
}

} // namespace quorvel::app
