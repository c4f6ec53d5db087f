#pragma once

#include <functional>

class QAccessibleEvent;

namespace quorvel::toolkit {

// Registers the accessible interfaces of the toolkit's painted controls
// (navigation destinations as page tabs, bars and rails as tab lists, the
// spinner as a progress bar, overlays as dialogs, cards as groupings, snack
// bars as alerts).
// Idempotent; the controls call it themselves.
void installAccessibility();

// Sends an event of a painted part to the screen reader. Tests tap the
// events here: the offscreen platform attaches no screen reader, so Qt
// itself passes them to no one there.
void notifyAccessibility(QAccessibleEvent *event);
using AccessibilityTap = std::function<void(QAccessibleEvent *)>;
// Sets the tap (none: the default); gives the one set before.
AccessibilityTap setAccessibilityTap(AccessibilityTap tap);

} // namespace quorvel::toolkit
