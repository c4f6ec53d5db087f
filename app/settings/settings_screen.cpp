/*
 * Runs the settings screen: build() creates every widget once, and render() then refreshes their
 * texts and visibility from the ApiService values for the current account, API base URL and
 * desktop-mode flag. It re-renders whenever any of those three values changes. Company data lives
 * in m_company and m_subCompanies. It is filled either by the loadCompanyData coroutine or by the
 * withCompanyData factory. Each user action starts a coroutine that calls ApiService and, after
 * every await, checks a QPointer to the screen, because the screen can be deleted while it waits.
 * Which sections show follows settingsSectionsFor and the sub-company card rules.
 */
#include "app/settings/settings_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/preferences.h"
#include "app/core/queue/sync_queue.h"
#include "app/core/startup/platform_services.h"
#include "app/core/vocabulary/account_text.h"
#include "app/settings/permissions_screen.h"
#include "app/settings/settings_log.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_switch.h"
#include "app/ui/screen_table.h"
#include "app/ui/tap_card.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/alert_dialog.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"
#include "toolkit/widgets/text_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;
using toolkit::TextRole;

namespace {

// Preferences key under which savePreferDesktopMode stores the desktop-mode flag so it persists
// between runs.
const QString kPreferDesktopMode = QStringLiteral("prefer_desktop_mode");
// How long each snackbar from showMessage stays visible: 4000 ms, so four seconds.
constexpr int kSnackBarMs = 4000;
// Vertical gap between the screen's sections. The company section adds it at its own end, minus
// its inner spacing, so every gap comes out at 32 px.
constexpr int kSectionGap = 32;

// Small, bold, grey, widely spaced: "ACCOUNT", "UNTERNEHMEN", "SYSTEM".
QLabel *sectionLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    setThemedTextColor(label, hintColor());
    // The 8 px bottom margin separates the caption from the card below it; the 4 px left margin
    // indents it slightly from the card edge.
    label->setContentsMargins(4, 0, 0, 8);
    return label;
}

