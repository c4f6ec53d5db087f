/*
 * Sends URL queries and launch requests over the URL launcher channel. canLaunch and launch differ
 * only in the method name; both go through ask.
 */
#include "app/core/platform/url_launcher.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/url_launcher/url_launcher_channel.h"

#include <QCborMap>

namespace quorvel::app {

namespace ul = plugins::url_launcher;

UrlLauncher::UrlLauncher()
    : UrlLauncher(Platform::messenger()) {}

UrlLauncher::UrlLauncher(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

QCoro::Task<bool> UrlLauncher::ask(const char *method, const QUrl &url) const {
    // The URL is sent fully encoded, so spaces and non-ASCII characters arrive percent-encoded.
    // The reply is read as a flag.
    return platform_call::callAndRead<bool>(
        m_messenger, QString::fromLatin1(ul::kChannel), QString::fromLatin1(method),
        QCborMap{{QLatin1String(ul::kArgUrl), url.toString(QUrl::FullyEncoded)}}, platform_call::readFlag);
}

QCoro::Task<bool> UrlLauncher::canLaunch(QUrl url) const {
    return ask(ul::kCanLaunch, url);
}

QCoro::Task<bool> UrlLauncher::launch(QUrl url) const {
    return ask(ul::kLaunch, url);
}

} // namespace quorvel::app
