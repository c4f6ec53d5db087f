#include "app/employee/sick_notes/my_sick_notes_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/employee/sick_notes/sick_note_rules.h"
#include "app/employee/sick_notes/sick_note_submit_screen.h"
#include "app/employee/sick_notes/sick_notes_log.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/self_service_parts.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

namespace {

// The dashboard's "Gesundheit" tile shows the same image.
constexpr char32_t kHealthGlyph = glyphs::medicalServices;

QLabel *heading(const QString &text, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 18, QFont::Bold, toolkit::colors::onSurface(), parent);
    label->setAccessibleName(text);
    return label;
}

// The status chip: the label in its colour on that colour at 10 %, fully rounded.
QLabel *statusChip(const QString &status, QWidget *parent) {
    const QColor color = QColor::fromRgba(mySickNoteStatusColor(status));
    auto *chip = new QLabel(mySickNoteStatusLabel(status), parent);
    chip->setObjectName(QStringLiteral("sickNoteStatusChip"));
    chip->setProperty("statusColor", color);
    QFont font = chip->font();
    font.setPixelSize(11);
    font.setBold(true);
    chip->setFont(font);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                                       "border-radius: 11px; padding: 3px 10px; }")
                            .arg(color.name(QColor::HexArgb),
                                 toolkit::withOpacity(color, 0.10).name(QColor::HexArgb),
                                 toolkit::withOpacity(color, 0.20).name(QColor::HexArgb)));
    return chip;
}

void showFailure(QWidget *context, const QString &text) {
    toolkit::showSnackBar(context, text);
}

} // namespace

MySickNotesScreen::MySickNotesScreen(ApiService &api, QWidget *parent)
    : MySickNotesScreen(api, NoLoad{}, parent) {
    QCoro::Task<> init = initMySickNotes();
}

MySickNotesScreen *MySickNotesScreen::withState(ApiService &api, MySickNotesState state, QWidget *parent) {
    auto *screen = new MySickNotesScreen(api, NoLoad{}, parent);
    screen->m_state = std::move(state);
    screen->render();
    return screen;
}

MySickNotesScreen::MySickNotesScreen(ApiService &api, NoLoad, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("mySickNotesScreen"));
    setAccessibleName(QStringLiteral("Meine Abwesenheiten"));

    const RefreshableFrame frame = buildRefreshableFrame(
        this, QStringLiteral("Meine Abwesenheiten"), [this]() { QCoro::Task<> load = loadMySickNotes(); });
    frame.refreshButton->setObjectName(QStringLiteral("sickNotesRefreshButton"));
    toolkit::Scaffold *scaffold = frame.scaffold;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sickNotesContent"));
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 40);
    column->setSpacing(0);

    column->addWidget(heading(QStringLiteral("Krankmeldung einreichen"), content));
    column->addSpacing(12);

    // The new-report card: tinted and bordered with the primary colour.
    auto *card = new TapSurface(content);
    card->setObjectName(QStringLiteral("newSickNoteCard"));
    card->setAccessibleName(QStringLiteral("Neue Meldung erstellen"));
    card->setRadius(16);
    card->setFill([](const ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.10); });
    card->setBorder([](const ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.20); });
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(8);
    cardLayout->addWidget(new toolkit::IconLabel(glyphs::add, 48, toolkit::colors::primary(), card), 0,
                          Qt::AlignHCenter);
    QLabel *cardTitle = makeStyledLabel(QStringLiteral("Neue Meldung erstellen"), 16, QFont::Bold,
                                        toolkit::colors::onSurface(), card);
    cardTitle->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(cardTitle);
    QLabel *cardHint = makeStyledLabel(QStringLiteral("Zeitraum wählen & AU-Foto hochladen"), 13,
                                       QFont::Normal, toolkit::colors::fixed(QColor(0x9E, 0x9E, 0x9E)), card);
    cardHint->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(cardHint);
    card->passThroughClicks();
    connect(card, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> open = openSickNoteSubmit(); });
    column->addWidget(card);
    column->addSpacing(28);

    column->addWidget(heading(QStringLiteral("Letzte Meldungen"), content));
    column->addSpacing(12);
    m_listLayout = new QVBoxLayout;
    m_listLayout->setSpacing(10);
    column->addLayout(m_listLayout);
    column->addStretch(1);

    m_scroll = new toolkit::PullToRefreshArea;
    m_scroll->setObjectName(QStringLiteral("sickNotesList"));
    m_scroll->setOnRefresh([this]() { return loadMySickNotes(); });
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    scaffold->setBody(m_scroll);

    render();
}