// Takes the font that makeLabel chose for the role and only turns bold on, so size and family
// still follow the role.
QLabel *boldLabel(const QString &text, TextRole role, QWidget *parent) {
    QLabel *label = toolkit::makeLabel(text, role, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// An empty frame whose only setting is the qvDivider dynamic property; nothing here gives it a
// size or colour, so its look comes from whatever style matches that property.
QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setProperty("qvDivider", true);
    return line;
}

// A row of icon, small grey label and value; returns the value label.
QLabel *addInfoRow(QVBoxLayout *column, QWidget *parent, char32_t glyph, const QString &label,
                   const QString &key) {
    // The value label starts empty and is filled later by render. Its object name is built from
    // the key, so "companyId" gives "settingsValue_companyId".
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->setContentsMargins(0, 6, 0, 6);
    row->addWidget(new toolkit::IconLabel(glyph, 20, toolkit::colors::primary(), parent), 0,
                   Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel *caption = toolkit::makeLabel(label, TextRole::LabelSmall, parent);
    setThemedTextColor(caption, hintColor());
    QLabel *value = toolkit::makeLabel(QString(), TextRole::BodyMedium, parent);
    value->setObjectName(u"settingsValue_" % key);
    // Selectable text lets the user mark and copy values such as the IDs.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    // Linking the caption to the value as its buddy ties the two together for accessibility and
    // keyboard focus.
    caption->setBuddy(value);
    texts->addWidget(caption);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    column->addLayout(row);
    return value;
}

// Maps an AccountRow key to its icon. Seven known keys get their own glyph, and any other key,
// including an unknown or future one, falls back to glyphs::event.
char32_t accountRowGlyph(const QString &key) {
    if (key == QLatin1String("emailStatus"))
        return glyphs::mail;
    if (key == QLatin1String("userId"))
        return glyphs::fingerprint;
    if (key == QLatin1String("company"))
        return glyphs::business;
    if (key == QLatin1String("holidayDays"))
        return glyphs::beachAccess;
    if (key == QLatin1String("bae"))
        return glyphs::bolt;
    if (key == QLatin1String("workingDays"))
        return glyphs::calendarMonth;
    if (key == QLatin1String("onboard"))
        return glyphs::rocketLaunch;
    return glyphs::event;
}

// Lets clicks on a label fall through to the TapCard underneath, so tapping the text triggers the
// card just like tapping its background.
QLabel *transparentToMouse(QLabel *label) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A scope's wire name on the primary colour at 8 % with a border at 15 %.
QLabel *scopeChip(UserScope scope, QWidget *parent) {
    // The chip's text is the scope's wire name from scopeName, shown unchanged.
    auto *chip = new QLabel(scopeName(scope), parent);
    chip->setObjectName(QStringLiteral("settingsScopeChip"));
    // The style sheet is rebuilt from the theme data each time this callback runs, so the tinted
    // background and border follow the current primary colour.
    toolkit::onThemeChanged(chip, [chip](const toolkit::ThemeData &t) {
        chip->setStyleSheet(QString(
            u"QLabel { color: " % toolkit::cssColor(t.colors.primary) % u"; background-color: " %
            toolkit::cssColor(toolkit::withOpacity(t.colors.primary, 0.08)) % u"; border: 1px solid " %
            toolkit::cssColor(toolkit::withOpacity(t.colors.primary, 0.15)) %
            u"; border-radius: 8px; padding: 3px 8px; font-size: 11px; "
            u"font-weight: bold; }"));
    });
    return chip;
}

// Filled button that stretches to the full width but keeps a fixed height. The object name comes
// in as Latin-1 text.
QPushButton *fullWidthButton(const QString &text, const char *name, QWidget *parent) {
    QPushButton *button = toolkit::makeButton(toolkit::ButtonVariant::Filled, text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The round avatar with the account's initials in white on the primary colour.
class InitialsAvatar : public QWidget {
public:
    // The fixed 56×56 size makes drawEllipse(rect()) in paintEvent draw a true circle.
    explicit InitialsAvatar(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("settingsAvatar"));
        setFixedSize(56, 56);
    }
    // Also sets the accessible name, so screen readers announce the initials. update() schedules a
    // repaint with the new text.
    void setInitials(const QString &initials) {
        m_initials = initials;
        setAccessibleName(initials);
        update();
    }
    QString initials() const { return m_initials; }

protected:
    // Reads the current theme on every paint, so the fill follows a theme change at the next
    // repaint. It draws the filled circle first and then the 22 px bold initials in white, centred
    // on top.
    void paintEvent(QPaintEvent *) override {
        const toolkit::ThemeData &t = toolkit::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // No pen, so the circle has no outline and only the primary-colour fill shows.
        p.setPen(Qt::NoPen);
        p.setBrush(t.colors.primary);
        p.drawEllipse(rect());
        QFont font = this->font();
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

// Builds the screen through the NoLoad constructor and then starts loadCompanyData without waiting
// for it.
SettingsScreen::SettingsScreen(ApiService &api, QWidget *parent)
    : SettingsScreen(api, NoLoad{}, parent) {
    QCoro::Task<> loading = loadCompanyData();
}

// Widgets must exist before any listener or render runs, because render dereferences the pointers
// that build() fills.
SettingsScreen::SettingsScreen(ApiService &api, NoLoad, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("settingsScreen"));
    setAccessibleName(QStringLiteral("Einstellungen"));
    build();
    // Each of the three listeners re-renders the whole screen, not just the part tied to the value
    // that changed.
    m_api.currentAccount().listen(this, [this](const std::optional<Account> &) { render(); });
    m_api.apiBaseUrl().listen(this, [this](const QString &) { render(); });
    m_api.preferDesktopMode().listen(this, [this](bool) { render(); });
    render();
}

// Factory for callers that already hold the company data. It skips the network load, stores the
// given company and sub-companies, and renders them at once.
SettingsScreen *SettingsScreen::withCompanyData(ApiService &api, std::optional<Company> company,
                                                QList<Company> subCompanies, QWidget *parent) {
    auto *screen = new SettingsScreen(api, NoLoad{}, parent);
    screen->m_company = std::move(company);
    screen->m_subCompanies = std::move(subCompanies);
    screen->render();
    return screen;
}

// Builds the fixed widget tree: a scroll area holding the heading, the account card, the company
// section and the system cards. Later updates only change texts, visibility and the rebuilt chip
// and sub-company lists.
void SettingsScreen::build() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 24, 16, 100);
    column->setSpacing(0);

    QLabel *heading = boldLabel(QStringLiteral("Einstellungen"), TextRole::HeadlineMedium, content);
    heading->setObjectName(QStringLiteral("settingsHeading"));
    column->addWidget(heading);
    column->addSpacing(kSectionGap);

    // --- Account ---
    column->addWidget(sectionLabel(QStringLiteral("ACCOUNT"), content));
    m_accountCard = new toolkit::Card(content);
    m_accountCard->setObjectName(QStringLiteral("settingsAccountCard"));
    auto *card = new QVBoxLayout(m_accountCard);
    card->setContentsMargins(20, 20, 20, 20);
    card->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(16);
    m_avatar = new InitialsAvatar(m_accountCard);
    head->addWidget(m_avatar);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    m_name = boldLabel(QString(), TextRole::TitleMedium, m_accountCard);
    m_name->setObjectName(QStringLiteral("settingsAccountName"));
    m_email = toolkit::makeLabel(QString(), TextRole::BodyMedium, m_accountCard);
    m_email->setObjectName(QStringLiteral("settingsAccountEmail"));
    setThemedTextColor(m_email, hintColor());
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_email);
    head->addLayout(nameColumn, 1);
    auto *verified = new toolkit::IconLabel(glyphs::verifiedUser, 22,
                                            toolkit::colors::fixed(QColor(0x21, 0x96, 0xF3)), m_accountCard);
    verified->setObjectName(QStringLiteral("settingsVerifiedMark"));
    verified->setAccessibleName(QStringLiteral("Verifiziert"));
    m_verifiedMark = verified;
    head->addWidget(verified, 0, Qt::AlignVCenter);
    card->addLayout(head);
    card->addSpacing(4);
    card->addWidget(divider(m_accountCard));
    card->addSpacing(4);
    // Account() is used here only to learn the row keys and labels. One value label is added per
    // row, in order, because renderAccount fills m_rowValues by index from accountRows.
    for (const AccountRow &row : accountRows(Account()))
        m_rowValues.append(addInfoRow(card, m_accountCard, accountRowGlyph(row.key), row.label, row.key));
    card->addSpacing(8);
    m_chips = new QWidget(m_accountCard);
    m_chips->setObjectName(QStringLiteral("settingsScopeChips"));
    // The flow layout wraps scope chips onto new lines, with 6 px gaps both horizontally and
    // vertically.
    m_chipLayout = new toolkit::FlowLayout(m_chips, 6, 6);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    card->addWidget(m_chips);
    m_noScopes = toolkit::makeLabel(QStringLiteral("Keine speziellen Berechtigungen"), TextRole::BodySmall,
                                    m_accountCard);
    m_noScopes->setObjectName(QStringLiteral("settingsNoScopes"));
    setThemedTextColor(m_noScopes, hintColor());
    card->addWidget(m_noScopes);
    column->addWidget(m_accountCard);
    column->addSpacing(kSectionGap);

    // --- Company ---
    m_companySection = new QWidget(content);
    m_companySection->setObjectName(QStringLiteral("settingsCompanySection"));
    auto *company = new QVBoxLayout(m_companySection);
    company->setContentsMargins(0, 0, 0, 0);
    company->setSpacing(12);
    company->addWidget(sectionLabel(QStringLiteral("UNTERNEHMEN"), m_companySection));
    m_companySpinner = new toolkit::Spinner(m_companySection);
    m_companySpinner->setObjectName(QStringLiteral("settingsCompanySpinner"));
    company->addWidget(m_companySpinner, 0, Qt::AlignHCenter);

    // Creates a refresh button with its own connection; both the error card and the company card
    // get one, and either restarts loadCompanyData.
    const auto refreshButton = [this](QWidget *parent) {
        auto *button = new toolkit::IconButton(glyphs::refresh, QStringLiteral("Aktualisieren"), parent);
        button->setObjectName(QStringLiteral("settingsCompanyRefresh"));
        connect(button, &QAbstractButton::clicked, this,
                [this]() { QCoro::Task<> loading = loadCompanyData(); });
        return button;
    };

    m_companyErrorCard = new toolkit::Card(m_companySection);
    m_companyErrorCard->setObjectName(QStringLiteral("settingsCompanyErrorCard"));
    auto *errorRow = new QHBoxLayout(m_companyErrorCard);
    errorRow->setContentsMargins(20, 16, 12, 16);
    m_companyError = toolkit::makeLabel(QString(), TextRole::BodyMedium, m_companyErrorCard);
    m_companyError->setObjectName(QStringLiteral("settingsCompanyError"));
    m_companyError->setWordWrap(true);
    errorRow->addWidget(m_companyError, 1);
    errorRow->addWidget(refreshButton(m_companyErrorCard));
    company->addWidget(m_companyErrorCard);

    m_companyCard = new toolkit::Card(m_companySection);
    m_companyCard->setObjectName(QStringLiteral("settingsCompanyCard"));
    auto *companyColumn = new QVBoxLayout(m_companyCard);
    companyColumn->setContentsMargins(20, 16, 12, 16);
    companyColumn->setSpacing(6);
    auto *companyHead = new QHBoxLayout;
    auto *companyTitles = new QVBoxLayout;
    companyTitles->setSpacing(2);
    m_companyName = boldLabel(QString(), TextRole::TitleMedium, m_companyCard);
    m_companyName->setObjectName(QStringLiteral("settingsCompanyName"));
    m_companyName->setWordWrap(true);
    m_companyType = toolkit::makeLabel(QString(), TextRole::BodySmall, m_companyCard);
    m_companyType->setObjectName(QStringLiteral("settingsCompanyType"));
    setThemedTextColor(m_companyType, hintColor());
    companyTitles->addWidget(m_companyName);
    companyTitles->addWidget(m_companyType);
    companyHead->addLayout(companyTitles, 1);
    companyHead->addWidget(refreshButton(m_companyCard), 0, Qt::AlignTop);
    companyColumn->addLayout(companyHead);
    companyColumn->addWidget(divider(m_companyCard));
    m_companyId = addInfoRow(companyColumn, m_companyCard, glyphs::key, QStringLiteral("Company ID"),
                             QStringLiteral("companyId"));
    m_subStatus = addInfoRow(companyColumn, m_companyCard, glyphs::link, QStringLiteral("Sub\u2011Status"),
                             QStringLiteral("subStatus"));
    m_subFrom = addInfoRow(companyColumn, m_companyCard, glyphs::apartment, QStringLiteral("Sub\u2011Von"),
                           QStringLiteral("subFrom"));
    company->addWidget(m_companyCard);

    // The card reports which feature switch changed and its new value; saveCompanySwitches then
    // sends all three switches together.
    m_switchCard = new CompanyFeatureSwitchCard(
        [this](CompanySwitch which, bool value) { QCoro::Task<> saving = saveCompanySwitches(which, value); },
        m_companySection);
    company->addWidget(m_switchCard);

    m_subCard = new toolkit::Card(m_companySection);
    m_subCard->setObjectName(QStringLiteral("settingsSubCompanyCard"));
    auto *sub = new QVBoxLayout(m_subCard);
    sub->setContentsMargins(20, 16, 20, 16);
    sub->setSpacing(10);
    QLabel *subHeader = boldLabel(QStringLiteral("Sub\u2011Companies"), TextRole::TitleSmall, m_subCard);
    subHeader->setObjectName(QStringLiteral("settingsSubCompanyHeader"));
    sub->addWidget(subHeader);
    m_subList = new QWidget(m_subCard);
    m_subList->setObjectName(QStringLiteral("settingsSubCompanyList"));
    m_subListLayout = new QVBoxLayout(m_subList);
    m_subListLayout->setContentsMargins(0, 0, 0, 0);
    m_subListLayout->setSpacing(8);
    sub->addWidget(m_subList);
    m_noSubCompanies = toolkit::makeLabel(QStringLiteral("Keine Sub\u2011Companies verknüpft."),
                                          TextRole::BodyMedium, m_subCard);
    m_noSubCompanies->setObjectName(QStringLiteral("settingsNoSubCompanies"));
    setThemedTextColor(m_noSubCompanies, hintColor());
    sub->addWidget(m_noSubCompanies);
    m_approveButton =
        fullWidthButton(QStringLiteral("Sub\u2011Beitritt genehmigen"), "settingsApproveSubJoin", m_subCard);
    connect(m_approveButton, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> approving = approveSubCompanyJoin(); });
    sub->addWidget(m_approveButton);
    m_requestButton =
        fullWidthButton(QStringLiteral("Sub\u2011Company anfragen"), "settingsRequestSubCompany", m_subCard);
    connect(m_requestButton, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> requesting = requestSubCompany(); });
    sub->addWidget(m_requestButton);
    m_noOpenRequest = toolkit::makeLabel(QStringLiteral("Keine offene Sub\u2011Anfrage vorhanden."),
                                         TextRole::BodyMedium, m_subCard);
    m_noOpenRequest->setObjectName(QStringLiteral("settingsNoOpenSubRequest"));
    setThemedTextColor(m_noOpenRequest, hintColor());
    sub->addWidget(m_noOpenRequest);
    company->addWidget(m_subCard);
    // The layout also puts its 12 px spacing before this spacer, so 12 + 20 = 32 px, the same gap
    // as after the other sections.
    company->addSpacing(kSectionGap - company->spacing());
    column->addWidget(m_companySection);

    // --- System ---
    column->addWidget(sectionLabel(QStringLiteral("SYSTEM"), content));
    m_layoutRow = new toolkit::Card(content);
    m_layoutRow->setObjectName(QStringLiteral("settingsLayoutSwitchRow"));
    auto *layoutRow = new QHBoxLayout(m_layoutRow);
    layoutRow->setContentsMargins(16, 12, 12, 12);
    layoutRow->addWidget(
        new toolkit::IconLabel(glyphs::desktopWindows, 22, toolkit::colors::primary(), m_layoutRow));
    auto *layoutTexts = new QVBoxLayout;
    layoutTexts->setSpacing(2);
    QLabel *layoutTitle =
        toolkit::makeLabel(QStringLiteral("Desktop Ansicht nutzen"), TextRole::TitleSmall, m_layoutRow);
    QLabel *layoutLine = toolkit::makeLabel(
        QStringLiteral("Zwischen Desktop- und Techniker-Ansicht wechseln"), TextRole::BodySmall, m_layoutRow);
    layoutLine->setWordWrap(true);
    setThemedTextColor(layoutLine, hintColor());
    layoutTexts->addWidget(layoutTitle);
    layoutTexts->addWidget(layoutLine);
    layoutRow->addLayout(layoutTexts, 1);
    m_layoutSwitch = new SettingsSwitch(QStringLiteral("Desktop Ansicht nutzen"), m_layoutRow);
    m_layoutSwitch->setObjectName(QStringLiteral("settingsLayoutSwitch"));
    m_layoutSwitch->setAccessibleDescription(layoutLine->text());
    layoutTitle->setBuddy(m_layoutSwitch);
    layoutRow->addWidget(m_layoutSwitch, 0, Qt::AlignVCenter);
    connect(m_layoutSwitch, &QAbstractButton::toggled, this, [this](bool desktop) {
        // The switch shows the stored flag, which the switch sets first.
        const QSignalBlocker block(m_layoutSwitch);
        // Reverting with signals blocked stops this handler from firing again. The switch reaches
        // its new state only when savePreferDesktopMode sets the flag and the listener calls
        // render.
        m_layoutSwitch->setChecked(m_api.preferDesktopMode().value());
        QCoro::Task<> switching = switchDesktopMode(desktop);
    });
    column->addWidget(m_layoutRow);
    column->addSpacing(12);

    auto *urlCard = new TapCard(QStringLiteral("API Base URL"), content);
    urlCard->setObjectName(QStringLiteral("settingsApiUrlCard"));
    auto *urlRow = new QHBoxLayout(urlCard);
    urlRow->setContentsMargins(16, 14, 16, 14);
    urlRow->setSpacing(12);
    auto *urlIcon = new toolkit::IconLabel(glyphs::link, 22, toolkit::colors::primary(), urlCard);
    // Mouse-transparent, so taps on the icon reach the card and copy the URL.
    urlIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    urlRow->addWidget(urlIcon);
    auto *urlTexts = new QVBoxLayout;
    urlTexts->setSpacing(2);
    urlTexts->addWidget(transparentToMouse(
        toolkit::makeLabel(QStringLiteral("API Base URL"), TextRole::TitleSmall, urlCard)));
    m_apiUrl = transparentToMouse(toolkit::makeLabel(QString(), TextRole::BodySmall, urlCard));
    m_apiUrl->setObjectName(QStringLiteral("settingsApiUrl"));
    m_apiUrl->setWordWrap(true);
    setThemedTextColor(m_apiUrl, hintColor());
    urlTexts->addWidget(m_apiUrl);
    urlRow->addLayout(urlTexts, 1);
    auto *copyIcon =
        new toolkit::IconLabel(glyphs::contentCopy, 20, toolkit::colors::onSurfaceVariant(), urlCard);
    copyIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    urlRow->addWidget(copyIcon);
    // A tap anywhere on the card copies the URL shown in m_apiUrl.
    connect(urlCard, &QPushButton::clicked, this, [this]() { QCoro::Task<> copying = copyApiBaseUrl(); });
    column->addWidget(urlCard);
    column->addSpacing(12);

    auto *logoutCard = new TapCard(QStringLiteral("Abmelden"), content);
    logoutCard->setObjectName(QStringLiteral("settingsLogoutCard"));
    auto *logoutRow = new QHBoxLayout(logoutCard);
    logoutRow->setContentsMargins(16, 16, 16, 16);
    logoutRow->setSpacing(12);
    auto *logoutIcon = new toolkit::IconLabel(glyphs::logout, 22, toolkit::colors::error(), logoutCard);
    logoutIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    logoutRow->addWidget(logoutIcon);
    logoutRow->addWidget(
        transparentToMouse(boldLabel(QStringLiteral("Abmelden"), TextRole::TitleSmall, logoutCard)), 1);
    auto *chevron =
        new toolkit::IconLabel(glyphs::chevronRight, 22, toolkit::colors::onSurfaceVariant(), logoutCard);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    logoutRow->addWidget(chevron);
    connect(logoutCard, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> confirming = confirmLogout(); });
    column->addWidget(logoutCard);
    // The stretch keeps all cards at the top when the content is shorter than the viewport.
    column->addStretch(1);

    scroll->setWidget(content);
    // Neither the viewport nor the content fills its own background, so the screen's background
    // shows through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

