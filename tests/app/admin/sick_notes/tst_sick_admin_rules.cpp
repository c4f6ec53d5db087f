// The sick-note page's rules: days, labels, owner names, the comparator,
// the filters with the search, chips, the summary, the edit dialog's
// initial status and the certificate's source. Runs in Europe/Berlin.

#include "app/admin/sick_notes/certificate_source.h"
#include "app/admin/sick_notes/sick_admin_rules.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/admin/sick_notes/sick_index.h"
#include "tests/app/admin/accounts/account_fixtures.h"
#include "tests/app/admin/sick_notes/sick_fixtures.h"
#include "tests/support/await.h"

#include <QBuffer>
#include <QTest>

#include <functional>
#include <numeric>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using test::localAt;
using test::sickNote;

Q_DECLARE_METATYPE(std::optional<CertificateSource>)

namespace {

// Three accounts keyed by id, a1 to a3; notes whose owner id is not among them exercise the
// fallback owner name.
QHash<QString, Account> accounts() {
    QHash<QString, Account> byId;
    for (const Account &a :
         {test::account(u"a1"_s, u"Lukas"_s, u"Hoffmann"_s), test::account(u"a2"_s, u"Anna"_s, u"Becker"_s),
          test::account(u"a3"_s, u"Zoe"_s, u"Adler"_s)})
        byId.insert(a.id, a);
    return byId;
}

// Builds the index each case sorts and filters, with the fixture accounts as the only owners it
// can resolve.
SickIndex indexOf(const QList<SickNote> &notes) {
    return sickIndex(notes, accounts().values());
}

// Every position of the index, in load order.
QList<qsizetype> allOf(const SickIndex &index) {
    // Sized to the note count, then std::iota fills it with 0, 1, 2 and on, so four notes give {0,
    // 1, 2, 3}.
    QList<qsizetype> positions(index.size());
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return positions;
}

// Maps positions back to note ids in the positions' order, so expected orders and filter results
// are written as ids.
QStringList idsOf(const SickIndex &index, const QList<qsizetype> &positions) {
    QStringList ids;
    for (const qsizetype position : positions)
        ids.append(index.notes.at(position).id);
    return ids;
}

// A 1 x 1 PNG, as Base64.
const QString kPixel =
    u"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="_s;

} // namespace

// The last two slots drive SickAdminState through its asynchronous load; the others call the rule
// functions directly.
class TestSickAdminRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void daysCountLocalCalendarDays_data();
    void daysCountLocalCalendarDays();
    void labelsOwnersAndInitialStatus();
    void comparatorByColumnAndDirection_data();
    void comparatorByColumnAndDirection();
    void filtersAndSearch_data();
    void filtersAndSearch();
    void chipsComeFromAllRowsAndSummaryFromTheFiltered();
    void certificateSource_data();
    void certificateSource();
    void stateLoadsAppliesOnlyTheNewestAndKeepsRowsOnFailure();
    void stateNarrowsTheSearchAsTheFullFilterDoes();
};

