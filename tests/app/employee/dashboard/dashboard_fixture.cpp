/*
 * Sets up a shared backend for the dashboard tests. It hooks the fake hub into Platform, signs in
 * a seeded technician, and fills the fake secure storage with cached copies and sync-queue
 * entries. Other helpers script the /company answer, count the POSTs to /services, and wait until
 * earlier requests have been answered.
 */
#include "tests/app/employee/dashboard/dashboard_fixture.h"

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/core/queue/sync_queue_form.h"
#include "devserver/dev_data.h"
#include "tests/support/await.h"

#include <QDateTime>

namespace quorvel::test {

// The constructor sets both the current and the kept account to the technician's id, so a test
// starts as if the auth wrapper had already run.
DashboardBackend::DashboardBackend() {
    app::Platform::install(hub.appSide());
    signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
    // As the auth wrapper leaves it: the signed-in account is known.
    app::Account account;
    account.id = QString::fromLatin1(devserver::seed::kTechnicianId);
    api.currentAccount().set(account);
    api.keptAccount().set(account);
}

// The destructor body runs before the members are destroyed, so Platform is unhooked while the hub
// still exists.
DashboardBackend::~DashboardBackend() {
    app::Platform::install(nullptr);
}

void DashboardBackend::answerCompany(bool payslip, bool provision, bool ranking) {
    const auto flag = [](bool on) {
        return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    };
    // The switches go into the body as JSON literals true or false, not as strings.
    server.answerWith(QStringLiteral("/company"), 200,
                      "{\"id\":\"c1\",\"name\":\"Nordwerk\",\"payslip\":" + flag(payslip) +
                          ",\"provision\":" + flag(provision) + ",\"ranking\":" + flag(ranking) + "}");
}

void DashboardBackend::storeCopy(const QString &key, const QString &json) {
    secureStorage.values.insert(key, json);
}

// Numbering continues from the entries already stored. If no queue key exists, decoding starts
// from nullopt. For example, with two stored entries and count 1, the new entry gets taskId
// 000000000003 and serial SN3. Every new entry gets the same fixed timestamp.
void DashboardBackend::queueEntries(int count) {
    QList<QCborMap> queue = app::decodeSyncQueue(
        secureStorage.values.contains(QString(app::kSyncQueueKey))
            ? std::optional<QString>(secureStorage.values.value(QString(app::kSyncQueueKey)))
            : std::nullopt);
    for (int i = 0; i < count; ++i) {
        app::QueuedServiceEntry entry;
        entry.taskId = QStringLiteral("%1").arg(queue.size() + 1, 12, 10, QLatin1Char('0'));
        entry.type = QStringLiteral("HW_ROUTER");
        entry.serial = QStringLiteral("SN%1").arg(queue.size() + 1);
        entry.note = QString();
        queue.append(app::syncQueueEntry(entry, QDateTime(QDate(2026, 3, 2), QTime(9, 30))));
    }
    secureStorage.values.insert(QString(app::kSyncQueueKey), app::encodeSyncQueue(queue));
}

int DashboardBackend::postedServices() const {
    int count = 0;
    // Only POSTs are counted; requests to /services with any other method are ignored.
    for (const auto &request : server.requestsTo(QStringLiteral("/services")))
        count += request.method == "POST" ? 1 : 0;
    return count;
}

void DashboardBackend::drainRequests() {
    // Any finished call would do here, because requests are answered one at a time in the order
    // they arrive.
    await(api.fetchMe());
}

} // namespace quorvel::test
