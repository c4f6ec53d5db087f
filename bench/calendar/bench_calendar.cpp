// The calendar's load path with 250 technicians whose oldest account is five
// years old and 2,000 backend entries: plan, file by day, filter and search,
// through the page's state as a load installs it, with the event loop's
// longest gap during a load and the heap a loaded state adds. The anchors,
// taken in the same run: a plain Qt table over as many rows as a load
// installs (bench/plain_table_anchor.h), and a plain copy of that many
// entries. Figures are medians.

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"
#include "app/operations/calendar/bae_planning.h"
#include "app/operations/calendar/calendar_rules.h"
#include "app/operations/calendar/calendar_state.h"
#include "bench/datagen/datasets.h"
#include "bench/plain_table_anchor.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::bench::report;

namespace {

constexpr int kTechnicians = 250;
constexpr int kBackendEntries = 2'000;
// Each timed step runs this many times; with 15 runs the median is the eighth sorted time.
constexpr int kRuns = 15;
constexpr double kApplyTargetMs = 50.0;
constexpr double kKeystrokeTargetMs = 16.0;
// Every state's clock returns this fixed instant, so planning windows and account ages do not
// depend on when the bench runs.
const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0));

const QStringList kFirstNames{QStringLiteral("Anna"),  QStringLiteral("Ben"),    QStringLiteral("Cara"),
                              QStringLiteral("David"), QStringLiteral("Emma"),   QStringLiteral("Felix"),
                              QStringLiteral("Greta"), QStringLiteral("Hannes"), QStringLiteral("Ida"),
                              QStringLiteral("Jonas")};
const QStringList kLastNames{
    QStringLiteral("Berg"),   QStringLiteral("Roth"),   QStringLiteral("Wolf"),  QStringLiteral("Schulz"),
    QStringLiteral("Keller"), QStringLiteral("Brandt"), QStringLiteral("Vogel"), QStringLiteral("Lange"),
    QStringLiteral("Krüger"), QStringLiteral("Franke"), QStringLiteral("Hahn"),  QStringLiteral("Peters"),
    QStringLiteral("Arnold"), QStringLiteral("Lorenz"), QStringLiteral("Graf"),  QStringLiteral("Seidel"),
    QStringLiteral("Busch"),  QStringLiteral("Ernst"),  QStringLiteral("Otto"),  QStringLiteral("Winter"),
    QStringLiteral("Sommer"), QStringLiteral("Kraus"),  QStringLiteral("Haas"),  QStringLiteral("Jung"),
    QStringLiteral("Simon")};

// Turns a local day and a whole hour into an Instant.
Instant at(QDate day, int hour) {
    return Instant::fromDateTime(QDateTime(day, QTime(hour, 0)));
}

// Accounts draw their creation age in days, bae and workingDays from a generator with a constant
// seed.
QList<Account> technicians(bool withoutCreated) {
    datagen::Random random(20260615);
    QList<Account> accounts;
    for (int i = 0; i < kTechnicians; ++i) {
        Account account;
        account.id = QStringLiteral("t") + QString::number(i);
        // Ten first names against twenty-five last names give 250 pairs, one per technician: i =
        // 37 takes first name 7 and last name 3.
        account.firstname = kFirstNames.at(i % kFirstNames.size());
        account.lastname = kLastNames.at((i / kFirstNames.size()) % kLastNames.size());
        account.scopes = {UserScope::TECHNICIAN};
        // The first is five years old, the others younger; some ramp up.
        const int age = i == 0 ? 5 * 365 : int(random.below(4 * 365));
        account.created = at(kNow.date().addDays(-age), 9);
        // Technician 125 alone loses its creation instant, and only in the run with
        // withoutCreated.
        if (withoutCreated && i == kTechnicians / 2)
            account.created = Instant(); // read as the epoch
        account.bae = 8 + qint64(random.below(9));
        account.workingDays = random.chance(85) ? 31 : 15;
        // Only accounts younger than 120 days get an onboard instant, at midnight of their
        // creation day.
        if (age < 120)
            account.onboard = at(kNow.date().addDays(-age), 0);
        accounts.append(account);
    }
    return accounts;
}

