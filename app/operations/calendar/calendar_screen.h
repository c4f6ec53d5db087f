#pragma once

#include "app/operations/calendar/calendar_services.h"
#include "toolkit/widgets/scaffold.h"

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QScrollArea;
class QStackedWidget;

namespace quorvel::toolkit {
class AppBar;
class BreakpointWatcher;
class Card;
class IconButton;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app {

class BaeConceptCard;
class CalendarDayPanel;
class CalendarMonthView;
class CalendarState;
class CalendarToolbar;

// "Kalender": every technician's planned BAE beside the backend's entries in
// a month calendar with quick jumps, search and type chips, the selected
// day's panel and the BAE concept card. From 980 px of body width the month
// and the day panel stand side by side; below, one column. Everything shown
// is drawn from the page's state on each redraw.
class CalendarScreen : public toolkit::Scaffold {
    Q_OBJECT
public:
    explicit CalendarScreen(ApiService &api, QWidget *parent = nullptr);
    explicit CalendarScreen(CalendarServices services, QWidget *parent = nullptr);

    CalendarState *state() const { return m_state; }
    CalendarToolbar *toolbar() const { return m_toolbar; }
    CalendarMonthView *monthView() const { return m_month; }
    CalendarDayPanel *dayPanel() const { return m_dayPanel; }
    BaeConceptCard *conceptCard() const { return m_concept; }
    toolkit::IconButton *menuButton() const { return m_menu; }
    toolkit::IconButton *refreshButton() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    bool isTwoColumn() const { return m_twoColumns; }
    bool isShowingSpinner() const;

    // The override for a technician: dialog, check of the value, save, reload.
    QCoro::Task<> showBaeOverrideDialog();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void arrange();
    bool overrideOffered() const;

    CalendarServices m_services;
    CalendarState *m_state = nullptr;
    toolkit::AppBar *m_bar = nullptr;
    toolkit::IconButton *m_menu = nullptr;
    toolkit::IconButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;
    QWidget *m_row = nullptr;
    QBoxLayout *m_rowLayout = nullptr;
    toolkit::Card *m_monthCard = nullptr;
    CalendarToolbar *m_toolbar = nullptr;
    CalendarMonthView *m_month = nullptr;
    CalendarDayPanel *m_dayPanel = nullptr;
    BaeConceptCard *m_concept = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
    bool m_twoColumns = false;
    bool m_focusedOnce = false;
};

} // namespace quorvel::app
