// The calendar page with fixture technicians and entries around today: the month view (with filters, with a
// busy day selected), the day panel, the override dialog and the concept card.

#include "app/core/model/errors.h"
#include "app/operations/calendar/bae_concept_card.h"
#include "app/operations/calendar/calendar_day_panel.h"
#include "app/operations/calendar/calendar_screen.h"
#include "app/operations/calendar/calendar_state.h"
#include "app/operations/calendar/calendar_toolbar.h"
#include "toolkit/core/clock.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>
#include <stdexcept>

namespace {

using namespace quorvel;
using app::Account;
using app::CalendarEntry;
using app::CalendarScreen;
using app::UserScope;
using gallery::GalleryContext;

// The entries lie around the day the pictures are taken.
QDate today() {
    // Every fixture date is an offset from Clock::today, so the pictures always show entries
    // around the current day.
    return toolkit::Clock::today();
}

// The id is the fixed prefix followed by n padded with zeros to 12 digits, so each n gives a
// distinct id. Created is set to 09:00 on the given date, and onboard to that date's midnight only
// when one is given.
Account technician(int n, const char *first, const char *last, qint64 bae, QDate created,
                   std::optional<QDate> onboard = std::nullopt, qint64 mask = 31) {
    Account a;
    a.id = QStringLiteral("7d1e2f4a-1c3d-4e5f-8a9b-%1").arg(n, 12, 10, QLatin1Char('0'));
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    a.scopes = {UserScope::TECHNICIAN};
    a.bae = bae;
    a.workingDays = mask;
    a.created = app::Instant::fromDateTime(QDateTime(created, QTime(9, 0)));
    if (onboard)
        a.onboard = app::Instant::fromDateTime(onboard->startOfDay());
    return a;
}

QList<Account> fixtureAccounts() {
    // Built like a technician, then its scopes are replaced, so it carries no technician scope.
    Account admin = technician(9, "Katrin", "Vogel", 0, QDate(2023, 2, 14));
    admin.scopes = {UserScope::COMPANY_ADMIN, UserScope::DESKTOP};
    return {technician(1, "Lukas", "Hoffmann", 12, QDate(2024, 9, 2)),
            technician(2, "Mehmet", "Yılmaz", 12, QDate(2025, 2, 10), QDate(2025, 2, 17)),
            technician(3, "Sophie", "Wagner", 10, QDate(2024, 5, 6), std::nullopt, 15),
            technician(4, "Jonas", "Müller-Lüdenscheidt", 14, QDate(2023, 11, 20)),
            technician(5, "Lea", "Schulz", 12, QDate(2024, 12, 1)),
            admin};
}

// Starts at fromHour:00 on first and ends at toHour:00 on last, except that 23 ends at 23:59. The
// defaults thus cover whole days, and 9 and 10 give 09:00 to 10:00.
CalendarEntry entry(const QString &type, const QString &title, QDate first, QDate last, int fromHour = 0,
                    int toHour = 23, std::optional<qint64> bae = std::nullopt) {
    CalendarEntry e;
    e.type = type;
    e.title = title;
    e.start = app::Instant::fromDateTime(QDateTime(first, QTime(fromHour, 0)));
    e.end = app::Instant::fromDateTime(QDateTime(last, QTime(toHour, toHour == 23 ? 59 : 0)));
    e.bae = bae;
    return e;
}

QList<CalendarEntry> fixtureEntries() {
    // Today holds a BAE override with value 8 and a meeting, and the sick entry spans yesterday to
    // tomorrow, so today is the busy day.
    const QDate t = today();
    return {
        entry(QStringLiteral("SICK"), QStringLiteral("Krankmeldung | Sophie Wagner"), t.addDays(-1),
              t.addDays(1)),
        entry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub | Lea Schulz"), t.addDays(5), t.addDays(12)),
        entry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub | Lukas Hoffmann"), t.addDays(19),
              t.addDays(23)),
        entry(QStringLiteral("BAE_OVERRIDE"), QStringLiteral("BAE Override | Lukas Hoffmann | 8 | Schulung"),
              t, t, 0, 23, 8),
        entry(QStringLiteral("OVERRIDE"), QString::fromUtf8("Jonas Müller-Lüdenscheidt – BAE 6 Teilzeit"),
              t.addDays(2), t.addDays(2)),
        entry(QStringLiteral("GENERAL"), QStringLiteral("Teammeeting Disposition"), t, t, 9, 10),
        entry(QStringLiteral("GENERAL"), QStringLiteral("Teammeeting Disposition"), t.addDays(7),
              t.addDays(7), 9, 10),
        entry(QStringLiteral("GENERAL"), QStringLiteral("Schulung Glasfaser-Spleißen"), t.addDays(14),
              t.addDays(15), 8, 16),
    };
}