// Each entry's owner is drawn at random, its first day lies within a 900-day span starting 600
// days before the fixed now, and types cycle with the index, so each of the four types gets 500
// entries.
QList<CalendarEntry> backendEntries(const QList<Account> &accounts) {
    datagen::Random random(7);
    QList<CalendarEntry> entries;
    const QStringList types{QStringLiteral("SICK"), QStringLiteral("HOLIDAY"), QStringLiteral("BAE_OVERRIDE"),
                            QStringLiteral("GENERAL")};
    for (int i = 0; i < kBackendEntries; ++i) {
        const Account &owner = accounts.at(qsizetype(random.below(quint64(accounts.size()))));
        const QString name = owner.firstname + u' ' + owner.lastname;
        const QDate first = kNow.date().addDays(qint64(random.below(900)) - 600);
        const QString type = types.at(i % types.size());
        CalendarEntry entry;
        entry.type = type;
        entry.start = at(first, 0);
        // Holidays draw their extra days below 10, the other types below 3; every entry ends at
        // 23:00 of its last day.
        entry.end = at(first.addDays(qint64(random.below(type == u"HOLIDAY" ? 10 : 3))), 23);
        if (type == u"SICK")
            entry.title = QStringLiteral("Krankmeldung | ") + name;
        else if (type == u"HOLIDAY")
            entry.title = QStringLiteral("Urlaub | ") + name;
        else if (type == u"BAE_OVERRIDE") {
            // The override's title repeats the bae value set on the entry.
            entry.title = QStringLiteral("BAE Override | ") + name + QStringLiteral(" | 6 | Schulung");
            entry.bae = 6;
        } else
            entry.title = QStringLiteral("Teammeeting Disposition");
        entries.append(entry);
    }
    return entries;
}

// Sorts the run times and takes the middle one; with kRuns = 15 that is index 7. reset runs before
// each timed step, outside the timer.
double medianMs(const std::function<void()> &step, const std::function<void()> &reset = {}) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        if (reset)
            reset();
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The co_return makes this a coroutine, so the exception is stored in the returned task instead of
// leaving the call.
QCoro::Task<std::shared_ptr<Preferences>> noStore() {
    throw std::runtime_error("no store in the benchmark");
    co_return std::shared_ptr<Preferences>();
}

// One measurement: times in milliseconds, heap in bytes, and the entry and day counts after the
// last load.
struct Run {
    double applyMs = 0;
    double keystrokeMs = 0;
    double chipTapMs = 0;
    double longestGapMs = 0;
    qint64 addedBytes = 0;
    qsizetype entries = 0;
    qsizetype days = 0;
};

// The fetches answer at once, so a load runs through to its redraw inside
// the call.
Run measure(bool withoutCreated) {
    const QList<Account> accounts = technicians(withoutCreated);
    const QList<CalendarEntry> fetched = backendEntries(accounts);
    // Both fetches copy the captured lists and return without waiting.
    CalendarSource source{[fetched]() -> QCoro::Task<QList<CalendarEntry>> {
                              QList<CalendarEntry> copy = fetched;
                              co_return copy;
                          },
                          [accounts]() -> QCoro::Task<QList<Account>> {
                              QList<Account> copy = accounts;
                              co_return copy;
                          }};
    Run run;
    {
        // A first load of a fresh state, as the page starts: the heap it adds
        // and the longest the event loop waits meanwhile.
        const qint64 heapBefore = bench::heapInUse();
        bench::LoopGapProbe gaps;
        gaps.start();
        CalendarState fresh(
            source, []() { return kNow; }, []() { return noStore(); });
        // The task is kept until the loop, waiting up to 5 ms per turn, sees the state no longer
        // loading.
        QCoro::Task<> load = fresh.loadCalendar();
        while (fresh.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        run.longestGapMs = gaps.stopMs();
        run.addedBytes = bench::heapInUse() - heapBefore;
    }
    CalendarState state(
        source, []() { return kNow; }, []() { return noStore(); });
    // A zero debounce interval keeps a timed keystroke free of a waiting interval; applySearch
    // still turns the loop until nothing is pending.
    state.setSearchDebounceInterval(0);
    { QCoro::Task<> warmUp = state.loadCalendar(); } // the first allocations of the heap
    // Each timed run loads the same state again, after the warm-up has made the first allocations.
    run.applyMs = medianMs([&]() { QCoro::Task<> load = state.loadCalendar(); });
    // Counts are read from the state after the last timed load.
    run.entries = state.entries().size();
    run.days = state.dayIndex().size();
    const auto applySearch = [&](const QString &text) {
        state.setSearchText(text);
        while (state.isSearchPending())
            QCoreApplication::processEvents();
    };
    // One more letter of a name: the rebuild that one keystroke starts.
    run.keystrokeMs = medianMs([&]() { applySearch(QStringLiteral("anna b")); },
                               [&]() { applySearch(QStringLiteral("anna ")); });
    applySearch(QString());
    // A type chip on and off in turn, over all entries: the rebuild of a tap.
    run.chipTapMs = medianMs([&]() { state.toggleTypeFilter(QStringLiteral("BAE")); });
    return run;
}

} // namespace

