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
#include "app/admin/sick_notes/sick_table_model.h"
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
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

constexpr int kMessageMs = 4000;
// The table's icon-button slots, as the kit's delegate lays them out.
constexpr qreal kButtonSlot = 48;
constexpr qreal kDotAndGap = 16;
const QString kCertificateChoice = QStringLiteral("certificate");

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

TableSpacing themeSpacing() {
    const toolkit::DataTableStyle &d = toolkit::currentTheme().dataTable;
    return {qreal(d.horizontalMargin), qreal(d.columnSpacing)};
}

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
        QObject::connect(open, &QAbstractButton::clicked, open, [open]() {
            if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(open))
                overlay->close(kCertificateChoice);
        });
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

SickAdminScreen::SickAdminScreen(ApiService &api, QWidget *parent)
    : SickAdminScreen(apiSickAdminServices(api), parent) {}

SickAdminScreen::SickAdminScreen(SickAdminServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Krankheitstage Übersicht"), parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("sickAdminScreen"));
    m_state = new SickAdminState(
        m_services.fetchData, []() { return toolkit::Clock::currentMSecsSinceEpoch(); }, this);
    m_model = new SickTableModel(this);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sickAdminScroll"));
    m_scroll->setAccessibleName(QStringLiteral("Krankheitstage"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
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
    m_scroll->viewport()->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);

    m_currentChip = choiceChip(QStringLiteral("Aktuell"), QStringLiteral("currentChip"), true);
    m_certificateChip = choiceChip(QStringLiteral("Mit Attest"), QStringLiteral("certificateChip"), true);
    connect(m_currentChip, &QAbstractButton::clicked, m_state, &SickAdminState::toggleCurrentOnly);
    connect(m_certificateChip, &QAbstractButton::clicked, m_state,
            &SickAdminState::toggleWithCertificateOnly);
    connect(m_filters, &AdminFilterPanel::searchChanged, m_state, &SickAdminState::setSearch);
    connect(m_filters, &AdminFilterPanel::yearTapped, m_state, &SickAdminState::tapYearChip);
    connect(m_table->header(), &AdminHeaderView::sortTapped, m_state, &SickAdminState::tapHeader);
    connect(m_table, &AdminTableView::buttonPressed, this, &SickAdminScreen::onRowButton);
    connect(m_state, &SickAdminState::changed, this, [this]() { render(); });
    connect(m_state, &SickAdminState::loadFailed, this,
            [this](const QString &message) { showLoadFailure(message); });
    setOnRefresh([this]() { QCoro::Task<> load = loadSickAdminData(); });
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        m_measuredGeneration = ~quint64(0); // fonts changed: measure again
        render();
    });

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
    const QList<SickRow> filtered = m_state->filtered();
    m_stats->setCards(summaryCards(m_state->summary(filtered)));
    if (m_chipsGeneration != m_state->generation()) {
        // Chip values come from all notes: they change only with a load.
        m_yearValues = m_state->yearChips();
        m_chipsGeneration = m_state->generation();
        renderChips();
    }
    m_filters->setYears(m_yearValues, m_state->filters().selectedYear);
    const SickFilters &f = m_state->filters();
    for (qsizetype i = 0; i < m_statusChips.size(); ++i)
        m_statusChips.at(i)->setSelected(f.statusFilter == m_statusValues.at(i));
    m_currentChip->setSelected(f.currentOnly);
    m_certificateChip->setSelected(f.withCertificateOnly);
    m_table->header()->setSortState(m_state->sort());
    if (m_measuredGeneration != m_state->generation())
        measureColumns();
    m_model->setRows(filtered);
    fitColumns();
}

void SickAdminScreen::renderChips() {
    const QStringList statuses = m_state->statusChips();
    if (statuses == m_statusValues && !m_statusChips.isEmpty())
        return;
    m_statusValues = statuses;
    m_statusChips.clear();
    for (const QString &status : statuses) {
        toolkit::Chip *chip = choiceChip(sickStatusLabel(status), QStringLiteral("statusChip"), false);
        chip->setProperty("status", status);
        connect(chip, &QAbstractButton::clicked, m_state,
                [this, status]() { m_state->tapStatusChip(status); });
        m_statusChips.append(chip);
    }
    QList<toolkit::Chip *> all = m_statusChips;
    all.append({m_currentChip, m_certificateChip});
    m_filters->setChips(all);
}