// Refreshes in this order: account card, company section, then the system part. Only the layout
// row depends on the account; the API URL row always shows.
void SettingsScreen::render() {
    renderAccount();
    renderCompany();
    const SettingsSections sections = settingsSectionsFor(m_api.currentAccount().value());
    m_layoutRow->setVisible(sections.layoutSwitch);
    {
        // Setting the switch with signals blocked keeps this sync from being mistaken for a user
        // toggle, which would start switchDesktopMode.
        const QSignalBlocker block(m_layoutSwitch);
        m_layoutSwitch->setChecked(m_api.preferDesktopMode().value());
    }
    m_apiUrl->setText(m_api.apiBaseUrl().value());
}

void SettingsScreen::renderAccount() {
    const std::optional<Account> &account = m_api.currentAccount().value();
    // Without an account the card is hidden and the early return leaves the last texts in place,
    // unseen.
    m_accountCard->setVisible(account.has_value());
    if (!account)
        return;
    m_avatar->setInitials(accountInitials(*account));
    m_name->setText(accountFullName(*account));
    m_email->setText(account->email);
    m_verifiedMark->setVisible(account->verified);
    const QList<AccountRow> rows = accountRows(*account);
    // Rows and value labels pair up by position. The bound on both sizes keeps the loop inside
    // whichever list is shorter.
    for (qsizetype i = 0; i < rows.size() && i < m_rowValues.size(); ++i)
        m_rowValues[i]->setText(rows[i].value);

    // Chips are rebuilt from scratch each render: every item is taken from the front until the
    // layout is empty, and both the widget and the layout item are deleted.
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        delete item->widget(); // plain labels: nothing of them is running
        delete item;
    }
    // Shown at once: a layout shows new children of a visible parent only later.
    for (UserScope scope : account->scopes) {
        QLabel *chip = scopeChip(scope, m_chips);
        m_chipLayout->addWidget(chip);
        chip->show();
    }
    // Exactly one of the two shows: the chip area when the account has scopes, otherwise the
    // "Keine speziellen Berechtigungen" line.
    m_chips->setVisible(!account->scopes.isEmpty());
    m_noScopes->setVisible(account->scopes.isEmpty());
}

