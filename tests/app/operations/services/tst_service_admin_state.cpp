// The service management page's state over services of the test's own: the
// three filters, the catalogue's names and how loads end.

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/operations/services/service_admin_state.h"
#include "tests/app/admin/common/held_fetch.h"
#include "tests/app/operations/services/service_fixtures.h"
#include "tests/support/await.h"

#include <QCborArray>
#include <QCborMap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::services;
using namespace Qt::StringLiterals;
using test::await;
using test::localTime;
using test::serviceEntry;
using test::technician;

namespace {

// Drives ServiceAdminState through a FakeBackend whose services answer from plain fields. Each
// test then checks what the state's filtered list, groups, month choices and catalogue names hold
// after a load or a filter change. Each test builds the backend and hands its services and a fixed
// clock to the state. It then calls start() and waits with QTRY until isLoading() is false before
// asserting. kWait is the timeout in milliseconds for those waits. The later tests swap in
// services that make loads fail, overlap or arrive out of order.
constexpr int kWait = 5000;

// Builds a catalogue map with one hardware element of the given type and name, the shape the
// catalogue tests use both as a stored copy and as a backend answer.
QCborMap catalogWith(const QString &type, const QString &name) {
    QCborMap catalog;
    catalog.insert(u"hardware"_qs, QCborArray{QCborMap{{u"type"_qs, type}, {u"name"_qs, name}}});
    return catalog;
}

// Services answered at once, with counters of what was asked.
struct FakeBackend {
    QList<ServiceEntry> entries;
    QList<Account> accounts;
    // The stored copy as a value; none means nothing is stored, so loadCatalog answers with no
    // data.
    std::optional<QCborValue> copy;
    // Makes loadCatalog throw a FormatError instead of reading the copy; saveCatalog clears it
    // again.
    bool copyUnreadable = false;
    std::optional<QCborValue> catalog; // none: the fetch fails
    bool servicesFail = false;
    // Incremented before the fetch can throw, so a failed fetch still counts.
    int catalogFetches = 0;
    // Every value handed to saveCatalog, in call order.
    QList<QCborValue> saved;

    // Each callable captures this, so the backend must outlive any state holding these services.
    ServiceAdminServices services() {
        ServiceAdminServices s;
        s.fetchServices = [this]() -> QCoro::Task<QList<ServiceEntry>> {
            if (servicesFail)
                throw PlainError(u"kaputt"_qs);
            // The list is copied when the fetch runs, so changing entries afterwards only shows in
            // later loads.
            QList<ServiceEntry> copied = entries;
            co_return copied;
        };
        s.fetchAccounts = [this]() -> QCoro::Task<QList<Account>> {
            QList<Account> copied = accounts;
            co_return copied;
        };
        // The copy goes through its stored bytes, as the secure store holds it.
        s.loadCatalog = [this]() -> QCoro::Task<std::optional<ServiceCatalogData>> {
            if (copyUnreadable)
                throw FormatError(u"Unexpected character"_qs, 0);
            std::optional<ServiceCatalogData> copied;
            if (copy)
                copied = ServiceCatalogData::fromCopy(json::write(*copy));
            co_return copied;
        };
        s.fetchCatalog = [this]() -> QCoro::Task<ServiceCatalogData> {
            ++catalogFetches;
            if (!catalog)
                throw PlainError(u"offline"_qs);
            ServiceCatalogData copied = ServiceCatalogData::fromJson(*catalog);
            co_return copied;
        };
        s.saveCatalog = [this](ServiceCatalogData catalog) -> QCoro::Task<> {
            const QCborValue value = json::parse(catalog.copy());
            saved.append(value);
            // The saved value becomes the copy and the unreadable flag drops, so the next
            // loadCatalog reads it instead of throwing.
            copy = value;
            copyUnreadable = false;
            co_return;
        };
        // Status updates are accepted and ignored; no test here checks them.
        s.updateStatus = [](QString, QString) -> QCoro::Task<> {
            co_return;
        };
        return s;
    }
};

// Ids of state.filtered() in its order, for whole-list comparisons.
QStringList filteredIds(const ServiceAdminState &state) {
    QStringList ids;
    for (const ServiceEntry &entry : state.filtered())
        ids.append(entry.id);
    return ids;
}

// 15 January 2025, 10:00 local time: for every test whose clock returns this, the current month is
// January 2025.
const QDateTime kNow = localTime(2025, 1, 15, 10);

} // namespace

