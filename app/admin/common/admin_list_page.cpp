/*
 * Builds the shared scaffold of an admin list page: an app bar with the menu, an optional create
 * action and refresh, and a body whose stacked widget switches between a spinner page and the
 * page's content. A BreakpointWatcher on the window width at 900 px calls render(), which shows
 * the menu button on narrow windows and chooses between the app-bar create icon and a floating
 * button. The body's event filter keeps the floating button in its bottom-right corner on every
 * resize. Pages supply content through setContent() and the create callback through
 * setCreateAction().
 */
#include "app/admin/common/admin_list_page.h"

#include "app/admin/common/admin_layout.h"
#include "app/ui/admin_menu_scope.h"
#include "app/ui/server_url_tap_title.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/spinner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::app::admin {

namespace {
constexpr int kFabMargin = 16;
constexpr int kLoadFailureMs = 4000;
} // namespace

AdminListPage::AdminListPage(const QString &title, QWidget *parent)
    : toolkit::Scaffold(parent)
    , m_title(title) {
    setObjectName(QStringLiteral("adminListPage"));
    setAccessibleName(title);

    m_bar = new toolkit::AppBar;
    m_bar->setTitleWidget(new ServerUrlTapTitle(title));
    m_menu = m_bar->setLeadingIcon(toolkit::glyphs::menu, QStringLiteral("Menü"));
    m_menu->setObjectName(QStringLiteral("adminMenuButton"));
    connect(m_menu, &QAbstractButton::clicked, this, [this]() { openAdminMenu(this); });
    // The create action sits before the refresh button; pages without one keep it hidden.
    m_createIcon = m_bar->addIconAction(toolkit::glyphs::add, QString());
    m_createIcon->setObjectName(QStringLiteral("adminCreateAction"));
    m_createIcon->hide();
    // The callback is checked because a page may never set one.
    connect(m_createIcon, &QAbstractButton::clicked, this, [this]() {
        if (m_onCreate)
            m_onCreate();
    });
    m_refresh = m_bar->addIconAction(toolkit::glyphs::refresh, QStringLiteral("Aktualisieren"));
    m_refresh->setObjectName(QStringLiteral("adminRefreshButton"));
    m_refresh->setToolTip({}); // the refresh button has no tooltip, only its accessible name
    connect(m_refresh, &QAbstractButton::clicked, this, [this]() {
        if (m_onRefresh)
            m_onRefresh();
    });
    // A 16 px spacer after the last action keeps refresh away from the bar's edge.
    auto *gap = new QWidget;
    gap->setFixedSize(16, 1);
    m_bar->addActionWidget(gap);
    setAppBar(m_bar);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("adminListBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(body);
    m_stack->setObjectName(QStringLiteral("adminListStack"));
    m_spinnerPage = new QWidget;
    m_spinnerPage->setObjectName(QStringLiteral("adminListSpinnerPage"));
    auto *spinnerLayout = new QVBoxLayout(m_spinnerPage);
    m_spinner = new toolkit::Spinner(m_spinnerPage);
    m_spinner->setObjectName(QStringLiteral("adminListSpinner"));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_spinnerPage);
    bodyLayout->addWidget(m_stack);
    // The body's resize events reach eventFilter(), which repositions the floating button.
    body->installEventFilter(this);
    setBody(body);

    m_width = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {int(kWideWindowWidth)});
    connect(m_width, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });
    // Before setCreateAction() there is no floating button, so this first render only decides the
    // menu button's visibility.
    render();
}

// The new content is added but not made current, since the spinner page is already in the stack;
// setLoading(false) shows it.
void AdminListPage::setContent(QWidget *content) {
    if (m_content) {
        m_stack->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    m_stack->addWidget(content);
}

void AdminListPage::setCreateAction(const QString &label, char32_t glyph, std::function<void()> onCreate) {
    m_onCreate = std::move(onCreate);
    m_createIcon->setGlyph(glyph);
    m_createIcon->setAccessibleName(label);
    m_createIcon->setToolTip(label);
    // The floating button is created once, on the first call, with that call's label and glyph;
    // later calls reuse it.
    if (!m_createFab) {
        // Its parent is the body, not a layout, so placeCreateButton() positions it over the stack
        // by hand.
        m_createFab =
            toolkit::makeButton(toolkit::ButtonVariant::Filled, label, m_stack->parentWidget(), glyph);
        m_createFab->setObjectName(QStringLiteral("adminCreateButton"));
        m_createFab->setMinimumHeight(56);
        connect(m_createFab, &QAbstractButton::clicked, this, [this]() {
            if (m_onCreate)
                m_onCreate();
        });
    }
    render();
}

void AdminListPage::setLoading(bool loading) {
    // Without content, the spinner page stays current even when loading is false.
    m_stack->setCurrentWidget(loading || !m_content ? m_spinnerPage : m_content);
}

bool AdminListPage::isLoading() const {
    return m_stack->currentWidget() == m_spinnerPage;
}

void AdminListPage::showLoadFailure(const QString &message) {
    toolkit::SnackBarOptions options;
    options.durationMs = kLoadFailureMs;
    toolkit::showSnackBar(this, message, options);
}

void AdminListPage::render() {
    const qreal window = m_width->width();
    m_menu->setVisible(showsMenuButton(window));
    const bool fab = createActionPlacement(window) == CreateActionPlacement::FloatingButton;
    // Before setCreateAction() both create controls stay hidden.
    if (m_createFab) {
        m_createIcon->setVisible(!fab);
        m_createFab->setVisible(fab);
        placeCreateButton();
    }
    // The posted layout request makes the app bar lay out its actions again after their visibility
    // changed.
    QCoreApplication::postEvent(m_bar, new QEvent(QEvent::LayoutRequest));
}

void AdminListPage::placeCreateButton() {
    if (!m_createFab)
        return;
    QWidget *body = m_stack->parentWidget();
    // Example: on an 800 x 600 body with a 160 x 56 hint, the button goes to (624, 528).
    const QSize hint = m_createFab->sizeHint().expandedTo(QSize(0, 56));
    m_createFab->setGeometry(body->width() - hint.width() - kFabMargin,
                             body->height() - hint.height() - kFabMargin, hint.width(), hint.height());
    // Raising keeps the button above the stack, which shares the same parent.
    m_createFab->raise();
}

bool AdminListPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_stack->parentWidget() && event->type() == QEvent::Resize)
        placeCreateButton();
    // Every event, the body's resize included, still goes on to the scaffold's own filter.
    return toolkit::Scaffold::eventFilter(watched, event);
}

} // namespace quorvel::app::admin