// Picks one of three states. While loading, only the spinner shows. Once loaded without a company,
// the error card shows. With a company, the company card and sub card show, plus the switch card
// when the account may change features.
void SettingsScreen::renderCompany() {
    const std::optional<Account> &account = m_api.currentAccount().value();
    const SettingsSections sections = settingsSectionsFor(account);
    m_companySection->setVisible(sections.companySection);
    if (!sections.companySection)
        return;
    m_companySpinner->setVisible(m_loading);
    m_companyErrorCard->setVisible(!m_loading && !m_company);
    const bool withCompany = !m_loading && m_company.has_value();
    m_companyCard->setVisible(withCompany);
    m_switchCard->setVisible(withCompany && sections.featureSwitches);
    m_subCard->setVisible(withCompany);
    // m_errorText is set only when a load failed. A missing company without an error, for example
    // one passed to withCompanyData as empty, shows "Keine Firmendaten" instead.
    if (!m_loading && !m_company)
        m_companyError->setText(m_errorText.value_or(QStringLiteral("Keine Firmendaten")));
    if (!withCompany)
        return;
    m_companyName->setText(m_company->name);
    m_companyType->setText(companyTypeLabel(m_company->type));
    m_companyId->setText(m_company->id);
    m_subStatus->setText(m_company->subActive ? QStringLiteral("Aktiv") : QStringLiteral("Inaktiv"));
    // An empty subCompanyFrom shows as a dash rather than an empty line.
    m_subFrom->setText(m_company->subCompanyFrom.isEmpty() ? QStringLiteral("—") : m_company->subCompanyFrom);
    m_switchCard->setCompany(*m_company);
    renderSubCompanyCard();
}

