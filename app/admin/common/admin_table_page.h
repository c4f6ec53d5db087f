#pragma once

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_list_page.h"
#include "app/admin/common/admin_table.h"

#include <QList>
#include <QString>

#include <utility>

class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Chip;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

class AdminCard;
class StatsHeader;

// What a table page names and sizes of its parts.
struct AdminTablePageParts {
    QString title;       // the app bar's title and the page's accessible name
    QString contentName; // object names of the content, the table's card and the table
    QString cardName;
    QString tableName;
    QString tableAccessibleName;
    int statsColumns = 4; // summary cards in a line of a wide header
    QString searchHint;
    qreal cardRadius = 12;
    bool clipTableToCard = false; // the card's rounded corners cut the table
};

// A list page laid out as every table page: the summary cards, 12 px, the
// filter panel (search field, year chips, the page's chips), 16 px, and the
// table in its card, which takes the rest of the height. The sides keep
// pageSideMargin of the window, 24 px above and below. The columns fill the
// table's width from the natural widths the page gives at each redraw, and
// again whenever the table's width changes. A page gives the table its model,
// follows its state (followState) and redraws the parts from it.
class AdminTablePage : public AdminListPage {
    Q_OBJECT
public:
    explicit AdminTablePage(const AdminTablePageParts &parts, QWidget *parent = nullptr);

    StatsHeader *statsHeader() const { return m_stats; }
    AdminFilterPanel *filterPanel() const { return m_filters; }
    AdminTableView *table() const { return m_table; }
    AdminCard *tableCard() const { return m_card; }

    // The widest content of each column, its header's included, over the
    // rows shown now; the columns are laid out from them in the theme's spacing.
    void fitColumnsTo(QList<qreal> naturalWidths);

    // A chip for the filter panel's own row that turns on and off, with the
    // checkmark while on unless `checkmark` is false. The panel holds it at
    // once, hidden until handed over with setChips, so a page that goes
    // before its chips are shown leaves none behind.
    toolkit::Chip *makeFilterChip(const QString &label, const QString &objectName, bool checkmark = true);

    // Connects the filter panel and the header to the page's state (its
    // setSearch, tapYearChip and tapHeader) and the state's changes to
    // `redraw`; a failed load shows its snack bar.
    template <typename State, typename Redraw> void followState(State *state, Redraw redraw) {
        connect(m_filters, &AdminFilterPanel::searchChanged, state, &State::setSearch);
        connect(m_filters, &AdminFilterPanel::yearTapped, state, &State::tapYearChip);
        connect(m_table->header(), &AdminHeaderView::sortTapped, state, &State::tapHeader);
        connect(state, &State::changed, this, std::move(redraw));
        connect(state, &State::loadFailed, this,
                [this](const QString &message) { showLoadFailure(message); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeSides();
    void fitColumns();

    QVBoxLayout *m_column = nullptr;
    StatsHeader *m_stats = nullptr;
    AdminFilterPanel *m_filters = nullptr;
    AdminCard *m_card = nullptr;
    AdminTableView *m_table = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
    QList<qreal> m_natural;
    TableSpacing m_spacing;
};

} // namespace quorvel::app::admin
