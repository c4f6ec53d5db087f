// The team overview's figures from the read records to the page's view
// model: 400,000 service entries, 20,000 absences and 300 accounts over the
// last 90 days. A load (counters, per-day counts, trends, heatmap, timeline,
// rankings) should stay within 100 ms, a period switch within one frame.
// The anchor is one bare pass that reads each record's instant and status,
// the least any of these figures costs. Figures are medians over repeated runs.

#include "app/operations/team_overview/team_overview_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::overview;

namespace {

// The three counts are the record sizes; each draws its values from one seed in `dataset`, so
// changing a count shifts every later value as well.
constexpr int kServices = 400'000;
constexpr int kAbsences = 20'000;
constexpr int kAccounts = 300;
// Odd on purpose: after sorting, index kRuns / 2 (7 of 0..14) is the exact middle run.
constexpr int kRuns = 15;
constexpr double kLoadTargetMs = 100.0;
constexpr double kSwitchTargetMs = 16.0;

// splitmix64: the same data on every run.
quint64 next(quint64 &state) {
    // The caller's state advances on every call, so successive calls with the same variable walk
    // one fixed sequence; any added or reordered call to `next` changes all data drawn after it.
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Builds the whole dataset from one seed in a fixed order: accounts first, then services, then
// absences, each service and absence drawing its fields in the order written.
TeamOverviewData dataset(const QDateTime &now) {
    quint64 seed = 20240917;
    TeamOverviewData data;
    QList<QString> ids;
    for (int i = 0; i < kAccounts; ++i) {
        Account a;
        // The suffix is i + 1 padded to 12 decimal digits: i = 0 gives 000000000001 and i = 299
        // gives 000000000300.
        a.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(i + 1, 12, 10, QLatin1Char('0'));
        a.firstname = QStringLiteral("Vorname%1").arg(i);
        a.lastname = QStringLiteral("Nachname%1").arg(i);
        // i % 10 == 0 makes every tenth account a company admin, 30 of the 300; the rest are
        // technicians.
        a.scopes = {i % 10 == 0 ? UserScope::COMPANY_ADMIN : UserScope::TECHNICIAN};
        a.created = Instant::fromDateTime(now.addDays(-qint64(next(seed) % 400)));
        ids.append(a.id);
        data.accounts.append(a);
    }
    QList<QString> types;
    for (int i = 0; i < 40; ++i)
        types.append(QStringLiteral("TYP_%1").arg(i, 2, 10, QLatin1Char('0')));
    const QList<QString> statuses{QStringLiteral("PENDING"), QStringLiteral("APPROVED"),
                                  QStringLiteral("REJECTED")};
    // 90 days in milliseconds, 7,776,000,000; the modulo below yields 0..span-1, so each service's
    // instant lies in (end - span, end].
    const qint64 span = qint64(90) * 24 * 3600 * 1000;
    const qint64 end = now.toMSecsSinceEpoch();
    data.services.reserve(kServices);
    for (int i = 0; i < kServices; ++i) {
        ServiceEntry e;
        // Texts shared between entries, as the reader leaves them.
        e.accountId = ids.at(qsizetype(next(seed) % kAccounts));
        e.type = types.at(qsizetype(next(seed) % types.size()));
        e.status = statuses.at(qsizetype(next(seed) % statuses.size()));
        e.created = Instant::fromMSecsSinceEpoch(end - qint64(next(seed) % quint64(span)));
        data.services.append(e);
    }
    for (int i = 0; i < kAbsences; ++i) {
        // Shifted seven days forward, so absence starts fall in (end - span + 7 days, end + 7
        // days] and some lie in the future.
        const qint64 start = end - qint64(next(seed) % quint64(span)) + qint64(7) * 24 * 3600 * 1000;
        // Zero to nine whole days, so zero-length absences, ending where they start, occur.
        const qint64 length = qint64(next(seed) % 10) * 24 * 3600 * 1000;
        // Even indices become vacations and odd ones sick notes: 10,000 of each.
        if (i % 2 == 0) {
            VacationRequest v;
            v.start = Instant::fromMSecsSinceEpoch(start);
            v.end = Instant::fromMSecsSinceEpoch(start + length);
            v.status = statuses.at(qsizetype(next(seed) % statuses.size()));
            data.vacations.append(v);
        } else {
            SickNote s;
            s.start = Instant::fromMSecsSinceEpoch(start);
            s.end = Instant::fromMSecsSinceEpoch(start + length);
            data.sickNotes.append(s);
        }
    }
    return data;
}

// `reset` runs before the timer starts, so its cost stays out of every sample; the result is the
// middle of the kRuns sorted times.
double medianMs(
    const std::function<void()> &step, const std::function<void()> &reset = [] {}) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        reset();
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void report(QTextStream &out, const char *name, double ms, double target) {
    out << name << ": " << QString::number(ms, 'f', 2) << " ms (target " << target
        << " ms): " << (ms <= target ? "met" : "missed") << Qt::endl;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QDateTime now = QDateTime::currentDateTime();
    const TeamOverviewData data = dataset(now);
    const QDate today = now.date();

    // Every value read feeds this sum, and the sum is printed later, so the anchor loop's reads
    // have a visible use.
    qint64 anchorSink = 0;
    const double anchor = medianMs([&]() {
        for (const ServiceEntry &e : data.services)
            anchorSink += e.created.toMSecsSinceEpoch() + e.status.size();
        for (const VacationRequest &v : data.vacations)
            anchorSink += v.start.toMSecsSinceEpoch() + v.end.toMSecsSinceEpoch();
        for (const SickNote &s : data.sickNotes)
            anchorSink += s.start.toMSecsSinceEpoch() + s.end.toMSecsSinceEpoch();
    });

    // The clock always returns the same `now` the dataset was built from, so every run sees the
    // same day against the same records.
    TeamOverviewState state(TeamOverviewServices{}, [now]() { return now; });
    TeamOverviewView view;
    // Each timed load starts after the untimed `setPeriodDays(7)`, so all samples load from the
    // same period; `view` keeps the last result for the lines printed below.
    const double load = medianMs(
        [&]() {
            state.applyTeamOverviewData(data, today);
            view = state.view();
        },
        [&]() { state.setPeriodDays(7); });
    out << "records: " << data.services.size() << " services, "
        << data.vacations.size() + data.sickNotes.size() << " absences, " << data.accounts.size()
        << " accounts" << Qt::endl;
    out << "counters: " << view.counters.technicians << " technicians, " << view.counters.pendingServices
        << " pending services, " << view.counters.sickToday << " sick, " << view.counters.vacationToday
        << " on vacation; top technician "
        << (view.technicians.rows.isEmpty() ? QString() : view.technicians.rows.first().label) << Qt::endl;

    // Starts at 7 to match the period of the last reset; each run flips it, so of the 15 runs
    // eight switch to 30 days and seven back to 7.
    int period = 7;
    const double periodSwitch = medianMs([&]() {
        period = period == 7 ? 30 : 7;
        state.setPeriodDays(period);
        view = state.view();
    });
    // The ratio says how many bare passes over the records one load costs; "empty" appears only if
    // the sum came out zero.
    out << "anchor (one bare pass over the records): " << QString::number(anchor, 'f', 2) << " ms ("
        << (anchorSink != 0 ? "read" : "empty") << "); load is " << QString::number(load / anchor, 'f', 1)
        << " times the anchor" << Qt::endl;
    report(out, "load to view model (400,000 services, 20,000 absences, 300 accounts)", load, kLoadTargetMs);
    report(out, "period switch 7 <-> 30 days (trends, series, heatmap, rankings)", periodSwitch,
           kSwitchTargetMs);
    return 0;
}