void SettingsScreen::renderSubCompanyCard() {
    // value_or gives the card rules a default Account when no account is set, so they always get
    // an object to test.
    const Account account = m_api.currentAccount().value().value_or(Account());
    // Precondition: m_company holds a value. renderCompany calls this only on the branch where
    // withCompany is true.
    const SubCompanyCardForm form = subCompanyCardForm(*m_company, account);
    const bool list = form == SubCompanyCardForm::SubCompanyList;

    // The sub-company rows are rebuilt on every render, the same way the scope chips are.
    while (QLayoutItem *item = m_subListLayout->takeAt(0)) {
        delete item->widget(); // plain labels: nothing of them is running
        delete item;
    }
    if (list) {
        for (const Company &subCompany : std::as_const(m_subCompanies)) {
            auto *row = new QWidget(m_subList);
            row->setObjectName(QStringLiteral("settingsSubCompanyRow"));
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(1);
            QLabel *name = toolkit::makeLabel(subCompany.name, TextRole::BodyLarge, row);
            name->setObjectName(QStringLiteral("settingsSubCompanyName"));
            QLabel *id = toolkit::makeLabel(subCompany.id, TextRole::BodySmall, row);
            setThemedTextColor(id, hintColor());
            texts->addWidget(name);
            texts->addWidget(id);
            rowLayout->addLayout(texts, 1);
            QLabel *state =
                toolkit::makeLabel(subCompany.subActive ? QStringLiteral("Aktiv") : QStringLiteral("Inaktiv"),
                                   TextRole::LabelMedium, row);
            state->setObjectName(QStringLiteral("settingsSubCompanyState"));
            rowLayout->addWidget(state, 0, Qt::AlignVCenter);
            m_subListLayout->addWidget(row);
            // Shown at once, as with the chips, because the list's parent may already be visible.
            row->show();
        }
    }
    // In list form, an empty m_subCompanies shows "Keine Sub‑Companies verknüpft." instead of
    // rows. The request button shows under the list only when offersSubCompanyRequest allows it,
    // or on its own in the RequestButton form.
    m_subList->setVisible(list && !m_subCompanies.isEmpty());
    m_noSubCompanies->setVisible(list && m_subCompanies.isEmpty());
    m_requestButton->setVisible((list && offersSubCompanyRequest(account)) ||
                                form == SubCompanyCardForm::RequestButton);
    m_approveButton->setVisible(form == SubCompanyCardForm::ApproveJoin);
    m_noOpenRequest->setVisible(form == SubCompanyCardForm::NoOpenRequest);
}

