/*
 * Lays out the admin shell as a row: a rail panel, a spacing item, and a page panel holding a
 * stacked widget with one slot per navigation entry. render() brings widgets in line with state.
 * It re-reads the entries and rebuilds the slots when their count changes. It builds pages (all
 * when wide, on demand when narrow), switches the panel look at the breakpoint and updates the
 * rail. selectPage, toggleRail and the breakpoint watcher all end in render; theme changes only
 * restyle the rail and panels. m_slots holds QPointers, so a deleted page reads as null.
 */
#include "app/shells/admin_shell.h"

#include "app/shells/quick_access_panel.h"
#include "app/shells/shells_log.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/navigation_rail.h"
#include "toolkit/widgets/surface.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

using toolkit::ThemeData;
using toolkit::withOpacity;

namespace {

constexpr int kPanelMargin = 16;
constexpr qreal kPanelRadius = 28;
// The surface effect draws its shadow at 35 % of the colour's alpha and
// spreads it with 1.5 x elevation: these give about 8 down and 20 of blur.
constexpr qreal kPanelElevation = 16;
constexpr qreal kShadowStrength = 0.35;

QColor panelColor(const ThemeData &t) {
    return t.isDark() ? toolkit::darken(t.colors.surface, 0.2) : QColor(Qt::white);
}

QColor panelBorder(const ThemeData &t) {
    return withOpacity(t.colors.primary, t.isDark() ? 0.10 : 0.05);
}

QColor panelShadow(const ThemeData &t) {
    // The target shadow alphas are divided by the 0.35 the surface applies, so the drawn shadow
    // ends near them. Dark: 0.30 / 0.35 is about 0.857. Light: 0.05 / 0.35 is about 0.143. Both
    // are capped at 1.
    return withOpacity(Qt::black, std::min(1.0, (t.isDark() ? 0.30 : 0.05) / kShadowStrength));
}

QList<toolkit::NavigationDestination> destinationsOf(const QList<AdminNavItem> &entries) {
    QList<toolkit::NavigationDestination> list;
    for (const AdminNavItem &item : entries)
        list.append({item.label, item.icon, item.selectedIcon});
    return list;
}

// Compares only what the rail shows, and lists of different length are unequal. The page builders
// cannot be compared, so entries with equal labels and icons count as unchanged.
bool sameDestinations(const QList<AdminNavItem> &a, const QList<AdminNavItem> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const AdminNavItem &x, const AdminNavItem &y) {
                          return x.label == y.label && x.icon == y.icon && x.selectedIcon == y.selectedIcon;
                      });
}

} // namespace

AdminShell::AdminShell(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_width(new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kAdminWideBreakpoint})) {
    setObjectName(QStringLiteral("adminShell"));
    buildLayout();
    connect(m_width, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });
    toolkit::onThemeChanged(this, [this](const ThemeData &) {
        applyRailStyle();
        applyPanelLook();
    });
    // The first render sees m_rendered false, so it applies the layout and the rail's destinations
    // regardless of earlier state.
    render();
}

