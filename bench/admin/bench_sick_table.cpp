// The sick-note page with 50,000 notes of 2,000 owners beside its anchor.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "bench/admin/admin_bench_support.h"
#include "bench/admin/page_bench.h"

#include <QLineEdit>
#include <QRandomGenerator>

namespace quorvel::bench {

namespace {

constexpr int kNotes = 50'000;
constexpr int kOwners = 2'000;

// Builds owners like the payslip bench but from eight first and seven last names, then notes drawn
// from a QRandomGenerator with a constant seed, so every run draws the same sequence.
app::admin::SickAdminData sickData() {
    static const char *const first[] = {"Lukas",  "Anna",  "Jonas", "Mehmet",
                                        "Sophie", "Felix", "Lea",   "Tobias"};
    static const char *const last[] = {"Hoffmann", "Richter", "Müller", "Yılmaz",
                                       "Wagner",   "Becker",  "Schulz"};
    static const char *const statuses[] = {"NEW", "PENDING", "APPROVED", "REJECTED"};
    QRandomGenerator random(20240917);
    app::admin::SickAdminData data;
    for (int i = 0; i < kOwners; ++i) {
        app::Account account;
        account.id = QStringLiteral("acc-%1").arg(i);
        account.firstname = QString::fromUtf8(first[i % 8]);
        account.lastname = QString::fromUtf8(last[(i / 8) % 7]) + QString::number(i);
        data.accounts.append(account);
    }
    const QDate origin(2022, 1, 1);
    for (int i = 0; i < kNotes; ++i) {
        app::SickNote note;
        note.id = QStringLiteral("sick-%1").arg(i);
        // bounded(kOwners + 50) yields 0 to 2,049, so ids acc-2000 to acc-2049 have no account:
        // about 50 notes in 2,050.
        note.accountId = QStringLiteral("acc-%1").arg(random.bounded(kOwners + 50)); // some unknown
        const QDate day = origin.addDays(random.bounded(4 * 365));
        note.start = app::Instant::fromDateTime(day.startOfDay());
        // The end falls 0 to 13 days after the start at the last millisecond of that day, so a
        // note covers one to fourteen whole days.
        note.end =
            app::Instant::fromDateTime(QDateTime(day.addDays(random.bounded(14)), QTime(23, 59, 59, 999)));
        // Each of the four statuses is drawn with equal chance.
        note.status = QString::fromLatin1(statuses[random.bounded(4)]);
        // On average one note in three gets an image, which the anchor shows as a marker text
        // instead of a dash.
        if (random.bounded(3) == 0)
            note.image = QStringLiteral("https://storage.example.invalid/c/%1.png").arg(i);
        data.notes.append(note);
    }
    return data;
}

} // namespace

void benchSickNotePage(QTextStream &out) {
    using namespace app::admin;
    // Only the notes and accounts made between the two heap readings count as record bytes, which
    // set the page's memory target.
    const double before = heapBytes();
    const SickAdminData all = sickData();
    PageCase c{"sick notes",
               int(all.notes.size()),
               heapBytes() - before,
               QStringLiteral("a"),
               QStringLiteral("hof"),
               QStringLiteral("hoff"),
               {kSickOwnerColumn, kSickPeriodColumn}};
    // The owner lookup and the six texts per note are built inside the lambda, so their time
    // counts in the anchor's first load; both dates use the two-digit year form.
    const AnchorFigures anchor = measureAnchor(
        [&]() {
            QHash<QString, app::Account> byId;
            for (const app::Account &a : all.accounts)
                byId.insert(a.id, a);
            QList<AnchorRow> rows;
            rows.reserve(all.notes.size());
            for (const app::SickNote &note : all.notes)
                rows.append({sickNoteOwnerName(note.accountId, byId),
                             note.start.toLocalDateTime().toString(QStringLiteral("dd.MM.yy")),
                             note.end.toLocalDateTime().toString(QStringLiteral("dd.MM.yy")),
                             QString::number(sickNoteDays(note)), sickStatusLabel(note.status),
                             note.image ? QStringLiteral("Attest") : QStringLiteral("—")});
            return rows;
        },
        c.query, c.narrowBefore, c.narrow);
    SickAdminServices services;
    // The page's only fetch returns a copy of the captured data without waiting.
    services.fetchData = [all]() -> QCoro::Task<SickAdminData> {
        SickAdminData copy = all;
        co_return copy;
    };
    benchPage<SickAdminScreen>(
        out, c, [&]() { return new SickAdminScreen(services); }, anchor);
}

} // namespace quorvel::bench
