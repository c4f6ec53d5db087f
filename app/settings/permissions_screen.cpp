/*
 * Runs the permissions onboarding. The screen holds one PermissionItem per permission, reads each
 * status through push messaging or the permission service, and mirrors the state into
 * PermissionTile cards and two buttons through render(). State lives in m_items and four flags
 * (m_busy, m_allGranted, m_notificationRequestRunning, m_proceeding), and changes that show on
 * screen are followed by render(). Requests start from the main button for all items or from a
 * tile for one, and both paths then call refreshPermissionStatuses, which continues to the next
 * screen once every item is granted. Coroutines keep a QPointer to the screen and stop after an
 * await if it was destroyed meanwhile.
 */
#include "app/settings/permissions_screen.h"

#include "app/core/model/errors.h"
#include "app/core/platform/push_messaging.h"
#include "app/core/startup/platform_services.h"
#include "app/settings/permissions_log.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/tap_card.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/async.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// The granted colour, shared by the badge fill, the badge icon and the trailing check.
const QColor kGranted(0x4C, 0xAF, 0x50);

// Only Camera maps to "camera"; every other permission yields "notification". The result feeds
// object names such as permissionTile_camera.
QString permissionName(Permission permission) {
    return permission == Permission::Camera ? QStringLiteral("camera") : QStringLiteral("notification");
}

} // namespace

// Both items start as Denied; their real statuses arrive only with the first
// refreshPermissionStatuses, which the screen starts on construction.
QList<PermissionItem> technicianPermissionItems() {
    return {
        {Permission::Notification, QStringLiteral("Benachrichtigungen"),
         QStringLiteral("Für Updates zu Anträgen, Services und Nachrichten."), PermissionStatus::Denied},
        {Permission::Camera, QStringLiteral("Kamera"), QStringLiteral("Für Barcode-Scan und Foto-Uploads."),
         PermissionStatus::Denied},
    };
}

// The coroutine finishes without awaiting anything.
QCoro::Task<bool> technicianPermissionsInPlace() {
    co_return true;
}

// The round badge: a check in green when granted, else a lock in the primary colour.
class PermissionBadge : public QWidget {
public:
    explicit PermissionBadge(QWidget *parent)
        : QWidget(parent) {
        // A fixed square, so drawEllipse on rect() in paintEvent gives a circle; the icon starts
        // as the lock, matching m_granted false.
        setFixedSize(44, 44);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_icon = new toolkit::IconLabel(glyphs::lockOutline, 24, {}, this);
        layout->addWidget(m_icon, 0, Qt::AlignCenter);
    }
    // Swaps glyph and colour together and calls update() so paintEvent redraws the circle in the
    // new base colour.
    void setGranted(bool granted) {
        m_granted = granted;
        m_icon->setGlyph(granted ? glyphs::check : glyphs::lockOutline);
        m_icon->setColor(granted ? toolkit::colors::fixed(kGranted) : toolkit::colors::primary());
        update();
    }

protected:
    // Reads the theme's primary colour on every paint instead of storing it, and fills the circle
    // at 12% opacity of the base colour.
    void paintEvent(QPaintEvent *) override {
        const QColor base = m_granted ? kGranted : toolkit::currentTheme().colors.primary;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toolkit::withOpacity(base, 0.12));
        p.drawEllipse(rect());
    }

private:
    toolkit::IconLabel *m_icon = nullptr;
    bool m_granted = false;
};

