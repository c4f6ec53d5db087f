// The sick-note page with 50,000 notes of 2,000 owners, through its real
// path: one keystroke in the search field (filter, summary, model reset)
// and one tap on a column header (sort, then the same redraw).

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/admin/sick_notes/sick_table_model.h"
#include "bench/admin/admin_bench_support.h"

#include <QLineEdit>
#include <QRandomGenerator>

namespace quorvel::bench {

namespace {

constexpr int kNotes = 50'000;
constexpr int kOwners = 2'000;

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
        note.accountId = QStringLiteral("acc-%1").arg(random.bounded(kOwners + 50)); // some unknown
        const QDate day = origin.addDays(random.bounded(4 * 365));
        note.start = app::Instant::fromDateTime(day.startOfDay());
        note.end =
            app::Instant::fromDateTime(QDateTime(day.addDays(random.bounded(14)), QTime(23, 59, 59, 999)));
        note.status = QString::fromLatin1(statuses[random.bounded(4)]);
        if (random.bounded(3) == 0)
            note.image = QStringLiteral("https://storage.example.invalid/c/%1.png").arg(i);
        data.notes.append(note);
    }
    return data;
}

} // namespace

void benchSickNotePage(QTextStream &out) {
    using namespace app::admin;
    const SickAdminData all = sickData();
    SickAdminServices services;
    services.fetchData = [all]() -> QCoro::Task<SickAdminData> {
        SickAdminData copy = all;
        co_return copy;
    };
    QElapsedTimer loadTimer;
    loadTimer.start();
    SickAdminScreen page(services);
    page.resize(1280, 900);
    page.show();
    settle();
    out << "sick notes: " << page.model()->rowCount() << " of " << all.notes.size() << ", first load "
        << QString::number(double(loadTimer.nsecsElapsed()) / 1e6, 'f', 1) << " ms" << Qt::endl;

    QLineEdit *search = page.filterPanel()->searchField();
    // "a" is in most names, the statuses' labels and no date: the heaviest keystroke.
    int shown = 0;
    const double keystroke = medianMs(
        [&]() {
            search->setText(QStringLiteral("a"));
            shown = page.model()->rowCount();
        },
        [&]() { search->setText(QString()); });
    out << "keystroke \"a\" shows " << shown << " of " << all.notes.size() << " notes" << Qt::endl;
    search->setText(QString());
    settle();

    AdminHeaderView *header = page.table()->header();
    // The same column flips each time: every run sorts all notes by owner.
    const double ownerTap = medianMs([&]() { Q_EMIT header->sectionClicked(kSickOwnerColumn); }, []() {});
    const double periodTap = medianMs([&]() { Q_EMIT header->sectionClicked(kSickPeriodColumn); }, []() {});

    report(out, "sick notes: keystroke (50,000 notes, filter + summary + model reset)", keystroke, kTargetMs);
    report(out, "sick notes: header tap \"Techniker\" (sort 50,000 + redraw)", ownerTap, kTargetMs);
    report(out, "sick notes: header tap \"Zeitraum\" (sort 50,000 + redraw)", periodTap, kTargetMs);
}

} // namespace quorvel::bench
