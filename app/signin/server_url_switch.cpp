/*
 * Runs the hidden base-URL switch as two awaited steps: the PIN dialog first, then the base-URL
 * sheet only after a correct code. It ends early when the code is refused or the screen has been
 * deleted in the meantime.
 */
#include "app/signin/server_url_switch.h"

#include "app/signin/server_url_log.h"
#include "app/signin/server_url_pin_dialog.h"
#include "app/signin/server_url_sheet.h"

#include <QPointer>
#include <QWidget>

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcServerUrl, "quorvel.app.serverurl")

QCoro::Task<> openServerUrlSwitch(ApiService &api, QWidget *context) {
    qCDebug(lcServerUrl) << "base-URL switch requested";
    const QPointer<QWidget> screen(context);
    QCoro::Task<bool> asking = ServerUrlPinDialog::ask(context);
    const bool accepted = co_await std::move(asking);
    if (!accepted || !screen)
        co_return;
    QCoro::Task<> sheet = ServerUrlSheet::open(api, screen.data());
    co_await std::move(sheet);
}

} // namespace quorvel::app