// Days are counted as local calendar dates touched, both ends included, not as elapsed time
// divided by a day.
void TestSickAdminRules::daysCountLocalCalendarDays_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<qint64>("days");
    // 2025-03-03 is a Monday.
    QTest::newRow("Mon 00:00 to Fri 23:59:59.999")
        << localAt(2025, 3, 3) << localAt(2025, 3, 7, 23, 59, 59, 999) << qint64(5);
    // An end at midnight still counts its date: midnight to midnight two dates later gives three
    // days.
    QTest::newRow("3 Mar 00:00 to 5 Mar 00:00") << localAt(2025, 3, 3) << localAt(2025, 3, 5) << qint64(3);
    // Friday to Monday gives four, so weekend days are not skipped.
    QTest::newRow("weekends count") << localAt(2025, 3, 7) << localAt(2025, 3, 10, 23, 59) << qint64(4);
    // Two times on one date count as one day.
    QTest::newRow("one day") << localAt(2025, 3, 3, 8) << localAt(2025, 3, 3, 17) << qint64(1);
    // 30 March 2025 has 23 hours: still one day each.
    QTest::newRow("across the change to summer time")
        << localAt(2025, 3, 29) << localAt(2025, 3, 31, 23, 59, 59, 999) << qint64(3);
    // These two midnights are only 23 hours apart, so elapsed hours divided by 24 would floor to
    // zero and give one day; counting dates gives two.
    QTest::newRow("summer time 00:00 to 00:00") << localAt(2025, 3, 30) << localAt(2025, 3, 31) << qint64(2);
    // The autumn change makes one day 25 hours long; the count stays at the three dates touched.
    QTest::newRow("across the change to winter time")
        << localAt(2025, 10, 25) << localAt(2025, 10, 27) << qint64(3);
    // Date differences carry across the year: two dates in December and two in January make four.
    QTest::newRow("across New Year") << localAt(2024, 12, 30) << localAt(2025, 1, 2, 12) << qint64(4);
}

// Checks that three ways to the count agree: the raw date-times, the note's Instants and the value
// the index keeps per position.
void TestSickAdminRules::daysCountLocalCalendarDays() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(qint64, days);
    QCOMPARE(sickNoteDays(start, end), days);
    // The note has no owner, since the count does not look at it.
    const SickNote note = sickNote(u"n"_s, std::nullopt, start, end);
    QCOMPARE(sickNoteDays(note), days);
    // An index of this single note with no accounts, so position 0 is the note.
    QCOMPARE(qint64(sickIndex({note}, {}).daysOf(0)), days);
}

void TestSickAdminRules::labelsOwnersAndInitialStatus() {
    const QList<std::pair<QString, QString>> labels{
        {u"APPROVED"_s, u"Bestätigt"_s}, {u"rejected"_s, u"Abgelehnt"_s}, {u"Pending"_s, u"In Prüfung"_s},
        {u"new"_s, u"Eingereicht"_s},    {u"ARCHIVED"_s, u"ARCHIVED"_s},  {u"unklar"_s, u"unklar"_s}};
    // Statuses match their labels ignoring case; a status without a label is shown as stored, case
    // kept.
    for (const auto &[status, label] : labels)
        QCOMPARE(sickStatusLabel(status), label);
    // Colours are looked up ignoring case too; an unknown status gets a colour that differs from
    // both checked before it.
    QCOMPARE(sickStatusColor(u"approved"_s), 0xFF4CAF50u);
    QCOMPARE(sickStatusColor(u"NEW"_s), 0xFFFF9800u);
    QCOMPARE(sickStatusColor(u"ARCHIVED"_s), 0xFF9E9E9Eu);

    // The owner name is first name, a blank, then last name.
    QCOMPARE(sickNoteOwnerName(u"a1"_s, accounts()), u"Lukas Hoffmann"_s);
    // An unknown id, an empty id and no id all give the same fallback name.
    QCOMPARE(sickNoteOwnerName(u"gone"_s, accounts()), u"Unbekannt"_s);
    QCOMPARE(sickNoteOwnerName(u""_s, accounts()), u"Unbekannt"_s);
    QCOMPARE(sickNoteOwnerName(std::nullopt, accounts()), u"Unbekannt"_s);

    // The dialog offers PENDING, APPROVED, REJECTED; anything else opens as PENDING.
    const QList<std::pair<QString, QString>> initial{{u"NEW"_s, u"PENDING"_s},
                                                     {u"approved"_s, u"APPROVED"_s},
                                                     {u"REJECTED"_s, u"REJECTED"_s},
                                                     {u"x"_s, u"PENDING"_s}};
    // The initial status comes back upper-cased, so lower-case approved opens as APPROVED.
    for (const auto &[status, expected] : initial)
        QCOMPARE(sickEditInitialStatus(status), expected);
    QCOMPARE(sickEditStatusOptions().size(), 3);
}

