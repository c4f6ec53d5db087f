#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace quorvel::app {

// Status key and German label of a service entry, in the order of the filter
// chips and of the status dialog's choices.
using ServiceStatusLabel = std::pair<QString, QString>;
const QList<ServiceStatusLabel> &serviceStatusLabels();

// Label of the upper-cased status; a status outside the table is returned as given.
QString serviceStatusLabel(const QString &status);

// Colour of a service entry's status (0xAARRGGBB), by the upper-cased status:
// PENDING orange, APPROVED green, REJECTED red, anything else (NEW too) grey.
quint32 serviceStatusColor(const QString &status);

} // namespace quorvel::app