class TstServiceAdminState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthEdges();
    void search_data();
    void search();
    void statusChips();
    void resetReturnsToTheCurrentMonth();
    void groupsFollowTheRule();
    void typingMatchesWithinOneText();
    void largeLoadShowsItsMonthFirst();
    void catalogueNames();
    void unreadableCopyIsFetchedAgain();
    void failedLoadKeepsWhatWasShown();
    void onlyTheNewestLoadApplies();
};

void TstServiceAdminState::monthEdges() {
    FakeBackend backend;
    // Entries sit at the first and last millisecond of November, December and January and at the
    // start of February. With kNow the month runs from 1 Jan 00:00 to 31 Jan 23:59:59.999, so only
    // jan-first and jan-last pass.
    backend.entries = {serviceEntry(u"dec-first"_qs, u"a"_qs, localTime(2024, 12, 1, 0)),
                       serviceEntry(u"dec-last"_qs, u"a"_qs, localTime(2024, 12, 31, 23, 59, 59, 999)),
                       serviceEntry(u"jan-first"_qs, u"a"_qs, localTime(2025, 1, 1, 0)),
                       serviceEntry(u"nov-last"_qs, u"a"_qs, localTime(2024, 11, 30, 23, 59, 59, 999)),
                       serviceEntry(u"jan-last"_qs, u"a"_qs, localTime(2025, 1, 31, 23, 59, 59, 999)),
                       serviceEntry(u"feb-first"_qs, u"a"_qs, localTime(2025, 2, 1, 0))};
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    // The current month at first, both ends inclusive.
    QCOMPARE(filteredIds(state), (QStringList{u"jan-first"_qs, u"jan-last"_qs}));
    // Twelve choices; index 1 is the month before the current one, 1 December 2024.
    QCOMPARE(state.monthChoices().size(), 12);
    QCOMPARE(state.monthChoices().at(1), localTime(2024, 12, 1, 0));

    // Across the year end: December of the year before.
    state.chooseMonth(state.monthChoices().at(1));
    QCOMPARE(filteredIds(state), (QStringList{u"dec-first"_qs, u"dec-last"_qs}));
    // monthStart and monthEnd follow the chosen month, the end at its last millisecond.
    QCOMPARE(state.monthStart(), localTime(2024, 12, 1, 0));
    QCOMPARE(state.monthEnd(), localTime(2024, 12, 31, 23, 59, 59, 999));
}

void TstServiceAdminState::search_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("ids");
    // An empty query filters nothing out.
    QTest::newRow("empty passes everything") << QString() << QStringList{u"1"_qs, u"2"_qs, u"3"_qs};
    // Entry 2 belongs to gone, which is not among the accounts, and matches sys, so such an entry
    // is searched under a text containing it.
    QTest::newRow("sys finds entries without account") << u"sys"_qs << QStringList{u"2"_qs};
    QTest::newRow("technician, any case") << u"MUSTER"_qs << QStringList{u"1"_qs};
    // "x m" runs from the end of Max into Muster, so first and last name are searched as one text
    // joined by a blank.
    QTest::newRow("first and last name with the blank") << u"x m"_qs << QStringList{u"1"_qs};
    // Not trimmed: a leading blank must be in the text.
    QTest::newRow("leading blank") << u" max"_qs << QStringList{};
    QTest::newRow("inner blank") << u" muster"_qs << QStringList{u"1"_qs};
    QTest::newRow("task id") << u"t-3"_qs << QStringList{u"3"_qs};
    // abc matches the serial SN-AbC, so serials are compared without case.
    QTest::newRow("serial") << u"abc"_qs << QStringList{u"3"_qs};
}

void TstServiceAdminState::search() {
    QFETCH(QString, search);
    QFETCH(QStringList, ids);
    FakeBackend backend;
    backend.accounts = {technician(u"a"_qs, u"Max"_qs, u"Muster"_qs),
                        technician(u"b"_qs, u"Eva"_qs, u"Ernst"_qs)};
    backend.entries = {serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 1, 2)),
                       serviceEntry(u"2"_qs, u"gone"_qs, localTime(2025, 1, 3)),
                       serviceEntry(u"3"_qs, u"b"_qs, localTime(2025, 1, 4))};
    backend.entries[2].serial = u"SN-AbC"_qs;
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    state.setSearch(search);
    QCOMPARE(filteredIds(state), ids);
    // The filter keeps the query exactly as typed.
    QCOMPARE(state.filters().search, search);
}

