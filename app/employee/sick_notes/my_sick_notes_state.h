#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/core/records/sick_note.h"

#include <QList>
#include <QObject>

namespace quorvel::app {

class ApiService;

struct MySickNotesData {
    QList<SickNote> sickNotes; // as received, in received order
    bool loading = true;       // with no notes, a progress indicator is shown
};

// The employee's own sick notes: the copy in absence_cache first, then the
// backend's list; a failed load keeps what is shown. Every change emits
// changed(). Widgets-free.
class MySickNotesState : public QObject {
    Q_OBJECT
public:
    // Over `api` and absence_cache.
    explicit MySickNotesState(ApiService &api, QObject *parent = nullptr);
    explicit MySickNotesState(CachedSource<QList<SickNote>> source, QObject *parent = nullptr);
    // Shows `data` and never loads (the gallery's pictures).
    static MySickNotesState *fixed(MySickNotesData data, QObject *parent = nullptr);

    const MySickNotesData &data() const { return m_data; }

    // Shows the copy (an unreadable one counts as none), then starts the load.
    QCoro::Task<> initMySickNotes();
    QCoro::Task<> loadMySickNotes();
    void close();

Q_SIGNALS:
    void changed();
    // A failed load with nothing to show.
    void loadFailed(const QString &message);

private:
    struct Fixed {};
    MySickNotesState(Fixed, QObject *parent);

    MySickNotesData m_data;
    bool m_fixed = false;
    CachedResource<QList<SickNote>> m_notes;
};

} // namespace quorvel::app
