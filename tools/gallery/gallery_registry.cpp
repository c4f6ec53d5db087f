/*
 * Keeps the gallery's screens in a function-local static list. Registrars in any source file can
 * therefore add to it during static initialization, whatever order the files run in. Also gives
 * screens helpers to show a page and to pump the event loop.
 */
#include "tools/gallery/gallery_registry.h"

#include "toolkit/navigation/navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quorvel::gallery {

namespace {
std::vector<GalleryScreen> &registry() {
    static std::vector<GalleryScreen> list;
    return list;
}
} // namespace

void GalleryContext::show(QWidget *page) const {
    m_navigator->replaceAll(page);
}

void GalleryContext::waitUntil(const std::function<bool()> &done) const {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void registerScreen(const QString &name, ScreenSetup setup) {
    registry().push_back({name, std::move(setup)});
}

const std::vector<GalleryScreen> &screens() {
    return registry();
}

ScreenRegistrar::ScreenRegistrar(const char *name, ScreenSetup setup) {
    registerScreen(QString::fromUtf8(name), std::move(setup));
}

} // namespace quorvel::gallery
