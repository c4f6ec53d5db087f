#pragma once

namespace quorvel::toolkit {

// Registers the accessible interfaces of the toolkit's painted controls
// (navigation destinations as page tabs, bars and rails as tab lists, the
// spinner as a progress bar, overlays as dialogs, cards as groupings, snack
// bars as alerts).
// Idempotent; the controls call it themselves.
void installAccessibility();

} // namespace quorvel::toolkit