void TestSickAdminRules::comparatorByColumnAndDirection_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");
    // n1 Lukas Hoffmann 1-3 Mar APPROVED, n2 Anna Becker 1-5 Mar pending,
    // n3 no owner 10 Feb NEW, n4 Zoe Adler 1-2 Mar REJECTED.
    QTest::newRow("period descending (the start)")
        << int(kSickPeriodColumn) << false << QStringList{u"n2"_s, u"n1"_s, u"n4"_s, u"n3"_s};
    // Descending: n2 starts one second after n1 and n4 so it leads, n1 beats n4 by its later end,
    // and n3 starts earliest; ascending reverses this exactly.
    QTest::newRow("period ascending: start, then end")
        << int(kSickPeriodColumn) << true << QStringList{u"n3"_s, u"n4"_s, u"n1"_s, u"n2"_s};
    // Owners compare as displayed names by UTF-16 code units; n3, without an owner, sorts by the
    // fallback name, which falls between the names of n1's and n4's owners.
    QTest::newRow("owner ascending, by code units")
        << int(kSickOwnerColumn) << true << QStringList{u"n2"_s, u"n1"_s, u"n3"_s, u"n4"_s};
    // Worked days: n2 covers five dates, n1 three, n4 two and n3 one.
    QTest::newRow("days descending") << int(kSickDaysColumn) << false
                                     << QStringList{u"n2"_s, u"n1"_s, u"n4"_s, u"n3"_s};
    // pending sits between NEW and REJECTED, so values are compared ignoring case; sorting by
    // labels would put REJECTED's first.
    QTest::newRow("status ascending by value, not label")
        << int(kSickStatusColumn) << true << QStringList{u"n1"_s, u"n3"_s, u"n2"_s, u"n4"_s};
}

void TestSickAdminRules::comparatorByColumnAndDirection() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);
    const SickIndex index = indexOf({
        sickNote(u"n1"_s, u"a1"_s, localAt(2025, 3, 1), localAt(2025, 3, 3), u"APPROVED"_s),
        sickNote(u"n2"_s, u"a2"_s, localAt(2025, 3, 1, 0, 0, 1), localAt(2025, 3, 5), u"pending"_s),
        sickNote(u"n3"_s, std::nullopt, localAt(2025, 2, 10), localAt(2025, 2, 10, 12), u"NEW"_s),
        sickNote(u"n4"_s, u"a3"_s, localAt(2025, 3, 1), localAt(2025, 3, 2), u"REJECTED"_s),
    });
    // Positions follow load order, so n1, n3 and n4 sit at 0, 2 and 3.
    const qsizetype n1 = 0;
    const qsizetype n3 = 2;
    const qsizetype n4 = 3;
    QList<qsizetype> positions = allOf(index);
    // Sorts the positions list in place; the index itself keeps load order.
    sortSickPositions(index, positions, column, ascending);
    QCOMPARE(idsOf(index, positions), order);
    // n1 and n4 share their start: only the period column goes on to the end.
    // A column without a key of its own compares the start alone.
    QCOMPARE(compareSickNotes(index, n1, n4, kSickActionsColumn, true), 0);
    // n3 starts before n1: ascending gives -1, and descending flips the sign to 1.
    QCOMPARE(compareSickNotes(index, n3, n1, kSickActionsColumn, true), -1);
    QCOMPARE(compareSickNotes(index, n3, n1, kSickActionsColumn, false), 1);
}

