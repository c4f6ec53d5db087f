// A small stand-in for the App library: it makes one channel round trip,
// prints the outcome and closes the main window, as a user would.
#include "engine/app_host.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "plugins/device_info/device_info_channel.h"

#include <QCborMap>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// Started without being awaited. It adds a label to the host's container and makes one device-info
// call, then prints "roundtrip ok" with the kernel type or "roundtrip failed" with the error. Next
// it prints whether the window is visible and closes the window 100 ms later.
QCoro::Task<> run(quorvel::engine::AppHost *host) {
    namespace di = quorvel::plugins::device_info;
    auto *label = new QLabel(QStringLiteral("test app"), host->container());
    (new QVBoxLayout(host->container()))->addWidget(label);
    // A QPointer becomes null if the container is destroyed during the co_await, so the visibility
    // check and the close below never touch a deleted widget.
    QPointer<QWidget> container = host->container();
    quorvel::engine::MethodChannel channel(host->appMessenger(), QString::fromLatin1(di::kChannel));
    try {
        const QCborValue info = co_await channel.invokeMethod(QString::fromLatin1(di::kGetDeviceInfo));
        std::printf("roundtrip ok %s\n",
                    qPrintable(info.toMap().value(QStringLiteral("kernelType")).toString()));
    } catch (const std::exception &e) {
        std::printf("roundtrip failed %s\n", e.what());
    }
    std::printf("window visible %d\n", container && container->window()->isVisible() ? 1 : 0);
    // Flushed so a parent process reading stdout gets both lines before the window closes and the
    // program ends.
    std::fflush(stdout);
    // The container is the timer's context object, so the close is not run if the container has
    // been destroyed first.
    QTimer::singleShot(100, container, [container]() {
        if (container)
            container->window()->close();
    });
}

} // namespace

// C linkage and export keep this symbol under a plain, unmangled name that a loader can look up in
// the shared library.
extern "C" Q_DECL_EXPORT void quorvel_app_main(quorvel::engine::AppHost *host) {
    run(host);
}
