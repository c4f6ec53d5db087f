/*
 * Computes the team overview figures: today's counters, per-day KPI and activity histories over
 * kHistoryDays, service counts per technician and per type, a capped timeline of today's events,
 * and the rankings, heatmap cells and labels built on them. OverviewFigures makes one pass over
 * the data in its constructor and buckets each record by days back through a single DayWindow.
 * Queries afterwards only sum stored day arrays, so ranges can be asked for repeatedly without
 * scanning the data again. Current and previous periods are the adjacent ranges 0..n-1 and n..2n-1
 * of the same arrays.
 */
#include "app/operations/team_overview/overview_figures.h"

#include "app/core/model/user_scope.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app::overview {

namespace {

// Whether `text` upper-cased is `upper` (ASCII upper case), without a copy
// for the usual forms.
bool upperCaseIs(const QString &text, QStringView upper) {
    if (text == upper)
        return true;
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // A case-insensitive compare is used only when every character is ASCII, where it agrees with
    // upper-casing. Any other text takes the toUpper copy.
    if (ascii)
        return text.compare(upper, Qt::CaseInsensitive) == 0;
    return text.toUpper() == upper;
}

bool isTechnician(const Account &account) {
    return hasScope(account, UserScope::TECHNICIAN);
}

// A range's days back, clamped to the window; false when none lies in it.
bool rangeInWindow(int startBack, int endBack, int &first, int &last) {
    // An absence that starts after today is skipped. first is the newest covered day (its end,
    // clamped to today) and last the oldest (its start, clamped to the window). For example, start
    // 3 and end -1 (tomorrow) give 0..3. An end before the window gives first kHistoryDays, which
    // exceeds last, so false is returned.
    if (startBack == DayWindow::kFuture)
        return false;
    first = std::max(endBack, 0);
    last = std::min(startBack, kHistoryDays - 1);
    return first <= last;
}

bool activeToday(int startBack, int endBack) {
    // Started today or earlier and ends today or later; an end of kFuture (-1) counts as later.
    return startBack >= 0 && endBack <= 0;
}

} // namespace

TodayCounters todayCounters(const TeamOverviewData &data, QDate today) {
    TodayCounters c;
    for (const Account &account : data.accounts)
        c.technicians += isTechnician(account) ? 1 : 0;
    // A one-day window makes daysBack return -1 for dates after today, 0 for today and 1 for any
    // earlier date.
    const DayWindow window(today, 1);
    for (const VacationRequest &v : data.vacations) {
        // Vacation statuses must be exactly PENDING or NEW, while service statuses match PENDING
        // in any letter case.
        c.openVacations += (v.status == u"PENDING" || v.status == u"NEW") ? 1 : 0;
        c.vacationToday += activeToday(window.daysBack(v.start), window.daysBack(v.end)) ? 1 : 0;
    }
    for (const SickNote &s : data.sickNotes)
        c.sickToday += activeToday(window.daysBack(s.start), window.daysBack(s.end)) ? 1 : 0;
    c.services = int(data.services.size());
    for (const ServiceEntry &s : data.services)
        c.pendingServices += upperCaseIs(s.status, u"PENDING") ? 1 : 0;
    return c;
}

void OverviewFigures::Keyed::add(const QString &key, int back) {
    // Each new key gets a slot in insertion order with a zeroed day array. back must already lie
    // in 0..kHistoryDays - 1; the constructor ensures this by skipping services outside the
    // window.
    auto it = slotOf.constFind(key);
    if (it == slotOf.cend()) {
        it = slotOf.insert(key, int(keys.size()));
        keys.append(key);
        byDay.emplace_back().fill(0);
    }
    ++byDay[std::size_t(*it)][std::size_t(back)];
}

QHash<QString, int> OverviewFigures::Keyed::counts(int firstBack, int lastBack) const {
    QHash<QString, int> out;
    // The range is clamped to the window. Keys whose sum is 0 are left out, and an inverted range
    // gives an empty hash.
    firstBack = std::max(firstBack, 0);
    lastBack = std::min(lastBack, kHistoryDays - 1);
    for (qsizetype slot = 0; slot < keys.size(); ++slot) {
        int sum = 0;
        for (int back = firstBack; back <= lastBack; ++back)
            sum += byDay[std::size_t(slot)][std::size_t(back)];
        if (sum > 0)
            out.insert(keys.at(slot), sum);
    }
    return out;
}

