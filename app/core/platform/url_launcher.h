#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Application half of the URL launcher: opens a URL with the system's
// default application.
class UrlLauncher {
public:
    // On Platform::messenger().
    UrlLauncher();
    explicit UrlLauncher(engine::BinaryMessenger *messenger);

    QCoro::Task<bool> canLaunch(QUrl url) const;
    QCoro::Task<bool> launch(QUrl url) const; // false when it cannot be opened

private:
    QCoro::Task<bool> ask(const char *method, const QUrl &url) const;
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
