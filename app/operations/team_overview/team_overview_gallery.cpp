// The team overview with fixture lists around today: 7 and 30 days, few
// data, loading, and a failed load with and without earlier figures.

#include "app/core/model/errors.h"
#include "app/operations/team_overview/team_overview_screen.h"
#include "toolkit/core/async.h"
#include "toolkit/core/clock.h"
#include "tools/gallery/gallery_registry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

using namespace quorvel;
using app::Account;
using app::Instant;
using app::ServiceEntry;
using app::SickNote;
using app::UserScope;
using app::VacationRequest;
using app::overview::TeamOverviewData;
using app::overview::TeamOverviewScreen;
using app::overview::TeamOverviewServices;
using gallery::GalleryContext;

Instant startOf(QDate day) {
    return Instant::fromDateTime(day.startOfDay());
}

Instant at(QDate day, int hour, int minute = 0) {
    return Instant::fromDateTime(QDateTime(day, QTime(hour, minute)));
}

// Builds the data for one page around toolkit::Clock::today(). With `few` it has two accounts and
// one service on each of the last three days, and no vacations or sick notes. Otherwise it has ten
// accounts, 60 days of services, one orphan service, and vacations and sick notes placed relative
// to today. The pseudo-random sequence starts from a constant seed, so each run repeats the same
// draws.
TeamOverviewData fixture(bool few) {
    const QDate today = toolkit::Clock::today();
    static const char *const names[][2] = {
        {"Lukas", "Hoffmann"}, {"Jonas", "Müller-Lüdenscheidt"},
        {"Mehmet", "Yılmaz"},  {"Felix", "Becker"},
        {"Lea", "Schulz"},     {"Tobias", "Krause"},
        {"Sophie", "Wagner"},  {"Daniel", "Schäfer"},
        {"Katrin", "Vogel"},   {"Anna", "Richter"},
    };
    static const char *const types[] = {
        "GLASFASER_HAUSANSCHLUSS", "ROUTER_TAUSCH", "ENTSTOERUNG", "MONTAGE_APL",
        "SAT_AUSRICHTUNG",         "SMART_METER"};
    TeamOverviewData data;
    // Keeping `people` at 2 or 10 keeps names[i] inside the ten rows of the table.
    const int people = few ? 2 : 10;
    for (int i = 0; i < people; ++i) {
        Account a;
        // The index fills the last group, padded to 12 digits, so the accounts get the suffixes 1
        // to 10 and their ids stay unique.
        a.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(i + 1, 12, 10, QLatin1Char('0'));
        a.firstname = QString::fromUtf8(names[i][0]);
        a.lastname = QString::fromUtf8(names[i][1]);
        // Accounts 8 and 9 get administrative scopes plus DESKTOP and every other account is a
        // technician. With `few` only accounts 0 and 1 exist, so both are technicians.
        a.scopes = i == 8   ? QList<UserScope>{UserScope::COMPANY_ADMIN, UserScope::DESKTOP}
                   : i == 9 ? QList<UserScope>{UserScope::SICK_MANAGE, UserScope::DESKTOP}
                            : QList<UserScope>{UserScope::TECHNICIAN};
        // The first account is created 3 days before today and each next one 9 days further back:
        // i = 9 gives 84 days.
        a.created = at(today.addDays(-(i * 9 + 3)), 9);
        data.accounts.append(a);
    }
    quint32 seed = 20240917;
    // This is a linear congruential step. The shift drops the low bits before the modulo, so the
    // result lies in 0 .. bound-1. Every call advances the shared seed, so reordering the calls
    // changes all later values.
    auto next = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const int days = few ? 3 : 60;
    for (int back = 0; back < days; ++back) {
        const QDate day = today.addDays(-back);
        const int weekend = day.dayOfWeek() >= 6 ? 1 : 0;
        // next(10) adds 0..9 to 6, a weekend takes 5 off, and the last 30 days add 3. A weekday 5
        // days back with a draw of 4 gives 6 + 4 + 3 = 13 entries; an older weekend day gets 1 to
        // 10.
        const int perDay = few ? 1 : int(6 + next(10) - weekend * 5 + (back < 30 ? 3 : 0));
        for (int k = 0; k < perDay; ++k) {
            ServiceEntry e;
            // The owner is drawn from the first min(people, 8) accounts, so with ten people the
            // two admin-scoped accounts never own a service. With `few` the draw is 0 or 1.
            const int who = int(next(quint32(std::min(people, 8))));
            e.accountId = data.accounts.at(who % people).id;
            e.type = QString::fromLatin1(types[(who + int(next(3))) % 6]);
            // Hours run from 7 to 16 and minutes from 0 to 59; a draw of 0 out of 4 marks about
            // one entry in four approved, the rest pending.
            e.created = at(day, 7 + int(next(10)), int(next(60)));
            e.status = next(4) == 0 ? QStringLiteral("APPROVED") : QStringLiteral("PENDING");
            data.services.append(e);
        }
    }
    if (!few) {
        ServiceEntry orphan; // an account that is gone
        // The suffix 999 lies outside the 1..10 range generated above, so this entry matches no
        // account.
        orphan.accountId = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-000000000999");
        orphan.type = QStringLiteral("ENTSTOERUNG");
        orphan.created = at(today, 8, 10);
        data.services.append(orphan);
        auto vacation = [&](int from, int to, const char *status, const char *type) {
            VacationRequest v;
            // A vacation runs from the start of day `from` to 23:59 on day `to`, both counted from
            // today. The first one spans today, and the NEW one covers only today.
            v.start = startOf(today.addDays(from));
            v.end = at(today.addDays(to), 23, 59);
            v.status = QString::fromLatin1(status);
            v.type = QString::fromLatin1(type);
            data.vacations.append(v);
        };
        vacation(-2, 5, "APPROVED", "NORMAL");
        vacation(-9, -3, "APPROVED", "NORMAL");
        vacation(0, 0, "NEW", "SPECIAL");
        vacation(10, 14, "PENDING", "NORMAL");
        vacation(-25, -20, "REJECTED", "UNPAID");
        auto sick = [&](int from, int to, const char *status) {
            SickNote s;
            s.start = startOf(today.addDays(from));
            // A sick note ends at the start of day `to`, not at its last minute as vacations do.
            s.end = startOf(today.addDays(to));
            s.status = QString::fromLatin1(status);
            data.sickNotes.append(s);
        };
        sick(-1, 1, "APPROVED");
        sick(-14, -12, "APPROVED");
        sick(0, 2, "NEW");
    }
    return data;
}