void TestSickAdminRules::filtersAndSearch_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("certificate");
    QTest::addColumn<QStringList>("kept");
    // Kept notes come back in load order, so all lists every note as loaded.
    const QStringList all{u"today"_s, u"newyear"_s, u"old"_s, u"unknown"_s};
    QTest::newRow("nothing set") << QString() << QString() << QString() << false << false << all;
    // A search of blanks alone filters nothing, yet other searches are not trimmed, as the
    // leading-blank rows show.
    QTest::newRow("blanks filter nothing") << u"   "_s << QString() << QString() << false << false << all;
    // The search also matches status labels: prüfung finds PENDING through its label.
    QTest::newRow("prüfung finds PENDING")
        << u"prüfung"_s << QString() << QString() << false << false << QStringList{u"newyear"_s};
    // The query is lower-cased and matched against lower-cased text.
    QTest::newRow("upper-case query lower-cased")
        << u"HOFFMANN"_s << QString() << QString() << false << false << QStringList{u"today"_s, u"old"_s};
    // Start and end dates are searchable in dd.MM.yyyy form.
    QTest::newRow("a dd.MM.yyyy start date")
        << u"30.12.2024"_s << QString() << QString() << false << false << QStringList{u"newyear"_s};
    QTest::newRow("an end date") << u"02.01.2025"_s << QString() << QString() << false << false
                                 << QStringList{u"newyear"_s};
    // The blank in the query must match a blank in the searched text, here the one between first
    // and last name.
    QTest::newRow("leading blank must match a blank")
        << u" hoffmann"_s << QString() << QString() << false << false << QStringList{u"today"_s, u"old"_s};
    // Finds nothing: no blank stands before the first name in the searched text.
    QTest::newRow("leading blank before a name start")
        << u" lukas"_s << QString() << QString() << false << false << QStringList{};
    // Notes of unknown owners are found by the fallback name.
    QTest::newRow("unknown owner") << u"unbekannt"_s << QString() << QString() << false << false
                                   << QStringList{u"unknown"_s};
    // The year filter keeps notes whose period touches the year, so newyear appears under both
    // years.
    QTest::newRow("across New Year under 2024")
        << QString() << u"2024"_s << QString() << false << false << QStringList{u"newyear"_s, u"old"_s};
    QTest::newRow("across New Year under 2025") << QString() << u"2025"_s << QString() << false << false
                                                << QStringList{u"today"_s, u"newyear"_s, u"unknown"_s};
    // The status filter compares with the stored value ignoring case.
    QTest::newRow("status chip, lower-case value")
        << QString() << QString() << u"approved"_s << false << false << QStringList{u"old"_s};
    // Aktuell keeps notes whose period contains now; the slot runs each row at both ends of
    // today's note.
    QTest::newRow("Aktuell includes both ends of today")
        << QString() << QString() << QString() << true << false << QStringList{u"today"_s};
    // Only a non-empty image counts as a certificate: unknown's empty string does not.
    QTest::newRow("Mit Attest") << QString() << QString() << QString() << false << true
                                << QStringList{u"today"_s, u"old"_s};
    // All filters combine: each must hold for a note to stay.
    QTest::newRow("all at once") << u"hoff"_s << u"2025"_s << u"NEW"_s << true << true
                                 << QStringList{u"today"_s};
}

void TestSickAdminRules::filtersAndSearch() {
    QFETCH(QString, search);
    QFETCH(QString, year);
    QFETCH(QString, status);
    QFETCH(bool, current);
    QFETCH(bool, certificate);
    QFETCH(QStringList, kept);
    // today is a1's NEW note over one whole day with an image; newyear is a2's PENDING note across
    // the year change; old is a1's APPROVED note with an address as image; unknown has an owner
    // not among the accounts and an empty image.
    const SickIndex index = indexOf({
        sickNote(u"today"_s, u"a1"_s, localAt(2025, 6, 10), localAt(2025, 6, 10, 23, 59, 59, 999), u"NEW"_s,
                 kPixel),
        sickNote(u"newyear"_s, u"a2"_s, localAt(2024, 12, 30), localAt(2025, 1, 2), u"PENDING"_s),
        sickNote(u"old"_s, u"a1"_s, localAt(2024, 5, 1), localAt(2024, 5, 3), u"APPROVED"_s,
                 u"https://h/p"_s),
        sickNote(u"unknown"_s, u"gone"_s, localAt(2025, 2, 1), localAt(2025, 2, 2), u"NEW"_s, u""_s),
    });
    SickFilters filters;
    filters.search = search;
    // Year and status stay unset for empty row values, and the nothing-set row shows that unset
    // filters let every note through.
    if (!year.isEmpty())
        filters.selectedYear = year;
    if (!status.isEmpty())
        filters.statusFilter = status;
    filters.currentOnly = current;
    filters.withCertificateOnly = certificate;
    // Now at either end of today's note: both ends count.
    for (const QDateTime &now : {localAt(2025, 6, 10), localAt(2025, 6, 10, 23, 59, 59, 999)})
        QCOMPARE(idsOf(index, filteredSickPositions(index, allOf(index), filters, now.toMSecsSinceEpoch())),
                 kept);
    // The next midnight is exactly one millisecond after today's note ends.
    if (current) {
        // One millisecond past the end it is no longer current.
        QVERIFY(!idsOf(index, filteredSickPositions(index, allOf(index), filters,
                                                    localAt(2025, 6, 11).toMSecsSinceEpoch()))
                     .contains(u"today"_s));
    }
}

