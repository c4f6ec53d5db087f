/*
 * Builds the sick-note admin page, a scrolling column of summary cards, a filter panel and a card
 * holding the table, all driven by a SickAdminState. Input from the chips, the search, the year
 * chips and the header goes to the state, and each changed() signal comes back to render().
 * render() recomputes the filtered positions, refreshes the cards and the chip selection, hands
 * the positions to the model and refits the columns. Column widths combine cached header widths
 * with cell widths that an index pass measures off the UI thread, so that pass is installed before
 * the first load starts. Row buttons open dialogs as coroutines that check the page still exists
 * after each await.
 */
#include "app/admin/sick_notes/sick_admin_screen.h"

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/detail_row.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/sick_notes/certificate_view.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/admin/sick_notes/sick_note_edit_dialog.h"
#include "app/admin/sick_notes/sick_table_cells.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// How long the snack bar about a certificate that could not be loaded stays up, in milliseconds.
constexpr int kMessageMs = 4000;
// The table's icon-button slots, as the kit's delegate lays them out.
constexpr qreal kButtonSlot = 48;
// Room for the status dot before the label in a status cell; measureSickCells adds it to each
// label's measured width.
constexpr qreal kDotAndGap = 16;
// The value the details overlay closes with when "Ansehen" is pressed; showSickNoteDetails
// compares the dialog's result against it to decide whether to open the certificate.
const QString kCertificateChoice = QStringLiteral("certificate");
// The widest period the table shows, whatever the notes.
const QString kWidestPeriod = QStringLiteral("88.88.88 - 88.88.88");

// The four cards fill the four slots the StatsHeader is created with, in this order, each with a
// glyph, a title, the count from the summary and two accent colors.
QList<StatsCardSpec> summaryCards(const SickSummary &s) {
    return {
        {glyphs::description, QStringLiteral("Meldungen"), QString::number(s.notes), QColor(0x19, 0x76, 0xD2),
         QColor(0x64, 0xB5, 0xF6)},
        {glyphs::event, QStringLiteral("Krankheitstage"), QString::number(s.days), QColor(0x2E, 0x7D, 0x32),
         QColor(0x81, 0xC7, 0x84)},
        {glyphs::sick, QStringLiteral("Aktuell krank"), QString::number(s.current), QColor(0xF5, 0x7C, 0x00),
         QColor(0xFF, 0xB7, 0x4D)},
        {glyphs::verifiedUser, QStringLiteral("Mit Attest"), QString::number(s.withCertificate),
         QColor(0x7B, 0x1F, 0xA2), QColor(0xBA, 0x68, 0xC8)},
    };
}

toolkit::Chip *choiceChip(const QString &label, const QString &name, bool checkmark) {
    auto *chip = new toolkit::Chip(label);
    chip->setObjectName(name);
    chip->setSelectable(true);
    chip->setShowCheckmark(checkmark);
    return chip;
}