void SickAdminScreen::measureColumns() {
    // Over all notes once per load, so a keystroke measures nothing and the
    // columns keep their widths while the filters change.
    QSet<QString> owners;
    QSet<QString> statuses;
    qint64 longestDays = 0;
    for (const SickRow &row : m_state->rows()) {
        owners.insert(row.owner);
        statuses.insert(row.note.status);
        longestDays = std::max(longestDays, qint64(QString::number(row.days).size()));
    }
    QList<qreal> widths;
    for (int column = 0; column < kSickColumnCount; ++column)
        widths.append(measureHeaderLabel(sickColumnHeader(column)));
    for (const QString &owner : owners)
        widths[kSickOwnerColumn] =
            std::max(widths[kSickOwnerColumn], measureTableText(owner, TableText::Body));
    widths[kSickPeriodColumn] = std::max(
        widths[kSickPeriodColumn], measureTableText(QStringLiteral("88.88.88 - 88.88.88"), TableText::Body));
    widths[kSickDaysColumn] =
        std::max(widths[kSickDaysColumn], measureTableText(QString(int(longestDays), u'8'), TableText::Body));
    for (const QString &status : statuses)
        widths[kSickStatusColumn] =
            std::max(widths[kSickStatusColumn],
                     kDotAndGap + measureTableText(sickStatusLabel(status), TableText::Body));
    widths[kSickCertificateColumn] = std::max(widths[kSickCertificateColumn], kButtonSlot);
    widths[kSickActionsColumn] = std::max(widths[kSickActionsColumn], 2 * kButtonSlot);
    m_natural = widths;
    m_measuredGeneration = m_state->generation();
}

void SickAdminScreen::fitColumns() {
    if (m_natural.isEmpty())
        return;
    const TableSpacing spacing = themeSpacing();
    const ColumnLayout layout = admin::fitColumns(m_natural, m_table->viewport()->width(), spacing);
    m_table->setColumnLayout(layout.widths, spacing);
}

void SickAdminScreen::placeTableCard() {
    m_card->setFixedHeight(int(scrollingTableCardHeight(m_scroll->viewport()->height())));
}

bool SickAdminScreen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_table->viewport())
            fitColumns();
        else if (watched == m_scroll->viewport())
            placeTableCard();
    }
    return AdminListPage::eventFilter(watched, event);
}

void SickAdminScreen::onRowButton(int row, int column, int button) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SickNote note = m_model->rowAt(row).note;
    if (column == kSickCertificateColumn) {
        QCoro::Task<> show = showSickCertificate(note);
    } else if (column == kSickActionsColumn && button == SickTableModel::EditButton) {
        QCoro::Task<> edit = editSickNote(note);
    } else if (column == kSickActionsColumn && button == SickTableModel::DetailsButton) {
        QCoro::Task<> details = showSickNoteDetails(note);
    }
}

QCoro::Task<> SickAdminScreen::showSickNoteDetails(SickNote note) {
    const QPointer<SickAdminScreen> self(this);
    const SickRow row = sickRow(note, m_state->accountsById());
    const QList<DetailRowSpec> rows{
        {QStringLiteral("Mitarbeiter"), row.owner, std::nullopt, false},
        {QStringLiteral("Zeitraum"), longDate(row.first) % u" – " % longDate(row.last), std::nullopt, false},
        {QStringLiteral("Dauer"), QString::number(row.days) % u" Tage", std::nullopt, false},
        {QStringLiteral("Status"), sickStatusLabel(note.status),
         QColor::fromRgba(sickStatusColor(note.status)), false},
    };
    QCoro::Task<QVariant> shown = showDetailsDialog(this, QStringLiteral("Krankmeldung Details"), rows,
                                                    certificateRow(hasCertificate(note)));
    const QVariant choice = co_await std::move(shown);
    if (!self || choice != kCertificateChoice)
        co_return;
    // The details are closed by now: the certificate opens over the page.
    QCoro::Task<> certificate = self->showSickCertificate(note);
    co_await std::move(certificate);
}

QCoro::Task<> SickAdminScreen::showSickCertificate(SickNote note) {
    if (!hasCertificate(note))
        co_return;
    const std::optional<CertificateSource> source = certificateImageFor(*note.image);
    if (!source) {
        toolkit::SnackBarOptions options;
        options.durationMs = kMessageMs;
        toolkit::showSnackBar(this, QStringLiteral("Attest konnte nicht geladen werden."), options);
        co_return;
    }
    QCoro::Task<> shown = showCertificateDialog(this, *source, m_services.fetchCertificate);
    co_await std::move(shown);
}

QCoro::Task<> SickAdminScreen::editSickNote(SickNote note) {
    const QPointer<SickAdminScreen> self(this);
    const QString owner = sickNoteOwnerName(note.accountId, m_state->accountsById());
    QCoro::Task<bool> dialog = SickNoteEditDialog::open(this, m_services, std::move(note), owner);
    const bool saved = co_await std::move(dialog);
    if (!self || !saved)
        co_return;
    QCoro::Task<> load = self->loadSickAdminData();
}

} // namespace quorvel::app::admin
