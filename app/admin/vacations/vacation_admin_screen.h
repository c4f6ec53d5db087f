#pragma once

#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_list_page.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/vacations/vacation_admin_rules.h"
#include "app/admin/vacations/vacation_services.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Chip;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

class AdminCard;
class AdminFilterPanel;
class AdminTableView;
class StatsHeader;
class VacationAdminState;
struct VacationIndex;

// The table's rows: positions into the state's loaded requests.
using VacationModel = AdminRecordModel<VacationRequest>;

// The row buttons of "Aktionen", in order.
enum VacationRowButton : int { kVacationEditButton = 0, kVacationDetailsButton = 1 };

// Measures the distinct texts of the index's cells into its cellWidths;
// runs off the UI thread with the fonts taken on it.
void measureVacationCells(VacationIndex &index, const TableFonts &fonts);

// "Urlaubsverwaltung": every vacation request the backend gives the
// administrator, with the requester, under the summary cards, the filters
// and the chips, in a sortable table inside a card; the body scrolls as a
// whole. A row opens the request's details or the edit dialog, after whose
// save the page loads again.
class VacationAdminScreen : public AdminListPage {
    Q_OBJECT
public:
    explicit VacationAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit VacationAdminScreen(VacationServices services, QWidget *parent = nullptr);

    VacationAdminState *state() const { return m_state; }
    VacationModel *model() const { return m_model; }
    AdminTableView *table() const { return m_table; }
    AdminFilterPanel *filterPanel() const { return m_filters; }
    StatsHeader *statsHeader() const { return m_stats; }
    QWidget *tableCard() const;
    QScrollArea *body() const { return m_scroll; }
    // The chip group: status chips, type chips, "Aktuell", "Offen".
    QList<toolkit::Chip *> chips() const;

    QCoro::Task<> loadVacationAdminData();
    // The details and the edit dialog of the request at a position of the
    // state's requests; the edit loads again after a save.
    QCoro::Task<> showVacationDetails(qsizetype position);
    QCoro::Task<> editVacation(qsizetype position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderChips();
    void fitCard();
    void fitColumns();
    QList<AdminColumn> vacationColumns();
    // The widest measured cells of the shown requests (measured once per
    // load or theme change), so a redraw only takes maxima.
    QList<qreal> naturalWidths(const QList<qsizetype> &positions);

    VacationServices m_services;
    VacationAdminState *m_state = nullptr;
    VacationModel *m_model = nullptr;
    AdminTableView *m_table = nullptr;
    AdminFilterPanel *m_filters = nullptr;
    StatsHeader *m_stats = nullptr;
    AdminCard *m_card = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;

    toolkit::Chip *m_currentChip = nullptr;
    toolkit::Chip *m_openChip = nullptr;
    QStringList m_statusChipValues;
    QStringList m_typeChipValues;
    QList<toolkit::Chip *> m_statusChips;
    QList<toolkit::Chip *> m_typeChips;
    quint64 m_chipsGeneration = ~quint64(0);

    std::optional<VacationSummary> m_summary;
    TableFonts m_fonts;
    QList<qreal> m_headerWidths; // measured again after a theme change
    QList<qreal> m_natural;
};

} // namespace quorvel::app::admin
