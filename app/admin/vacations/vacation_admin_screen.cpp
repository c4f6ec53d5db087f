/*
 * Builds the vacation administration page and keeps it in step with VacationAdminState. The state
 * holds the loaded requests, their VacationIndex, the filters and the sort. The page wires the
 * chips, the search, header taps and row buttons to the state and redraws on its changed signal.
 * Each redraw takes one clock reading for both filtering and the summary, rebuilds the chips only
 * after a new load, gives the model the filtered positions and fits the column widths from cell
 * widths measured during the index pass. Resize events on the two viewports refit the columns and
 * the card height.
 */
#include "app/admin/vacations/vacation_admin_screen.h"

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/detail_row.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/vacations/vacation_admin_state.h"
#include "app/admin/vacations/vacation_edit_dialog.h"
#include "app/admin/vacations/vacation_index.h"
#include "app/core/vocabulary/vacation_vocabulary.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/chip.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// Width given to each icon button; the actions column needs room for two of them.
constexpr int kButtonSlot = 48;
// Extra width added to every status label for the dot beside it: 10 + 8 = 18.
constexpr int kDotWithGap = 10 + 8;

// Read from the current theme on each call, so the next fit after a theme change uses the new
// margins.
TableSpacing themeSpacing() {
    const toolkit::DataTableStyle &d = toolkit::currentTheme().dataTable;
    return {qreal(d.horizontalMargin), qreal(d.columnSpacing)};
}

// Four cards in a fixed order, each with a glyph, title, figure and two colours, matching the
// StatsHeader made for four.
QList<StatsCardSpec> summaryCards(const VacationSummary &s) {
    return {
        {glyphs::event, QStringLiteral("Anträge"), QString::number(s.requests), QColor(0x19, 0x76, 0xD2),
         QColor(0x64, 0xB5, 0xF6)},
        {glyphs::beachAccess, QStringLiteral("Urlaubstage"), QString::number(s.workdays),
         QColor(0x2E, 0x7D, 0x32), QColor(0x81, 0xC7, 0x84)},
        {glyphs::today, QStringLiteral("Aktuell"), QString::number(s.current), QColor(0xF5, 0x7C, 0x00),
         QColor(0xFF, 0xB7, 0x4D)},
        {glyphs::pending, QStringLiteral("Offen"), QString::number(s.open), QColor(0x7B, 0x1F, 0xA2),
         QColor(0xBA, 0x68, 0xC8)},
    };
}

// The value is also stored as a dynamic property; the click handlers below use the values they
// capture, not this property.
toolkit::Chip *choiceChip(const QString &label, const QString &name, const QString &value) {
    auto *chip = new toolkit::Chip(label);
    chip->setObjectName(name);
    chip->setProperty("value", value);
    chip->setSelectable(true);
    return chip;
}

// Toggle chips show a checkmark when they are selected; choice chips do not.
toolkit::Chip *toggleChip(const QString &label, const QString &name) {
    auto *chip = new toolkit::Chip(label);
    chip->setObjectName(name);
    chip->setSelectable(true);
    chip->setShowCheckmark(true);
    return chip;
}

} // namespace

// Delegates to the services constructor with the services built on the API.
VacationAdminScreen::VacationAdminScreen(ApiService &api, QWidget *parent)
    : VacationAdminScreen(apiVacationServices(api), parent) {}