void AdminShell::buildLayout() {
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);

    m_railPanel = new toolkit::Surface(this);
    m_railPanel->setObjectName(QStringLiteral("adminRailPanel"));
    m_railPanel->setRadius(kPanelRadius);
    m_railPanel->setColor(toolkit::ThemeColor(panelColor));
    m_railPanel->setBorder(toolkit::ThemeColor(panelBorder), 1);
    m_railPanel->setShadowColor(toolkit::ThemeColor(panelShadow));
    m_railPanel->setElevation(kPanelElevation);
    // The rail's own labels stay inside; nothing needs clipping.
    m_railPanel->setClip(false);
    auto *railLayout = new QVBoxLayout(m_railPanel);
    railLayout->setContentsMargins(0, 0, 0, 0);
    m_rail = new toolkit::NavigationRail(m_railPanel);
    m_rail->setObjectName(QStringLiteral("adminRail"));
    m_rail->setAccessibleName(QStringLiteral("Navigation"));
    m_railToggle = new toolkit::IconButton(toolkit::glyphs::menuOpen, QString());
    m_railToggle->setObjectName(QStringLiteral("adminRailToggle"));
    m_railToggle->setGlyphColor(toolkit::colors::primary());
    connect(m_railToggle, &QAbstractButton::clicked, this, [this]() { toggleRail(); });
    m_rail->setLeading(m_railToggle, QMargins(0, 24, 0, 24));
    // Queued: a new list of entries replaces the rail's buttons, which must
    // not happen inside the click of one of them.
    connect(m_rail, &toolkit::NavigationRail::destinationSelected, this, &AdminShell::selectPage,
            Qt::QueuedConnection);
    railLayout->addWidget(m_rail);
    m_row->addWidget(m_railPanel);
    // This spacing is item 1 of the row, which render resizes by index; inserting an item before
    // it would make render resize the wrong item.
    m_row->addSpacing(kPanelMargin);

    m_pagePanel = new toolkit::Surface(this);
    m_pagePanel->setObjectName(QStringLiteral("adminPagePanel"));
    auto *pageLayout = new QVBoxLayout(m_pagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_pagePanel);
    m_stack->setObjectName(QStringLiteral("adminPageStack"));
    pageLayout->addWidget(m_stack);
    // Stretch 1 gives the page panel all the width the rail panel does not take.
    m_row->addWidget(m_pagePanel, 1);
    // Styles the rail once before the first render; later theme changes restyle it through the
    // handler set in the constructor.
    applyRailStyle();
}

void AdminShell::applyRailStyle() {
    const ThemeData &t = toolkit::currentTheme();
    const QColor primary = t.colors.primary;
    const QColor muted = withOpacity(t.hint, 0.70);
    toolkit::NavigationRailStyle s = t.navigationRail;
    s.background = Qt::transparent;
    s.minWidth = 100;
    s.minExtendedWidth = 240;
    s.indicator = withOpacity(primary, t.isDark() ? 0.15 : 0.10);
    s.indicatorRadius = 16;
    s.selectedIcon = primary;
    s.unselectedIcon = muted;
    s.selectedLabel = primary;
    s.unselectedLabel = muted;
    s.iconSize = 26;
    s.selectedLabelStyle = toolkit::TextStyle{14, QFont::Bold, 0.3, primary};
    s.unselectedLabelStyle = toolkit::TextStyle{14, QFont::Normal, 0.3, muted};
    s.groupAlignment = -0.8;
    m_rail->setStyle(s);
    // The toggle's background is 5 % of the primary colour, 10 % on hover, recomputed on every
    // theme change.
    m_railToggle->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border-radius: 16px; }"
                                               "QToolButton:hover { background-color: %2; }")
                                    .arg(toolkit::cssColor(withOpacity(primary, 0.05)),
                                         toolkit::cssColor(withOpacity(primary, 0.10))));
}

void AdminShell::applyPanelLook() {
    // Wide: both panels float 16 pixels from the edges, and the page panel is rounded, bordered,
    // shaded and clipped to its radius.
    if (m_wide) {
        m_row->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
        m_pagePanel->setColor(toolkit::ThemeColor(panelColor));
        m_pagePanel->setBorder(toolkit::ThemeColor(panelBorder), 1);
        m_pagePanel->setShadowColor(toolkit::ThemeColor(panelShadow));
        m_pagePanel->setElevation(kPanelElevation);
        m_pagePanel->setRadius(kPanelRadius);
        m_pagePanel->setClip(true);
    } else {
        // The page alone, undecorated: nothing to clip, nothing to shade.
        m_row->setContentsMargins(0, 0, 0, 0);
        m_pagePanel->setColor(QColor(Qt::transparent));
        m_pagePanel->setBorder({}, 0);
        m_pagePanel->setElevation(0);
        m_pagePanel->setRadius(0);
        m_pagePanel->setClip(false);
    }
}

