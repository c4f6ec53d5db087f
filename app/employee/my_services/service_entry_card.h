#pragma once

#include "app/core/records/service_entry.h"
#include "toolkit/widgets/card.h"

#include <functional>

namespace quorvel::app {

// One own service entry: type name, status with its dot, date, order number,
// serial and note where given, and the express mark.
class ServiceEntryCard : public toolkit::Card {
    Q_OBJECT
public:
    ServiceEntryCard(const ServiceEntry &entry, const QString &typeName, QWidget *parent = nullptr);
};

// What the list shows when there are no entries; its button runs `onCreate`.
class ServicesEmptyState : public toolkit::Surface {
    Q_OBJECT
public:
    explicit ServicesEmptyState(std::function<void()> onCreate, QWidget *parent = nullptr);
};

} // namespace quorvel::app