OverviewFigures::OverviewFigures(const TeamOverviewData &data, QDate today)
    : m_today(today) {
    const DayWindow window(today, kHistoryDays);
    for (QList<int> &counts : m_kpiByDay)
        counts = QList<int>(kHistoryDays, 0);
    // Absences add to every day of their range: a difference per day, summed at the end.
    QList<int> rangeDelta(kHistoryDays + 1, 0);
    auto count = [](QList<int> &byDay, int back) {
        if (back >= 0 && back < kHistoryDays)
            ++byDay[back];
    };
    // For example, a range covering days back 1..3 adds 1 at index 1 and subtracts 1 at index 4,
    // so the running sum below is 1 exactly on days 1, 2 and 3. The extra slot in rangeDelta keeps
    // last + 1 valid.
    auto addRange = [&](int startBack, int endBack) {
        int first = 0;
        int last = 0;
        if (rangeInWindow(startBack, endBack, first, last)) {
            ++rangeDelta[first];
            --rangeDelta[last + 1];
        }
    };
    // Every event of today adds to m_timelineTotal, but only the first kTimelineLimit are kept, so
    // the total can exceed the list.
    auto addToTimeline = [this](TimelineKind kind, const QString &title, const QString &subtitle) {
        if (m_timeline.size() < kTimelineLimit)
            m_timeline.append({kind, title, subtitle});
        ++m_timelineTotal;
    };

    for (const Account &account : data.accounts) {
        if (isTechnician(account))
            count(m_kpiByDay[std::size_t(Kpi::Technicians)], window.daysBack(account.created));
    }
    QList<int> &serviceDays = m_kpiByDay[std::size_t(Kpi::Services)];
    const QString serviceTitle = QStringLiteral("Service");
    for (const ServiceEntry &entry : data.services) {
        const int back = window.daysBack(entry.created);
        // Services outside the window are skipped before the Keyed add calls, which require back
        // to be in range.
        if (back < 0 || back >= kHistoryDays)
            continue;
        ++serviceDays[back];
        m_byTechnician.add(entry.accountId, back);
        m_byType.add(entry.type, back);
        if (back == 0)
            addToTimeline(TimelineKind::Service, serviceTitle, entry.type);
    }
    const QString vacationTitle = QStringLiteral("Urlaub");
    for (const VacationRequest &v : data.vacations) {
        const int startBack = window.daysBack(v.start);
        const int endBack = window.daysBack(v.end);
        // The KPI counts a vacation or sick note on its start day only. addRange counts it on
        // every day it covers, for the activity history.
        count(m_kpiByDay[std::size_t(Kpi::Vacations)], startBack);
        addRange(startBack, endBack);
        if (activeToday(startBack, endBack))
            addToTimeline(TimelineKind::Vacation, vacationTitle, v.type);
    }
    const QString sickTitle = QStringLiteral("Krank");
    for (const SickNote &s : data.sickNotes) {
        const int startBack = window.daysBack(s.start);
        const int endBack = window.daysBack(s.end);
        count(m_kpiByDay[std::size_t(Kpi::Sick)], startBack);
        addRange(startBack, endBack);
        if (activeToday(startBack, endBack))
            addToTimeline(TimelineKind::Sick, sickTitle, s.status);
    }
    m_activityByDay = QList<int>(kHistoryDays, 0);
    int running = 0;
    for (int back = 0; back < kHistoryDays; ++back) {
        running += rangeDelta.at(back);
        // A day's activity is the services created that day plus the absences covering it.
        m_activityByDay[back] = serviceDays.at(back) + running;
    }
}

QHash<QString, int> OverviewFigures::countsByTechnician(int firstBack, int lastBack) const {
    return m_byTechnician.counts(firstBack, lastBack);
}

QHash<QString, int> OverviewFigures::countsByType(int firstBack, int lastBack) const {
    return m_byType.counts(firstBack, lastBack);
}

QList<HeatDay> heatmapDays(const OverviewFigures &figures, int n) {
    QList<HeatDay> days;
    days.reserve(n);
    // Oldest first, with today last. value() gives 0 for days beyond the stored history when n
    // exceeds kHistoryDays.
    for (int back = n - 1; back >= 0; --back)
        days.append({figures.today().addDays(-back), figures.activityByDay().value(back)});
    return days;
}

