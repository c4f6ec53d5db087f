#pragma once

namespace quorvel::app {

class ApiService;

// Fills the table of screens (app/ui/screen_table.h) with every area's
// screens, each built on `api`, which must outlive the table's use. The
// start-up calls it before the first page is built; so do tests and the
// gallery, which build pages that open other areas' screens.
void registerAppScreens(ApiService &api);

} // namespace quorvel::app
