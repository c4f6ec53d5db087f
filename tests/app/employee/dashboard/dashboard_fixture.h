#pragma once

// Test-only: what the dashboard's tests share: copies and queue entries in
// the fake secure store, and the wait for requests already started.

#include "tests/support/api_backend.h"

#include <QCborArray>
#include <QCborMap>
#include <QString>

namespace quorvel::test {

// The backend with the caches' and the queue's store on its hub, a signed-in
// technician, and /company answering with the given switches.
class DashboardBackend : public ApiBackend {
public:
    DashboardBackend();
    ~DashboardBackend();

    void answerCompany(bool payslip, bool provision, bool ranking);
    // Stores a copy as the dashboard would have stored it.
    void storeCopy(const QString &key, const QString &json);
    // Appends entries to sync_queue with order numbers 000000000001, ...
    void queueEntries(int count);
    int postedServices() const;
    // Waits until every request issued before has reached the server: the
    // client passes requests one at a time, in arrival order.
    void drainRequests();
};

} // namespace quorvel::test