int AdminShell::shownIndex() const {
    // Clamps to 0 .. count - 1, e.g. a selection of 7 with 5 entries shows 4. With no entries
    // max(0, -1) yields 0 although no slot exists.
    return std::clamp(m_selected, 0, std::max(0, int(m_entries.size()) - 1));
}

QWidget *AdminShell::pageAt(int index) const {
    // Null for indexes outside the slots and for slots not built yet or whose page was deleted.
    return index >= 0 && index < m_slots.size() ? m_slots[index].data() : nullptr;
}

QWidget *AdminShell::currentPage() const {
    return pageAt(shownIndex());
}

AdminMenuScope AdminShell::menuScope() const {
    // A const method cannot otherwise hand out a guarded pointer to the shell. The callbacks may
    // outlive the shell and then do nothing.
    QPointer<AdminShell> self(const_cast<AdminShell *>(this));
    AdminMenuScope scope;
    scope.onSelectPage = [self](int index) {
        if (self)
            self->selectPage(index);
    };
    // Only the narrow layout gets onOpenMenu, which is why menuScopeChanged is emitted when the
    // layout switches.
    if (!m_wide) {
        scope.onOpenMenu = [self]() {
            if (self) {
                QCoro::Task<> sheet = self->showAdminMenuSheet(); // runs until the sheet closes
            }
        };
    }
    return scope;
}

void AdminShell::resetSlots() {
    for (const QPointer<QWidget> &page : std::as_const(m_slots)) {
        if (page)
            page->deleteLater(); // a page may be the caller
    }
    while (m_stack->count() > 0)
        m_stack->removeWidget(m_stack->widget(0));
    // A fresh list of null pointers, one per entry, plus one placeholder widget per entry, so
    // stack indexes match entry indexes.
    m_slots = QList<QPointer<QWidget>>(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("adminEmptySlot"));
        m_stack->addWidget(empty);
    }
}

void AdminShell::buildSlot(int index, const QList<AdminNavItem> &entries) {
    // Does nothing for an index outside the slots or the given entries, or for a slot already
    // built, so calling it for every slot is harmless.
    if (index < 0 || index >= m_slots.size() || m_slots[index] || index >= entries.size())
        return;
    QWidget *page = entries[index].buildPage();
    QWidget *empty = m_stack->widget(index);
    // Inserting at the index pushes the placeholder to index + 1. Removing it afterwards restores
    // the match between stack and entry indexes, and the stack now holds the page as its child.
    m_stack->insertWidget(index, page);
    if (empty) {
        m_stack->removeWidget(empty);
        empty->deleteLater();
    }
    m_slots[index] = page;
    qCDebug(lcShells).noquote() << QStringLiteral("admin page built: ") + entries[index].label;
}

void AdminShell::selectPage(int index) {
    if (index < 0)
        return;
    // Narrow: an index beyond the slots is dropped, and an unbuilt page is built from a freshly
    // read entry list. Wide: render has built every slot, and an index beyond them is left to
    // render's clamp and deferred reset.
    if (!m_wide) {
        if (index >= m_slots.size())
            return;
        if (!m_slots[index])
            buildSlot(index, adminNavItems(isSuperAdmin(m_api)));
    }
    m_selected = index;
    render();
}

void AdminShell::toggleRail() {
    m_railExtended = !m_railExtended;
    render();
}