VacationAdminScreen::VacationAdminScreen(VacationServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Urlaubsverwaltung"), parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("vacationAdminScreen"));
    m_state = new VacationAdminState(m_services, this);
    // The model asks the column lambdas from vacationColumns for its cells and is given positions
    // into the index, not copies of the requests.
    m_model = new VacationModel(m_state->requests(), vacationColumns(), this);
    // Each load's cells are measured with it, off the UI thread.
    m_fonts = TableFonts::current();
    // The lambda gets its own copy of the fonts rather than reading m_fonts through this, so a
    // later theme change cannot alter the fonts of a pass that is already running.
    const TableFonts fonts = m_fonts;
    m_state->setIndexPass([fonts](VacationIndex &index) { measureVacationCells(index, fonts); });

    // The scrolling arrangement: the whole body scrolls, the table card has
    // a height of its own.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("vacationAdminBody"));
    m_scroll->setAccessibleName(QStringLiteral("Urlaubsverwaltung"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No horizontal scrolling: the columns are fitted to the viewport width instead.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("vacationAdminContent"));
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);
    m_column->setContentsMargins(16, 24, 16, 24);
    // Four cards, as summaryCards returns.
    m_stats = new StatsHeader(4, content);
    m_column->addWidget(m_stats);
    m_column->addSpacing(12);
    m_filters = new AdminFilterPanel(QStringLiteral("Suche nach Name, Datum, Status oder Typ ..."), content);
    // The status and toggle chips wrap at every width of the panel.
    m_filters->setChipsWrapWhenNarrow(true);
    m_column->addWidget(m_filters);
    m_column->addSpacing(16);
    m_card = new AdminCard(content);
    m_card->setObjectName(QStringLiteral("vacationTableCard"));
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    m_table = new AdminTableView(m_card);
    m_table->setObjectName(QStringLiteral("vacationTable"));
    m_table->setModel(m_model);
    m_table->setAccessibleName(QStringLiteral("Urlaubsanträge"));
    cardLayout->addWidget(m_table);
    m_column->addWidget(m_card);
    // The stretch takes whatever height is left below the card, whose height fitCard fixes.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    setContent(m_scroll);
    // Both viewports are watched: the table viewport's width drives column fitting and the scroll
    // viewport's height drives the card height (see eventFilter).
    m_table->viewport()->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    m_currentChip = toggleChip(QStringLiteral("Aktuell"), QStringLiteral("currentChip"));
    m_openChip = toggleChip(QStringLiteral("Offen"), QStringLiteral("openChip"));
    connect(m_currentChip, &QAbstractButton::clicked, m_state, &VacationAdminState::toggleCurrentOnly);
    connect(m_openChip, &QAbstractButton::clicked, m_state, &VacationAdminState::toggleOpenOnly);

    connect(m_filters, &AdminFilterPanel::searchChanged, m_state, &VacationAdminState::setSearch);
    connect(m_filters, &AdminFilterPanel::yearTapped, m_state, &VacationAdminState::tapYearChip);
    connect(m_table->header(), &AdminHeaderView::sortTapped, m_state, &VacationAdminState::tapHeader);
    // The row comes from the view and is checked against the current model, which a redraw may
    // have replaced since. It is then mapped to a position in the index, so edit and details work
    // on that request's index entry.
    connect(m_table, &AdminTableView::buttonPressed, this, [this](int row, int, int button) {
        if (row < 0 || row >= m_model->rowCount())
            return;
        const qsizetype picked = m_model->positionAt(row);
        if (button == kVacationEditButton) {
            // The task is started here and not awaited; the lambda returns at once.
            QCoro::Task<> edit = editVacation(picked);
        } else if (button == kVacationDetailsButton) {
            QCoro::Task<> details = showVacationDetails(picked);
        }
    });
    // Every change of the state redraws the whole page.
    connect(m_state, &VacationAdminState::changed, this, [this]() { render(); });
    connect(m_state, &VacationAdminState::loadFailed, this,
            [this](const QString &message) { showLoadFailure(message); });
    // A refresh starts a load without awaiting it.
    setOnRefresh([this]() { QCoro::Task<> load = loadVacationAdminData(); });

    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {int(kWideWindowWidth)});
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        m_headerWidths.clear(); // measured again
        // Cell widths are measured again only when the table fonts differ; a theme change that
        // keeps the fonts reuses them.
        if (TableFonts::current() != m_fonts) {
            // The cells were measured in other fonts: again, off the UI thread.
            m_fonts = TableFonts::current();
            const TableFonts fonts = m_fonts;
            m_state->setIndexPass([fonts](VacationIndex &index) { measureVacationCells(index, fonts); });
            // Not awaited: the redraw below follows at once.
            QCoro::Task<> again = m_state->repeatIndexPass();
        }
        render();
    });

    render();
    // The first load is started from the constructor, after the first draw, and is not awaited.
    QCoro::Task<> load = loadVacationAdminData();
}

QWidget *VacationAdminScreen::tableCard() const {
    return m_card;
}

