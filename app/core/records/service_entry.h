#pragma once

#include "app/core/model/instant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// One service or hardware installation recorded by a technician.
struct ServiceEntry {
    QString id;
    QString taskId;                             // the order number
    QString type = QStringLiteral("Unbekannt"); // catalogue type code
    QString serial = QStringLiteral("-");
    QString note;
    bool express = false;
    QString accountId;
    Instant created;
    QString status = QStringLiteral("PENDING");
    std::optional<double> amount;

    friend bool operator==(const ServiceEntry &, const ServiceEntry &) = default;
};

// Throws TypeError or RangeError.
ServiceEntry serviceEntryFromJson(const QCborMap &json);
// The entries share the data of repeated texts (type, status, accountId).
QList<ServiceEntry> serviceEntriesFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
ServiceEntry serviceEntryFromJsonBody(const QByteArray &body);
QList<ServiceEntry> serviceEntriesFromJsonBody(const QByteArray &body);

// The value of the first present of provision, commission, payout, amount: a
// number as it is, a text with every "," read as "."; none for a text that is
// no number and for any other kind (also when a later key would have one).
std::optional<double> serviceEntryAmount(const QCborMap &json);

} // namespace quorvel::app
