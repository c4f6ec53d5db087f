/*
 * Keeps the employee's own sick notes for the list screen. A CachedResource is fed by a source
 * that reads the absence_cache copy, fetches from the backend and writes the copy back, and every
 * list it delivers lands in m_data, followed by changed(). initMySickNotes restores the copy
 * first, then starts loadMySickNotes unless the resource has been closed. loadMySickNotes raises
 * the loading flag only while the list is empty, and it emits loadFailed only when a failed
 * refresh leaves nothing to show. The fixed variant holds the data it was given, closes its
 * resource and turns both loads into no-ops.
 */
#include "app/employee/sick_notes/my_sick_notes_state.h"

#include "app/core/api/api_service.h"
#include "app/employee/sick_notes/sick_notes_log.h"

namespace quorvel::app {

namespace {

// Builds the three hooks the resource uses: read the CBOR copy into notes through
// sickNotesFromJson, fetch from the API, and write the notes back as an array of sickNoteToJson
// entries.
CachedSource<QList<SickNote>> backendSource(ApiService &api) {
    CachedSource<QList<SickNote>> source;
    source.readCopy =
        copyReader<QList<SickNote>, QCborArray>(&OfflineCache::loadAbsenceCache, &sickNotesFromJson);
    // The lambda captures api by reference, so the ApiService must outlive this source and every
    // fetch it starts.
    source.fetch = alwaysShown<QList<SickNote>>([&api]() { return api.fetchMySickNotes(); });
    source.writeCopy = copyWriter<QList<SickNote>, QCborArray>(&OfflineCache::saveAbsenceCache,
                                                               [](const QList<SickNote> &notes) {
                                                                   QCborArray cache;
                                                                   for (const SickNote &note : notes)
                                                                       cache.append(sickNoteToJson(note));
                                                                   return cache;
                                                               });
    return source;
}

CacheLog sickNotesLog() {
    // One line for an unreadable copy and for a failed load alike.
    const QString line = QStringLiteral("Fehler beim Laden der Abwesenheiten: ");
    return cacheLog(&lcSickNotes, line, line);
}

} // namespace

MySickNotesState::MySickNotesState(ApiService &api, QObject *parent)
    : MySickNotesState(backendSource(api), parent) {}

MySickNotesState::MySickNotesState(CachedSource<QList<SickNote>> source, QObject *parent)
    : QObject(parent)
    , m_notes(
          std::move(source),
          [this](const QList<SickNote> &notes, CacheOrigin) {
              m_data.sickNotes = notes;
              m_data.loading = false;
              Q_EMIT changed();
          },
          sickNotesLog()) {}

MySickNotesState::MySickNotesState(Fixed, QObject *parent)
    : MySickNotesState(CachedSource<QList<SickNote>>{}, parent) {
    m_fixed = true;
    // The resource is closed before any restore or refresh is asked for, and both load methods
    // also return early on m_fixed.
    m_notes.close();
}

MySickNotesState *MySickNotesState::fixed(MySickNotesData data, QObject *parent) {
    auto *state = new MySickNotesState(Fixed{}, parent);
    // The data is set after construction, because the delegating constructor starts from the
    // default (loading true).
    state->m_data = std::move(data);
    return state;
}

QCoro::Task<> MySickNotesState::initMySickNotes() {
    if (m_fixed)
        co_return;
    QCoro::Task<CacheOutcome> restoring = m_notes.restore();
    // Only a closed resource stops below; a missing or unreadable copy still goes on to the
    // backend load.
    const CacheOutcome restored = co_await std::move(restoring);
    // An unreadable copy is no reason not to ask the backend.
    if (restored == CacheOutcome::Closed)
        co_return;
    // The load starts here and is not awaited, so init completes once the copy is restored.
    QCoro::Task<> loading = loadMySickNotes();
}

QCoro::Task<> MySickNotesState::loadMySickNotes() {
    if (m_fixed)
        co_return;
    // With notes on screen no indicator is added; the list stays.
    if (m_data.sickNotes.isEmpty()) {
        m_data.loading = true;
        Q_EMIT changed();
    }
    QCoro::Task<CacheOutcome> refreshing = m_notes.refresh();
    const CacheOutcome outcome = co_await std::move(refreshing);
    // Any outcome other than Failed ends here; delivered notes have already reached m_data through
    // the constructor's callback.
    if (outcome != CacheOutcome::Failed)
        co_return;
    // Loading is cleared even when notes are shown, so the indicator never stays after a failure.
    m_data.loading = false;
    Q_EMIT changed();
    // With notes on screen a failed refresh says nothing.
    if (m_data.sickNotes.isEmpty())
        Q_EMIT loadFailed(QStringLiteral("Daten konnten nicht aktualisiert werden."));
}

void MySickNotesState::close() {
    m_notes.close();
}

} // namespace quorvel::app