void TstServiceAdminState::statusChips() {
    FakeBackend backend;
    // Statuses differ in case on purpose: the APPROVED chip must take both approved and APPROVED,
    // and NEW matches neither chip used here.
    backend.entries = {serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 1, 2), u"approved"_qs),
                       serviceEntry(u"2"_qs, u"a"_qs, localTime(2025, 1, 3), u"PENDING"_qs),
                       serviceEntry(u"3"_qs, u"a"_qs, localTime(2025, 1, 4), u"NEW"_qs),
                       serviceEntry(u"4"_qs, u"a"_qs, localTime(2025, 1, 5), u"APPROVED"_qs)};
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    state.tapStatusChip(u"APPROVED"_qs);
    QCOMPARE(filteredIds(state), (QStringList{u"1"_qs, u"4"_qs}));
    state.tapStatusChip(u"PENDING"_qs); // another chip replaces the choice
    QCOMPARE(filteredIds(state), (QStringList{u"2"_qs}));
    state.tapStatusChip(u"PENDING"_qs); // the selected chip clears it
    QCOMPARE(state.filters().status, std::nullopt);
    // With no status chosen, all four entries pass again.
    QCOMPARE(filteredIds(state).size(), 4);
}

void TstServiceAdminState::resetReturnsToTheCurrentMonth() {
    FakeBackend backend;
    backend.entries = {serviceEntry(u"now"_qs, u"a"_qs, localTime(2025, 1, 2), u"PENDING"_qs),
                       serviceEntry(u"then"_qs, u"a"_qs, localTime(2024, 11, 2), u"APPROVED"_qs)};
    QDateTime now = kNow;
    ServiceAdminState state(backend.services(), [&now]() { return now; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    state.chooseMonth(localTime(2024, 11, 1, 0));
    state.tapStatusChip(u"APPROVED"_qs);
    state.setSearch(u"t-then"_qs);
    // All three filters together leave only the November entry.
    QCOMPARE(filteredIds(state), (QStringList{u"then"_qs}));

    // The clock moved on a month while the page stood open.
    now = localTime(2025, 2, 3, 8);
    // The new February entry is in the reloaded list but outside the November month still chosen.
    backend.entries.append(serviceEntry(u"feb"_qs, u"a"_qs, localTime(2025, 2, 1, 0)));
    QCoro::Task<> reload = state.loadServiceAdminData();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    QCOMPARE(filteredIds(state), (QStringList{u"then"_qs})); // a reload keeps the filters

    QSignalSpy cleared(&state, &ServiceAdminState::searchReset);
    // Reset must clear search and status and emit searchReset once. It must also move the month to
    // the one holding the clock's new now, February, so only feb passes.
    state.resetServiceFilters();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(state.filters().search, QString());
    QCOMPARE(state.filters().status, std::nullopt);
    QCOMPARE(state.monthStart(), localTime(2025, 2, 1, 0));
    QCOMPARE(filteredIds(state), (QStringList{u"feb"_qs}));
}

void TstServiceAdminState::typingMatchesWithinOneText() {
    // Typed letter by letter, erased and typed again: each query keeps what a
    // fresh pass over the month keeps. The index holds the texts side by
    // side, so a match across two of them must count for none.
    FakeBackend backend;
    backend.accounts = {technician(u"a"_qs, u"Max"_qs, u"Muster"_qs)};
    for (int i = 0; i < 12; ++i) {
        // Every third entry (i % 3 == 0) has the unknown owner gone, searched as system; the rest
        // belong to Max Muster. Days run from 2 to 5 January.
        ServiceEntry entry = serviceEntry(QString::number(i), i % 3 ? u"a"_qs : u"gone"_qs,
                                          localTime(2025, 1, 2 + i % 4, 8 + i % 3));
        // Odd entries get the serial SN-Ab followed by their number, even ones just a dash.
        entry.serial = i % 2 ? u"SN-Ab"_qs + QString::number(i) : u"-"_qs;
        backend.entries.append(entry);
    }
    // Outside the month, so it must never match whatever is typed.
    backend.entries.append(serviceEntry(u"dec"_qs, u"a"_qs, localTime(2024, 12, 31)));
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    // The reference rule: the query must be contained in the lowercased owner text, task id or
    // serial, each taken on its own.
    const auto expected = [&](const QString &query) {
        QStringList ids;
        for (const ServiceEntry &entry : std::as_const(backend.entries)) {
            const QString owner = entry.accountId == u"a" ? u"max muster"_qs : u"system"_qs;
            if (entry.id != u"dec" && (owner.contains(query) || entry.taskId.toLower().contains(query) ||
                                       entry.serial.toLower().contains(query)))
                ids.append(entry.id);
        }
        return ids;
    };
    // Queries such as t-1sn and b5t would only match across the boundary of two texts, so they
    // must find nothing the reference rejects. The empty query at the end lets all of January
    // through again.
    const QStringList typed{u"s"_qs,   u"sn"_qs,    u"sn-"_qs, u"sn-ab1"_qs, u"sn-"_qs, u"t"_qs,
                            u"t-1"_qs, u"t-1sn"_qs, u"1s"_qs,  u"-"_qs,      u"ys"_qs,  u"ab"_qs,
                            u"b5t"_qs, u"-a"_qs,    u"M"_qs,   u"x m"_qs,    QString()};
    for (const QString &query : typed) {
        state.setSearch(query);
        QCOMPARE(filteredIds(state), expected(query.toLower()));
    }
    // Chip and search combine: with APPROVED chosen, no entry here passes for the search s.
    state.tapStatusChip(u"APPROVED"_qs);
    state.setSearch(u"s"_qs);
    QVERIFY(filteredIds(state).isEmpty());
}

void TstServiceAdminState::largeLoadShowsItsMonthFirst() {
    // A load this large shows the month's keys first and files the others
    // later: every month, chosen before and after that, shows what it holds,
    // and the page does not redraw for the rest.
    FakeBackend backend;
    backend.accounts = {technician(u"a"_qs, u"Max"_qs, u"Muster"_qs)};
    const QList<QDateTime> days{localTime(2025, 1, 3), localTime(2024, 12, 3), localTime(2024, 11, 3)};
    // 60,000 entries, i % 3 choosing January, December or November, so each month holds 20,000.
    // The seconds added stay under 1000, well inside the day.
    for (int i = 0; i < 60'000; ++i)
        backend.entries.append(serviceEntry(QString::number(i), i % 5 ? u"a"_qs : u"b"_qs,
                                            days.at(i % 3).addSecs(i % 1000),
                                            i % 2 ? u"APPROVED"_qs : u"PENDING"_qs));
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    QCOMPARE(state.filteredCount(), 20'000);
    state.chooseMonth(localTime(2024, 12, 1, 0)); // perhaps before the other months are filed
    QCOMPARE(state.filteredCount(), 20'000);
    // Id 1 is the first December entry as loaded.
    QCOMPARE(state.filtered().first().id, u"1"_qs);
    state.setSearch(u"t-12"_qs);
    const QStringList searched = filteredIds(state);
    // Attached only after the search, so it sees just what filing the remaining months would emit.
    QSignalSpy changed(&state, &ServiceAdminState::changed);
    QTest::qWait(300); // time for the thread pool to file every month
    QVERIFY(changed.isEmpty());
    QCOMPARE(filteredIds(state), searched);
    state.setSearch(u"t-122"_qs); // narrows the matches over the keys of all months
    QStringList december;
    // Reference: the December entries (id % 3 == 1) whose task id begins with T-122.
    for (const ServiceEntry &entry : std::as_const(backend.entries)) {
        if (entry.id.toInt() % 3 == 1 && entry.taskId.startsWith(u"T-122"))
            december.append(entry.id);
    }
    QCOMPARE(filteredIds(state), december);
    state.setSearch(QString());
    state.chooseMonth(localTime(2024, 11, 1, 0));
    // November, chosen after filing and with the search cleared, still shows all its entries.
    QCOMPARE(state.filteredCount(), 20'000);
    QCOMPARE(state.cards().size(), 2);
}

void TstServiceAdminState::groupsFollowTheRule() {
    // The page groups from its index; it must give what the rule gives for
    // the filtered list: order of names, equal names apart, newest first.
    FakeBackend backend;
    backend.accounts = {technician(u"a"_qs, u"Max"_qs, u"Muster"_qs),
                        technician(u"b"_qs, u"Max"_qs, u"Muster"_qs),
                        technician(u"c"_qs, u"alma"_qs, u"Zorn"_qs)};
    // Eight owners cycle: a, b and c have accounts, with a and b sharing the name Max Muster;
    // gone, gone2 and the empty id have none.
    const QStringList owners{u"c"_qs, u"gone"_qs, u"b"_qs, u"a"_qs, QString(), u"b"_qs, u"c"_qs, u"gone2"_qs};
    for (int i = 0; i < 40; ++i)
        backend.entries.append(serviceEntry(
            QString::number(i), owners.at(i % owners.size()), localTime(2025, 1, 1 + (i * 7) % 28, 8 + i % 5),
            i % 3 ? u"APPROVED"_qs : u"rejected"_qs, i % 4 ? std::optional(1.5 * i) : std::nullopt));
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    state.setSearch(u"m"_qs); // the "Max Muster" accounts, "alma Zorn" and "system"
    const QList<TechnicianServiceGroup> expected =
        groupServicesByTechnician(state.filtered(), state.accounts());
    const QList<TechnicianServiceGroup> &groups = state.groups();
    QCOMPARE(groups.size(), expected.size());
    // Six groups for six owner ids: Max Muster twice, alma Zorn, and the three ids without an
    // account.
    QCOMPARE(groups.size(), 6);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QCOMPARE(groups.at(g).accountId, expected.at(g).accountId);
        QCOMPARE(groups.at(g).name, expected.at(g).name);
        QCOMPARE(groups.at(g).entries, expected.at(g).entries);
        QCOMPARE(groups.at(g).sums, expected.at(g).sums);
        QCOMPARE(groups.at(g).counts, expected.at(g).counts);
    }
}

void TstServiceAdminState::catalogueNames() {
    // Each case sets the stored copy and the backend answer. It then names what HW_ROUTER shows as
    // and how many fetches and saves the load made.
    struct Case {
        const char *name;
        std::optional<QCborValue> copy;
        std::optional<QCborValue> catalog;
        QString shown;
        int fetches;
        int saves;
    };
    // The same hardware element as a good copy, plus a service element whose null name must be
    // passed over.
    QCborMap malformed = catalogWith(u"HW_ROUTER"_qs, u"Router"_qs);
    // A null name: the copy is JSON, as stored.
    malformed.insert(u"service"_qs, QCborArray{QCborMap{{u"type"_qs, 5}, {u"name"_qs, QCborValue(nullptr)}}});
    const QList<Case> cases{
        {"a copy is used without a fetch", QCborValue(catalogWith(u"HW_ROUTER"_qs, u"Kopie"_qs)),
         QCborValue(catalogWith(u"HW_ROUTER"_qs, u"Backend"_qs)), u"Kopie"_qs, 0, 0},
        {"no copy: fetched and stored", std::nullopt, QCborValue(catalogWith(u"HW_ROUTER"_qs, u"Backend"_qs)),
         u"Backend"_qs, 1, 1},
        {"no copy, failed fetch: raw codes", std::nullopt, std::nullopt, u"HW_ROUTER"_qs, 1, 0},
        {"a malformed element is passed over", QCborValue(malformed), std::nullopt, u"Router"_qs, 0, 0},
        {"a copy that is no object counts as none", QCborValue(QCborArray{1, 2}),
         QCborValue(catalogWith(u"HW_ROUTER"_qs, u"Backend"_qs)), u"Backend"_qs, 1, 1},
    };
    for (const Case &c : cases) {
        FakeBackend backend;
        backend.entries = {serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 1, 2))};
        backend.copy = c.copy;
        backend.catalog = c.catalog;
        ServiceAdminState state(backend.services(), []() { return kNow; });
        QSignalSpy failed(&state, &ServiceAdminState::loadFailed);
        state.start();
        // No case emits loadFailed, not even the failed fetch: catalogue trouble only leaves the
        // raw code.
        QTRY_VERIFY2_WITH_TIMEOUT(!state.isLoading(), c.name, kWait);
        QVERIFY2(failed.isEmpty(), c.name);
        QCOMPARE(state.entries().size(), 1); // the names never fail the services
        QCOMPARE(state.typeName(u"HW_ROUTER"_qs), c.shown);
        QCOMPARE(backend.catalogFetches, c.fetches);
        QCOMPARE(backend.saved.size(), c.saves);
    }
}

void TstServiceAdminState::unreadableCopyIsFetchedAgain() {
    FakeBackend backend;
    backend.entries = {serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 1, 2))};
    // Reading the copy throws a FormatError; the state must treat that as no copy, fetch, and
    // store the result.
    backend.copyUnreadable = true;
    backend.catalog = QCborValue(catalogWith(u"HW_ROUTER"_qs, u"Router"_qs));
    ServiceAdminState state(backend.services(), []() { return kNow; });
    QSignalSpy failed(&state, &ServiceAdminState::loadFailed);
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    QVERIFY(failed.isEmpty());
    QCOMPARE(state.entries().size(), 1);
    QCOMPARE(state.typeName(u"HW_ROUTER"_qs), u"Router"_qs);
    QCOMPARE(backend.saved.size(), 1); // the bad copy is replaced

    // The next load reads the new copy and fetches nothing.
    QCoro::Task<> reload = state.loadServiceAdminData();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    // Still one fetch: the saved copy reads now.
    QCOMPARE(backend.catalogFetches, 1);
}

void TstServiceAdminState::failedLoadKeepsWhatWasShown() {
    FakeBackend backend;
    backend.entries = {serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 1, 2))};
    ServiceAdminState state(backend.services(), []() { return kNow; });
    state.start();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    // The next load throws, and the emptied list must not replace the entry already shown.
    backend.servicesFail = true;
    backend.entries.clear();
    QSignalSpy failed(&state, &ServiceAdminState::loadFailed);
    await(state.loadServiceAdminData());
    QCOMPARE(failed.count(), 1);
    // The single message is the error text behind a "Ladefehler: Exception: " prefix.
    QCOMPARE(failed.first().first().toString(), u"Ladefehler: Exception: kaputt"_qs);
    QVERIFY(!state.isLoading());
    // The previous entries stay on the page after the failure.
    QCOMPARE(filteredIds(state), (QStringList{u"1"_qs}));
}