// Shows a 4-second snackbar through the nearest Navigator; if the screen has no Navigator, the
// message is dropped.
void SettingsScreen::showMessage(const QString &text) {
    toolkit::SnackBarOptions options;
    options.durationMs = kSnackBarMs;
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->showSnackBar(text, options);
}

// Shows the spinner, fetches the company, and then fetches the sub-company list only for accounts
// that wantsSubCompanyList accepts. A failed list keeps the company with an empty list. A failed
// company fetch logs the error and sets the error text, but keeps any company loaded before; in
// that case the company card stays and the error card stays hidden.
QCoro::Task<> SettingsScreen::loadCompanyData() {
    // The QPointer turns null if the screen is deleted during an await, and every later step
    // checks it before touching members.
    const QPointer<SettingsScreen> self(this);
    ApiService &api = m_api; // outlives the screen
    m_loading = true;
    m_errorText.reset();
    // Renders before the first await, so the spinner shows while the request is pending.
    render();
    try {
        QCoro::Task<Company> fetching = api.fetchMyCompany();
        Company company = co_await std::move(fetching);
        if (!self)
            co_return; // nothing left to show it on
        QList<Company> subCompanies;
        // The account is read after the company fetch, so the list decision uses the account as it
        // is at that point.
        const std::optional<Account> account = api.currentAccount().value();
        if (account && wantsSubCompanyList(*account)) {
            try {
                QCoro::Task<QList<Company>> listing = api.fetchSubCompanies();
                subCompanies = co_await std::move(listing);
            } catch (const std::exception &) {
                // The list stays empty.
                subCompanies.clear();
            }
        }
        if (self) {
            m_company = std::move(company);
            m_subCompanies = std::move(subCompanies);
            render();
        }
    } catch (const std::exception &error) {
        qCDebug(lcSettings).noquote() << QStringLiteral("Fehler beim Laden: ") + app::errorText(error);
        if (self)
            m_errorText = QStringLiteral("Unternehmensdaten konnten nicht geladen werden.");
    }
    // Reached both after success and after a caught error, so the spinner always ends for a screen
    // that still exists.
    if (!self)
        co_return;
    m_loading = false;
    render();
}

