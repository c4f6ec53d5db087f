/*
 * Builds the sample data set from a fixed random seed and the current or pinned day. run() first
 * clears the business data. It then fills the catalogue, the companies and the accounts, and adds
 * the seed technician's fixed records. Next, each selected technician or SUB_MANAGE account gets
 * its vacations, sick notes, payslips and daily service entries, and the calendar comes last.
 * Every record is placed relative to today, and an account's absences are written before its
 * services so that servicesOf can skip absent days. All random values come from one
 * QRandomGenerator in call order, so adding, removing or reordering a draw shifts every value
 * after it.
 */
#include "devserver/sample_data.h"

#include "devserver/sample_files.h"
#include "devserver/sample_services.h"
#include "devserver/sample_sick_admin.h"

#include <QRandomGenerator>
#include <QTime>

#include <array>

namespace quorvel::devserver {

namespace {

QString text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Gives the local wall-clock time on that day in epoch milliseconds; minute, second and ms default
// to 0.
qint64 at(QDate day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return QDateTime(day, QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

qint64 startOfDay(QDate day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

// The last millisecond of a day: just before the next one starts.
qint64 endOfDay(QDate day) {
    return startOfDay(day.addDays(1)) - 1;
}

// 23:59:59.000, as the request form and the override dialog send a day's end.
qint64 lastSecondOf(QDate day) {
    // Lands one second before the next midnight, 999 ms earlier than endOfDay.
    return startOfDay(day.addDays(1)) - 1000;
}

bool worksOn(qint64 mask, QDate day) {
    // Bit dayOfWeek-1 of the mask tells whether the day is worked: 31 (bits 0 to 4) gives Monday
    // to Friday, 15 Monday to Thursday, 62 Tuesday to Saturday.
    return (mask >> (day.dayOfWeek() - 1)) & 1;
}

// The last day of a run of `workdays` Monday-to-Friday days starting at `first`.
QDate afterWorkdays(QDate first, int workdays) {
    QDate day = first;
    // A weekend start is not counted, so the run begins on the next Monday: a Saturday with 1
    // workday returns that Monday, and a Friday with 2 returns the following Monday.
    int counted = day.dayOfWeek() <= 5 ? 1 : 0;
    while (counted < workdays) {
        day = day.addDays(1);
        if (day.dayOfWeek() <= 5)
            ++counted;
    }
    return day;
}

QString emailLocalPart(const QString &firstname, const QString &lastname) {
    // The string is lower-cased before the replacements, so upper-case umlauts are covered too; ö
    // becomes oe, ß becomes ss, and a space inside a name becomes a hyphen.
    QString local = (firstname + u'.' + lastname).toLower();
    local.replace(u'ä', QStringLiteral("ae"));
    local.replace(u'ö', QStringLiteral("oe"));
    local.replace(u'ü', QStringLiteral("ue"));
    local.replace(u'ß', QStringLiteral("ss"));
    local.replace(u' ', u'-');
    return local;
}

QString accountId(int number) {
    // Pads number to twelve digits after the fixed prefix, e.g. 9 ends in 000000000009.
    return QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(number, 12, 10, QLatin1Char('0'));
}

// The technicians of Nordwerk beside the named accounts, in account order.
const std::array<const char *, 36> kTechnicianNames = {
    "Maximilian Schmidt", "Leon Fischer",      "Felix Meyer",        "Paul Wagner",      "Elias Schulz",
    "Noah Koch",          "Finn Bauer",        "Ben Klein",          "Tim Schröder",     "Jan Neumann",
    "Niklas Schwarz",     "Moritz Zimmermann", "Sebastian Hartmann", "Florian Lange",    "Michael Schmitt",
    "Andreas Werner",     "Christoph Schmitz", "Christian Meier",    "Matthias Lehmann", "Alexander Köhler",
    "Patrick Herrmann",   "Dennis König",      "Marcel Walter",      "Kevin Huber",      "Sven Kaiser",
    "Julia Fuchs",        "Laura Peters",      "Sarah Lang",         "Lena Scholz",      "Marie Möller",
    "Sophie Weiß",        "Katrin Jung",       "Jana Friedrich",     "Jörg Keller",      "Uwe Günther",
    "Björn Brandt",
};

// Technicians of the active sub-company, given ids 102 to 104 in this order.
const std::array<const char *, 3> kSubTechnicianNames = {"Carina Vogel", "Marco Berger", "Nina Hahn"};

const std::array<const char *, 9> kNotes = {
    "Router im Flur montiert",
    "Kunde nicht angetroffen, zweiter Termin vereinbart",
    "Kabel durch die Wand geführt",
    "Repeater im Obergeschoss eingerichtet",
    "Altgerät mitgenommen",
    "Glasfaser-Modem getauscht, Störung behoben",
    "Kunde wünscht Rückruf wegen \"Smart-Home\"",
    "Anschlussdose im Keller erneuert",
    "WLAN-Ausleuchtung gemessen: 3 Räume ohne Empfang",
};

// One seeding pass over DevData. m_business is bound to data.business() when the object is built,
// and m_today stays fixed for the whole pass, so every record is placed relative to the same day.
class Generator {
public:
    explicit Generator(DevData &data)
        : m_data(data)
        , m_business(data.business())
        , m_today(data.today())
        , m_random(sample::kSeed) {}

    void run();

private:
    // Returns a uniform integer from 0 to bound-1.
    int below(int bound) { return int(m_random.bounded(bound)); }
    // True for percent of the 100 values that below(100) can draw, e.g. chance(60) is true for 0
    // to 59.
    bool chance(int percent) { return below(100) < percent; }
    // A string of count decimal digits, one draw per digit, with leading zeros kept.
    QString digits(int count) {
        QString out;
        for (int i = 0; i < count; ++i)
            out.append(QChar(u'0' + below(10)));
        return out;
    }

    void companies();
    void accounts();
    DevAccount &addAccount(const QString &id, const QString &companyId, const QString &name,
                           const QString &domain, QStringList scopes, QDate created);
    void ownRecordsOfLukas();
    void vacationsOf(const DevAccount &account, int index);
    void sickNotesOf(const DevAccount &account, int index);
    void payslipsOf(const DevAccount &account, int index);
    void servicesOf(const DevAccount &account);
    void calendar();

    DevVacation &addVacation(const QString &accountId, QDate first, QDate last, const QString &type,
                             const QString &status);
    DevSickNote &addSickNote(const QString &accountId, QDate first, QDate last, const QString &status);
    DevPayslip &addPayslip(const DevAccount &account, qint64 date, double netAmount);
    DevServiceEntry &addService(const QString &accountId, qint64 created, const QString &status);
    bool absentOn(const QString &accountId, QDate day) const;

    DevData &m_data;
    BusinessData &m_business;
    QDate m_today;
    QRandomGenerator m_random;
};

void Generator::run() {
    // Replaces all business data, so a re-seed through setToday starts from empty lists.
    m_business = BusinessData();
    seedCatalogue(m_business);
    companies();
    accounts();
    // This runs before the per-account loop, so the seed technician's fixed records are created
    // first.
    ownRecordsOfLukas();

    // A copy taken after all accounts exist; index counts 1-based positions in it, seed accounts
    // included, and drives the modulo choices in the helpers.
    const QList<DevAccount> accounts = m_data.accounts();
    int index = 0;
    for (const DevAccount &account : accounts) {
        ++index;
        const bool recordsServices = account.scopes.contains(QStringLiteral("TECHNICIAN")) ||
                                     account.scopes.contains(QStringLiteral("SUB_MANAGE"));
        const bool ownCompany = account.companyId == QString::fromLatin1(seed::kCompanyId) ||
                                account.companyId == QString::fromLatin1(sample::kSubCompanyId);
        // Only technician or SUB_MANAGE accounts of the seed company or the active sub-company get
        // records, and pending ones are skipped; disabled accounts still get them.
        if (!recordsServices || !ownCompany || account.status == u"PENDING")
            continue;
        // The seed technician already has fixed vacations and sick notes, but still gets generated
        // payslips and services.
        if (account.id != QString::fromLatin1(seed::kTechnicianId)) {
            vacationsOf(account, index);
            sickNotesOf(account, index);
        }
        // Sub-company accounts get no payslips.
        if (account.companyId == QString::fromLatin1(seed::kCompanyId))
            payslipsOf(account, index);
        // Services come last for each account, after its absences exist, because absentOn reads
        // them.
        servicesOf(account);
    }
    calendar();
    seedFormerTechnicianServices(m_data);
}

void Generator::companies() {
    const QDate founded(2021, 1, 4);
    DevCompany nordwerk;
    nordwerk.id = QString::fromLatin1(seed::kCompanyId);
    nordwerk.name = text(seed::kCompanyName);
    // The seed company is a SUB_HOLDER with provision, ranking and payslip all switched on.
    nordwerk.type = QStringLiteral("SUB_HOLDER");
    nordwerk.provision = nordwerk.ranking = nordwerk.payslip = true;
    nordwerk.created = at(founded, 9);

    DevCompany sued;
    sued.id = QString::fromLatin1(sample::kSubCompanyId);
    sued.name = text(sample::kSubCompanyName);
    // The active sub-company has subActive set and subCompanyFrom naming the seed company; payslip
    // is not switched on here.
    sued.subActive = true;
    sued.subCompanyFrom = nordwerk.id;
    sued.provision = sued.ranking = true;
    sued.created = at(QDate(2023, 4, 3), 9);

    DevCompany elbkabel;
    elbkabel.id = QString::fromLatin1(sample::kPendingSubCompanyId);
    elbkabel.name = text(sample::kPendingSubCompanyName);
    elbkabel.subCompanyFrom = nordwerk.id; // asked for, not yet approved
    elbkabel.provision = true;
    elbkabel.created = at(m_today.addDays(-12), 14, 30);

    DevCompany havelnetz;
    havelnetz.id = QString::fromLatin1(sample::kOtherCompanyId);
    havelnetz.name = text(sample::kOtherCompanyName);
    // The unrelated company sets only id, name and listedAsJsonText.
    havelnetz.listedAsJsonText = true;
    // No created date: the company list shows "—" for it.

    m_business.companies = {nordwerk, sued, elbkabel, havelnetz};
}

DevAccount &Generator::addAccount(const QString &id, const QString &companyId, const QString &name,
                                  const QString &domain, QStringList scopes, QDate created) {
    // The name is split at its first space; with no space, indexOf gives -1, so firstname and
    // lastname both get the whole name.
    const qsizetype blank = name.indexOf(u' ');
    DevAccount account;
    account.id = id;
    account.companyId = companyId;
    account.firstname = name.left(blank);
    account.lastname = name.mid(blank + 1);
    account.email = emailLocalPart(account.firstname, account.lastname) + u'@' + domain;
    account.scopes = std::move(scopes);
    account.created = at(created, 9);
    m_data.accounts().append(account);
    // The reference points into m_data.accounts() and may be invalidated by the next append, so
    // callers set extra fields before adding another account.
    return m_data.accounts().last();
}

void Generator::accounts() {
    // The four seed accounts stay as they are; everything else is new.
    QList<DevAccount> &all = m_data.accounts();
    const QStringList seedIds = {
        QString::fromLatin1(seed::kSuperAdminId), QString::fromLatin1(seed::kCompanyAdminId),
        QString::fromLatin1(seed::kTechnicianId), QString::fromLatin1(seed::kPendingId)};
    // Keeps only the four seed ids, so running again drops the generated accounts instead of
    // duplicating them.
    all.removeIf([&seedIds](const DevAccount &account) { return !seedIds.contains(account.id); });

    const QString nordwerk = QString::fromLatin1(seed::kCompanyId);
    const QString domain = QStringLiteral("nordwerk-netzservice.de");
    const QString desktop = QStringLiteral("DESKTOP");

    addAccount(QString::fromLatin1(sample::kDispatcherId), nordwerk, QStringLiteral("Anna Richter"), domain,
               {QStringLiteral("BAE_MANAGE"), QStringLiteral("HOLIDAY_MANAGE"), QStringLiteral("SICK_MANAGE"),
                QStringLiteral("SERVICES_MANAGE"), desktop},
               QDate(2021, 3, 1));
    addAccount(QString::fromLatin1(sample::kPayrollId), nordwerk, QStringLiteral("Stefan Braun"), domain,
               {QStringLiteral("PAYSLIP_MANAGE"), QStringLiteral("ACCOUNT_MANAGE"), desktop},
               QDate(2021, 6, 14));
    DevAccount &daniel =
        addAccount(QString::fromLatin1(sample::kTeamLeadId), nordwerk, text("Daniel Schäfer"), domain,
                   {QStringLiteral("SUB_MANAGE"), desktop}, QDate(2022, 2, 1));
    daniel.bae = 10;
    DevAccount &tobias =
        addAccount(QString::fromLatin1(sample::kDisabledId), nordwerk, QStringLiteral("Tobias Krause"),
                   domain, {QStringLiteral("TECHNICIAN")}, QDate(2022, 5, 2));
    tobias.bae = 11;
    tobias.status = QStringLiteral("DISABLED");

    // Technician i gets accountId(9 + i), so i = 0 to 35 gives ids 9 to 44; calendar() looks up 11
    // and 12 (i = 2 and 3).
    for (int i = 0; i < int(kTechnicianNames.size()); ++i) {
        const bool recent = i == 2 || i == 17 || i == 29; // joined within the last two weeks
        const bool rampUp = i == 8 || i == 22;            // joined four to six weeks ago
        // This draw is made for every technician, recent or not, so each one consumes the same
        // draws; the default is 60 to 959 days ago, recent is 1 to 12 and ramp-up is 28 to 41.
        QDate created = m_today.addDays(-(60 + below(900)));
        if (recent)
            created = m_today.addDays(-(1 + below(12)));
        else if (rampUp)
            created = m_today.addDays(-(28 + below(14)));
        DevAccount &account = addAccount(accountId(9 + i), nordwerk, text(kTechnicianNames[size_t(i)]),
                                         domain, {QStringLiteral("TECHNICIAN")}, created);
        // bae is 0 for i = 33 and 8 to 16 otherwise; the other fields follow fixed modulo rules,
        // e.g. i = 3 gets 28 holiday days, and i = 5 gets 32 and working-day mask 31.
        account.bae = i == 33 ? 0 : 8 + below(9);
        account.holidayDays = i % 7 == 3 ? 28 : (i % 9 == 5 ? 32 : 30);
        account.workingDays = i % 11 == 4 ? 15 : (i % 13 == 6 ? 62 : 31);
        // verified is false only for i = 9 and i = 26.
        account.verified = i % 17 != 9;
        if (recent || rampUp)
            account.onboard = startOfDay(created);
        if (i == 12)
            account.scopes.append(desktop); // a technician who may use the desktop layout
    }

    const QString sued = QString::fromLatin1(sample::kSubCompanyId);
    const QString suedDomain = QStringLiteral("nordwerk-sued.de");
    // The sub-company's admin; bae is set on the returned reference right away, before the next
    // append.
    addAccount(QString::fromLatin1(sample::kSubAdminId), sued, text("Sabine Krüger"), suedDomain,
               {QStringLiteral("COMPANY_ADMIN"), desktop}, QDate(2023, 4, 3))
        .bae = 6;
    for (int i = 0; i < int(kSubTechnicianNames.size()); ++i) {
        DevAccount &account =
            addAccount(accountId(102 + i), sued, text(kSubTechnicianNames[size_t(i)]), suedDomain,
                       {QStringLiteral("TECHNICIAN")}, QDate(2023, 5, 2).addDays(40 * i));
        account.bae = 9 + i;
    }
    // Admin of the pending sub-company, created twelve days ago like that company.
    addAccount(QString::fromLatin1(sample::kPendingSubAdminId),
               QString::fromLatin1(sample::kPendingSubCompanyId), QStringLiteral("Thomas Wolf"),
               QStringLiteral("elbkabel-service.de"), {QStringLiteral("COMPANY_ADMIN"), desktop},
               m_today.addDays(-12));
    addAccount(QString::fromLatin1(sample::kOtherAdminId), QString::fromLatin1(sample::kOtherCompanyId),
               QStringLiteral("Petra Neumann"), QStringLiteral("havelnetz-technik.de"),
               {QStringLiteral("COMPANY_ADMIN"), desktop}, QDate(2024, 2, 5));
}

DevVacation &Generator::addVacation(const QString &accountId, QDate first, QDate last, const QString &type,
                                    const QString &status) {
    DevVacation vacation;
    vacation.id = m_business.newId(id_kind::kVacation);
    vacation.accountId = accountId;
    // Start is midnight of the first day and end is 23:59:59 of the last; duration counts Monday
    // to Friday between the two dates.
    vacation.start = startOfDay(first);
    vacation.end = lastSecondOf(last); // as the request form sends it
    vacation.duration = mondayToFriday(first, last);
    vacation.type = type;
    vacation.status = status;
    m_business.vacations.append(vacation);
    // As with addAccount, the returned reference lasts only until the next append to the same
    // list.
    return m_business.vacations.last();
}

DevSickNote &Generator::addSickNote(const QString &accountId, QDate first, QDate last,
                                    const QString &status) {
    DevSickNote note;
    note.id = m_business.newId(id_kind::kSickNote);
    note.accountId = accountId;
    note.start = startOfDay(first);
    // Unlike a vacation, a sick note ends at the very last millisecond of its last day.
    note.end = endOfDay(last); // as the report form sends it
    note.status = status;
    m_business.sickNotes.append(note);
    return m_business.sickNotes.last();
}

DevPayslip &Generator::addPayslip(const DevAccount &account, qint64 date, double netAmount) {
    DevPayslip payslip;
    payslip.id = m_business.newId(id_kind::kPayslip);
    payslip.accountId = account.id;
    // Takes the account's company, or an empty id when it has none.
    payslip.companyId = account.companyId.value_or(QString());
    payslip.date = date;
    payslip.netAmount = netAmount;
    const QDate day = QDateTime::fromMSecsSinceEpoch(date).date();
    // The name uses yyyy_MM of the payslip's local date, so the month is zero-padded to two
    // digits.
    payslip.fileName = QStringLiteral("Lohnabrechnung_%1.pdf").arg(day.toString(QStringLiteral("yyyy_MM")));
    // The storage key is payslips/<id>.pdf, independent of fileName, which payslipsOf may clear.
    payslip.fileKey = QStringLiteral("payslips/") + payslip.id + QStringLiteral(".pdf");
    payslip.seedFile = true;
    m_business.payslips.append(payslip);
    return m_business.payslips.last();
}

DevServiceEntry &Generator::addService(const QString &accountId, qint64 created, const QString &status) {
    DevServiceEntry entry;
    entry.id = m_business.newId(id_kind::kService);
    entry.accountId = accountId;
    entry.created = created;
    entry.status = status;
    // Order numbers come in the two forms of the order system. (One draw per
    // statement: the order of operands is unspecified, the data must not be.)
    if (chance(60)) {
        // 60% get the twelve-character form: 4000 followed by eight digits.
        entry.taskId = QStringLiteral("4000") + digits(8);
    } else {
        // Otherwise three digits, a hyphen, seven digits, a slash and two digits.
        entry.taskId = digits(3) + u'-';
        entry.taskId += digits(7) + u'/';
        entry.taskId += digits(2);
    }
    // 65% hardware and 35% service items; the item is then picked uniformly from that list.
    const bool hardware = chance(65);
    const QList<DevCatalogItem> &items = hardware ? m_business.hardware : m_business.serviceItems;
    const DevCatalogItem &item = items.at(below(int(items.size())));
    entry.type = item.type;
    if (hardware) {
        // Phones get a 15-digit serial; other hardware gets SN, four digits, A and five digits,
        // the same shape as the seed technician's fixed entry.
        if (item.category == u"Telefonie") {
            entry.serial = digits(15);
        } else {
            entry.serial = QStringLiteral("SN") + digits(4) + u'A';
            entry.serial += digits(5);
        }
        // Only hardware can become express (12%); service items never set it here.
        entry.express = chance(12);
    }
    if (chance(20))
        entry.note = text(kNotes[size_t(below(int(kNotes.size())))]);
    // Every generated entry is priced, since its type always comes from the catalogue, e.g. an
    // 18.0 item with express gives 23.0.
    entry.provision = item.provision + (entry.express ? 5.0 : 0.0);
    m_business.services.append(entry);
    return m_business.services.last();
}

void Generator::ownRecordsOfLukas() {
    // Fixed records of the seed technician, placed relative to today; the ids noted below depend
    // on this running first after the reset in run().
    const QString lukas = QString::fromLatin1(seed::kTechnicianId);
    const QString normal = QStringLiteral("NORMAL");
    // Ids 1 to 3 of the sick notes and 1 to 5 of the vacation requests are his.
    DevSickNote &approved =
        addSickNote(lukas, m_today.addDays(-45), m_today.addDays(-43), QStringLiteral("APPROVED"));
    // The approved note gets a stored photo key with seeded image 0; the pending one below gets an
    // inline data URI instead.
    approved.imageKey = QStringLiteral("certificates/") + approved.id + QStringLiteral(".png");
    approved.seedImage = 0;
    addSickNote(lukas, m_today.addDays(-20), m_today.addDays(-20), QStringLiteral("REJECTED"));
    addSickNote(lukas, m_today.addDays(-2), m_today, QStringLiteral("PENDING")).inlineImage =
        certificateDataUri(1);

    const QDate pastStart = m_today.addDays(-60);
    // Each vacation ends after a number of Monday-to-Friday days counted by afterWorkdays: 5 for
    // the past one, 10 for the pending one, 2 for the rejected one.
    addVacation(lukas, pastStart, afterWorkdays(pastStart, 5), normal, QStringLiteral("APPROVED"));
    const QDate pendingStart = m_today.addDays(21);
    addVacation(lukas, pendingStart, afterWorkdays(pendingStart, 10), normal, QStringLiteral("PENDING"));
    const QDate rejectedStart = m_today.addDays(40);
    addVacation(lukas, rejectedStart, afterWorkdays(rejectedStart, 2), normal, QStringLiteral("REJECTED"));
    addVacation(lukas, m_today.addDays(10), m_today.addDays(10), QStringLiteral("SPECIAL"),
                QStringLiteral("NEW"));
    // Last year's vacation spans twelve calendar days, counted with addDays rather than in
    // workdays.
    const QDate lastYear(m_today.year() - 1, 8, 5);
    addVacation(lukas, lastYear, lastYear.addDays(11), normal, QStringLiteral("APPROVED"));

    // Payslip ids 1 and 2: this month's (new since this morning) and last month's.
    const DevAccount &account = *m_data.accountById(lukas);
    addPayslip(account, at(m_today, 8), 2874.36);
    // The last day of the previous month is this month's first day minus one day.
    const QDate lastMonthEnd = QDate(m_today.year(), m_today.month(), 1).addDays(-1);
    addPayslip(account, at(lastMonthEnd, 10), 2811.9);

    // Service id 1: recorded this morning, express, waiting for approval.
    DevServiceEntry &today = addService(lukas, at(m_today, 9, 15), QStringLiteral("PENDING"));
    // addService still makes all its draws and keeps its random taskId; type, serial, express,
    // note and provision are overwritten below.
    today.type = QStringLiteral("HW_ROUTER_GR700");
    today.serial = QStringLiteral("SN4711A00042");
    today.express = true;
    today.note = QStringLiteral("Router im Flur montiert");
    // HW_ROUTER_GR700 must stay in seedCatalogue because its item is dereferenced; 18.0 plus 5 for
    // express gives 23.0.
    today.provision = m_business.catalogItem(today.type)->provision + 5.0;
}

void Generator::vacationsOf(const DevAccount &account, int index) {
    const QString normal = QStringLiteral("NORMAL");
    // Each selected account gets one approved past vacation that starts 20 to 149 days ago and
    // lasts 5 to 10 workdays.
    const QDate pastStart = m_today.addDays(-(20 + below(130)));
    addVacation(account.id, pastStart, afterWorkdays(pastStart, 5 + below(6)), normal,
                QStringLiteral("APPROVED"));
    // Positions 5, 17, 29 and so on are away from two days ago to four days ahead.
    if (index % 12 == 5) // on vacation today
        addVacation(account.id, m_today.addDays(-2), m_today.addDays(4), normal, QStringLiteral("APPROVED"));
    if (chance(55)) {
        // PENDING appears twice, so a pick from the five gives it two chances in five.
        static const std::array<const char *, 5> states = {"NEW", "PENDING", "PENDING", "APPROVED",
                                                           "REJECTED"};
        const int roll = below(100);
        // Upcoming requests are 80% NORMAL, 15% SPECIAL and 5% UNPAID; SPECIAL lasts 1 or 2
        // workdays, the others 1 to 10, starting 7 to 116 days ahead.
        const QString type =
            roll < 80 ? normal : (roll < 95 ? QStringLiteral("SPECIAL") : QStringLiteral("UNPAID"));
        const QDate first = m_today.addDays(7 + below(110));
        const int days = type == u"SPECIAL" ? 1 + below(2) : 1 + below(10);
        addVacation(account.id, first, afterWorkdays(first, days), type,
                    QString::fromLatin1(states[size_t(below(int(states.size())))]));
    }
    if (chance(30)) {
        // In 30% of cases there is an approved vacation last year, starting on day 1 to 20 of
        // month 6 to 10.
        const int month = 6 + below(5);
        const QDate first(m_today.year() - 1, month, 1 + below(20));
        addVacation(account.id, first, afterWorkdays(first, 5 + below(5)), normal,
                    QStringLiteral("APPROVED"));
    }
}

void Generator::sickNotesOf(const DevAccount &account, int index) {
    // 40% get a storage key with seeded image 0 to 3, 20% an inline data URI, and the remaining
    // 40% no photo.
    const auto withPhoto = [this](DevSickNote &note) {
        const int roll = below(100);
        if (roll < 40) {
            note.imageKey = QStringLiteral("certificates/") + note.id + QStringLiteral(".png");
            note.seedImage = below(4);
        } else if (roll < 60) {
            note.inlineImage = certificateDataUri(below(4));
        }
    };
    // Positions 7, 22, 37 and so on are sick from yesterday to two days ahead and get no other
    // notes.
    if (index % 15 == 7) { // sick today
        withPhoto(addSickNote(account.id, m_today.addDays(-1), m_today.addDays(2), QStringLiteral("NEW")));
        return;
    }
    // 55% get no note, 31.5% get one and 13.5% get two: 45% times 70% and 45% times 30%.
    const int notes = chance(45) ? (chance(30) ? 2 : 1) : 0;
    for (int n = 0; n < notes; ++n) {
        // Each note starts 3 to 88 days ago and lasts one to five calendar days.
        const int age = 3 + below(86);
        const QDate first = m_today.addDays(-age);
        const QDate last = first.addDays(below(5));
        const int roll = below(100);
        QString status;
        // Notes older than 14 days are mostly decided (70% approved, 15% rejected, 15% pending);
        // newer ones are mostly open (50% new, 40% pending, 10% approved).
        if (age > 14)
            status = roll < 70 ? QStringLiteral("APPROVED")
                               : (roll < 85 ? QStringLiteral("REJECTED") : QStringLiteral("PENDING"));
        else
            status = roll < 50 ? QStringLiteral("NEW")
                               : (roll < 90 ? QStringLiteral("PENDING") : QStringLiteral("APPROVED"));
        withPhoto(addSickNote(account.id, first, last, status));
    }
}

void Generator::payslipsOf(const DevAccount &account, int index) {
    const QDate firstOfMonth(m_today.year(), m_today.month(), 1);
    const QDate created = QDateTime::fromMSecsSinceEpoch(account.created).date();
    // One base amount per account, from 2100 to 3599; each month adds 0 to 299 plus 0.00 to 0.99.
    const double base = 2100 + below(1500);
    const bool lukas = account.id == QString::fromLatin1(seed::kTechnicianId);
    // Positions 3, 23, 43 and so on also get a payslip at 8:00 today.
    if (!lukas && index % 20 == 3) // also paid this morning
        addPayslip(account, at(m_today, 8), base + below(100) / 100.0);
    // back = 1 is the previous month and back = 13 the month thirteen back; the seed technician
    // starts at 2 because his fixed records already include the previous month.
    for (int back = lukas ? 2 : 1; back <= 13; ++back) {
        // The month end for back is the first of this month moved back-1 months, minus one day,
        // e.g. back = 2 gives the last day of the month before last.
        const QDate monthEnd = firstOfMonth.addMonths(-back + 1).addDays(-1);
        // The loop stops at the first month that ended before the account was created, so new
        // accounts get few or no payslips.
        if (monthEnd < created)
            break;
        const double euros = base + below(300);
        DevPayslip &payslip = addPayslip(account, at(monthEnd, 10), euros + below(100) / 100.0);
        // The months with back 6 and 12 get no file name.
        if (back % 6 == 0)
            payslip.fileName.clear(); // the client names the download itself
        if (!lukas && chance(4)) {    // the document never arrived
            payslip.fileKey.clear();
            payslip.seedFile = false;
        }
    }
}

// Tells whether the account is away at noon of the day, either through an APPROVED vacation or a
// sick note that is not REJECTED. Noon lies inside both forms of day range, so their different end
// milliseconds do not matter.
bool Generator::absentOn(const QString &accountId, QDate day) const {
    const qint64 noon = at(day, 12);
    for (const DevVacation &vacation : m_business.vacations) {
        if (vacation.accountId == accountId && vacation.status == u"APPROVED" && vacation.start <= noon &&
            noon <= vacation.end)
            return true;
    }
    for (const DevSickNote &note : m_business.sickNotes) {
        if (note.accountId == accountId && note.status != u"REJECTED" && note.start <= noon &&
            noon <= note.end)
            return true;
    }
    return false;
}

void Generator::servicesOf(const DevAccount &account) {
    const QDate created = QDateTime::fromMSecsSinceEpoch(account.created).date();
    // Covers the last 90 days, today included.
    for (QDate day = m_today.addDays(-89); day <= m_today; day = day.addDays(1)) {
        // Skips days before the account existed, days outside its working-day mask, and days that
        // absentOn reports, which needs the account's vacations and sick notes already written.
        if (day < created || !worksOn(account.workingDays, day) || absentOn(account.id, day))
            continue;
        const int roll = below(100);
        // 25% of days get no entry, 45% get one and 30% get two.
        const int count = roll < 25 ? 0 : (roll < 70 ? 1 : 2);
        const qint64 age = day.daysTo(m_today);
        for (int n = 0; n < count; ++n) {
            // Minutes 450 to 1019 after midnight, so between 7:30 and 16:59.
            const int minutes = 7 * 60 + 30 + below(570);
            const int status = below(100);
            QString state;
            // Today's entries are always pending; those older than 14 days are split 85/8/7 for
            // approved, rejected and pending, and newer ones 70/25/5 for pending, approved and
            // rejected.
            if (day == m_today)
                state = QStringLiteral("PENDING");
            else if (age > 14)
                state = status < 85 ? QStringLiteral("APPROVED")
                                    : (status < 93 ? QStringLiteral("REJECTED") : QStringLiteral("PENDING"));
            else
                state = status < 70 ? QStringLiteral("PENDING")
                                    : (status < 95 ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED"));
            addService(account.id, at(day, minutes / 60, minutes % 60), state);
        }
    }
}

void Generator::calendar() {
    const QString nordwerk = QString::fromLatin1(seed::kCompanyId);
    const auto add = [&](qint64 start, qint64 end, const QString &type, const QString &title,
                         std::optional<qint64> bae = std::nullopt) {
        DevCalendarEntry entry;
        entry.id = m_business.newId(id_kind::kCalendar);
        // Every calendar entry belongs to the seed company.
        entry.companyId = nordwerk;
        entry.start = start;
        entry.end = end;
        entry.type = type;
        entry.title = title;
        entry.bae = bae;
        m_business.calendar.append(entry);
    };
    const QString general = QStringLiteral("GENERAL");
    // 1 - dayOfWeek moves to this week's Monday and -56 to eight weeks earlier; the meeting then
    // repeats weekly up to eight weeks ahead.
    QDate monday = m_today.addDays(1 - m_today.dayOfWeek() - 56);
    for (; monday <= m_today.addDays(56); monday = monday.addDays(7))
        add(at(monday, 9), at(monday, 10), general, QStringLiteral("Teammeeting Disposition"));
    // A two-day training from 8:00 on day 9 to 16:00 on day 10.
    add(at(m_today.addDays(9), 8), at(m_today.addDays(10), 16), general, text("Schulung Glasfaser-Spleißen"));
    add(at(m_today.addDays(23), 13), at(m_today.addDays(23), 15), general,
        QStringLiteral("Betriebsversammlung"));

    // These lookups require their accounts to exist: the seed technician, technician ids 11 and 12
    // from accounts(), and the team lead.
    const DevAccount &lukas = *m_data.accountById(QString::fromLatin1(seed::kTechnicianId));
    const auto fullName = [](const DevAccount &account) -> QString {
        return account.firstname + u' ' + account.lastname;
    };
    // BAE_OVERRIDE titles read "BAE Override | name | number | reason", and the same number is
    // passed as bae.
    add(startOfDay(m_today.addDays(9)), lastSecondOf(m_today.addDays(9)), QStringLiteral("BAE_OVERRIDE"),
        QStringLiteral("BAE Override | ") + fullName(lukas) + QStringLiteral(" | 8 | Schulung"), 8);
    const DevAccount &felix = *m_data.accountById(accountId(11));
    add(startOfDay(m_today), lastSecondOf(m_today), QStringLiteral("BAE_OVERRIDE"),
        QStringLiteral("BAE Override | ") + fullName(felix) + text(" | 14 | Großbaustelle Hafen"), 14);
    const DevAccount &paul = *m_data.accountById(accountId(12));
    // The plain OVERRIDE entry spans three days and carries no bae value.
    add(startOfDay(m_today.addDays(2)), lastSecondOf(m_today.addDays(4)), QStringLiteral("OVERRIDE"),
        fullName(paul) + text(" – BAE 6 Teilzeit"));
    const DevAccount &daniel = *m_data.accountById(QString::fromLatin1(sample::kTeamLeadId));
    add(startOfDay(m_today.addDays(-7)), lastSecondOf(m_today.addDays(-7)), QStringLiteral("BAE_OVERRIDE"),
        QStringLiteral("BAE Override | ") + fullName(daniel) + QStringLiteral(" | 4 | Einarbeitung"), 4);
}

} // namespace

void seedCatalogue(BusinessData &business) {
    // Each item lists a display name, the type code that service entries carry, a category, a
    // further short string that may be empty, and the provision; the Telefonie category is what
    // gives phones a 15-digit serial in addService.
    business.hardware = {
        {text("Glasfaser-Router GR-700"), QStringLiteral("HW_ROUTER_GR700"), QStringLiteral("Router"),
         QStringLiteral("router"), 18.0},
        {text("DSL-Router DR-500"), QStringLiteral("HW_ROUTER_DR500"), QStringLiteral("Router"),
         QStringLiteral("router"), 15.0},
        {text("WLAN-Repeater WR-300"), QStringLiteral("HW_REPEATER_WR300"), QStringLiteral("WLAN"),
         QStringLiteral("repeater"), 8.0},
        {text("Mesh-Set WLAN M-3"), QStringLiteral("HW_MESH_M3"), QStringLiteral("WLAN"),
         QStringLiteral("wifi"), 22.0},
        {text("IPTV-Box TV-4K"), QStringLiteral("HW_TV_BOX_4K"), QStringLiteral("TV"), QStringLiteral("tv"),
         12.0},
        {text("DECT-Telefon T-20"), QStringLiteral("HW_PHONE_T20"), QStringLiteral("Telefonie"),
         QStringLiteral("phone"), 6.0},
        {text("Glasfaser-Modem ONT-1"), QStringLiteral("HW_ONT_1"), QStringLiteral("Glasfaser"),
         QStringLiteral("network"), 14.0},
        {text("Hausanschluss-Box HA-2"), QStringLiteral("HW_HOME_HA2"), QStringLiteral("Glasfaser"),
         QStringLiteral("home"), 25.0},
        {text("Patchkabel-Set"), QStringLiteral("HW_CABLE_SET"), text("Zubehör"), QStringLiteral("cable"),
         3.5},
        {text("Powerline-Adapter PL-1200"), QStringLiteral("HW_POWERLINE_1200"), QStringLiteral("Netzwerk"),
         QString(), 9.0},
    };
    // Service items are never express in generated data, so their provision is used exactly as
    // listed.
    business.serviceItems = {
        {text("Erstinstallation Glasfaser"), QStringLiteral("SRV_INSTALL_FTTH"),
         QStringLiteral("Installation"), QStringLiteral("installation"), 35.0},
        {text("Router-Einrichtung"), QStringLiteral("SRV_ROUTER_SETUP"), QStringLiteral("Einrichtung"),
         QStringLiteral("router"), 12.0},
        {text("WLAN-Optimierung"), QStringLiteral("SRV_WLAN_OPT"), QStringLiteral("Einrichtung"),
         QStringLiteral("wifi"), 15.0},
        {text("Entstörung vor Ort"), QStringLiteral("SRV_REPAIR"), text("Entstörung"),
         QStringLiteral("build"), 20.0},
        {text("Kabelverlegung je Raum"), QStringLiteral("SRV_CABLING"), QStringLiteral("Installation"),
         QStringLiteral("cable"), 18.0},
        {text("Smart-Home-Einrichtung"), QStringLiteral("SRV_SMART_HOME"), QStringLiteral("Einrichtung"),
         QStringLiteral("home"), 16.0},
        {text("Heimnetz-Check"), QStringLiteral("SRV_NETWORK_CHECK"), QStringLiteral("Beratung"),
         QStringLiteral("network"), 10.0},
        {text("Kundenberatung"), QStringLiteral("SRV_CONSULTING"), QStringLiteral("Beratung"), QString(),
         5.0},
    };
}

void seedSampleData(DevData &data) {
    // The generator resets the business data, so addSickAdminSamples runs after it and whatever it
    // writes is kept.
    Generator(data).run();
    addSickAdminSamples(data);
}

QDate DevData::today() const {
    // A pinned day wins; without one, every call reads the current date.
    return m_today.value_or(QDate::currentDate());
}

QDateTime DevData::now() const {
    // With a pinned day, now() is that day at the current clock time.
    return QDateTime(today(), QTime::currentTime());
}

void DevData::setToday(QDate day) {
    // Changing the day regenerates all sample data, since every generated record is placed
    // relative to it.
    m_today = day;
    seedSampleData(*this);
}

} // namespace quorvel::devserver
