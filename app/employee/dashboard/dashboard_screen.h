#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <QList>

class QGridLayout;
class QLabel;
class QStackedLayout;

namespace quorvel::toolkit {
class PullToRefreshArea;
}

namespace quorvel::app {

class ApiService;
class DashboardActionTile;
class DashboardState;
class ProvisionCard;
class RankingSection;
class SyncQueueBanner;
struct DashboardData;

// The employee's home, the first page of the main shell: the provision card,
// the banner of the offline queue, the navigation tiles and the top-3
// ranking, in one scroll view with pull-to-refresh. A progress indicator
// stands alone until the company switches are known. The screen draws its
// DashboardState after every change; closing the screen drops the state and
// stops a run of the queue before its next entry.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(ApiService &api, QWidget *parent = nullptr);
    ~DashboardScreen() override;

    // A screen that shows `data` and never loads or sends (gallery, view tests).
    static DashboardScreen *preview(ApiService &api, const DashboardData &data, QWidget *parent = nullptr);

    DashboardState *state() const { return m_state; }
    toolkit::PullToRefreshArea *scrollArea() const { return m_scroll; }
    QList<DashboardActionTile *> tiles() const;

    // The "Leistungen" tile: pushes the service entry form and reloads the
    // figures when it reports that the entry was sent.
    QCoro::Task<> openServiceEntryFromDashboard();

    // Ends running animations at their last frame (pictures, tests).
    void finishAnimations();

    void render();

private:
    DashboardScreen(DashboardState *state, QWidget *parent);
    void build();
    void layoutTiles(bool withPayslips);

    DashboardState *m_state = nullptr;
    QStackedLayout *m_stack = nullptr;
    toolkit::PullToRefreshArea *m_scroll = nullptr;
    ProvisionCard *m_card = nullptr;
    QWidget *m_cardGap = nullptr;
    SyncQueueBanner *m_banner = nullptr;
    QGridLayout *m_tileGrid = nullptr;
    DashboardActionTile *m_payslipTile = nullptr;
    QList<DashboardActionTile *> m_alwaysTiles;
    int m_tilesLaidOut = -1; // -1: not yet, else whether the payslip tile is in
    QWidget *m_rankingBlock = nullptr;
    RankingSection *m_ranking = nullptr;
};

} // namespace quorvel::app