void TestSickAdminRules::chipsComeFromAllRowsAndSummaryFromTheFiltered() {
    const SickIndex index = indexOf({
        sickNote(u"a"_s, u"a1"_s, localAt(2024, 12, 30), localAt(2025, 1, 2), u"pending"_s, kPixel),
        sickNote(u"b"_s, u"a2"_s, localAt(2023, 5, 1), localAt(2023, 5, 3), u"APPROVED"_s),
        sickNote(u"c"_s, u"a2"_s, localAt(2025, 6, 9), localAt(2025, 6, 11), u"NEW"_s, u"https://h/p"_s),
        sickNote(u"d"_s, u"a1"_s, localAt(2025, 6, 1), localAt(2025, 6, 2), u"Zurückgezogen"_s),
    });
    // Year chips come from all notes, newest first, and a period across the year change adds both
    // years: note a yields 2025 and 2024.
    QCOMPARE(index.yearChips, (QStringList{u"2025"_s, u"2024"_s, u"2023"_s}));
    // Status chips are upper-cased, deduplicated and sorted, so pending appears as PENDING and the
    // mixed-case status fully upper-cased.
    QCOMPARE(index.statusChips, (QStringList{u"APPROVED"_s, u"NEW"_s, u"PENDING"_s, u"ZURÜCKGEZOGEN"_s}));
    // An empty index has no year chips.
    QCOMPARE(sickIndex({}, {}).yearChips, QStringList());

    const QList<qsizetype> rows = allOf(index);
    const qint64 now = localAt(2025, 6, 10, 12).toMSecsSinceEpoch();
    // Row count 4 and days summed 4 + 3 + 3 + 2 = 12; at this noon only c, whose period surrounds
    // it, is current.
    QCOMPARE(sickSummary(index, rows, now), (SickSummary{4, 4 + 3 + 3 + 2, 1, 2}));
    // Both ends of a period count as current.
    QCOMPARE(sickSummary(index, rows, localAt(2025, 6, 9).toMSecsSinceEpoch()).current, 1);
    QCOMPARE(sickSummary(index, rows, localAt(2025, 6, 11).toMSecsSinceEpoch()).current, 1);
    // One millisecond after c ends, nothing is current.
    QCOMPARE(sickSummary(index, rows, localAt(2025, 6, 11).toMSecsSinceEpoch() + 1).current, 0);
    SickFilters filters;
    // The search keeps a2's notes b and c, and the summary follows the filtered rows: 3 + 3 = 6
    // days, while the chips above came from all rows.
    filters.search = u"becker"_s;
    const QList<qsizetype> filtered = filteredSickPositions(index, rows, filters, now);
    QCOMPARE(sickSummary(index, filtered, now), (SickSummary{2, 6, 1, 1}));
}

