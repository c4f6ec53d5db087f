/*
 * On macOS, adds an applicationSupportsSecureRestorableState: method that answers YES to the class
 * of Qt's Cocoa application delegate. On other platforms the function does nothing.
 */
#include "runner/macos/restorable_state.h"

#include <QtGlobal>

#ifdef Q_OS_MACOS
#include <objc/runtime.h>
#endif

namespace quorvel::runner {

#ifdef Q_OS_MACOS
namespace {
// Takes self, the selector and the application argument and returns BOOL, which the type encoding
// "c@:@" describes.
BOOL supportsSecureRestorableState(id, SEL, id) {
    return YES;
}
} // namespace

void declareSecureRestorableState() {
    // Null when the class is not loaded; then nothing is added.
    Class delegateClass = objc_getClass("QCocoaApplicationDelegate");
    if (!delegateClass)
        return;
    // class_addMethod keeps an answer the class already has.
    class_addMethod(delegateClass, sel_registerName("applicationSupportsSecureRestorableState:"),
                    reinterpret_cast<IMP>(&supportsSecureRestorableState), "c@:@");
}
#else
void declareSecureRestorableState() {}
#endif

} // namespace quorvel::runner
