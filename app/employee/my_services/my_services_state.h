#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/core/records/service_entry.h"
#include "app/employee/my_services/my_services_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

class ApiService;
class PushMessaging;

// The catalogue as stored and the names of its type codes.
struct MyServicesCatalog {
    QByteArray received;
    ServiceTypeNames names;
};

// Where the own services list gets its data.
struct MyServicesSource {
    std::function<QCoro::Task<QList<ServiceEntry>>()> fetchEntries;
    // The cached catalogue (none when nothing is stored).
    std::function<QCoro::Task<std::optional<QByteArray>>()> loadCatalog;
    std::function<QCoro::Task<QByteArray>()> fetchCatalog;
    std::function<QCoro::Task<>(QByteArray)> saveCatalog;

    // The backend through `api` and the copy in the secure store.
    static MyServicesSource backend(ApiService &api);
};

// The state of the employee's own services list: the entries as the backend
// returns them, the catalogue's names of their type codes, and the reload
// that a foreground push message asks for (at most one per 2 s). Widgets-free;
// every change emits changed(), on which the screen redraws.
class MyServicesState : public QObject {
    Q_OBJECT
public:
    // `clock` gives "now" for the push throttle; `push` (taken over, may be
    // null) delivers the foreground messages while subscribed.
    MyServicesState(MyServicesSource source, std::function<QDateTime()> clock, PushMessaging *push,
                    QObject *parent = nullptr);
    ~MyServicesState() override;

    bool isLoading() const { return m_loading; }
    const QList<ServiceEntry> &entries() const { return m_entries; }
    const ServiceTypeNames &typeNames() const { return m_typeNames; }
    const std::optional<QDateTime> &lastPushReload() const { return m_throttle.lastReload(); }
    QString serviceTypeName(const QString &code) const;

    // Opening: the first load (not awaited) and the push subscription.
    void open();
    // Closing: the subscription ends.
    void close();
    bool isSubscribed() const;

    QCoro::Task<> initMyServices();
    QCoro::Task<> refreshMyServices();
    QCoro::Task<> loadMyServices(bool withSpinner);
    // False (logged) when the stored catalogue cannot be read: the load
    // that asked for the names then leaves the entries as they are.
    QCoro::Task<bool> loadMyServiceTypeNames();
    QCoro::Task<> onServicesPushMessage(QMap<QString, QString> data);
    QCoro::Task<> reloadMyServicesThrottled();

Q_SIGNALS:
    void changed();
    // A message for a snack bar.
    void message(const QString &text);

private:
    MyServicesSource m_source;
    CachedResource<MyServicesCatalog> m_catalog;
    std::function<QDateTime()> m_clock;
    QPointer<PushMessaging> m_push;
    bool m_loading = true;
    QList<ServiceEntry> m_entries;
    ServiceTypeNames m_typeNames;
    PushReloadThrottle m_throttle;
};

} // namespace quorvel::app
