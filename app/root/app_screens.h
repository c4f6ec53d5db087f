#pragma once

namespace quorvel::app {

// Fills the table of screens (app/ui/screen_table.h) with every area's
// screens. The start-up calls it before the first page is built; so do tests
// and the gallery, which build pages that open other areas' screens.
void registerAppScreens();

} // namespace quorvel::app