void TestSickAdminRules::certificateSource_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::addColumn<QString>("address");
    QByteArray pixel = QByteArray::fromBase64(kPixel.toLatin1());
    // The data-URI prefix is stripped and the rest decoded, giving the same bytes as the raw
    // Base64.
    QTest::newRow("data-URI PNG") << QString(u"data:image/png;base64,"_s + kPixel)
                                  << int(CertificateSource::Kind::Bytes) << QString();
    QTest::newRow("raw Base64") << kPixel << int(CertificateSource::Kind::Bytes) << QString();
    // Missing padding is accepted.
    QTest::newRow("Base64 without padding")
        << QString(kPixel).remove(u'=') << int(CertificateSource::Kind::Bytes) << QString();
    // Addresses are trimmed before use.
    QTest::newRow("https, blanks around")
        << u"  https://h/p  "_s << int(CertificateSource::Kind::Address) << u"https://h/p"_s;
    // Plain http is accepted only for the loopback address and localhost; other hosts are refused,
    // but the refusal still carries the address.
    QTest::newRow("http on loopback")
        << u"http://127.0.0.1:8080/c.png"_s << int(CertificateSource::Kind::Address)
        << u"http://127.0.0.1:8080/c.png"_s;
    QTest::newRow("http on localhost") << u"http://localhost/c.png"_s << int(CertificateSource::Kind::Address)
                                       << u"http://localhost/c.png"_s;
    QTest::newRow("http on another host")
        << u"http://storage.example.com/c.png"_s << int(CertificateSource::Kind::Refused)
        << u"http://storage.example.com/c.png"_s;
    // https needs a host.
    QTest::newRow("https without a host")
        << u"https:///p"_s << int(CertificateSource::Kind::Refused) << u"https:///p"_s;
    // Text that is neither an address nor valid Base64 yields no source at all.
    QTest::newRow("text that does not decode") << u"kein Bild!"_s << -1 << QString();
    // Other schemes are not addresses, and their text is not valid Base64 either.
    QTest::newRow("a file address is no Base64") << u"file:///etc/passwd"_s << -1 << QString();
    QTest::newRow("qrc is no Base64") << u"qrc:/x.png"_s << -1 << QString();
    // Scheme matching is case-sensitive: upper-case HTTPS is not taken as an address and fails as
    // Base64.
    QTest::newRow("upper-case HTTPS is no address") << u"HTTPS://h/p"_s << -1 << QString();
    // A data URI with an empty payload yields nothing.
    QTest::newRow("data URI with nothing after the comma") << u"data:image/png;base64,"_s << -1 << QString();
    // One stray character rejects the whole text rather than being skipped.
    QTest::newRow("Base64 with a stray character")
        << QString(kPixel.left(20) + u'*' + kPixel.mid(20)) << -1 << QString();
    // Empty and blank-only text yield nothing.
    QTest::newRow("empty") << u""_s << -1 << QString();
    QTest::newRow("blanks") << u"   "_s << -1 << QString();
}

void TestSickAdminRules::certificateSource() {
    QFETCH(QString, image);
    QFETCH(int, kind);
    QFETCH(QString, address);
    const std::optional<CertificateSource> source = certificateImageFor(image);
    // kind >= 0 marks rows that expect a source.
    QCOMPARE(source.has_value(), kind >= 0);
    if (!source)
        return;
    QCOMPARE(int(source->kind), kind);
    // Bytes sources carry an empty address, as the rows expect.
    QCOMPARE(source->address, address);
    // Only Bytes sources carry decoded bytes; addresses and refusals carry none.
    if (source->kind == CertificateSource::Kind::Bytes)
        QCOMPARE(source->bytes, QByteArray::fromBase64(kPixel.toLatin1()));
    else
        QVERIFY(source->bytes.isEmpty());
}