void AdminShell::render() {
    // Read, not watched: a changed account shows at the next build.
    const QList<AdminNavItem> entries = adminNavItems(isSuperAdmin(m_api));
    // Computed before m_entries is replaced, since the comparison needs the previous list.
    const bool entriesChanged = !m_rendered || !sameDestinations(entries, m_entries);
    m_entries = entries;
    const int count = int(m_entries.size());

    // When the selection lies beyond the entries, e.g. after the list shrank, the clamped last
    // page shows first. On the next event-loop turn the timer resets to 0 if the selection is
    // still out of range. m_resetPending keeps at most one timer waiting.
    if (m_selected >= count && !m_resetPending) {
        m_resetPending = true;
        QTimer::singleShot(0, this, [this]() {
            m_resetPending = false;
            if (m_selected >= int(m_entries.size())) {
                m_selected = 0;
                render();
            }
        });
    }
    // A change in entry count deletes every built page, losing its state, and builds the first
    // again; a changed list of the same length keeps the pages.
    if (m_slots.size() != count) {
        resetSlots();
        buildSlot(0, m_entries);
    }

    // Reads the width directly, so a render from any trigger, not only the watcher, sees the
    // current layout.
    const bool wide = toolkit::windowWidth(this) >= kAdminWideBreakpoint;
    const bool layoutChanged = !m_rendered || wide != m_wide;
    m_wide = wide;
    if (m_wide) {
        // Every page at once, so each starts loading when the shell is first shown.
        for (int i = 0; i < count; ++i)
            buildSlot(i, m_entries);
    }
    if (layoutChanged) {
        applyPanelLook();
        m_railPanel->setVisible(m_wide);
        // Item 1 is the spacing after the rail panel; narrow layouts set it to 0 so the page panel
        // reaches the left edge.
        m_row->itemAt(1)->spacerItem()->changeSize(m_wide ? kPanelMargin : 0, 0);
        m_row->invalidate();
    }

    if (entriesChanged)
        m_rail->setDestinations(destinationsOf(m_entries));
    m_rail->setExtended(m_railExtended);
    m_rail->setSelectedIndex(shownIndex());
    m_railToggle->setGlyph(m_railExtended ? toolkit::glyphs::menuOpen : toolkit::glyphs::menu);
    const QString toggleName =
        m_railExtended ? QStringLiteral("Navigation einklappen") : QStringLiteral("Navigation ausklappen");
    m_railToggle->setAccessibleName(toggleName);
    m_railToggle->setToolTip(toggleName);

    // With no entries the stack holds no widgets, so its current index is left as is.
    if (count > 0)
        m_stack->setCurrentIndex(shownIndex());
    m_rendered = true;
    // Emitted only when the layout changed, the first render included, since only then does the
    // scope's onOpenMenu differ.
    if (layoutChanged)
        Q_EMIT menuScopeChanged();
}

QCoro::Task<> AdminShell::showAdminMenuSheet() {
    QPointer<AdminShell> self(this);
    // Without a Navigator above the shell there is nowhere to open the sheet, and the task
    // completes at once.
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    const bool dark = toolkit::currentTheme().isDark();
    toolkit::BottomSheetOptions options;
    options.surface = false;
    options.barrierColor = withOpacity(Qt::black, dark ? 0.45 : 0.08);
    options.accessibleName = QStringLiteral("Schnellzugriff");
    // The panel gets a freshly read entry list and the shown index; its selection callback below
    // selects the page and closes the sheet.
    auto *panel = new QuickAccessPanel(m_api, shownIndex(), adminNavItems(isSuperAdmin(m_api)));
    QPointer<toolkit::ModalOverlay> overlay = navigator->overlays()->openBottomSheet(panel, options);
    // Both captures are guarded, so a selection after the shell or the overlay is gone skips that
    // part.
    panel->setOnSelect([self, overlay](int index) {
        if (self)
            self->selectPage(index);
        if (overlay)
            overlay->close();
    });
    // Awaiting the overlay's result makes the task complete when the sheet closes, however it is
    // closed.
    const toolkit::PendingResult pending = overlay->pendingResult();
    QCoro::Task<QVariant> closing = pending.result();
    co_await std::move(closing);
}

} // namespace quorvel::app