// For example, the 5th of March 2024 gives "05.03.2024".
QString longDate(const QDate &date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// "Attest" and either the button that opens the certificate or "Nicht vorhanden".
QWidget *certificateRow(bool present) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("certificateDetailRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *label =
        makeStyledLabel(QStringLiteral("Attest"), 14, QFont::DemiBold, toolkit::colors::onSurface(), row);
    label->setFixedWidth(110);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    if (present) {
        QPushButton *open = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Ansehen"), row,
                                                glyphs::description);
        open->setObjectName(QStringLiteral("certificateOpenButton"));
        open->setAccessibleName(QStringLiteral("Attest ansehen"));
        // The click closes the surrounding overlay with kCertificateChoice instead of opening the
        // certificate itself, so the details dialog has ended before the certificate dialog opens.
        // Outside any overlay the click does nothing.
        QObject::connect(open, &QAbstractButton::clicked, open, [open]() {
            if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(open))
                overlay->close(kCertificateChoice);
        });
        // The buddy ties the "Attest" label to the control beside it, in both branches.
        label->setBuddy(open);
        layout->addWidget(open, 0, Qt::AlignVCenter);
    } else {
        QLabel *none =
            makeStyledLabel(QStringLiteral("Nicht vorhanden"), 12, QFont::Normal, hintColor(), row);
        none->setObjectName(QStringLiteral("certificateMissing"));
        none->setAccessibleName(QStringLiteral("Attest"));
        none->setAccessibleDescription(QStringLiteral("Nicht vorhanden"));
        label->setBuddy(none);
        layout->addWidget(none, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

// Delegates to the services constructor, with the callables built over the ApiService.
SickAdminScreen::SickAdminScreen(ApiService &api, QWidget *parent)
    : SickAdminScreen(apiSickAdminServices(api), parent) {}

SickAdminScreen::SickAdminScreen(SickAdminServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Krankheitstage Übersicht"), parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("sickAdminScreen"));
    // The state is created first, because the column callback and the model below both read from
    // it.
    m_state = new SickAdminState(
        m_services.fetchData, []() { return toolkit::Clock::currentMSecsSinceEpoch(); }, this);
    // Each cell is looked up in the state's index at the moment it is asked for, so a later load
    // is seen without rebuilding the columns.
    QList<AdminColumn> columns =
        adminColumns(kSickColumnCount, sickColumnHeader, sickColumnSortable,
                     [this](qsizetype position, int column, int role) {
                         return sickCellData(m_state->index(), position, column, role);
                     });
    columns[kSickDaysColumn].trailing = true;
    // The model takes its records from the state's loaded notes; render() later hands it the
    // filtered positions that say which rows to show and in what order.
    m_model = new SickNoteModel(m_state->loaded(), std::move(columns), this);
    // Each load's cells are measured with it, off the UI thread.
    measureWithThemeFonts();

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sickAdminScroll"));
    m_scroll->setAccessibleName(QStringLiteral("Krankheitstage"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Columns are fitted to the viewport's width in fitColumns, so the body never scrolls
    // sideways.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sickAdminContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(0);
    m_stats = new StatsHeader(4, content);
    column->addWidget(m_stats);
    column->addSpacing(12);
    m_filters = new AdminFilterPanel(QStringLiteral("Suche nach Name, Datum oder Status ..."), content);
    // The status and toggle chips wrap at every width of the panel.
    m_filters->setChipsWrapWhenNarrow(true);
    column->addWidget(m_filters);
    column->addSpacing(16);
    m_card = new AdminCard(content);
    m_card->setObjectName(QStringLiteral("sickTableCard"));
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    m_table = new AdminTableView(m_card);
    m_table->setObjectName(QStringLiteral("sickTable"));
    m_table->setAccessibleName(QStringLiteral("Krankmeldungen"));
    m_table->setModel(m_model);
    cardLayout->addWidget(m_table);
    column->addWidget(m_card);
    column->addStretch(1);
    m_scroll->setWidget(content);
    setContent(m_scroll);
    // Resizes of the two viewports reach eventFilter, which refits the columns or resizes the
    // card.
    m_scroll->viewport()->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);

    // The two toggle chips are created once; renderChips places them after the status chips each
    // time it rebuilds the chip list.
    m_currentChip = choiceChip(QStringLiteral("Aktuell"), QStringLiteral("currentChip"), true);
    m_certificateChip = choiceChip(QStringLiteral("Mit Attest"), QStringLiteral("certificateChip"), true);
    connect(m_currentChip, &QAbstractButton::clicked, m_state, &SickAdminState::toggleCurrentOnly);
    connect(m_certificateChip, &QAbstractButton::clicked, m_state,
            &SickAdminState::toggleWithCertificateOnly);
    connect(m_filters, &AdminFilterPanel::searchChanged, m_state, &SickAdminState::setSearch);
    connect(m_filters, &AdminFilterPanel::yearTapped, m_state, &SickAdminState::tapYearChip);
    connect(m_table->header(), &AdminHeaderView::sortTapped, m_state, &SickAdminState::tapHeader);
    connect(m_table, &AdminTableView::buttonPressed, this, &SickAdminScreen::onRowButton);
    // Every state change redraws the page, including the flips of the loading flag.
    connect(m_state, &SickAdminState::changed, this, [this]() { render(); });
    connect(m_state, &SickAdminState::loadFailed, this,
            [this](const QString &message) { showLoadFailure(message); });
    // The task starts when it is created and is never awaited; its outcome reaches the page only
    // through the state's changed and loadFailed signals.
    setOnRefresh([this]() { QCoro::Task<> load = loadSickAdminData(); });
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        // Header widths depend on the theme's fonts, so clearing them makes the render below
        // measure them again.
        m_headerWidths.clear();
        if (TableFonts::current() != m_fonts) {
            // The cells were measured in other fonts: again, off the UI thread.
            measureWithThemeFonts();
            // If a load applies before this pass returns, repeatIndexPass drops the pass's result.
            QCoro::Task<> again = m_state->repeatIndexPass();
        }
        render();
    });

    // The first render shows the empty table and the loading flag before any data arrives.
    render();
    QCoro::Task<> load = loadSickAdminData();
}

QWidget *SickAdminScreen::tableCard() const {
    return m_card;
}

QCoro::Task<> SickAdminScreen::loadSickAdminData() {
    return m_state->loadSickAdminData();
}

void SickAdminScreen::render() {
    setLoading(m_state->isLoading());
    // Filtered once and used for both the cards and the model, so the counts and the rows cover
    // the same notes.
    const QList<qsizetype> filtered = m_state->filteredPositions();
    m_stats->setCards(summaryCards(m_state->summary(filtered)));
    // m_chipsGeneration starts at the largest quint64, so the first render, at generation 0,
    // always builds the chips.
    if (m_chipsGeneration != m_state->generation()) {
        // Chip values come from all notes: they change only with a load.
        m_yearValues = m_state->yearChips();
        m_chipsGeneration = m_state->generation();
        renderChips();
    }
    // The years are set again on every render so that the panel's selected year follows the state.
    m_filters->setYears(m_yearValues, m_state->filters().selectedYear);
    const SickFilters &f = m_state->filters();
    // Each status chip is matched by index against m_statusValues, which renderChips keeps
    // parallel to m_statusChips.
    for (qsizetype i = 0; i < m_statusChips.size(); ++i)
        m_statusChips.at(i)->setSelected(f.statusFilter == m_statusValues.at(i));
    m_currentChip->setSelected(f.currentOnly);
    m_certificateChip->setSelected(f.withCertificateOnly);
    m_table->header()->setSortState(m_state->sort());
    // The natural widths must be ready before fitColumns, which reads m_natural.
    m_natural = naturalWidths();
    m_model->setPositions(filtered);
    fitColumns();
}

void SickAdminScreen::renderChips() {
    const QStringList &statuses = m_state->statusChips();
    // A reload that brings the same statuses keeps the existing chip objects. The chips are
    // rebuilt only when the list differs or none exist yet.
    if (statuses == m_statusValues && !m_statusChips.isEmpty())
        return;
    m_statusValues = statuses;
    m_statusChips.clear();
    for (const QString &status : statuses) {
        toolkit::Chip *chip = choiceChip(sickStatusLabel(status), QStringLiteral("statusChip"), false);
        chip->setProperty("status", status);
        // The status is captured as text and upper-cased later in tapStatusChip.
        connect(chip, &QAbstractButton::clicked, m_state,
                [this, status]() { m_state->tapStatusChip(status); });
        m_statusChips.append(chip);
    }
    QList<toolkit::Chip *> all = m_statusChips;
    all.append({m_currentChip, m_certificateChip});
    m_filters->setChips(all);
}

// Runs inside the index pass on a worker thread, so it uses only the index and the fonts it was
// given. Owners and labels come from the index's lists of distinct texts, so each text is measured
// once.
std::array<qreal, kSickColumnCount> measureSickCells(const SickIndex &index, const TableFonts &fonts) {
    const TableTextMeasure measure(fonts);
    TableTextWidths body(measure, TableText::Body);
    std::array<qreal, kSickColumnCount> widths{};
    for (const QString &owner : index.owners)
        widths[kSickOwnerColumn] = std::max(widths[kSickOwnerColumn], body.width(owner));
    widths[kSickPeriodColumn] = body.width(kWidestPeriod);
    // The longest count is measured as a run of eights of the same length; for example, a largest
    // count of 123 gives "888". An empty index gives a width of 0 for that string.
    const int longestDays =
        index.days.empty()
            ? 0
            : int(QString::number(*std::max_element(index.days.begin(), index.days.end())).size());
    widths[kSickDaysColumn] = body.width(QString(longestDays, u'8'));
    for (const QString &label : index.statusLabels)
        widths[kSickStatusColumn] = std::max(widths[kSickStatusColumn], kDotAndGap + body.width(label));
    return widths;
}

void SickAdminScreen::measureWithThemeFonts() {
    // The fonts are remembered so that a theme change can tell whether the cells must be measured
    // again.
    m_fonts = TableFonts::current();
    // A copy goes into the pass, so the worker thread never reads the page itself.
    const TableFonts fonts = m_fonts;
    m_state->setIndexPass([fonts](SickIndex &index) { index.cellWidths = measureSickCells(index, fonts); });
}

QList<qreal> SickAdminScreen::naturalWidths() {
    // Header widths are measured once and kept until a theme change clears them.
    if (m_headerWidths.isEmpty()) {
        for (int column = 0; column < kSickColumnCount; ++column)
            m_headerWidths.append(measureHeaderLabel(sickColumnHeader(column)));
        // The certificate column holds one 48 px button and the actions column holds two, 96 px. A
        // header narrower than its buttons is widened to them.
        m_headerWidths[kSickCertificateColumn] =
            std::max(m_headerWidths[kSickCertificateColumn], kButtonSlot);
        m_headerWidths[kSickActionsColumn] = std::max(m_headerWidths[kSickActionsColumn], 2 * kButtonSlot);
    }
    // Before the first load there are no notes, and the period has its width all the same.
    std::array<qreal, kSickColumnCount> cells{};
    // Only an index built with the measuring pass has cell widths.
    if (m_state->index().cellWidths)
        cells = *m_state->index().cellWidths;
    else
        cells[kSickPeriodColumn] = measureTableText(kWidestPeriod, TableText::Body);
    QList<qreal> widths = m_headerWidths;
    for (int column = 0; column < kSickColumnCount; ++column)
        widths[column] = std::max(widths[column], cells[std::size_t(column)]);
    return widths;
}

void SickAdminScreen::fitColumns() {
    // A resize can arrive before the first render has computed the natural widths; until then
    // nothing is fitted.
    if (m_natural.isEmpty())
        return;
    const TableSpacing spacing = themeTableSpacing();
    // admin::fitColumns names the free layout function, not this member.
    const ColumnLayout layout = admin::fitColumns(m_natural, m_table->viewport()->width(), spacing);
    m_table->setColumnLayout(layout.widths, spacing);
}

void SickAdminScreen::placeTableCard() {
    // Recomputed on every resize of the scroll viewport, from that viewport's height.
    m_card->setFixedHeight(int(scrollingTableCardHeight(m_scroll->viewport()->height())));
}

bool SickAdminScreen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_table->viewport())
            fitColumns();
        else if (watched == m_scroll->viewport())
            placeTableCard();
    }
    // The event always goes on to the base class as well, so nothing is swallowed here.
    return AdminListPage::eventFilter(watched, event);
}