void TstServiceAdminState::onlyTheNewestLoadApplies() {
    test::HeldFetches<ServiceEntry> held;
    FakeBackend backend;
    ServiceAdminServices services = backend.services();
    // HeldFetches keeps each fetchServices call open until the test answers it with succeed or
    // fail.
    services.fetchServices = held.callable();
    ServiceAdminState state(services, []() { return kNow; });
    QCoro::Task<> first = state.loadServiceAdminData();
    QCoro::Task<> second = state.loadServiceAdminData();
    // Both loads have reached their fetch before either is answered.
    QTRY_COMPARE_WITH_TIMEOUT(held.count(), 2, kWait);

    // The newer load is answered first and installs its entries.
    held.at(1).succeed({serviceEntry(u"new"_qs, u"a"_qs, localTime(2025, 1, 3))});
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    QCOMPARE(filteredIds(state), (QStringList{u"new"_qs}));

    // The older answer arrives last: it neither installs its entries nor
    // starts loading again; nor does its failure reach the page.
    QSignalSpy failed(&state, &ServiceAdminState::loadFailed);
    held.at(0).succeed({serviceEntry(u"old"_qs, u"a"_qs, localTime(2025, 1, 2))});
    QTRY_VERIFY_WITH_TIMEOUT(held.at(0).finished(), kWait);
    // finished() shows the older fetch has returned; the short wait gives the state time to act on
    // it before the checks.
    QTest::qWait(20);
    QCOMPARE(filteredIds(state), (QStringList{u"new"_qs}));
    QVERIFY(!state.isLoading());

    // And a newer load still running keeps the loading state after an older one ends.
    QCoro::Task<> third = state.loadServiceAdminData();
    QCoro::Task<> fourth = state.loadServiceAdminData();
    QTRY_COMPARE_WITH_TIMEOUT(held.count(), 4, kWait);
    // The older of the two pending loads fails while the newer one is still held.
    held.at(2).fail();
    QTRY_VERIFY_WITH_TIMEOUT(held.at(2).finished(), kWait);
    QTest::qWait(20);
    QVERIFY(state.isLoading());
    QVERIFY(failed.isEmpty());
    held.at(3).succeed({});
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kWait);
    QVERIFY(state.filtered().isEmpty());
}

QTEST_GUILESS_MAIN(TstServiceAdminState)
#include "tst_service_admin_state.moc"