void TestSickAdminRules::stateLoadsAppliesOnlyTheNewestAndKeepsRowsOnFailure() {
    int calls = 0;
    bool fail = false;
    // The loader counts its calls and throws once fail is set; the second function is the fixed
    // clock the state asks for now.
    SickAdminState state(
        [&]() -> QCoro::Task<SickAdminData> {
            ++calls;
            if (fail)
                throw std::runtime_error("offline");
            SickAdminData data;
            data.notes = {sickNote(u"n1"_s, u"a1"_s, localAt(2025, 3, 1), localAt(2025, 3, 3)),
                          sickNote(u"n2"_s, u"a9"_s, localAt(2025, 4, 1), localAt(2025, 4, 3))};
            // A later account with the same id replaces the earlier one.
            data.accounts = {test::account(u"a1"_s, u"Alt"_s, u"Name"_s),
                             test::account(u"a1"_s, u"Lukas"_s, u"Hoffmann"_s)};
            co_return data;
        },
        []() { return localAt(2025, 6, 10).toMSecsSinceEpoch(); });
    // The state reports loading from construction, before any load has run.
    QVERIFY(state.isLoading());
    QStringList failures;
    connect(&state, &SickAdminState::loadFailed, this, [&failures](const QString &m) { failures.append(m); });
    // test::await runs the load to completion before the checks.
    test::await(state.loadSickAdminData());
    QVERIFY(!state.isLoading());
    // Default order is by period, newest first: n2 starts a month after n1 and leads.
    QCOMPARE(idsOf(state.index(), state.order()), (QStringList{u"n2"_s, u"n1"_s})); // newest first
    // a1 resolves to the later of its two accounts.
    QCOMPARE(state.index().ownerOf(state.order().at(1)), u"Lukas Hoffmann"_s);
    // n2's owner a9 is not among the loaded accounts, so it gets the fallback name.
    QCOMPARE(state.index().ownerOf(state.order().at(0)), u"Unbekannt"_s);
    // Tapping the column already sorted flips its direction: period goes ascending.
    state.tapHeader(kSickPeriodColumn);
    QCOMPARE(idsOf(state.index(), state.order()), (QStringList{u"n1"_s, u"n2"_s}));
    // Tapping another column sorts by it ascending.
    state.tapHeader(kSickOwnerColumn);
    QCOMPARE(state.sort(), (SortState{kSickOwnerColumn, true}));
    state.tapHeader(kSickActionsColumn); // not sortable
    QCOMPARE(state.sort(), (SortState{kSickOwnerColumn, true}));

    // The second load fails: loadFailed carries the exception's message after a prefix, the rows
    // from the first load stay, and the loader ran twice.
    fail = true;
    test::await(state.loadSickAdminData());
    QCOMPARE(failures, QStringList{u"Fehler: offline"_s});
    QCOMPARE(state.order().size(), 2);
    QCOMPARE(calls, 2);
}

