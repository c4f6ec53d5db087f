#pragma once

class QWidget;

namespace quorvel::engine {

class BinaryMessenger;
class TextureRegistry;

// What the engine offers the App library: the App side of the messenger,
// the textures to draw, and the container widget that the App draws into.
class AppHost {
public:
    virtual ~AppHost() = default;
    virtual BinaryMessenger *appMessenger() const = 0;
    virtual TextureRegistry *textures() const = 0;
    virtual QWidget *container() const = 0;
};

} // namespace quorvel::engine

// The App library's one entry point, resolved by name at run time.
extern "C" {
using QuorvelAppMain = void (*)(quorvel::engine::AppHost *host);
}
#define QUORVEL_APP_ENTRY_SYMBOL "quorvel_app_main"