// Builds the badge, the text column and a fixed 24×24 trailing slot whose content render()
// replaces on each state change; clicks on the button go to activate().
PermissionTile::PermissionTile(const PermissionItem &item, std::function<void()> onRequest, bool busy,
                               QWidget *parent)
    : QPushButton(parent)
    , m_item(item)
    , m_onRequest(std::move(onRequest))
    , m_busy(busy) {
    // One name per permission, so the two tiles can be found apart with findChild.
    setObjectName(u"permissionTile_" % permissionName(item.permission));
    setFlat(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &QPushButton::clicked, this, &PermissionTile::activate);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    m_badge = new PermissionBadge(this);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = toolkit::makeLabel(item.title, toolkit::TextRole::TitleMedium, this);
    title->setObjectName(QStringLiteral("permissionTileTitle"));
    QLabel *description = toolkit::makeLabel(item.description, toolkit::TextRole::BodyMedium, this);
    description->setObjectName(QStringLiteral("permissionTileDescription"));
    description->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    m_trailing = new QWidget(this);
    m_trailing->setFixedSize(24, 24);
    m_trailingLayout = new QVBoxLayout(m_trailing);
    m_trailingLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    // The whole card takes the taps.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Must run after the loop above: widgets created later, such as the trailing icon, are not
    // covered by it and set the attribute themselves.
    render();
}

// QPushButton bases its own hint on text and icon, which are empty here, so the size comes from
// the child layout.
QSize PermissionTile::sizeHint() const {
    return layout()->sizeHint();
}

QSize PermissionTile::minimumSizeHint() const {
    return layout()->minimumSize();
}

// Called by PermissionsScreen::render on every state change; render() rebuilds the trailing widget
// even when nothing changed.
void PermissionTile::setItem(const PermissionItem &item, bool busy) {
    m_item = item;
    m_busy = busy;
    render();
}