// Failing makes fetchCalendar throw a PlainError inside its coroutine, so the page shows its error
// path. Accounts always load, saving does nothing, the signed-in account has BAE_MANAGE, and
// opening preferences throws.
app::CalendarServices services(bool failing = false) {
    app::CalendarServices s;
    s.source.fetchCalendar = [failing]() -> QCoro::Task<QList<CalendarEntry>> {
        if (failing)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        QList<CalendarEntry> copy = fixtureEntries();
        co_return copy;
    };
    s.source.fetchAccounts = []() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = fixtureAccounts();
        co_return copy;
    };
    s.saveBaeOverride = [](app::BaeOverride) -> QCoro::Task<> {
        co_return;
    };
    s.signedInAccount = []() {
        Account admin;
        admin.scopes = {UserScope::BAE_MANAGE, UserScope::DESKTOP};
        return std::optional<Account>(admin);
    };
    s.openPreferences = []() -> QCoro::Task<std::shared_ptr<app::Preferences>> {
        throw std::runtime_error("no preferences in the gallery");
        co_return std::shared_ptr<app::Preferences>();
    };
    return s;
}

CalendarScreen *showPage(const GalleryContext &c, bool failing = false) {
    auto *page = new CalendarScreen(services(failing));
    c.show(page);
    return page;
}

} // namespace

// Each macro registers a named screen with a function that builds it in the given gallery context.
QUORVEL_GALLERY_SCREEN(calendar_month, [](const GalleryContext &c) { showPage(c); });

// With the holiday and sick types toggled, it selects day +6, which lies inside the holiday
// fixture spanning days +5 to +12.
QUORVEL_GALLERY_SCREEN(calendar_filtered, [](const GalleryContext &c) {
    CalendarScreen *page = showPage(c);
    page->state()->toggleTypeFilter(QStringLiteral("HOLIDAY"));
    page->state()->toggleTypeFilter(QStringLiteral("SICK"));
    page->state()->selectDay(today().addDays(6), today().addDays(6));
});

QUORVEL_GALLERY_SCREEN(calendar_busy_day, [](const GalleryContext &c) {
    CalendarScreen *page = showPage(c);
    page->state()->selectDay(today(), today());
    // Checking the button fires toggled, which shows the BAE list and refits it.
    page->dayPanel()->baeSectionButton()->setChecked(true);
});

QUORVEL_GALLERY_SCREEN(calendar_day_panel, [](const GalleryContext &c) {
    CalendarScreen *page = showPage(c);
    page->state()->selectDay(today(), today());
    page->dayPanel()->baeSectionButton()->setChecked(true);
    // Scrolls a third of the way down so the day panel comes into view.
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum() / 3);
});

QUORVEL_GALLERY_SCREEN(calendar_failed, [](const GalleryContext &c) { showPage(c, true); });

QUORVEL_GALLERY_SCREEN(calendar_override_dialog, [](const GalleryContext &c) {
    CalendarScreen *page = showPage(c);
    QCoro::Task<> dialog = page->showBaeOverrideDialog();
});

QUORVEL_GALLERY_SCREEN(calendar_concept_card, [](const GalleryContext &c) {
    CalendarScreen *page = showPage(c);
    page->conceptCard()->setExpanded(true);
    // Once the expanded card is laid out, scroll it to the top.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Uses the card's y position as the scroll value, once the events above have laid out the
    // expanded card.
    page->scrollArea()->verticalScrollBar()->setValue(page->conceptCard()->y());
});
