#pragma once

#include "app/core/records/sick_note.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace quorvel::toolkit {
class PullToRefreshArea;
}

namespace quorvel::app {

class ApiService;

struct MySickNotesState {
    QList<SickNote> sickNotes; // as received, in received order
    bool loading = true;       // with no notes, a progress indicator is shown
};

// "Meine Abwesenheiten": the employee's own sick notes with their status, and
// the way to the sick report form. Shows the copy in absence_cache first, then
// the backend's list; a failed refresh keeps what is shown.
class MySickNotesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MySickNotesScreen(ApiService &api, QWidget *parent = nullptr); // starts initMySickNotes
    // Shows `state` as it is and loads nothing (the gallery's pictures).
    static MySickNotesScreen *withState(ApiService &api, MySickNotesState state, QWidget *parent = nullptr);

    QCoro::Task<> initMySickNotes();
    QCoro::Task<> loadMySickNotes();
    // Pushes the sick report form and reloads once it has closed, whatever its result.
    QCoro::Task<> openSickNoteSubmit();

    const MySickNotesState &state() const { return m_state; }

private:
    struct NoLoad {};
    MySickNotesScreen(ApiService &api, NoLoad, QWidget *parent);

    void render();
    QWidget *buildMySickNoteTile(const SickNote &note, QWidget *parent);

    ApiService &m_api;
    MySickNotesState m_state;
    toolkit::PullToRefreshArea *m_scroll = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};

} // namespace quorvel::app
