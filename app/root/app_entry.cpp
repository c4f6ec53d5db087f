/*
 * Exported C-linkage entry that the engine calls; it passes the host on to appMain.
 */
#include "app/root/app_main.h"

#include "engine/app_host.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void quorvel_app_main(quorvel::engine::AppHost *host) {
    quorvel::app::appMain(host);
}
