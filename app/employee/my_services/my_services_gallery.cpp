// The own services list for the gallery: entries of every status, and the
// empty state. A fixed source stands in for the backend.

#include "app/core/model/json.h"
#include "app/employee/my_services/my_services_screen.h"
#include "app/employee/my_services/my_services_state.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QCborArray>
#include <QCborMap>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// Builds one sample entry. The task string serves as both id and taskId, and the local date and
// time is turned into an Instant.
app::ServiceEntry entry(const QString &task, const QString &type, const QString &status,
                        const QString &serial, const QString &note, bool express, QDateTime created) {
    app::ServiceEntry e;
    e.id = task;
    e.taskId = task;
    e.type = type;
    e.status = status;
    e.serial = serial;
    e.note = note;
    e.express = express;
    e.created = app::Instant::fromDateTime(created);
    return e;
}

// Four entries on one fixed day and the days before it cover the PENDING, APPROVED and REJECTED
// statuses, both express values, a serial of "-" and two empty notes, so every optional card line
// is both shown and hidden.
QList<app::ServiceEntry> sampleEntries() {
    const QDate day(2025, 3, 14);
    return {
        entry(QStringLiteral("AUF-2025-10482"), QStringLiteral("RT-5G"), QStringLiteral("PENDING"),
              QStringLiteral("SNR-4711-0815"), QStringLiteral("Router im Keller, Kunde nicht vor Ort"), true,
              QDateTime(day, QTime(15, 42))),
        entry(QStringLiteral("AUF-2025-10477"), QStringLiteral("SV-INST"), QStringLiteral("APPROVED"),
              QStringLiteral("-"), QString(), false, QDateTime(day, QTime(11, 5))),
        entry(QStringLiteral("AUF-2025-10431"), QStringLiteral("ONT-2"), QStringLiteral("REJECTED"),
              QStringLiteral("ZX-88120-A"), QStringLiteral("Foto der Seriennummer fehlt"), false,
              QDateTime(day.addDays(-1), QTime(9, 30))),
        entry(QStringLiteral("AUF-2025-10398"), QStringLiteral("MESH-X"), QStringLiteral("APPROVED"),
              QStringLiteral("MX-20931"), QString(), true, QDateTime(day.addDays(-3), QTime(16, 12))),
    };
}

// Its hardware and service lists name every type code used by sampleEntries, so the cards show
// names rather than raw codes.
QCborValue sampleCatalogue() {
    const auto item = [](const char *type, const char *name) {
        return QCborMap{{QStringLiteral("type"), QLatin1String(type)},
                        {QStringLiteral("name"), QString::fromUtf8(name)}};
    };
    return QCborMap{
        {QStringLiteral("hardware"),
         QCborArray{item("RT-5G", "5G-Router"), item("ONT-2", "Glasfaser-Modem (ONT)"),
                    item("MESH-X", "Mesh-Repeater")}},
        {QStringLiteral("service"), QCborArray{item("SV-INST", "Inbetriebnahme vor Ort")}},
    };
}

// Every fetch returns the same entries. The catalogue loads as if it were stored and can also be
// fetched, while saving discards it.
app::MyServicesSource fixedSource(QList<app::ServiceEntry> entries) {
    app::MyServicesSource source;
    source.fetchEntries = [entries]() -> QCoro::Task<QList<app::ServiceEntry>> {
        co_return entries;
    };
    source.loadCatalog = []() -> QCoro::Task<std::optional<QByteArray>> {
        co_return app::json::write(sampleCatalogue());
    };
    source.fetchCatalog = []() -> QCoro::Task<QByteArray> {
        co_return app::json::write(sampleCatalogue());
    };
    source.saveCatalog = [](QByteArray) -> QCoro::Task<> {
        co_return;
    };
    return source;
}

void showList(const GalleryContext &c, QList<app::ServiceEntry> entries) {
    // Shows an empty widget as the host and then pushes the list screen on the gallery's
    // navigator.
    c.show(new QWidget);
    // A null push messaging means the state never subscribes to push messages, and the screen
    // later takes the state over.
    auto *state = new app::MyServicesState(fixedSource(std::move(entries)), &toolkit::Clock::now, nullptr);
    c.navigator()->push(new app::MyServicesScreen(state), toolkit::ResultCallback());
}

} // namespace

// Registers the list with entries of every status.
QUORVEL_GALLERY_SCREEN(my_services, [](const GalleryContext &c) { showList(c, sampleEntries()); });

// Registers the same screen with no entries, so it shows the empty state.
QUORVEL_GALLERY_SCREEN(my_services_empty, [](const GalleryContext &c) { showList(c, {}); });