void SickAdminScreen::onRowButton(int row, int column, int button) {
    // A button press on a row outside the model's current rows, for example after a reload shrank
    // the list, is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The note is copied, so the coroutines keep it even if a reload replaces the model's records.
    const SickNote note = m_model->recordAt(row);
    // Any button in the certificate column opens the certificate.
    if (column == kSickCertificateColumn) {
        QCoro::Task<> show = showSickCertificate(note);
    } else if (column == kSickActionsColumn && button == kSickEditButton) {
        QCoro::Task<> edit = editSickNote(note);
    } else if (column == kSickActionsColumn && button == kSickDetailsButton) {
        QCoro::Task<> details = showSickNoteDetails(note);
    }
}

QCoro::Task<> SickAdminScreen::showSickNoteDetails(SickNote note) {
    // The QPointer lets the coroutine detect that the page was destroyed while the dialog was
    // open.
    const QPointer<SickAdminScreen> self(this);
    const QDate first = note.start.localDate();
    const QDate last = note.end.localDate();
    const QList<DetailRowSpec> rows{
        {QStringLiteral("Mitarbeiter"), sickNoteOwnerName(note.accountId, m_state->accountsById()),
         std::nullopt, false},
        {QStringLiteral("Zeitraum"), longDate(first) % u" – " % longDate(last), std::nullopt, false},
        {QStringLiteral("Dauer"), QString::number(sickNoteDays(note)) % u" Tage", std::nullopt, false},
        {QStringLiteral("Status"), sickStatusLabel(note.status),
         QColor::fromRgba(sickStatusColor(note.status)), false},
    };
    QCoro::Task<QVariant> shown = showDetailsDialog(this, QStringLiteral("Krankmeldung Details"), rows,
                                                    certificateRow(hasCertificate(note)));
    const QVariant choice = co_await std::move(shown);
    // Stops when the page is gone or the dialog closed with anything other than the certificate
    // choice.
    if (!self || choice != kCertificateChoice)
        co_return;
    // The details are closed by now: the certificate opens over the page.
    QCoro::Task<> certificate = self->showSickCertificate(note);
    co_await std::move(certificate);
}

