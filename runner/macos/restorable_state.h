#pragma once

namespace quorvel::runner {

// Declares on macOS that the window state is restored with secure coding:
// AppKit asks the application delegate (applicationSupportsSecureRestorableState:),
// and Qt's delegate of this version does not answer, so the answer is added
// to its class once the platform integration has set it. Elsewhere nothing.
void declareSecureRestorableState();

} // namespace quorvel::runner
