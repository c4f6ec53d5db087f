/*
 * Shows the user's sick notes under a card that opens the submit form. The public constructor
 * gives the screen a live MySickNotesState and starts its first load, while withState gives it a
 * state built from fixed data. The private constructor builds the view. It connects the state's
 * changed signal to render and its loadFailed signal to a snack bar. The refresh button,
 * pull-to-refresh and the return from the submit form all reload through loadMySickNotes, which
 * hands the work to the state. render chooses between the spinner, the empty hint and the tile
 * list from the loading flag and from whether the list is empty.
 */
#include "app/employee/sick_notes/my_sick_notes_screen.h"

#include "app/employee/sick_notes/sick_note_list_model.h"
#include "app/employee/sick_notes/sick_note_submit_screen.h"
#include "app/employee/sick_notes/sick_note_tile_delegate.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/self_service_parts.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card_list_view.h"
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

// The accessible name repeats the visible text, so screen readers announce the heading as it
// reads.
QLabel *heading(const QString &text, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 18, QFont::Bold, toolkit::colors::onSurface(), parent);
    label->setAccessibleName(text);
    return label;
}

} // namespace

// This constructor hands off to the private one with a new live state, then starts the first load.
// The task is kept in a local and not awaited, so construction returns at once.
MySickNotesScreen::MySickNotesScreen(ApiService &api, QWidget *parent)
    : MySickNotesScreen(api, new MySickNotesState(api), parent) {
    QCoro::Task<> init = initMySickNotes();
}

// Unlike the public constructor, this starts no load, so the screen shows the given data exactly
// as passed.
MySickNotesScreen *MySickNotesScreen::withState(ApiService &api, MySickNotesData data, QWidget *parent) {
    return new MySickNotesScreen(api, MySickNotesState::fixed(std::move(data)), parent);
}

// close() runs while the state still exists. The state is a child of this widget through setParent
// below, so QWidget's destructor deletes it only after this body has run.
MySickNotesScreen::~MySickNotesScreen() {
    m_state->close();
}

MySickNotesScreen::MySickNotesScreen(ApiService &api, MySickNotesState *state, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(state) {
    setObjectName(QStringLiteral("mySickNotesScreen"));
    setAccessibleName(QStringLiteral("Meine Abwesenheiten"));
    // Makes the screen own the state, whether it came from the live or the fixed constructor path.
    m_state->setParent(this);

    // The refresh button starts a load and drops the task. The pull-to-refresh handler below
    // returns the task to the area instead.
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
    // The click handler opens the submit form. The reload after it closes happens inside
    // openSickNoteSubmit.
    card->passThroughClicks();
    connect(card, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> open = openSickNoteSubmit(); });
    column->addWidget(card);
    column->addSpacing(28);

    column->addWidget(heading(QStringLiteral("Letzte Meldungen"), content));
    column->addSpacing(12);

    // While loading with nothing to show: the spinner.
    m_loading = new QWidget(content);
    m_loading->setObjectName(QStringLiteral("sickNotesLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->setContentsMargins(0, 32, 0, 32);
    auto *spinner = new toolkit::Spinner(m_loading);
    spinner->setObjectName(QStringLiteral("sickNotesSpinner"));
    spinner->setAccessibleName(QStringLiteral("Lädt"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    column->addWidget(m_loading);

    // Nothing to show.
    m_empty = new QWidget(content);
    m_empty->setObjectName(QStringLiteral("sickNotesEmptyState"));
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(0, 32, 0, 32);
    emptyLayout->setSpacing(10);
    emptyLayout->addWidget(new GlyphBadge(glyphs::event, 80, 40, -1, 0.08, m_empty), 0, Qt::AlignHCenter);
    QLabel *emptyTitle = makeStyledLabel(QStringLiteral("Keine Einträge vorhanden"), 16, QFont::Bold,
                                         toolkit::colors::onSurface(), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    QLabel *emptyHint =
        makeStyledLabel(QStringLiteral("Neue Krankmeldungen erscheinen hier, sobald du sie einreichst."), 14,
                        QFont::Normal, hintColor(), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    emptyLayout->addWidget(emptyHint);
    column->addWidget(m_empty);

    // The notes: painted tiles, one row each.
    m_model = new SickNoteListModel(this);
    m_list = new toolkit::CardListView(content);
    m_list->setObjectName(QStringLiteral("sickNoteTiles"));
    m_list->setAccessibleName(QStringLiteral("Letzte Meldungen"));
    // Every tile has the same height, which lets the view size all rows from one without measuring
    // each.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new SickNoteTileDelegate(m_list));
    m_list->setModel(m_model);
    column->addWidget(m_list);
    column->addStretch(1);

    m_scroll = new toolkit::PullToRefreshArea;
    m_scroll->setObjectName(QStringLiteral("sickNotesList"));
    // The returned load task is passed back to the pull-to-refresh area rather than being dropped.
    m_scroll->setOnRefresh([this]() { return loadMySickNotes(); });
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A transparent viewport lets the scaffold's background show behind the cards.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    scaffold->setBody(m_scroll);

    connect(m_state, &MySickNotesState::changed, this, &MySickNotesScreen::render);
    connect(m_state, &MySickNotesState::loadFailed, this,
            [this](const QString &message) { toolkit::showSnackBar(this, message); });
    // Sets the first visibility of spinner, empty hint and list before the state emits any change.
    render();
}

QCoro::Task<> MySickNotesScreen::initMySickNotes() {
    return m_state->initMySickNotes();
}

QCoro::Task<> MySickNotesScreen::loadMySickNotes() {
    return m_state->loadMySickNotes();
}

QCoro::Task<> MySickNotesScreen::openSickNoteSubmit() {
    // The pushed page can outlive this screen. The QPointer is checked after the await so members
    // are never touched once the screen is gone.
    const QPointer<MySickNotesScreen> self(this);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // Without an enclosing navigator there is nowhere to push, so the tap does nothing.
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> pushed = navigator->push(new SickNoteSubmitScreen(m_api));
    co_await std::move(pushed);
    if (!self)
        co_return;
    // Reloads whatever the submit page returned, so a new note appears without a manual refresh.
    QCoro::Task<> load = loadMySickNotes();
}

void MySickNotesScreen::render() {
    const MySickNotesData &data = m_state->data();
    const bool empty = data.sickNotes.isEmpty();
    // With loading true and no notes, only the spinner shows. With loading false and no notes,
    // only the empty hint shows. With any notes, only the list shows, even while a reload runs.
    m_loading->setVisible(data.loading && empty);
    m_empty->setVisible(!data.loading && empty);
    m_list->setVisible(!empty);
    // m_listed holds the last list given to the model. If a change touches only the loading flag,
    // the lists compare equal and the model is not filled again.
    if (data.sickNotes != m_listed) {
        m_listed = data.sickNotes;
        m_model->setSickNotes(m_listed);
    }
}

} // namespace quorvel::app