QCoro::Task<> SickAdminScreen::showSickCertificate(SickNote note) {
    // A note without a certificate opens nothing.
    if (!hasCertificate(note))
        co_return;
    const std::optional<CertificateSource> source = certificateImageFor(*note.image);
    // When certificateImageFor gives no source, only a snack bar appears, for kMessageMs.
    if (!source) {
        toolkit::SnackBarOptions options;
        options.durationMs = kMessageMs;
        toolkit::showSnackBar(this, QStringLiteral("Attest konnte nicht geladen werden."), options);
        co_return;
    }
    // The dialog loads the image bytes through the page's fetchCertificate service.
    QCoro::Task<> shown = showCertificateDialog(this, *source, m_services.fetchCertificate);
    co_await std::move(shown);
}

QCoro::Task<> SickAdminScreen::editSickNote(SickNote note) {
    const QPointer<SickAdminScreen> self(this);
    // The owner's name is read before the note is moved into the dialog.
    const QString owner = sickNoteOwnerName(note.accountId, m_state->accountsById());
    QCoro::Task<bool> dialog = SickNoteEditDialog::open(this, m_services, std::move(note), owner);
    const bool saved = co_await std::move(dialog);
    // A dialog that did not save, or a page that is gone, means no reload.
    if (!self || !saved)
        co_return;
    // After a save the list reloads; the task runs on without being awaited.
    QCoro::Task<> load = self->loadSickAdminData();
}

} // namespace quorvel::app::admin