QCoro::Task<> MySickNotesScreen::initMySickNotes() {
    const QPointer<MySickNotesScreen> self(this);
    try {
        QCoro::Task<std::optional<QCborArray>> reading = OfflineCache().loadAbsenceCache();
        const std::optional<QCborArray> cached = co_await std::move(reading);
        if (self && cached) {
            m_state.sickNotes = sickNotesFromJson(*cached);
            m_state.loading = false;
            render();
        }
    } catch (const std::exception &error) {
        // An unreadable copy is no reason not to ask the backend.
        qCDebug(lcSickNotes).noquote() << u"Fehler beim Laden der Abwesenheiten: " % errorText(error);
    }
    if (!self)
        co_return;
    QCoro::Task<> load = loadMySickNotes();
}

QCoro::Task<> MySickNotesScreen::loadMySickNotes() {
    const QPointer<MySickNotesScreen> self(this);
    if (m_state.sickNotes.isEmpty()) {
        m_state.loading = true;
        render();
    }
    try {
        QCoro::Task<QList<SickNote>> fetching = m_api.fetchMySickNotes();
        const QList<SickNote> notes = co_await std::move(fetching);
        if (!self)
            co_return;
        m_state.sickNotes = notes;
        m_state.loading = false;
        render();
        QCborArray cache;
        for (const SickNote &note : notes)
            cache.append(sickNoteToJson(note));
        QCoro::Task<> saving = OfflineCache().saveAbsenceCache(cache);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCDebug(lcSickNotes).noquote() << u"Fehler beim Laden der Abwesenheiten: " % errorText(error);
        if (!self)
            co_return;
        m_state.loading = false;
        render();
        // With notes on screen a failed refresh says nothing.
        if (m_state.sickNotes.isEmpty())
            showFailure(this, QStringLiteral("Daten konnten nicht aktualisiert werden."));
    }
}

QCoro::Task<> MySickNotesScreen::openSickNoteSubmit() {
    const QPointer<MySickNotesScreen> self(this);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> pushed = navigator->push(new SickNoteSubmitScreen(m_api));
    co_await std::move(pushed);
    if (!self)
        co_return;
    QCoro::Task<> load = loadMySickNotes();
}

void MySickNotesScreen::render() {
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone from view now; deleted once the event that led here has ended.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QWidget *page = m_scroll->widget();
    if (m_state.loading && m_state.sickNotes.isEmpty()) {
        auto *holder = new QWidget(page);
        holder->setObjectName(QStringLiteral("sickNotesLoading"));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 32, 0, 32);
        auto *spinner = new toolkit::Spinner(holder);
        spinner->setObjectName(QStringLiteral("sickNotesSpinner"));
        spinner->setAccessibleName(QStringLiteral("Lädt"));
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        m_listLayout->addWidget(holder);
        return;
    }
    if (!m_state.sickNotes.isEmpty()) {
        for (const SickNote &note : std::as_const(m_state.sickNotes))
            m_listLayout->addWidget(buildMySickNoteTile(note, page));
        return;
    }
    auto *empty = new QWidget(page);
    empty->setObjectName(QStringLiteral("sickNotesEmptyState"));
    auto *layout = new QVBoxLayout(empty);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->setSpacing(10);
    layout->addWidget(new GlyphBadge(glyphs::event, 80, 40, -1, 0.08, empty), 0, Qt::AlignHCenter);
    QLabel *title = makeStyledLabel(QStringLiteral("Keine Einträge vorhanden"), 16, QFont::Bold,
                                    toolkit::colors::onSurface(), empty);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel *hint =
        makeStyledLabel(QStringLiteral("Neue Krankmeldungen erscheinen hier, sobald du sie einreichst."), 14,
                        QFont::Normal, hintColor(), empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_listLayout->addWidget(empty);
}

QWidget *MySickNotesScreen::buildMySickNoteTile(const SickNote &note, QWidget *parent) {
    auto *tile = new toolkit::Surface(parent);
    tile->setObjectName(QStringLiteral("sickNoteTile"));
    tile->setProperty("sickNoteId", note.id);
    tile->setRadius(14);
    tile->setColor([](const ThemeData &t) { return t.colors.surfaceContainerLowest; });
    tile->setBorder([](const ThemeData &t) { return toolkit::withOpacity(t.colors.outline, 0.25); });
    const QString period = sickPeriodText(note.start.localDate(), note.end.localDate());
    tile->setAccessibleName(u"Krankmeldung " % period % u", " % mySickNoteStatusLabel(note.status));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    row->addWidget(new GlyphBadge(kHealthGlyph, 44, 22, -1, 0.10, tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *periodLabel = makeStyledLabel(period, 15, QFont::Bold, toolkit::colors::onSurface(), tile);
    periodLabel->setObjectName(QStringLiteral("sickNotePeriod"));
    texts->addWidget(periodLabel);
    texts->addWidget(makeStyledLabel(QStringLiteral("Krankmeldung"), 12, QFont::Normal,
                                     toolkit::colors::fixed(QColor(0x9E, 0x9E, 0x9E)), tile));
    row->addLayout(texts, 1);
    row->addWidget(statusChip(note.status, tile), 0, Qt::AlignVCenter);
    return tile;
}

} // namespace quorvel::app