void TestSickAdminRules::stateNarrowsTheSearchAsTheFullFilterDoes() {
    // What the state shows after each step, typed letter by letter, is what
    // the filters give over all its notes at that moment.
    qint64 now = localAt(2025, 6, 10, 12).toMSecsSinceEpoch();
    // The clock reads now by reference, so moving now later changes what the state sees as the
    // current time.
    SickAdminState state(
        []() -> QCoro::Task<SickAdminData> {
            SickAdminData data;
            data.notes = {
                sickNote(u"ends"_s, u"a1"_s, localAt(2025, 6, 9), localAt(2025, 6, 10, 18), u"NEW"_s),
                sickNote(u"runs"_s, u"a1"_s, localAt(2025, 6, 1), localAt(2025, 6, 30), u"PENDING"_s, kPixel),
                sickNote(u"anna"_s, u"a2"_s, localAt(2025, 6, 5), localAt(2025, 6, 20), u"NEW"_s),
                sickNote(u"old"_s, u"a1"_s, localAt(2024, 1, 8), localAt(2024, 1, 9), u"APPROVED"_s),
                sickNote(u"nobody"_s, std::nullopt, localAt(2025, 6, 10), localAt(2025, 6, 12), u"NEW"_s)};
            data.accounts = accounts().values();
            co_return data;
        },
        [&now]() { return now; });
    test::await(state.loadSickAdminData());
    // What the state itself shows after its own updates.
    const auto shown = [&]() {
        return idsOf(state.index(), state.filteredPositions());
    };
    // A full refilter of the state's whole order with its filters and the current clock, which the
    // shown rows must equal after every step.
    const auto expected = [&]() {
        return idsOf(state.index(),
                     filteredSickPositions(state.index(), state.order(), state.filters(), now));
    };
    // Each step changes one thing or a pair: the search a letter at a time, a toggle, a chip, a
    // sort or the clock.
    const QList<std::pair<QString, std::function<void()>>> steps{
        {u"h"_s,
         [&]() {
             state.setSearch(u"h"_s);
         }},
        {u"ho"_s,
         [&]() {
             state.setSearch(u"ho"_s);
         }},
        {u"Aktuell"_s,
         [&]() {
             state.toggleCurrentOnly();
         }},
        {u"hof"_s,
         [&]() {
             // With Aktuell on at noon, hof keeps a1's current notes ends and runs; old, also
             // a1's, is not current.
             state.setSearch(u"hof"_s);
         }},
        {u"later, hoff"_s,
         [&]() {
             // Moves now past 18:00, when the period of ends is over, so Aktuell must drop it.
             now = localAt(2025, 6, 10, 19).toMSecsSinceEpoch(); // "ends" is over
             state.setSearch(u"hoff"_s);
         }},
        {u"Aktuell off"_s,
         [&]() {
             state.toggleCurrentOnly();
         }},
        {u"hoffm"_s,
         [&]() {
             state.setSearch(u"hoffm"_s);
         }},
        {u"sorted by owner"_s,
         [&]() {
             state.tapHeader(kSickOwnerColumn);
         }},
        {u"hoffma"_s,
         [&]() {
             state.setSearch(u"hoffma"_s);
         }},
        {u"status NEW"_s,
         [&]() {
             // Status chips match ignoring case; tapping the same chip again, in either case,
             // turns it off.
             state.tapStatusChip(u"new"_s);
         }},
        {u"hoffman"_s,
         [&]() {
             state.setSearch(u"hoffman"_s);
         }},
        {u"status off, n"_s,
         [&]() {
             state.tapStatusChip(u"NEW"_s);
             state.setSearch(u"n"_s);
         }},
        {u"2024"_s,
         [&]() {
             // Tapping the year chip a second time clears it.
             state.tapYearChip(u"2024"_s);
         }},
        {u"2024, na"_s,
         [&]() {
             state.setSearch(u"na"_s);
         }},
        {u"no year, nan"_s,
         [&]() {
             state.tapYearChip(u"2024"_s);
             state.setSearch(u"nan"_s);
         }},
        {u"Mit Attest"_s,
         [&]() {
             state.toggleWithCertificateOnly();
         }},
        {u"Mit Attest, n"_s,
         [&]() {
             state.setSearch(u"n"_s);
         }},
    };
    QStringList seen;
    for (const auto &[name, step] : steps) {
        step();
        QCOMPARE(shown(), expected());
        // Records each step's name with the ids shown, for the checks below.
        seen.append(name + u'=' + shown().join(u','));
    }
    // The steps reach the cases they mean to.
    QVERIFY2(seen.contains(u"hof=ends,runs"_s), qPrintable(seen.join(u' ')));
    // Once ends is over, only runs is left.
    QVERIFY2(seen.contains(u"later, hoff=runs"_s), qPrintable(seen.join(u' ')));
    // With Aktuell off, old returns, after ends and runs in the default newest-first order.
    QVERIFY2(seen.contains(u"hoffm=ends,runs,old"_s), qPrintable(seen.join(u' ')));
}

QTEST_GUILESS_MAIN(TestSickAdminRules)
#include "tst_sick_admin_rules.moc"
