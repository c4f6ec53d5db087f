#pragma once

// Large data sets for benchmarks: accounts and business records of a chosen
// size in the backend's wire form, either as JSON bytes (to feed readers
// directly) or installed in a DevData (to serve them over HTTP). The same
// options give the same data on every run. Service entries and sick notes lie
// in the 90 days up to `today`, vacations and calendar entries within 90 days
// either side of it, payslips in the 24 months before it.

#include "devserver/business_data.h"
#include "devserver/dev_data.h"

#include <QByteArray>
#include <QDate>
#include <QList>

namespace quorvel::devserver::large {

struct LargeDataOptions {
    int accounts = 1000; // technicians of seed::kCompanyId
    int serviceEntries = 10000;
    int sickNotes = 0;
    int vacations = 0;
    int payslips = 0;
    int calendarEntries = 0;
    QDate today; // null: QDate::currentDate()
    quint32 seed = 1;
};

struct LargeDataSet {
    QList<DevAccount> accounts; // every record below belongs to one of them
    BusinessData business;      // the seed company, the catalogue and the records
};

LargeDataSet generateLargeData(const LargeDataOptions &options);

// Replaces the backend's accounts (but the four seed accounts) and its
// business data with the set. The seed company administrator then sees all
// of it through the administration endpoints.
void installLargeData(DevData &data, LargeDataSet set);

// What GET of the listing's path would send for the whole set.
enum class Listing {
    Accounts,       // GET /account
    ServiceEntries, // GET /services/admin
    SickNotes,      // GET /sick/admin
    Vacations,      // GET /holiday/admin
    Payslips,       // GET /payslip/admin
    Calendar,       // GET /calendar (its own entries, without absences)
};
QByteArray listingJson(const LargeDataSet &set, Listing listing);

// Shortcuts: `count` records of one listing alone.
QByteArray serviceEntriesJson(int count, quint32 seed = 1);
QByteArray accountsJson(int count, quint32 seed = 1);

} // namespace quorvel::devserver::large
