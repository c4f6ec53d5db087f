#pragma once

// The service entries of technicians who have left: their accounts are gone,
// their entries stay with the company (the service management shows them as
// "System"), and in every status the backend has seen, lower-case and NEW
// included, some without an amount.

#include "devserver/dev_data.h"

#include <QJsonArray>

namespace quorvel::devserver {

class DevServer;

// Adds them to the sample around data.today().
void seedFormerTechnicianServices(DevData &data);

// Every service entry the caller sees: of the accounts it sees, and of
// accounts gone from the companies it sees.
QJsonArray visibleServicesJson(DevServer &server, const DevAccount &caller);
DevServiceEntry *visibleService(DevServer &server, const DevAccount &caller, const QString &id);

} // namespace quorvel::devserver