QList<toolkit::Chip *> VacationAdminScreen::chips() const {
    return m_filters->chips();
}

QCoro::Task<> VacationAdminScreen::loadVacationAdminData() {
    return m_state->loadVacationAdminData();
}

void VacationAdminScreen::render() {
    // The loading indicator follows the state on every redraw.
    setLoading(m_state->isLoading());
    // One now for the filters and the summary of this redraw.
    const QDateTime now = toolkit::Clock::now();
    // Positions are indices into the index's requests, the ones that pass the current filters.
    const QList<qsizetype> positions = m_state->filtered(now);
    const VacationSummary summary = vacationSummary(m_state->index(), positions, now);
    // A sort leaves the summary equal, so the cards are set again only after a load or a filter
    // change.
    if (summary != m_summary) {
        // A sort keeps the figures: the cards are laid out again only when they change.
        m_stats->setCards(summaryCards(summary));
        m_summary = summary;
    }
    // The years are set again on every redraw together with the selected one, so the year chips
    // follow a tap.
    m_filters->setYears(m_state->yearChips(), m_state->filters().selectedYear);
    renderChips();
    m_table->header()->setSortState(m_state->sort());
    // Natural widths are taken over the filtered positions only, so rows that are hidden do not
    // widen a column; they must be in place before fitColumns runs.
    m_natural = naturalWidths(positions);
    m_model->setPositions(positions);
    fitColumns();
}

void VacationAdminScreen::renderChips() {
    // The generation tells a new load apart from a redraw caused by a filter or a sort.
    if (m_chipsGeneration != m_state->generation()) {
        // Chip values come from all requests: they change only with a load.
        m_chipsGeneration = m_state->generation();
        // Even after a load, the chips are rebuilt only when the status or type values differ or
        // the panel has no chips yet, as on the first load.
        if (m_state->statusChips() != m_statusChipValues || m_state->typeChips() != m_typeChipValues ||
            m_filters->chips().isEmpty()) {
            m_statusChipValues = m_state->statusChips();
            m_typeChipValues = m_state->typeChips();
            // The lists are refilled in the same order as the value lists, which the selection
            // loops below rely on, index by index.
            m_statusChips.clear();
            m_typeChips.clear();
            for (const QString &status : std::as_const(m_statusChipValues)) {
                toolkit::Chip *chip =
                    choiceChip(vacationStatusLabel(status), QStringLiteral("statusChip"), status);
                // Each chip captures its own value, so a tap sends that value whatever the later
                // order of the chips.
                connect(chip, &QAbstractButton::clicked, m_state,
                        [this, status]() { m_state->tapStatusChip(status); });
                m_statusChips.append(chip);
            }
            for (const QString &type : std::as_const(m_typeChipValues)) {
                toolkit::Chip *chip = choiceChip(vacationTypeLabel(type), QStringLiteral("typeChip"), type);
                connect(chip, &QAbstractButton::clicked, m_state,
                        [this, type]() { m_state->tapTypeChip(type); });
                m_typeChips.append(chip);
            }
            QList<toolkit::Chip *> all = m_statusChips;
            all.append(m_typeChips);
            // The two toggle chips are created once in the constructor and appended last on every
            // rebuild.
            all.append({m_currentChip, m_openChip});
            m_filters->setChips(all);
        }
    }
    // Selection is set on every redraw, so a tap that the state takes shows at once. Comparing an
    // empty optional with a value gives false, so without a filter no chip of that kind is
    // selected.
    const VacationFilters &f = m_state->filters();
    for (qsizetype i = 0; i < m_statusChips.size(); ++i)
        m_statusChips.at(i)->setSelected(f.statusFilter == m_statusChipValues.at(i));
    for (qsizetype i = 0; i < m_typeChips.size(); ++i)
        m_typeChips.at(i)->setSelected(f.typeFilter == m_typeChipValues.at(i));
    m_currentChip->setSelected(f.currentOnly);
    m_openChip->setSelected(f.openOnly);
}

