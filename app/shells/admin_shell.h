#pragma once

#include "app/shells/admin_nav_items.h"
#include "app/ui/admin_menu_scope.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QStackedWidget;

namespace quorvel::toolkit {
class BreakpointWatcher;
class IconButton;
class NavigationRail;
class Surface;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;

// The desktop shell: the administration pages and the settings. From 900
// pixels of window width a side rail beside the page panel, with every page
// built at once; below 900 the page alone, each page built when first chosen
// and its menu button opening the navigation as a sheet. A built page keeps
// its state while others are shown.
class AdminShell : public QWidget, public AdminMenuHost {
    Q_OBJECT
public:
    explicit AdminShell(ApiService &api, QWidget *parent = nullptr);

    // Selects an entry: negative indexes are ignored; below 900 an index
    // beyond the entries is ignored and the page is built on first choice.
    // From 900 an index beyond the entries shows the last page until the
    // next turn of the event loop, then the first.
    void selectPage(int index);
    // Opens the menu sheet over the shell; completes when it closes.
    QCoro::Task<> showAdminMenuSheet();

    AdminMenuScope menuScope() const override;

    int selectedIndex() const { return m_selected; }
    // The index shown: the selected one clamped to the entries.
    int shownIndex() const;
    bool isWide() const { return m_wide; }
    bool isRailExtended() const { return m_railExtended; }
    const QList<AdminNavItem> &entries() const { return m_entries; }
    // The built page of an entry, or null while its slot is empty.
    QWidget *pageAt(int index) const;
    QWidget *currentPage() const;

    // Brings the widgets in line with the state.
    void render();

Q_SIGNALS:
    // The menu scope changed (the layout switched between wide and narrow).
    void menuScopeChanged();

private:
    void buildLayout();
    void applyPanelLook();
    void applyRailStyle();
    void resetSlots();
    void buildSlot(int index, const QList<AdminNavItem> &entries);
    void toggleRail();

    ApiService &m_api;

    // State.
    int m_selected = 0;
    bool m_railExtended = true;
    QList<QPointer<QWidget>> m_slots;
    QList<AdminNavItem> m_entries;
    bool m_wide = false;
    bool m_rendered = false;
    bool m_resetPending = false;

    // Widgets.
    QHBoxLayout *m_row = nullptr;
    toolkit::Surface *m_railPanel = nullptr;
    toolkit::NavigationRail *m_rail = nullptr;
    toolkit::IconButton *m_railToggle = nullptr;
    toolkit::Surface *m_pagePanel = nullptr;
    QStackedWidget *m_stack = nullptr;
    toolkit::BreakpointWatcher *m_width = nullptr;
};

} // namespace quorvel::app