// Defaults to the offscreen platform unless one is set, so the bench runs without a display.
int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    // Entries for the copy anchor come from the same accounts and seeds as the plain run.
    const QList<CalendarEntry> anchorEntries = backendEntries(technicians(false));
    const Run plain = measure(false);
    // The pathological run differs only in the one account without a creation instant.
    const Run pathological = measure(true);

    // The records a load installs, made as the load makes them: the heap
    // they hold is what the loaded state is compared with.
    qint64 recordBytes = 0;
    QList<CalendarEntry> installed;
    {
        const QList<Account> accounts = technicians(false);
        const QList<CalendarEntry> fetched = backendEntries(accounts);
        // The window is computed before the heap reading, so only the copied and planned entries
        // count as record bytes.
        const PlanningWindow window = calendarPlanningWindow(accounts, kNow.date());
        const qint64 heapBefore = bench::heapInUse();
        installed = fetched;
        appendPlannedBaeEntries(installed, accounts, fetched, window.from, window.to);
        recordBytes = bench::heapInUse() - heapBefore;
    }
    const bench::PlainTableFigures table = bench::measurePlainTable(
        [&]() {
            QList<bench::PlainRow> rows;
            rows.reserve(installed.size());
            // Six texts per installed entry, with times as epoch milliseconds and bae 0 where an
            // entry has none.
            for (const CalendarEntry &entry : std::as_const(installed))
                rows.append({entry.title, entry.type, QString::number(entry.bae.value_or(0)),
                             QString::number(entry.start.toMSecsSinceEpoch()),
                             QString::number(entry.end.toMSecsSinceEpoch()), QString()});
            return rows;
        },
        QStringLiteral("e"), 5);
    bench::reportPlainTable(out, table);

    // Anchor: copying as many entries as one load installs, element by element.
    QList<CalendarEntry> source;
    // Repeats the anchor entries until there are enough, then trims: for 2,600 entries, two
    // appends give 4,000 and resize keeps 2,600.
    while (source.size() < plain.entries)
        source.append(anchorEntries);
    source.resize(plain.entries);
    // Copies element by element into a reserved list, timed over kRuns.
    const double anchorMs = medianMs([&]() {
        QList<CalendarEntry> copy;
        copy.reserve(source.size());
        for (const CalendarEntry &entry : std::as_const(source))
            copy.append(entry);
    });

    out << "entries after a load (backend and planned): " << plain.entries
        << ", days with entries: " << plain.days << Qt::endl;
    out << "anchor: copying " << plain.entries << " entries: " << QString::number(anchorMs, 'f', 2) << " ms"
        << Qt::endl;
    // The apply time as a multiple of copying the same number of entries.
    out << "apply: " << QString::number(plain.applyMs / anchorMs, 'f', 1) << " x the anchor" << Qt::endl;
    out << "account without created: " << pathological.entries << " entries, apply "
        << QString::number(pathological.applyMs, 'f', 2) << " ms" << Qt::endl;
    out << "records installed: " << recordBytes / 1024
        << " KiB, added by a loaded state: " << plain.addedBytes / 1024 << " KiB" << Qt::endl;
    report(out, "apply (250 technicians, 2,000 entries: plan, index, filter)", plain.applyMs, kApplyTargetMs);
    // The first load is set against half the plain table's first load.
    report(out, "first load (plan, index, filter) against the plain table's first load", plain.applyMs,
           0.5 * table.firstLoadMs);
    report(out, "longest event loop gap during a load", plain.longestGapMs, 100.0);
    // The heap a loaded state adds, divided by the record bytes, is set against 2.0.
    bench::reportRatio(out, "heap added by a loaded state over the records it installs",
                       double(plain.addedBytes) / double(recordBytes), 2.0);
    report(out, "search keystroke rebuild", plain.keystrokeMs, kKeystrokeTargetMs);
    report(out, "type chip tap rebuild", plain.chipTapMs, kKeystrokeTargetMs);
    // The pathological target is the larger of 50 ms and 1.25 times the plain apply: a plain apply
    // of 60 ms gives 75 ms.
    report(out, "apply with an account without created", pathological.applyMs,
           std::max(kApplyTargetMs, plain.applyMs * 1.25));
    return 0;
}