QString heatTooltip(const HeatDay &day) {
    return day.day.toString(QStringLiteral("dd.MM")) + u" · " + QString::number(day.count) + u" Aktivitäten";
}

double heatShare(int count, int maxCount) {
    // For example, 3 out of 12 gives 0.25. A maximum of 0 gives 0 for every cell.
    return maxCount > 0 ? std::clamp(double(count) / double(maxCount), 0.0, 1.0) : 0.0;
}

Ranking rankingRows(const QHash<QString, int> &current, const QHash<QString, int> &previous,
                    const std::function<QString(const QString &key)> &label) {
    struct Entry {
        QString key;
        int count;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(current.size()));
    Ranking ranking;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        entries.push_back({it.key(), it.value()});
        // The total covers all current keys, so shares are of the whole, even though only
        // kRankingLimit rows are returned.
        ranking.total += it.value();
    }
    const std::size_t shown = std::min<std::size_t>(entries.size(), kRankingLimit);
    std::partial_sort(entries.begin(), entries.begin() + std::ptrdiff_t(shown), entries.end(),
                      [](const Entry &a, const Entry &b) {
                          // Ties in count are ordered by ascending key, so the result does not
                          // depend on hash iteration order.
                          return a.count != b.count ? a.count > b.count : a.key < b.key;
                      });
    for (std::size_t i = 0; i < shown; ++i) {
        RankingRow row;
        row.key = entries[i].key;
        row.label = label(row.key);
        row.count = entries[i].count;
        row.share =
            ranking.total > 0 ? int(std::llround(double(row.count) / double(ranking.total) * 100)) : 0;
        const int before = previous.value(row.key);
        // rising is set only when the key had a previous count above 0; otherwise it is left as
        // constructed.
        if (before > 0)
            row.rising = row.count >= before;
        ranking.rows.append(row);
    }
    return ranking;
}

QString rankingCountText(const RankingRow &row) {
    return QString::number(row.count) + u" · " + QString::number(row.share) + u'%';
}

QHash<QString, int> currentCountsByTechnician(const OverviewFigures &figures, int n) {
    return figures.countsByTechnician(0, n - 1);
}

QHash<QString, int> previousCountsByTechnician(const OverviewFigures &figures, int n) {
    return figures.countsByTechnician(n, 2 * n - 1);
}

QHash<QString, int> currentCountsByType(const OverviewFigures &figures, int n) {
    return figures.countsByType(0, n - 1);
}

QHash<QString, int> previousCountsByType(const OverviewFigures &figures, int n) {
    return figures.countsByType(n, 2 * n - 1);
}

QHash<QString, QString> technicianNames(const QList<Account> &accounts) {
    QHash<QString, QString> names;
    names.reserve(accounts.size());
    for (const Account &account : accounts) {
        // The first account with a given id wins, and later duplicates are ignored. trimmed()
        // drops the joining space when either name is empty.
        if (!names.contains(account.id))
            names.insert(account.id, QString(account.firstname + u' ' + account.lastname).trimmed());
    }
    return names;
}

QString nameForTechnicianId(const QHash<QString, QString> &names, const QString &id) {
    const auto it = names.constFind(id);
    return it != names.cend() ? *it : QStringLiteral("Unbekannt");
}

int kpiColumns(qreal width) {
    // Above 1200 gives 4 columns, above 900 gives 3, anything else 2; a width of exactly 900 gives
    // 2.
    if (width > 1200)
        return 4;
    return width > 900 ? 3 : 2;
}

qreal kpiCellRatio(qreal width) {
    return width < 520 ? 1.45 : 2.1;
}

KpiSpec kpiSpec(Kpi kpi) {
    switch (kpi) {
    case Kpi::Technicians:
        return {kpi, QStringLiteral("Techniker"), 3, QStringLiteral("Techniker")};
    case Kpi::Sick:
        return {kpi, QStringLiteral("Abwesend"), 4, QStringLiteral("Krankmeldungen")};
    case Kpi::Vacations:
        return {kpi, QStringLiteral("Urlaube"), 1, QStringLiteral("Urlaubsantraege")};
    case Kpi::Services:
        return {kpi, QStringLiteral("Services"), 5, QStringLiteral("Services")};
    }
    // Reached only for a value outside the four enumerators; that spec gets empty texts and 0.
    return {kpi, QString(), 0, QString()};
}

} // namespace quorvel::app::overview