void PermissionTile::render() {
    const bool granted = isGranted();
    m_badge->setGranted(granted);
    // Deletes the previous trailing widget and its layout item before adding the new one, so the
    // slot holds at most one widget.
    while (QLayoutItem *old = m_trailingLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    QWidget *end = nullptr;
    // Precedence: granted beats busy and busy beats the idle chevron, so a granted tile never
    // shows a spinner even while the screen is busy.
    if (granted) {
        end = new toolkit::IconLabel(glyphs::checkCircle, 24, toolkit::colors::fixed(kGranted), m_trailing);
        end->setObjectName(QStringLiteral("permissionTileGranted"));
    } else if (m_busy) {
        auto *spinner = new toolkit::Spinner(m_trailing);
        spinner->setDiameter(18);
        spinner->setStrokeWidth(2);
        spinner->setObjectName(QStringLiteral("permissionTileSpinner"));
        end = spinner;
    } else {
        end =
            new toolkit::IconLabel(glyphs::chevronRight, 20, toolkit::colors::onSurfaceVariant(), m_trailing);
        end->setObjectName(QStringLiteral("permissionTileChevron"));
    }
    // Created after the constructor's loop, so it must be made transparent here or it would catch
    // clicks on its area.
    end->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_trailingLayout->addWidget(end, 0, Qt::AlignCenter);
    // Added to a parent that may already be shown, where a new child stays hidden until shown
    // explicitly.
    end->show();
    // The hand cursor appears only when a tap would run the request.
    setCursor(granted || m_busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QString state;
    if (granted)
        state = QStringLiteral("erteilt");
    else if (m_busy)
        state = QStringLiteral("wird angefragt");
    else
        state = QStringLiteral("nicht erteilt");
    // For example "Kamera, nicht erteilt" for an idle camera tile.
    setAccessibleName(m_item.title % u", " % state);
    setAccessibleDescription(m_item.description);
    update();
}

void PermissionTile::activate() {
    // Uses the same precedence as render, so a tap on a granted or busy tile, or on one without an
    // action, does nothing.
    if (isGranted() || m_busy || !m_onRequest)
        return;
    m_onRequest();
}

void PermissionTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Pressed and hover looks are drawn only for tiles that react to taps; the focus ring shows in
    // every state.
    const bool reacts = !isGranted() && !m_busy;
    paintTapCard(p, rect(), reacts && isDown(), reacts && underMouse(), hasFocus());
}

PermissionsScreen::PermissionsScreen(NextScreen next, QWidget *parent)
    : QWidget(parent)
    , m_next(std::move(next))
    , m_items(technicianPermissionItems()) {
    setObjectName(QStringLiteral("permissionsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new toolkit::Scaffold(this);
    outer->addWidget(scaffold);
    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, QStringLiteral("Berechtigungen"));
    scaffold->setAppBar(bar);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    QLabel *title = toolkit::makeLabel(QStringLiteral("Bitte erlaube die folgenden Zugriffe"),
                                       toolkit::TextRole::TitleLarge, body);
    title->setObjectName(QStringLiteral("permissionsTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    QLabel *intro = toolkit::makeLabel(
        QStringLiteral(
            "Die App benötigt diese Berechtigungen, um Kamera-Scans, Uploads und Benachrichtigungen "
            "bereitzustellen."),
        toolkit::TextRole::BodyMedium, body);
    intro->setObjectName(QStringLiteral("permissionsIntro"));
    intro->setWordWrap(true);
    setThemedTextColor(intro, hintColor());
    column->addWidget(intro);
    column->addSpacing(16);

    // The tiles take the free height; they scroll when it is too small.
    auto *scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("permissionsTiles"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *tilesHost = new QWidget;
    tilesHost->setAutoFillBackground(false);
    auto *tiles = new QVBoxLayout(tilesHost);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    // Each tile starts requestFromTile for its own permission; tiles are created idle and render()
    // sets their busy state later.
    for (const PermissionItem &item : m_items) {
        const Permission permission = item.permission;
        auto *tile = new PermissionTile(
            item, [this, permission]() { QCoro::Task<> requesting = requestFromTile(permission); }, false,
            tilesHost);
        m_tiles.append(tile);
        tiles->addWidget(tile);
    }
    // The stretch keeps the tiles packed at the top when the scroll area is taller than they are.
    tiles->addStretch(1);
    scroll->setWidget(tilesHost);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addSpacing(12);

    // The text is left empty here and set by render().
    m_mainButton = toolkit::makeButton(toolkit::ButtonVariant::Filled, QString(), body);
    m_mainButton->setObjectName(QStringLiteral("permissionsMainButton"));
    m_mainButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_mainButton);
    // The same button either continues or requests, depending on m_allGranted at the moment of the
    // click.
    connect(m_mainButton, &QPushButton::clicked, this, [this]() {
        if (m_allGranted) {
            QCoro::Task<> proceeding = proceedAfterPermissions();
        } else {
            QCoro::Task<> requesting = requestAllPermissions();
        }
    });
    column->addSpacing(4);
    m_settingsButton = toolkit::makeButton(toolkit::ButtonVariant::Text,
                                           QStringLiteral("Berechtigungen in den Einstellungen anpassen"),
                                           body, glyphs::settings);
    m_settingsButton->setObjectName(QStringLiteral("permissionsSettingsButton"));
    column->addWidget(m_settingsButton, 0, Qt::AlignHCenter);
    connect(m_settingsButton, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> opening = openAppSettings(); });
    scaffold->setBody(body);

    // render runs first so the buttons have text before the first asynchronous reading, started
    // next, can update them.
    render();
    QCoro::Task<> refreshing = startRefresh();
}

// During a request-all every tile is busy; otherwise only the notification tile is, and only while
// its request runs. The camera request sets no flag, so its tile stays idle.
bool PermissionsScreen::tileBusy(const PermissionItem &item) const {
    return m_busy || (m_notificationRequestRunning && item.permission == Permission::Notification);
}

void PermissionsScreen::render() {
    // Bounded by both list sizes so neither list is indexed past its end.
    for (qsizetype i = 0; i < m_items.size() && i < m_tiles.size(); ++i)
        m_tiles[i]->setItem(m_items[i], tileBusy(m_items[i]));
    m_mainButton->setText(m_allGranted ? QStringLiteral("Weiter")
                                       : QStringLiteral("Alle Berechtigungen erteilen"));
    // Disabled only during a request-all that has not yet found everything granted; "Weiter" stays
    // clickable.
    m_mainButton->setEnabled(m_allGranted || !m_busy);
    m_settingsButton->setVisible(!m_allGranted);
}

// Notifications are read from push messaging first: Authorized maps to Granted, Provisional to
// Provisional, any other answer to Denied. If push throws a std::exception, control falls through
// to the permission service, which also answers for the camera; its exceptions reach the caller.
QCoro::Task<PermissionStatus> PermissionsScreen::permissionStatusOf(Permission permission) {
    if (permission == Permission::Notification) {
        try {
            const PushMessaging push;
            QCoro::Task<PushAuthorization> reading = push.getNotificationSettings();
            const PushAuthorization authorization = co_await std::move(reading);
            switch (authorization) {
            case PushAuthorization::Authorized:
                co_return PermissionStatus::Granted;
            case PushAuthorization::Provisional:
                co_return PermissionStatus::Provisional;
            default:
                co_return PermissionStatus::Denied;
            }
        } catch (const std::exception &) {
            // Push messaging is never initialised in this build: the permission service answers.
        }
    }
    const PermissionService service;
    QCoro::Task<PermissionStatus> reading = service.status(permission);
    const PermissionStatus status = co_await std::move(reading);
    co_return status;
}

QCoro::Task<> PermissionsScreen::requestOnePermission(Permission permission) {
    const PermissionService service;
    // The camera goes straight to the permission service and its answer is discarded; callers read
    // the statuses again afterwards.
    if (permission == Permission::Camera) {
        QCoro::Task<PermissionStatus> requesting = service.request(permission);
        co_await std::move(requesting);
        co_return;
    }
    const QPointer<PermissionsScreen> self(this);
    // Notification path: the flag keeps the notification tile's spinner up for the whole request.
    m_notificationRequestRunning = true;
    render();
    // A service failure is held until the flag is cleared and the screen rendered again, then
    // rethrown, so the spinner does not stay after an error.
    std::exception_ptr failure;
    bool pushAnswered = false;
    try {
        const PushMessaging push;
        QCoro::Task<PushAuthorization> asking = push.requestPermission();
        co_await std::move(asking);
        // The push answer itself is discarded; success only means the service fallback is skipped.
        pushAnswered = true;
    } catch (const std::exception &) {
        // Falls back to the permission service below.
    }
    if (!pushAnswered) {
        try {
            QCoro::Task<PermissionStatus> requesting = service.request(permission);
            co_await std::move(requesting);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Members are touched only if the screen survived the awaits.
    if (self) {
        m_notificationRequestRunning = false;
        render();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> PermissionsScreen::requestAllPermissions() {
    // Ignored while a pass is running, so repeated taps start only one.
    if (m_busy)
        co_return;
    const QPointer<PermissionsScreen> self(this);
    m_busy = true;
    render();
    try {
        // Iterates a copy because a refresh started from a tile can rewrite m_items while this
        // coroutine is suspended.
        const QList<PermissionItem> items = m_items;
        for (const PermissionItem &item : items) {
            QCoro::Task<PermissionStatus> reading = permissionStatusOf(item.permission);
            const PermissionStatus status = co_await std::move(reading);
            if (!self)
                co_return;
            // Only items not already Granted are requested, so a Provisional notification is asked
            // again. The loop is sequential: the camera request starts only after the notification
            // request finishes.
            if (status != PermissionStatus::Granted) {
                QCoro::Task<> requesting = requestOnePermission(item.permission);
                co_await std::move(requesting);
                if (!self)
                    co_return;
            }
        }
        // This refresh may itself continue to the next screen.
        QCoro::Task<> refreshing = refreshPermissionStatuses();
        co_await std::move(refreshing);
    } catch (const std::exception &error) {
        qCDebug(lcPermissions).noquote()
            << QStringLiteral("Berechtigungen nicht angefragt: ") + errorText(error);
    }
    if (!self)
        co_return;
    m_busy = false;
    render();
}

// Not guarded by m_busy, since the tile's activate already refuses while busy; errors are logged
// and not rethrown.
QCoro::Task<> PermissionsScreen::requestFromTile(Permission permission) {
    const QPointer<PermissionsScreen> self(this);
    try {
        QCoro::Task<> requesting = requestOnePermission(permission);
        co_await std::move(requesting);
        if (!self)
            co_return;
        QCoro::Task<> refreshing = refreshPermissionStatuses();
        co_await std::move(refreshing);
    } catch (const std::exception &error) {
        qCDebug(lcPermissions).noquote()
            << QStringLiteral("Berechtigung nicht angefragt: ") + errorText(error);
    }
}

QCoro::Task<> PermissionsScreen::refreshPermissionStatuses() {
    // A failure of the permission service reaches the caller; the statuses
    // keep their last values.
    const QPointer<PermissionsScreen> self(this);
    // All answers are collected before any status is written, so a read that throws leaves every
    // status at its last value.
    QList<PermissionStatus> answers;
    const QList<PermissionItem> items = m_items;
    for (const PermissionItem &item : items) {
        QCoro::Task<PermissionStatus> reading = permissionStatusOf(item.permission);
        const PermissionStatus status = co_await std::move(reading);
        answers.append(status);
        if (!self)
            co_return;
    }
    // Example: Granted plus Provisional gives false and keeps the request-all button; two Granted
    // give true, which also starts proceedAfterPermissions. An empty item list counts as all
    // granted.
    bool all = true;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Items without an answer, which can happen only if m_items grew during the awaits, count
        // as Denied.
        m_items[i].status = i < answers.size() ? answers[i] : PermissionStatus::Denied;
        all = all && m_items[i].status == PermissionStatus::Granted;
    }
    m_allGranted = all;
    render();
    // Continues on its own whenever everything is granted, including on the first reading.
    if (m_allGranted)
        QCoro::Task<> proceeding = proceedAfterPermissions();
}

QCoro::Task<> PermissionsScreen::startRefresh() {
    try {
        QCoro::Task<> refreshing = refreshPermissionStatuses();
        co_await std::move(refreshing);
    } catch (const std::exception &error) {
        qCDebug(lcPermissions).noquote() << QStringLiteral("Status nicht gelesen: ") + errorText(error);
    }
}

QCoro::Task<> PermissionsScreen::proceedAfterPermissions() {
    // m_proceeding stays true after a navigation, so the automatic continue and a "Weiter" tap
    // cannot navigate twice.
    if (m_proceeding)
        co_return;
    m_proceeding = true;
    const QPointer<PermissionsScreen> self(this);
    try {
        // Waits on toolkit::nextTurn, then initialises the platform services; a failure there is
        // logged and navigation still goes ahead.
        QCoro::Task<> drawn = toolkit::nextTurn();
        co_await std::move(drawn);
        QCoro::Task<> init = initMobilePlatformServices();
        co_await std::move(init);
    } catch (const std::exception &error) {
        qCDebug(lcPermissions).noquote() << QStringLiteral("Plattformdienste: ") + errorText(error);
    }
    if (!self)
        co_return;
    toolkit::Navigator *navigator = toolkit::Navigator::of(self);
    // Without a navigator or a factory for the next screen, the flag is reset so a later attempt
    // can try again.
    if (!navigator || !m_next) {
        m_proceeding = false;
        co_return;
    }
    // Replaces this page: alone on the stack the whole stack is replaced,
    // on top of others it is closed and the next screen takes its place.
    if (navigator->depth() <= 1) {
        navigator->replaceAll(m_next());
        co_return;
    }
    // The page is closed before the push, so the next screen takes its place instead of stacking
    // above it.
    navigator->close(self);
    navigator->push(m_next(), toolkit::ResultCallback());
}

// The bool answer is ignored and only failures are logged; statuses are not read again here.
QCoro::Task<> PermissionsScreen::openAppSettings() {
    try {
        const PermissionService service;
        QCoro::Task<bool> opening = service.openAppSettings();
        co_await std::move(opening);
    } catch (const std::exception &error) {
        qCDebug(lcPermissions).noquote()
            << QStringLiteral("Einstellungen nicht geöffnet: ") + errorText(error);
    }
}

} // namespace quorvel::app