QList<AdminColumn> VacationAdminScreen::vacationColumns() {
    // Read through m_state on every call, so the cells see the index of the latest load.
    const auto index = [this]() -> const VacationIndex & {
        return m_state->index();
    };
    const auto text = [](const QString &shown, int role) -> QVariant {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return shown;
        return {};
    };
    QList<AdminColumn> columns = adminColumns(
        kVacationColumnCount, vacationColumnHeader, vacationColumnSortable,
        [index, text](qsizetype at, int column, int role) -> QVariant {
            const VacationIndex &x = index();
            switch (column) {
            case kVacationRequesterColumn:
                return text(x.requesterOf(at), role);
            case kVacationPeriodColumn:
                return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                           ? QVariant(x.periodTextOf(at))
                           : QVariant();
            case kVacationDaysColumn:
                if (role == Qt::TextAlignmentRole)
                    return int(Qt::AlignRight | Qt::AlignVCenter);
                // The day count shows a text made once per distinct count, found through the
                // request's key.
                return text(x.workdayTexts.at(x.keys[std::size_t(at)].workdaysKey), role);
            case kVacationTypeColumn:
                return text(x.typeLabelOf(at), role);
            case kVacationStatusColumn:
                switch (role) {
                case roles::CellKind:
                    return int(CellKind::Dot);
                case roles::Accent:
                    // The colour comes from the stored status text behind the request's status
                    // key.
                    return QColor::fromRgba(
                        vacationStatusColor(x.statusStored.at(x.keys[std::size_t(at)].statusKey)));
                case roles::DotDiameter:
                    return kStatusDotDiameter;
                default:
                    // Display and accessible text fall through to here; any other role gets
                    // nothing.
                    return text(x.statusLabelOf(at), role);
                }
            // Any other column, that is Aktionen, gets two buttons in the order
            // kVacationEditButton, kVacationDetailsButton.
            default:
                return iconButtonCellData(role, {{glyphs::edit, QStringLiteral("Antrag bearbeiten")},
                                                 {glyphs::info, QStringLiteral("Details")}});
            }
        });
    // Tage is marked trailing, to match its right-aligned cells and header.
    columns[kVacationDaysColumn].trailing = true;
    return columns;
}

// Runs on the index during the state's index pass. It writes only the index's cellWidths and reads
// only the fonts it is given.
void measureVacationCells(VacationIndex &index, const TableFonts &fonts) {
    // Only the distinct texts: a few hundred names and labels.
    const TableTextMeasure measure(fonts);
    TableTextWidths body(measure, TableText::Body);
    const auto widths = [&body](const QStringList &texts, qreal extra) {
        std::vector<qreal> measured;
        measured.reserve(std::size_t(texts.size()));
        for (const QString &text : texts)
            measured.push_back(extra + body.width(text));
        return measured;
    };
    VacationCellWidths &cells = index.cellWidths;
    // Each width vector lines up with its text list, so one key indexes both.
    cells.requesters = widths(index.requesters, 0);
    cells.types = widths(index.typeLabels, 0);
    cells.statuses = widths(index.statusLabels, kDotWithGap);
    cells.workdays = widths(index.workdayTexts, 0);
    // Every period has the same digits' shape: one sample stands for all.
    cells.period = measure.width(QStringLiteral("00.00.00 - 00.00.00"), TableText::Body);
    // Until this is set, naturalWidths falls back to the header widths alone.
    cells.measured = true;
}

