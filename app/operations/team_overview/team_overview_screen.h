#pragma once

#include "app/admin/common/admin_list_page.h"
#include "app/operations/team_overview/team_overview_state.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Chip;
} // namespace quorvel::toolkit

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::overview {

class ActivityHeatmap;
class CounterPill;
class KpiGrid;
class RankingList;
class TimelineList;

// "Team Übersicht", the admin shell's first page: today's counters, the KPI
// cards with trend and sparkline over 7 or 30 days, today's timeline, the
// activity heatmap and the top-5 rankings. A tap on a card selects its
// administration page; a long press (or the context menu) shows its history.
// Everything shown is derived from the state on each redraw.
class TeamOverviewScreen : public admin::AdminListPage {
    Q_OBJECT
public:
    explicit TeamOverviewScreen(ApiService &api, QWidget *parent = nullptr);
    explicit TeamOverviewScreen(TeamOverviewServices services, QWidget *parent = nullptr);

    TeamOverviewState *state() const { return m_state; }
    QCoro::Task<> loadTeamOverview();
    // The KPI's history as a dialog from 900 px of window width, else as a sheet.
    QCoro::Task<> showKpiHistory(Kpi kpi);

    KpiGrid *kpiGrid() const { return m_grid; }
    ActivityHeatmap *heatmap() const { return m_heatmap; }
    TimelineList *timeline() const { return m_timeline; }
    RankingList *technicianRanking() const { return m_technicians; }
    RankingList *typeRanking() const { return m_types; }
    QList<CounterPill *> counters() const { return m_counters; }
    toolkit::Chip *periodChip(int days) const;
    QWidget *loadFailure() const { return m_failure; }
    QPushButton *retryButton() const { return m_retry; }
    QWidget *figures() const { return m_figures; }
    QLabel *rankingsTitle() const { return m_rankingsTitle; }
    QWidget *rankingsSection() const { return m_rankings; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void layoutRankings();
    void selectPage(int page);

    TeamOverviewState *m_state = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_failure = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_figures = nullptr;
    toolkit::Chip *m_short = nullptr;
    toolkit::Chip *m_long = nullptr;
    QList<CounterPill *> m_counters;
    KpiGrid *m_grid = nullptr;
    TimelineList *m_timeline = nullptr;
    ActivityHeatmap *m_heatmap = nullptr;
    QLabel *m_rankingsTitle = nullptr;
    QWidget *m_rankings = nullptr;
    QBoxLayout *m_rankingsLayout = nullptr;
    RankingList *m_technicians = nullptr;
    RankingList *m_types = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
};

} // namespace quorvel::app::overview
