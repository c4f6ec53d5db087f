#pragma once

#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_list_page.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/sick_notes/sick_admin_services.h"
#include "app/admin/sick_notes/sick_index.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <array>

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
class SickAdminState;
class StatsHeader;

// The table's rows: positions into the state's loaded notes.
using SickNoteModel = AdminRecordModel<SickNote>;

// The widest cell of each column over all notes of the index, measured in
// the fonts given (off the UI thread in the index pass), each distinct text
// once; the certificate and action columns' buttons are fixed, so 0.
std::array<qreal, kSickColumnCount> measureSickCells(const SickIndex &index, const TableFonts &fonts);

// "Krankheitstage Übersicht": every sick note the backend returns, with the
// owner's name, under the summary cards, the search, the year, status,
// "Aktuell" and "Mit Attest" chips, in a sortable table; from a row the
// certificate, the details and the edit dialog open. The whole body
// scrolls; the table card takes 0.55 of its height (280 to 520 px).
class SickAdminScreen : public AdminListPage {
    Q_OBJECT
public:
    explicit SickAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit SickAdminScreen(SickAdminServices services, QWidget *parent = nullptr);

    SickAdminState *state() const { return m_state; }
    SickNoteModel *model() const { return m_model; }
    AdminTableView *table() const { return m_table; }
    AdminFilterPanel *filterPanel() const { return m_filters; }
    StatsHeader *statsHeader() const { return m_stats; }
    QList<toolkit::Chip *> statusChips() const { return m_statusChips; }
    toolkit::Chip *currentChip() const { return m_currentChip; }
    toolkit::Chip *certificateChip() const { return m_certificateChip; }
    QWidget *tableCard() const;

    QCoro::Task<> loadSickAdminData();
    QCoro::Task<> showSickNoteDetails(SickNote note);
    QCoro::Task<> showSickCertificate(SickNote note);
    QCoro::Task<> editSickNote(SickNote note);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderChips();
    // The index pass measures the cells in the theme's fonts of now.
    void measureWithThemeFonts();
    // The header's and the widest cells' widths of all notes, measured
    // once per load or theme change, so a keystroke measures nothing.
    QList<qreal> naturalWidths();
    void fitColumns();
    void placeTableCard();
    void onRowButton(int row, int column, int button);

    SickAdminServices m_services;
    SickAdminState *m_state = nullptr;
    SickNoteModel *m_model = nullptr;
    QScrollArea *m_scroll = nullptr;
    AdminCard *m_card = nullptr;
    AdminTableView *m_table = nullptr;
    AdminFilterPanel *m_filters = nullptr;
    StatsHeader *m_stats = nullptr;
    toolkit::Chip *m_currentChip = nullptr;
    toolkit::Chip *m_certificateChip = nullptr;
    QList<toolkit::Chip *> m_statusChips;
    QStringList m_statusValues;
    QStringList m_yearValues;
    quint64 m_chipsGeneration = ~quint64(0);
    TableFonts m_fonts;
    QList<qreal> m_headerWidths; // measured again after a theme change
    QList<qreal> m_natural;
};

} // namespace quorvel::app::admin
