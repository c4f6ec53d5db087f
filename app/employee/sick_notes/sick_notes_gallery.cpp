// The own sick notes and the sick report with fixture data.

#include "app/core/records/sick_note.h"
#include "app/employee/sick_notes/my_sick_notes_screen.h"
#include "app/employee/sick_notes/sick_note_submit_screen.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// Builds a fixture note that covers whole days: the start is midnight of the first day and the end
// is the last millisecond of the last day, so a one-day note has equal first and last dates.
app::SickNote note(const char *id, QDate first, QDate last, const char *status) {
    app::SickNote n;
    n.id = QString::fromLatin1(id);
    n.start = app::Instant::fromDateTime(first.startOfDay());
    n.end = app::Instant::fromDateTime(QDateTime(last, QTime(23, 59, 59, 999)));
    n.status = QString::fromLatin1(status);
    return n;
}

// Five notes, newest first, one for each status from NEW to ARCHIVED, with loading cleared.
app::MySickNotesData listed() {
    app::MySickNotesData state;
    state.loading = false;
    state.sickNotes = {note("1", QDate(2025, 3, 10), QDate(2025, 3, 12), "NEW"),
                       note("2", QDate(2025, 2, 17), QDate(2025, 2, 17), "PENDING"),
                       note("3", QDate(2025, 1, 6), QDate(2025, 1, 8), "APPROVED"),
                       note("4", QDate(2024, 11, 25), QDate(2024, 11, 29), "REJECTED"),
                       note("5", QDate(2024, 9, 2), QDate(2024, 9, 3), "ARCHIVED")};
    return state;
}

// A stand-in for a photographed certificate.
QString certificateImage() {
    // Draws a light page with grey lines that alternate between ending at 860 and at 800 px, plus
    // a coloured bar at the top, then saves it as a JPEG in the temp directory. The process id in
    // the file name keeps concurrent gallery runs from sharing a file.
    QImage image(960, 720, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter p(&image);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 6));
    for (int y = 140; y < 640; y += 60)
        p.drawLine(80, y, 880 - (y % 120), y);
    p.fillRect(80, 50, 320, 50, QColor(0xE2, 0x00, 0x74));
    p.end();
    const QString path = QDir::temp().filePath(
        QStringLiteral("gallery-certificate-%1.jpg").arg(QCoreApplication::applicationPid()));
    image.save(path, "JPG");
    return path;
}

// Shows an empty page first and pushes the form above it, so the form sits on a stack with a page
// beneath. The empty callback ignores the form's result. Returns the form for the screens that
// prefill it.
app::SickNoteSubmitScreen *showForm(const GalleryContext &c) {
    c.show(new QWidget);
    auto *form = new app::SickNoteSubmitScreen(c.api());
    c.navigator()->push(form, toolkit::ResultCallback());
    return form;
}

} // namespace

QUORVEL_GALLERY_SCREEN(sick_notes_list, [](const GalleryContext &c) {
    c.show(app::MySickNotesScreen::withState(c.api(), listed()));
});

QUORVEL_GALLERY_SCREEN(sick_notes_loading, [](const GalleryContext &c) {
    // The state is passed default-constructed, so loading keeps its default.
    c.show(app::MySickNotesScreen::withState(c.api(), {}));
});

// No notes with loading cleared, plus the failed-refresh snack bar held for 60 s so it stays on
// screen.
QUORVEL_GALLERY_SCREEN(sick_notes_empty, [](const GalleryContext &c) {
    app::MySickNotesData state;
    state.loading = false;
    c.show(app::MySickNotesScreen::withState(c.api(), state));
    toolkit::SnackBarOptions options;
    options.durationMs = 60000;
    c.navigator()->showSnackBar(QStringLiteral("Daten konnten nicht aktualisiert werden."), options);
});

QUORVEL_GALLERY_SCREEN(sick_report_empty, [](const GalleryContext &c) { showForm(c); });

QUORVEL_GALLERY_SCREEN(sick_report_filled, [](const GalleryContext &c) {
    app::SickNoteSubmitScreen *form = showForm(c);
    form->setPeriod(toolkit::DateRange{QDate(2025, 3, 10), QDate(2025, 3, 12)});
    // Passes the generated image's path together with a file name.
    form->acceptPickedPhoto({certificateImage(), QStringLiteral("AU.jpg")});
});

QUORVEL_GALLERY_SCREEN(sick_report_period_picker, [](const GalleryContext &c) {
    app::SickNoteSubmitScreen *form = showForm(c);
    // A three-day range from Clock::today() onward, so it follows the day on which the gallery
    // runs.
    form->setPeriod(toolkit::DateRange{toolkit::Clock::today(), toolkit::Clock::today().addDays(2)});
    // The task is kept only in this local and is never awaited; the lambda returns once the picker
    // has been started.
    QCoro::Task<> picking = form->pickSickPeriod();
});

QUORVEL_GALLERY_SCREEN(sick_report_failed, [](const GalleryContext &c) {
    app::SickNoteSubmitScreen *form = showForm(c);
    form->setPeriod(toolkit::DateRange{QDate(2025, 3, 10), QDate(2025, 3, 12)});
    toolkit::SnackBarOptions options;
    options.durationMs = 60000;
    c.navigator()->showSnackBar(QStringLiteral("Fehler beim Senden: HTTP 503 bei PUT /storage/certificates"),
                                options);
});
