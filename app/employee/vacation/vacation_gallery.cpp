// The vacation request form, the planner and the range picker for the gallery.

#include "app/employee/vacation/vacation_planner_screen.h"
#include "app/employee/vacation/vacation_request_screen.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/date_picker.h"
#include "tools/gallery/gallery_registry.h"

#include <QComboBox>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// A fixed date used as today for the range picker, so its bounds do not move with the real date.
const QDate kToday(2026, 3, 20);

// Builds a fixture request from the start of the first day to 23:59:59 of the last day.
app::VacationRequest request(const QString &id, QDate first, QDate last, const QString &type,
                             const QString &status) {
    app::VacationRequest r;
    r.id = id;
    r.start = app::Instant::fromDateTime(first.startOfDay());
    r.end = app::Instant::fromDateTime(QDateTime(last, QTime(23, 59, 59)));
    r.type = type;
    r.status = status;
    return r;
}

// Pushed above a first page, as from the dashboard.
template <typename Screen> Screen *push(const GalleryContext &c, Screen *screen) {
    // Shows an empty first page and pushes the screen above it; the empty callback drops the
    // screen's result.
    c.show(new QWidget);
    c.navigator()->push(screen, toolkit::ResultCallback());
    return screen;
}

// An empty request form with the period set to 6 to 10 April 2026, shared by the filled screen and
// the picker screen.
app::VacationRequestScreen *filledForm(const GalleryContext &c) {
    auto *form = push(c, new app::VacationRequestScreen(c.api()));
    form->setPeriod(toolkit::DateRange{QDate(2026, 4, 6), QDate(2026, 4, 10)});
    return form;
}

} // namespace

QUORVEL_GALLERY_SCREEN(vacation_request_empty,
                       [](const GalleryContext &c) { push(c, new app::VacationRequestScreen(c.api())); });

QUORVEL_GALLERY_SCREEN(vacation_request_filled, [](const GalleryContext &c) {
    // Selects the leave type by its visible text, through the combo box whose object name is
    // typeField.
    filledForm(c)
        ->findChild<QComboBox *>(QStringLiteral("typeField"))
        ->setCurrentText(QStringLiteral("Sonderurlaub"));
});

QUORVEL_GALLERY_SCREEN(vacation_range_picker, [](const GalleryContext &c) {
    filledForm(c);
    // Starts from the form's own picker options, then pins the selectable window to one year from
    // kToday with the form's period preselected.
    toolkit::DateRangePickerOptions options = app::VacationRequestScreen::pickerOptions();
    options.firstDate = kToday;
    options.lastDate = kToday.addDays(365);
    options.currentDate = kToday;
    options.initialRange = toolkit::DateRange{QDate(2026, 4, 6), QDate(2026, 4, 10)};
    toolkit::DialogOptions dialog;
    // The dialog's background matches the picker's surface colour.
    dialog.background = options.colors.surface;
    // The callback form: nothing waits on the overlay when the gallery ends.
    c.navigator()->overlays()->openDialog(new toolkit::DatePickerDialog(options), dialog);
});

// Entitlement 30 with 34 planned days leaves −4, so the rest figure goes negative.
QUORVEL_GALLERY_SCREEN(vacation_planner_negative_rest, [](const GalleryContext &c) {
    auto *planner = push(c, new app::VacationPlannerScreen(c.api()));
    const QList<app::VacationRequest> requests{
        request(QStringLiteral("g1"), QDate(2026, 8, 3), QDate(2026, 8, 21), QStringLiteral("NORMAL"),
                QStringLiteral("NEW")),
        request(QStringLiteral("g2"), QDate(2026, 5, 26), QDate(2026, 5, 29), QStringLiteral("SPECIAL"),
                QStringLiteral("PENDING")),
        request(QStringLiteral("g3"), QDate(2026, 4, 13), QDate(2026, 4, 24), QStringLiteral("NORMAL"),
                QStringLiteral("REJECTED")),
        request(QStringLiteral("g4"), QDate(2026, 1, 5), QDate(2026, 1, 29), QStringLiteral("NORMAL"),
                QStringLiteral("APPROVED")),
        request(QStringLiteral("g5"), QDate(2025, 8, 4), QDate(2025, 8, 15), QStringLiteral("UNPAID"),
                QStringLiteral("APPROVED")),
    };
    // The NORMAL requests not rejected: 15 + 19 working days, against 30 entitled.
    planner->showPlannerData(requests, 30, 34);
});

QUORVEL_GALLERY_SCREEN(vacation_planner_empty, [](const GalleryContext &c) {
    auto *planner = push(c, new app::VacationPlannerScreen(c.api()));
    // No requests, an entitlement of 28 and nothing planned: the rest is 28 and the empty state
    // replaces the list.
    planner->showPlannerData({}, 28, 0);
});
