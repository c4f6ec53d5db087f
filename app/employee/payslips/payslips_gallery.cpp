// The own payslips with fixture data.

#include "app/employee/payslips/payslip_screen.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "tools/gallery/gallery_registry.h"

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// Builds six fixture payslips, newest first, across 2025, 2024 and 2023, with ids "1" to "6" and
// file names from defaultPayslipFileName; shownPayslips is what payslipsOfYear returns for `year`.
app::PayslipData listed(std::optional<QString> year = std::nullopt) {
    app::PayslipData state;
    state.loading = false;
    const double amounts[] = {2874.36, 2811.9, 2790.05, 2765.4, 3120.0, 2702.18};
    const QDate months[] = {QDate(2025, 3, 31),  QDate(2025, 2, 28),  QDate(2025, 1, 31),
                            QDate(2024, 12, 31), QDate(2024, 11, 30), QDate(2023, 12, 31)};
    for (int i = 0; i < 6; ++i) {
        app::EmployeePayslip p;
        p.id = QString::number(i + 1);
        // Every payslip dates from 10:00 on the last day of its month.
        p.date = QDateTime(months[i], QTime(10, 0));
        p.netAmount = amounts[i];
        p.fileName = app::defaultPayslipFileName(p.date);
        state.allPayslips.append(p);
    }
    state.selectedYear = year;
    state.shownPayslips = app::payslipsOfYear(state.allPayslips, year);
    return state;
}

} // namespace

QUORVEL_GALLERY_SCREEN(payslips_list, [](const GalleryContext &c) {
    // The full list with no year filter, so the summary reads "Gesamt".
    c.show(app::PayslipScreen::withState(c.api(), listed()));
});

QUORVEL_GALLERY_SCREEN(payslips_year, [](const GalleryContext &c) {
    // The same list filtered to 2024, with that year's chip selected.
    c.show(app::PayslipScreen::withState(c.api(), listed(QStringLiteral("2024"))));
});

// A default PayslipData has loading set to true, so this picture shows the spinner.
QUORVEL_GALLERY_SCREEN(payslips_loading,
                       [](const GalleryContext &c) { c.show(app::PayslipScreen::withState(c.api(), {})); });

QUORVEL_GALLERY_SCREEN(payslips_empty, [](const GalleryContext &c) {
    // Not loading and with no payslips, so the empty state shows.
    app::PayslipData state;
    state.loading = false;
    c.show(app::PayslipScreen::withState(c.api(), state));
    toolkit::SnackBarOptions options;
    // The message stays up for a minute so it is still visible in the picture.
    options.durationMs = 60000;
    c.navigator()->showSnackBar(QStringLiteral("Abrechnungen konnten nicht geladen werden."), options);
});

QUORVEL_GALLERY_SCREEN(payslips_download, [](const GalleryContext &c) {
    auto *screen = app::PayslipScreen::withState(c.api(), listed());
    c.show(screen);
    // Opens the progress dialog over the list without any download behind it.
    screen->openProgressDialog();
});

QUORVEL_GALLERY_SCREEN(payslips_download_failed, [](const GalleryContext &c) {
    c.show(app::PayslipScreen::withState(c.api(), listed()));
    const toolkit::ThemeData &t = toolkit::currentTheme();
    // The error colours match those of showPayslipError.
    toolkit::SnackBarOptions options;
    options.durationMs = 60000;
    options.background = t.colors.error;
    options.foreground = t.colors.onError;
    c.navigator()->showSnackBar(QStringLiteral("Download fehlgeschlagen: 404"), options);
});
