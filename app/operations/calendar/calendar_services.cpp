/*
 * Adapts ApiService to CalendarServices: each callable captures the service by reference and
 * forwards one call.
 */
#include "app/operations/calendar/calendar_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app {

CalendarServices apiCalendarServices(ApiService &api) {
    CalendarServices services;
    services.source.fetchCalendar = [&api]() {
        return api.fetchCalendar();
    };
    services.source.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    services.saveBaeOverride = [&api](BaeOverride baeOverride) {
        return api.saveBaeOverride(std::move(baeOverride));
    };
    services.signedInAccount = [&api]() {
        return api.currentAccount().value();
    };
    return services;
}

} // namespace quorvel::app