// Sends all three feature switches, copying two from the current company and replacing only the
// changed one. For example, with provision=true, ranking=false and payslip=true, turning Ranking
// on sends true, true, true. The returned company replaces m_company.
QCoro::Task<> SettingsScreen::saveCompanySwitches(CompanySwitch which, bool value) {
    if (!m_company)
        co_return;
    const QPointer<SettingsScreen> self(this);
    // A copy is taken before the await, so the values sent do not depend on m_company changing
    // during the call.
    const Company current = *m_company;
    CompanySwitches switches;
    switches.provision = which == CompanySwitch::Provision ? value : current.provision;
    switches.ranking = which == CompanySwitch::Ranking ? value : current.ranking;
    switches.payslip = which == CompanySwitch::Payslip ? value : current.payslip;
    try {
        QCoro::Task<Company> saving = m_api.saveCompanySettings(switches);
        Company saved = co_await std::move(saving);
        if (!self)
            co_return;
        m_company = std::move(saved);
        render();
    } catch (const std::exception &error) {
        // On failure m_company stays as it was and only a snackbar reports the error.
        if (self)
            showMessage(u"Fehler beim Speichern: " % app::errorText(error));
    }
}

// Approves the pending join and then waits for a full reload, so the card shows its new form
// before the success message appears. loadCompanyData handles its own load errors, so that message
// follows the approval itself.
QCoro::Task<> SettingsScreen::approveSubCompanyJoin() {
    const QPointer<SettingsScreen> self(this);
    try {
        QCoro::Task<> approving = m_api.approveSubCompany();
        co_await std::move(approving);
        if (!self)
            co_return;
        QCoro::Task<> loading = loadCompanyData();
        co_await std::move(loading);
        if (self)
            showMessage(QStringLiteral("Sub-Company genehmigt."));
    } catch (const std::exception &error) {
        if (self)
            showMessage(u"Fehler: " % app::errorText(error));
    }
}

// Asks for a Company ID in a dialog and sends the trimmed text as a link request. Closing the
// dialog through Abbrechen, or any result that is not true, sends nothing.
QCoro::Task<> SettingsScreen::requestSubCompany() {
    const QPointer<SettingsScreen> self(this);
    ApiService &api = m_api; // outlives the screen
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    // The entry outlives the dialog, which goes when it closes.
    const auto entry = std::make_shared<QString>();
    auto *dialog = new toolkit::AlertDialog;
    dialog->setObjectName(QStringLiteral("subCompanyRequestDialog"));
    dialog->setTitle(QStringLiteral("Sub-Company anfragen"));
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(6);
    QLabel *label = toolkit::makeLabel(QStringLiteral("Company ID"), TextRole::LabelLarge, body);
    auto *field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("subCompanyRequestField"));
    field->setAccessibleName(QStringLiteral("Company ID"));
    field->setMinimumWidth(280);
    label->setBuddy(field);
    bodyColumn->addWidget(label);
    bodyColumn->addWidget(field);
    dialog->setContent(body);
    // The connection's context is the dialog, so it ends when the dialog goes. The shared entry
    // keeps the last typed text for use after the await.
    QObject::connect(field, &QLineEdit::textChanged, dialog, [entry](const QString &text) { *entry = text; });
    dialog->addAction(QStringLiteral("Abbrechen"), false)
        ->setObjectName(QStringLiteral("subCompanyRequestCancel"));
    // This action is added with true; that value is what result.toBool() at the end of the dialog
    // checks for.
    dialog->addAction(QStringLiteral("Anfragen"), true, true)
        ->setObjectName(QStringLiteral("subCompanyRequestSend"));
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("Sub-Company anfragen");
    QCoro::Task<QVariant> showing = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(showing);
    // A dismissed dialog gives a result that converts to false, so the request is not sent.
    if (!self || !result.toBool())
        co_return;
    try {
        QCoro::Task<> requesting = api.requestSubCompanyLink(entry->trimmed());
        co_await std::move(requesting);
        if (self)
            showMessage(QStringLiteral("Anfrage versendet."));
    } catch (const std::exception &error) {
        if (self)
            showMessage(u"Fehler: " % app::errorText(error));
    }
}

// Sets the in-memory flag first, which makes the listener re-render the switch, and then writes it
// to the preferences store under kPreferDesktopMode. If the write throws, the in-memory flag has
// already changed.
QCoro::Task<> SettingsScreen::savePreferDesktopMode(ApiService &api, bool desktop) {
    api.preferDesktopMode().set(desktop);
    QCoro::Task<std::shared_ptr<Preferences>> opening = Preferences::open();
    const std::shared_ptr<Preferences> preferences = co_await std::move(opening);
    QCoro::Task<bool> writing = preferences->setBool(kPreferDesktopMode, desktop);
    co_await std::move(writing);
}