// Answers at once: the first `good` loads with the fixture, every later one fails.
TeamOverviewServices services(TeamOverviewData data, int good = 1 << 30) {
    // The counter and the data are shared by the lambdas, so every copy of the returned services
    // counts the same calls and reads the same lists.
    auto calls = std::make_shared<int>(0);
    auto shared = std::make_shared<TeamOverviewData>(std::move(data));
    TeamOverviewServices s;
    s.fetchAccounts = [shared, calls, good]() -> QCoro::Task<QList<Account>> {
        // Only the accounts fetch counts and throws, so a load fails once its accounts call has
        // index `good` or later. With good = 1 the first load passes and every reload fails; with
        // good = 0 the first load fails. The default is never reached by a gallery page.
        if ((*calls)++ >= good)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        // Each fetch hands out a copy, so the screen never changes the shared fixture.
        QList<Account> copy = shared->accounts;
        co_return copy;
    };
    s.fetchVacations = [shared]() -> QCoro::Task<QList<VacationRequest>> {
        QList<VacationRequest> copy = shared->vacations;
        co_return copy;
    };
    s.fetchSickNotes = [shared]() -> QCoro::Task<QList<SickNote>> {
        QList<SickNote> copy = shared->sickNotes;
        co_return copy;
    };
    s.fetchServices = [shared]() -> QCoro::Task<QList<ServiceEntry>> {
        QList<ServiceEntry> copy = shared->services;
        co_return copy;
    };
    return s;
}

TeamOverviewScreen *showPage(const GalleryContext &c, TeamOverviewServices s) {
    // The constructor already renders and starts the first load, so the page appears with that
    // load under way.
    auto *page = new TeamOverviewScreen(std::move(s));
    c.show(page);
    return page;
}

} // namespace

QUORVEL_GALLERY_SCREEN(team_overview_7_days,
                       [](const GalleryContext &c) { showPage(c, services(fixture(false))); });

QUORVEL_GALLERY_SCREEN(team_overview_30_days, [](const GalleryContext &c) {
    TeamOverviewScreen *page = showPage(c, services(fixture(false)));
    page->state()->setPeriodDays(30);
});

// The lower half: heatmap and rankings.
QUORVEL_GALLERY_SCREEN(team_overview_30_days_rankings, [](const GalleryContext &c) {
    TeamOverviewScreen *page = showPage(c, services(fixture(false)));
    page->state()->setPeriodDays(30);
    if (auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("teamOverviewScroll"))) {
        QScrollBar *bar = scroll->verticalScrollBar();
        // Waiting 80 ms lets the layout size the content before the scroll to the bottom. The
        // timer uses the scroll bar as its context, so Qt drops the timer if the bar is destroyed.
        QTimer::singleShot(80, bar, [bar]() { bar->setValue(bar->maximum()); });
    }
});

QUORVEL_GALLERY_SCREEN(team_overview_few_data,
                       [](const GalleryContext &c) { showPage(c, services(fixture(true))); });

QUORVEL_GALLERY_SCREEN(team_overview_loading, [](const GalleryContext &c) {
    TeamOverviewServices s = services(fixture(false));
    // Only the services fetch is replaced, by one that waits an hour, so the load stays pending
    // and the page keeps its loading state.
    s.fetchServices = []() -> QCoro::Task<QList<ServiceEntry>> {
        co_await toolkit::delay(std::chrono::hours(1));
        co_return QList<ServiceEntry>();
    };
    showPage(c, std::move(s));
});

QUORVEL_GALLERY_SCREEN(team_overview_failed, [](const GalleryContext &c) {
    // With good = 1 the constructor's load succeeds and the reload started here fails, so the
    // failure card appears above the figures from the first load.
    TeamOverviewScreen *page = showPage(c, services(fixture(false), 1));
    QCoro::Task<> reload = page->loadTeamOverview();
});

// With good = 0 the very first load fails, so the failure card appears with no earlier figures to
// keep.
QUORVEL_GALLERY_SCREEN(team_overview_failed_first,
                       [](const GalleryContext &c) { showPage(c, services(fixture(false), 0)); });

// A long press on "Services": a dialog on wide windows, a sheet on narrow ones.
QUORVEL_GALLERY_SCREEN(team_overview_history, [](const GalleryContext &c) {
    TeamOverviewScreen *page = showPage(c, services(fixture(false)));
    // This opens the history of the Services card right after the page is shown, taking the dialog
    // or sheet form from the current window width.
    QCoro::Task<> history = page->showKpiHistory(app::overview::Kpi::Services);
});
