/*
 * Shows an employee shell: a body holding one page at a time above a floating, rounded navigation
 * bar with two destinations, the dashboard at index 0 and the settings. Selecting a destination
 * deletes the shown page and creates the other, so pages keep no state across switches. Each
 * render also reinstalls the service's auth interceptor. The shell publishes the height its bar
 * covers as a dynamic property and copies it onto its Navigator page whenever it is shown or
 * reparented.
 */
#include "app/shells/main_shell.h"

#include "app/core/api/api_service.h"
#include "app/shells/shells_log.h"
#include "app/ui/screen_table.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/navigation_bar.h"
#include "toolkit/widgets/surface.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kBarInset = 12;
constexpr int kBarHeight = 68;
constexpr qreal kBarRadius = 22;

// Name of the dynamic property carrying the height reserved at the bottom: bar height plus bottom
// inset, 68 + 12 = 80.
const char *const kBottomInset = "qvBottomInset";

// The surface lifted by a touch of the brand colour, so the bar stands out
// from a page of the same surface colour.
QColor barColor(const toolkit::ThemeData &t) {
    return toolkit::blend(t.colors.surface, toolkit::withOpacity(t.colors.primary, 0.08));
}

toolkit::NavigationBarStyle barStyle(const toolkit::ThemeData &t) {
    toolkit::NavigationBarStyle s = t.navigationBar;
    s.height = kBarHeight;
    s.background = barColor(t);
    s.indicator = t.colors.primary;
    s.selectedIcon = Qt::white;
    s.selectedLabel = t.colors.primary;
    s.unselectedIcon = t.colors.onSurface;
    s.unselectedLabel = t.colors.onSurface;
    s.label = t.textTheme.labelSmall;
    s.labelBehavior = toolkit::LabelBehavior::OnlyShowSelected;
    return s;
}

QWidget *createPage(int index) {
    // Any index other than 0 gives the settings screen; selectDestination keeps indexes below
    // kPageCount.
    return createScreen(index == 0 ? Screen::EmployeeDashboard : Screen::Settings);
}

} // namespace

MainShell::MainShell(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("mainShell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("mainShellBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);

    m_barArea = new QWidget(this);
    auto *barLayout = new QVBoxLayout(m_barArea);
    // No top margin; 12 pixels left, right and below so the rounded bar floats off the window
    // edges.
    barLayout->setContentsMargins(kBarInset, 0, kBarInset, kBarInset);
    auto *clip = new toolkit::Surface(m_barArea);
    clip->setRadius(kBarRadius);
    clip->setColor(toolkit::ThemeColor(barColor));
    clip->setElevation(3);
    auto *clipLayout = new QVBoxLayout(clip);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    m_bar = new toolkit::NavigationBar(clip);
    m_bar->setObjectName(QStringLiteral("mainShellNavigationBar"));
    m_bar->setAccessibleName(QStringLiteral("Navigation"));
    m_bar->setDestinations({
        {QStringLiteral("Dashboard"), toolkit::glyphs::spaceDashboard, toolkit::glyphs::dashboard},
        {QStringLiteral("Einstellungen"), toolkit::glyphs::settings, toolkit::glyphs::settings},
    });
    clipLayout->addWidget(m_bar);
    barLayout->addWidget(clip);
    layout->addWidget(m_barArea);
    connect(m_bar, &toolkit::NavigationBar::destinationSelected, this, &MainShell::selectDestination);
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &t) { m_bar->setStyle(barStyle(t)); });
    // A theme change also runs render, which reinstalls the interceptor and reselects the bar but
    // keeps the shown page.
    connect(toolkit::ThemeController::instance(), &toolkit::ThemeController::themeChanged, this,
            [this]() { render(); });

    setProperty(kBottomInset, kBarHeight + kBarInset);
    render();
}

void MainShell::selectDestination(int index) {
    if (index < 0 || index >= kPageCount)
        return;
    m_selected = index;
    render();
}

void MainShell::render() {
    // Every build takes the interceptor over from whoever installed it last.
    m_api.installAuthInterceptor();
    m_bar->setSelectedIndex(m_selected);
    // An unchanged selection with a live page stops here, so repeated renders keep the page and
    // its state.
    if (m_shown == m_selected && m_page)
        return;
    // The page that is left goes; only the shown page exists.
    if (m_page) {
        m_bodyLayout->removeWidget(m_page);
        // m_page is guarded, so a page deleted elsewhere reads as null and a new one is simply
        // built.
        delete m_page.data();
    }
    QWidget *page = createPage(m_selected);
    m_bodyLayout->addWidget(page);
    page->show();
    m_page = page;
    m_shown = m_selected;
    qCDebug(lcShells).noquote() << QStringLiteral("main shell page: %1").arg(m_selected);
}

bool MainShell::event(QEvent *event) {
    // Runs the base handling first, so the inset is forwarded after the show or reparent has taken
    // effect.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        forwardBottomInset();
    return handled;
}

void MainShell::forwardBottomInset() {
    // Snack bars keep above the bar also when the shell lies inside another page.
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    QWidget *page = navigator ? navigator->pageOf(this) : nullptr;
    // Writes only when the value differs, and never onto the shell itself when the shell is its
    // own page.
    if (page && page != this && page->property(kBottomInset) != property(kBottomInset))
        page->setProperty(kBottomInset, property(kBottomInset));
}

} // namespace quorvel::app
