#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace quorvel::toolkit {
class Navigator;
}

namespace quorvel::app {
class ApiService;
}

namespace quorvel::gallery {

// What a screen's set-up gets: the root navigator of a window of the shot's
// size, already in the shot's theme, and the service the screens are built on
// (pointed at the built-in base URL; the pictures show fixture data).
class GalleryContext {
public:
    GalleryContext(app::ApiService &api, toolkit::Navigator *navigator, bool dark, QSize size)
        : m_api(&api)
        , m_navigator(navigator)
        , m_dark(dark)
        , m_size(size) {}
    app::ApiService &api() const { return *m_api; }
    toolkit::Navigator *navigator() const { return m_navigator; }
    bool isDark() const { return m_dark; }
    QSize size() const { return m_size; }
    // Shows `page` as the only page.
    void show(QWidget *page) const;
    // Runs the loop until `done` holds (a page's load off the UI thread has
    // ended), for at most two seconds.
    void waitUntil(const std::function<bool()> &done) const;

private:
    app::ApiService *m_api;
    toolkit::Navigator *m_navigator;
    bool m_dark;
    QSize m_size;
};

// Builds one screen with fixture data: shows pages, opens overlays.
using ScreenSetup = std::function<void(const GalleryContext &context)>;

struct GalleryScreen {
    QString name; // file name stem: letters, digits, '_' and '-'
    ScreenSetup setup;
};

void registerScreen(const QString &name, ScreenSetup setup);
const std::vector<GalleryScreen> &screens();

struct ScreenRegistrar {
    ScreenRegistrar(const char *name, ScreenSetup setup);
};

} // namespace quorvel::gallery

// Registers a screen from a source file in tools/gallery/screens/:
//   QUORVEL_GALLERY_SCREEN(login_landing, [](const GalleryContext &c) { c.show(new
//   LoginLandingScreen(c.api())); });
#define QUORVEL_GALLERY_SCREEN(name, ...)                                                                    \
    static const ::quorvel::gallery::ScreenRegistrar galleryScreen_##name(#name, __VA_ARGS__)