QList<qreal> VacationAdminScreen::naturalWidths(const QList<qsizetype> &positions) {
    // Header widths are measured once and kept until a theme change clears them.
    if (m_headerWidths.isEmpty()) {
        for (int column = 0; column < kVacationColumnCount; ++column)
            m_headerWidths.append(measureHeaderLabel(vacationColumnHeader(column)));
    }
    QList<qreal> widest = m_headerWidths;
    // Aktionen needs at least two button slots: 2 × 48 = 96.
    widest[kVacationActionsColumn] = std::max<qreal>(widest[kVacationActionsColumn], 2 * kButtonSlot);
    const VacationIndex &index = m_state->index();
    const VacationCellWidths &cells = index.cellWidths;
    // Before the cells are measured, or with no rows to show, the headers alone set the widths.
    if (!cells.measured || positions.isEmpty())
        return widest;
    qreal requester = 0;
    qreal type = 0;
    qreal status = 0;
    // Instead of comparing every day text, the largest count stands for the widest text: with
    // counts 9, 12 and 3 the text of 12 is measured. Starting at -1 lets a count of 0 win on the
    // first row.
    int widestDays = -1;
    int widestDaysKey = 0;
    for (const qsizetype position : positions) {
        const auto i = std::size_t(position);
        requester = std::max(requester, cells.requesters[std::size_t(index.keys[i].requesterKey)]);
        type = std::max(type, cells.types[std::size_t(index.keys[i].typeKey)]);
        status = std::max(status, cells.statuses[std::size_t(index.keys[i].statusKey)]);
        if (index.keys[i].workdays > widestDays) {
            widestDays = index.keys[i].workdays;
            widestDaysKey = index.keys[i].workdaysKey;
        }
    }
    widest[kVacationRequesterColumn] = std::max(widest[kVacationRequesterColumn], requester);
    widest[kVacationTypeColumn] = std::max(widest[kVacationTypeColumn], type);
    widest[kVacationStatusColumn] = std::max(widest[kVacationStatusColumn], status);
    // The width of the period sample holds for every row.
    widest[kVacationPeriodColumn] = std::max(widest[kVacationPeriodColumn], cells.period);
    widest[kVacationDaysColumn] =
        std::max(widest[kVacationDaysColumn], cells.workdays[std::size_t(widestDaysKey)]);
    return widest;
}

void VacationAdminScreen::fitColumns() {
    const TableSpacing spacing = themeSpacing();
    // The widths are fitted to the table viewport's current width, and the same theme spacing is
    // passed on to the view.
    const ColumnLayout layout = admin::fitColumns(m_natural, m_table->viewport()->width(), spacing);
    m_table->setColumnLayout(layout.widths, spacing);
}

void VacationAdminScreen::fitCard() {
    // The card's height follows the height of the scroll viewport and is set only when it differs,
    // so an unchanged height triggers no new fixed size.
    const int height = int(scrollingTableCardHeight(m_scroll->viewport()->height()));
    if (m_card->height() != height)
        m_card->setFixedHeight(height);
}

bool VacationAdminScreen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_table->viewport())
            fitColumns();
        else if (watched == m_scroll->viewport())
            fitCard();
    }
    // Events go on unchanged; the filter only reacts to resizes.
    return AdminListPage::eventFilter(watched, event);
}

QCoro::Task<> VacationAdminScreen::showVacationDetails(qsizetype position) {
    // Shows the requester, the period with four-digit years, the days, the type and the status,
    // the last one in its colour.
    const VacationIndex &index = m_state->index();
    const VacationRequest &r = index.requests.at(position);
    QCoro::Task<> shown = showDetailsDialog(
        this, QStringLiteral("Urlaub Details"),
        {
            {QStringLiteral("Techniker"), index.requesterOf(position), std::nullopt},
            {QStringLiteral("Zeitraum"), vacationPeriodDetailText(r), std::nullopt},
            {QStringLiteral("Tage"), QString::number(index.workdaysOf(position)), std::nullopt},
            {QStringLiteral("Typ"), index.typeLabelOf(position), std::nullopt},
            {QStringLiteral("Status"), index.statusLabelOf(position),
             QColor::fromRgba(vacationStatusColor(r.status))},
        });
    co_await std::move(shown);
}

QCoro::Task<> VacationAdminScreen::editVacation(qsizetype position) {
    // The page can be destroyed while the dialog is open, so the guard is checked after the await,
    // before this is used again.
    const QPointer<VacationAdminScreen> self(this);
    // The index and the request are read only before the await; a load that finishes meanwhile
    // cannot change what the dialog was given.
    const VacationIndex &index = m_state->index();
    QCoro::Task<bool> dialog =
        VacationEditDialog::open(this, m_services, index.requests.at(position), index.requesterOf(position));
    const bool saved = co_await std::move(dialog);
    // A cancel leaves everything as it was; a save reloads the page data so the table shows the
    // change.
    if (!self || !saved)
        co_return;
    // The reload is started and not awaited.
    QCoro::Task<> load = loadVacationAdminData();
}

} // namespace quorvel::app::admin
