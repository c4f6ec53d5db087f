/*
 * Builds a large, reproducible data set. One seeded random Source drives every choice, so the same
 * seed and the same day give the same records. generateLargeData creates the accounts first, then
 * attaches service entries, sick notes, vacations, payslips and calendar entries to accounts
 * picked at random. installLargeData puts a set into DevData alongside the seed accounts, and
 * listingJson turns one listing into compact JSON. serviceEntriesJson and accountsJson build a set
 * for a single listing in one call.
 */
#include "devserver/large_data.h"

#include "devserver/sample_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <array>

namespace quorvel::devserver::large {

namespace {

const std::array<const char *, 16> kFirstNames = {"Anna",  "Jonas",  "Lea",   "Lukas", "Mia",   "Paul",
                                                  "Emma",  "Jürgen", "Sofia", "Felix", "Hanna", "Özlem",
                                                  "Björn", "Katrin", "Timo",  "Greta"};
const std::array<const char *, 16> kLastNames = {
    "Müller", "Schmidt",  "Schneider", "Fischer", "Weber", "Meyer",  "Wagner", "Becker",
    "Schulz", "Hoffmann", "Koch",      "Richter", "Weiß",  "Köhler", "Groß",   "Jäger"};
const std::array<const char *, 4> kNotes = {"", "Router im Flur montiert", "Kabel durch die Wand geführt",
                                            "Kunde wünscht Rückruf"};
const std::array<const char *, 3> kServiceStates = {"PENDING", "APPROVED", "REJECTED"};
const std::array<const char *, 4> kAbsenceStates = {"NEW", "PENDING", "APPROVED", "REJECTED"};
const std::array<const char *, 3> kVacationTypes = {"NORMAL", "SPECIAL", "UNPAID"};

// Every value comes from one QRandomGenerator, so the number and order of draws matter: adding,
// removing or reordering a draw changes every later value for the same seed.
class Source {
public:
    explicit Source(quint32 seed)
        : m_random(seed) {}
    // bounded gives a value in [0, bound), so below(10) gives 0 to 9.
    int below(int bound) { return int(m_random.bounded(bound)); }
    template <size_t N> QString pick(const std::array<const char *, N> &list) {
        // N is the array size, so the index always stays in range.
        return QString::fromUtf8(list[size_t(below(int(N)))]);
    }
    QString digits(int count) {
        QString out;
        for (int i = 0; i < count; ++i)
            out.append(QChar(u'0' + below(10)));
        return out;
    }

private:
    QRandomGenerator m_random;
};

qint64 instant(QDate day, int minuteOfDay) {
    // Splits the minutes into hours and minutes, so 545 becomes 9:05, counted in local time.
    return QDateTime(day, QTime(minuteOfDay / 60, minuteOfDay % 60)).toMSecsSinceEpoch();
}

QByteArray compact(const QJsonArray &list) {
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

LargeDataSet generateLargeData(const LargeDataOptions &options) {
    // An invalid date falls back to the current date, and the output then changes from day to day.
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    const QString companyId = QString::fromLatin1(seed::kCompanyId);
    Source source(options.seed);
    LargeDataSet set;
    seedCatalogue(set.business);
    DevCompany company;
    company.id = companyId;
    company.name = QString::fromLatin1(seed::kCompanyName);
    company.type = QStringLiteral("SUB_HOLDER");
    company.provision = company.ranking = company.payslip = true;
    set.business.companies.append(company);

    set.accounts.reserve(options.accounts);
    for (int i = 0; i < options.accounts; ++i) {
        DevAccount account;
        // The index is zero-padded to 12 digits: i = 0 gives an id ending in 000000000001.
        account.id = QStringLiteral("1a2b3c4d-0000-4000-8000-%1").arg(i + 1, 12, 10, QLatin1Char('0'));
        account.companyId = companyId;
        account.firstname = source.pick(kFirstNames);
        account.lastname = source.pick(kLastNames);
        account.email = QStringLiteral("techniker%1@nordwerk-netzservice.de").arg(i + 1);
        account.scopes = {QStringLiteral("TECHNICIAN")};
        // About one account in ten also gets DESKTOP.
        if (source.below(10) == 0)
            account.scopes.append(QStringLiteral("DESKTOP"));
        // Created 1 to 1000 days ago, at 9:00.
        account.created = instant(today.addDays(-(1 + source.below(1000))), 9 * 60);
        // bae ranges from 8 to 16. workingDays is 15 with a chance of one in five, otherwise 31.
        account.bae = 8 + source.below(9);
        account.workingDays = source.below(5) == 0 ? 15 : 31;
        // One account in eight gets an onboard day 0 to 59 days back, at midnight.
        if (source.below(8) == 0)
            account.onboard = instant(today.addDays(-source.below(60)), 0);
        set.accounts.append(account);
    }
    // With no accounts, owner() would have nothing to draw from, so the set is returned with only
    // the catalogue and the company.
    if (set.accounts.isEmpty())
        return set;

    BusinessData &business = set.business;
    // Each call uses one draw and returns a reference into set.accounts.
    const auto owner = [&]() -> const QString & {
        return set.accounts.at(source.below(int(set.accounts.size()))).id;
    };
    business.services.reserve(options.serviceEntries);
    for (int i = 0; i < options.serviceEntries; ++i) {
        DevServiceEntry entry;
        entry.id = business.newId(id_kind::kService);
        entry.accountId = owner();
        entry.taskId = QStringLiteral("4000") + source.digits(8);
        // Two entries in three are hardware, with "SN" plus ten digits as the serial. Only
        // hardware entries can be express.
        const bool hardware = source.below(3) != 0;
        const QList<DevCatalogItem> &items = hardware ? business.hardware : business.serviceItems;
        const DevCatalogItem &item = items.at(source.below(int(items.size())));
        entry.type = item.type;
        entry.serial = hardware ? QStringLiteral("SN") + source.digits(10) : QString();
        entry.note = source.pick(kNotes);
        entry.express = hardware && source.below(10) == 0;
        const QDate day = today.addDays(-source.below(90));
        // Created within the last 90 days, between 7:00 and 16:59.
        entry.created = instant(day, 7 * 60 + source.below(600));
        entry.status = source.pick(kServiceStates);
        entry.provision = item.provision;
        business.services.append(entry);
    }
    for (int i = 0; i < options.sickNotes; ++i) {
        DevSickNote note;
        note.id = business.newId(id_kind::kSickNote);
        note.accountId = owner();
        const QDate first = today.addDays(-source.below(90));
        note.start = instant(first, 0);
        // Ends 0 to 4 days after the start, at 23:59.
        note.end = instant(first.addDays(source.below(5)), 23 * 60 + 59);
        note.status = source.pick(kAbsenceStates);
        business.sickNotes.append(note);
    }
    for (int i = 0; i < options.vacations; ++i) {
        DevVacation vacation;
        vacation.id = business.newId(id_kind::kVacation);
        vacation.accountId = owner();
        // Starts 90 days back to 89 days ahead. With days = 3, the end falls two days after the
        // start, at 23:59.
        const QDate first = today.addDays(source.below(180) - 90);
        const int days = 1 + source.below(12);
        vacation.start = instant(first, 0);
        vacation.end = instant(first.addDays(days - 1), 23 * 60 + 59);
        vacation.duration = days;
        vacation.type = source.pick(kVacationTypes);
        vacation.status = source.pick(kAbsenceStates);
        business.vacations.append(vacation);
    }
    for (int i = 0; i < options.payslips; ++i) {
        DevPayslip payslip;
        payslip.id = business.newId(id_kind::kPayslip);
        payslip.accountId = owner();
        payslip.companyId = companyId;
        // Takes the first of the current month, goes back 0 to 23 months, then back one day, which
        // lands on the last day of an earlier month at 10:00. A draw of 0 gives the last day of
        // the previous month.
        payslip.date =
            instant(QDate(today.year(), today.month(), 1).addMonths(-source.below(24)).addDays(-1), 600);
        // 2000 plus 0 to 1999.99, in steps of one cent.
        payslip.netAmount = 2000 + source.below(200000) / 100.0;
        business.payslips.append(payslip);
    }
    for (int i = 0; i < options.calendarEntries; ++i) {
        DevCalendarEntry entry;
        entry.id = business.newId(id_kind::kCalendar);
        entry.companyId = companyId;
        const QDate day = today.addDays(source.below(180) - 90);
        entry.start = instant(day, 0);
        entry.end = instant(day.addDays(source.below(3)), 23 * 60 + 59);
        // The account is used only for the name in the title; the entry stores no account id.
        const DevAccount &account = set.accounts.at(source.below(int(set.accounts.size())));
        // Half the entries are BAE overrides with a bae from 1 to 16.
        if (source.below(2) == 0) {
            entry.type = QStringLiteral("BAE_OVERRIDE");
            entry.bae = 1 + source.below(16);
            // The first arg fills %1 and %2 with the names, and the second fills the remaining %3
            // with the bae.
            entry.title = QStringLiteral("BAE Override | %1 %2 | %3 | Sonderfall")
                              .arg(account.firstname, account.lastname)
                              .arg(*entry.bae);
        } else {
            entry.title = QStringLiteral("Termin | %1 %2").arg(account.firstname, account.lastname);
        }
        business.calendar.append(entry);
    }
    return set;
}

void installLargeData(DevData &data, LargeDataSet set) {
    const QStringList seedIds = {
        QString::fromLatin1(seed::kSuperAdminId), QString::fromLatin1(seed::kCompanyAdminId),
        QString::fromLatin1(seed::kTechnicianId), QString::fromLatin1(seed::kPendingId)};
    QList<DevAccount> &accounts = data.accounts();
    // Removes every account except the four seed ones before the generated accounts are appended.
    accounts.removeIf([&seedIds](const DevAccount &account) { return !seedIds.contains(account.id); });
    accounts.append(set.accounts);
    // The whole business data is replaced, the catalogue and company included.
    data.business() = std::move(set.business);
}

QByteArray listingJson(const LargeDataSet &set, Listing listing) {
    QJsonArray list;
    const BusinessData &business = set.business;
    switch (listing) {
    case Listing::Accounts:
        for (const DevAccount &account : set.accounts)
            list.append(account.toJson());
        break;
    case Listing::ServiceEntries:
        for (const DevServiceEntry &entry : business.services)
            list.append(entry.toJson());
        break;
    case Listing::SickNotes:
        for (const DevSickNote &note : business.sickNotes)
            list.append(note.toJson(QString()));
        break;
    case Listing::Vacations: {
        // Indexes the accounts by id, so each vacation gets its owner's name without a scan. Every
        // generated vacation's owner comes from set.accounts through owner().
        QHash<QString, const DevAccount *> byId;
        for (const DevAccount &account : set.accounts)
            byId.insert(account.id, &account);
        for (const DevVacation &vacation : business.vacations) {
            const DevAccount *account = byId.value(vacation.accountId);
            list.append(vacation.toJson(account->firstname, account->lastname));
        }
        break;
    }
    case Listing::Payslips:
        for (const DevPayslip &payslip : business.payslips)
            list.append(payslip.toAdminJson());
        break;
    case Listing::Calendar:
        for (const DevCalendarEntry &entry : business.calendar)
            list.append(entry.toJson());
        break;
    }
    return compact(list);
}

QByteArray serviceEntriesJson(int count, quint32 seed) {
    LargeDataOptions options;
    // One account per 25 entries, with at least one: 1000 entries give 40 accounts, and 10 entries
    // give 1.
    options.accounts = qMax(1, count / 25);
    options.serviceEntries = count;
    options.seed = seed;
    return listingJson(generateLargeData(options), Listing::ServiceEntries);
}

QByteArray accountsJson(int count, quint32 seed) {
    LargeDataOptions options;
    options.accounts = count;
    options.serviceEntries = 0;
    options.seed = seed;
    return listingJson(generateLargeData(options), Listing::Accounts);
}

} // namespace quorvel::devserver::large