// After saving the preference, builds the next root screen. Desktop mode gives the admin shell.
// Technician mode gives the main shell once permissions are in place and the mobile platform
// services are started; otherwise it shows a permissions screen that creates the main shell later.
QCoro::Task<> SettingsScreen::switchDesktopMode(bool desktop) {
    const QPointer<SettingsScreen> self(this);
    ApiService &api = m_api; // outlives the screen
    try {
        QCoro::Task<> saving = savePreferDesktopMode(api, desktop);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Ansicht nicht gespeichert: ") + app::errorText(error);
        // A failed save only logs a warning and stays on this screen; no screen is built.
        co_return;
    }
    if (!self)
        co_return;
    QWidget *target = nullptr;
    if (desktop) {
        target = createScreen(Screen::AdminShell);
    } else {
        QCoro::Task<bool> checking = technicianPermissionsInPlace();
        const bool inPlace = co_await std::move(checking);
        if (!self)
            co_return;
        if (inPlace) {
            QCoro::Task<> init = initMobilePlatformServices();
            co_await std::move(init);
            if (!self)
                co_return;
            target = createScreen(Screen::MainShell);
        } else {
            // The permissions screen gets a factory rather than a ready shell, so the main shell
            // is created only when that screen calls it.
            target = new PermissionsScreen([] { return createScreen(Screen::MainShell); });
        }
    }
    // replaceAll swaps the whole stack for the new screen. Without a Navigator, nothing would take
    // the new screen, so it is deleted here.
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(self))
        navigator->replaceAll(target);
    else
        delete target;
}

QCoro::Task<> SettingsScreen::copyApiBaseUrl() {
    // Copies the label's text, which render set from apiBaseUrl. The coroutine has no awaits, so
    // it finishes at once.
    QGuiApplication::clipboard()->setText(m_apiUrl->text());
    showMessage(QStringLiteral("API Base URL kopiert"));
    co_return;
}

QCoro::Task<> SettingsScreen::confirmLogout() {
    const QPointer<SettingsScreen> self(this);
    // The account's unsent entries stay through the sign-out: the dialog says
    // how many. The kept account's: known also when the backend was not.
    const std::optional<Account> &account = m_api.keptAccount().value();
    const QString accountId = account ? account->id : QString();
    // Stays 0 when there is no kept account id or the queue cannot be read; logoutQuestion then
    // gets 0.
    qsizetype unsent = 0;
    if (!accountId.isEmpty()) {
        try {
            QCoro::Task<SyncQueueLoad> loading = SyncQueue().loadSyncQueue(accountId);
            const SyncQueueLoad load = co_await std::move(loading);
            unsent = load.entries.size();
        } catch (const std::exception &error) {
            qCDebug(lcSettings).noquote() << u"Warteschlange nicht lesbar: " % app::errorText(error);
        }
    }
    // The queue read may have awaited, so the screen is checked again before any dialog is built.
    if (!self)
        co_return;
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    auto *dialog = new toolkit::Surface;
    dialog->setObjectName(QStringLiteral("logoutDialog"));
    dialog->setRadius(24);
    // The surface colour is taken from the theme through this callback, so the dialog uses the
    // theme's surfaceContainerHigh colour.
    dialog->setColor(
        toolkit::ThemeColor([](const toolkit::ThemeData &t) { return t.colors.surfaceContainerHigh; }));
    dialog->setMinimumWidth(320);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    QLabel *title = toolkit::makeLabel(QStringLiteral("Abmelden?"), TextRole::HeadlineSmall, dialog);
    title->setObjectName(QStringLiteral("logoutDialogTitle"));
    title->setAlignment(Qt::AlignCenter);
    QLabel *message = toolkit::makeLabel(logoutQuestion(unsent), TextRole::BodyMedium, dialog);
    message->setObjectName(QStringLiteral("logoutDialogMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(message);
    auto *actions = new QHBoxLayout;
    QPushButton *cancel =
        toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("logoutDialogCancel"));
    toolkit::onThemeChanged(cancel, [cancel](const toolkit::ThemeData &t) {
        cancel->setStyleSheet(QString(u"QPushButton { color: " % toolkit::cssColor(t.hint) % u"; }"));
    });
    QPushButton *confirm =
        toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Abmelden"), dialog);
    confirm->setObjectName(QStringLiteral("logoutDialogConfirm"));
    toolkit::onThemeChanged(confirm, [confirm](const toolkit::ThemeData &t) {
        confirm->setStyleSheet(
            QString(u"QPushButton { color: white; background-color: " % toolkit::cssColor(t.colors.primary) %
                    u"; border-radius: 12px; padding: 10px 20px; }"));
    });
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addStretch(1);
    actions->addWidget(confirm);
    actions->addStretch(1);
    column->addLayout(actions);
    // Cancel closes the enclosing modal overlay with false. If the dialog is not inside an
    // overlay, the click does nothing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog]() {
        if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(dialog))
            overlay->close(false);
    });
    // The sign-out replaces the whole stack; the dialog goes with it.
    ApiService &api = m_api;
    // Captures only the ApiService, not the screen, so the confirm action does not reach into the
    // screen when it runs.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [&api]() { api.logout(); });
    toolkit::DialogOptions options;
    // The navigator's surface is turned off here, while the dialog sets its own radius and colour
    // above.
    options.surface = false;
    options.accessibleName = QStringLiteral("Abmelden?");
    QCoro::Task<QVariant> showing = navigator->showDialog(dialog, options);
    // The dialog's result is not used: cancelling only closes it, and confirming acts through
    // api.logout.
    co_await std::move(showing);
}

} // namespace quorvel::app
