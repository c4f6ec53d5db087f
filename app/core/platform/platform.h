#pragma once

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// The App side of the engine's messenger, installed once by the entry point
// (tests install their own hub's App side). The application halves of the
// plug-ins reach their native halves through it.
class Platform {
public:
    static void install(engine::BinaryMessenger *appMessenger);
    static engine::BinaryMessenger *messenger();
};

} // namespace quorvel::app
