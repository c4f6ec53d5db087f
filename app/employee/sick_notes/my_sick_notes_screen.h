#pragma once

#include "app/employee/sick_notes/my_sick_notes_state.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace quorvel::toolkit {
class CardListView;
class PullToRefreshArea;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class SickNoteListModel;

// "Meine Abwesenheiten": the employee's own sick notes with their status, and
// the way to the sick report form. Shows the copy in absence_cache first, then
// the backend's list (the MySickNotesState); a failed refresh keeps what is
// shown. The notes are a list of painted tiles.
class MySickNotesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MySickNotesScreen(ApiService &api, QWidget *parent = nullptr); // starts initMySickNotes
    // Shows `data` as it is and loads nothing (the gallery's pictures).
    static MySickNotesScreen *withState(ApiService &api, MySickNotesData data, QWidget *parent = nullptr);
    ~MySickNotesScreen() override;

    QCoro::Task<> initMySickNotes();
    QCoro::Task<> loadMySickNotes();
    // Pushes the sick report form and reloads once it has closed, whatever its result.
    QCoro::Task<> openSickNoteSubmit();

    const MySickNotesData &state() const { return m_state->data(); }
    // The list of tiles and its rows.
    toolkit::CardListView *listView() const { return m_list; }
    SickNoteListModel *listModel() const { return m_model; }

private:
    MySickNotesScreen(ApiService &api, MySickNotesState *state, QWidget *parent);

    void render();

    ApiService &m_api;
    MySickNotesState *m_state;
    QList<SickNote> m_listed; // what the tiles show
    toolkit::PullToRefreshArea *m_scroll = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    SickNoteListModel *m_model = nullptr;
    toolkit::CardListView *m_list = nullptr;
};

} // namespace quorvel::app
