/*
 * Fills the host's container with a vertical layout holding one title label, both parented to the
 * container.
 */
#include "app/core/app_main.h"

#include "engine/app_host.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvel::app {

void appMain(engine::AppHost *host)
{
    auto *layout = new QVBoxLayout(host->container());
    layout->addWidget(new QLabel(QStringLiteral("Quorvel Portal"), host->container()));
}

} // namespace quorvel::app
