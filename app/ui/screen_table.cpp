/*
 * Holds the process-wide tables of screen factories and flow runners in function-local static
 * arrays, with one slot per enum entry. The setters fill or replace a slot and the has-functions
 * report whether a slot is filled. createScreen and runFlow call the slot, or log a warning and
 * fall back when it is empty.
 */
#include "app/ui/screen_table.h"

#include <QLoggingCategory>
#include <QWidget>

#include <array>

namespace quorvel::app {

namespace {

Q_LOGGING_CATEGORY(lcScreenTable, "quorvel.app.screens")

std::array<ScreenFactory, screenCount> &screens() {
    static std::array<ScreenFactory, screenCount> table;
    return table;
}

std::array<FlowRunner, flowCount> &flows() {
    static std::array<FlowRunner, flowCount> table;
    return table;
}

} // namespace

void setScreenFactory(Screen screen, ScreenFactory factory) {
    // at() throws std::out_of_range for a value outside the enum's range instead of writing past
    // the array.
    screens().at(std::size_t(screen)) = std::move(factory);
}

void setFlowRunner(Flow flow, FlowRunner runner) {
    flows().at(std::size_t(flow)) = std::move(runner);
}

bool hasScreenFactory(Screen screen) {
    return bool(screens().at(std::size_t(screen)));
}

bool hasFlowRunner(Flow flow) {
    return bool(flows().at(std::size_t(flow)));
}

QWidget *createScreen(Screen screen) {
    const ScreenFactory &factory = screens().at(std::size_t(screen));
    // A factory that returns null is treated like a missing one and also yields the placeholder
    // page.
    if (QWidget *page = factory ? factory() : nullptr)
        return page;
    qCWarning(lcScreenTable) << "no screen registered for entry" << int(screen);
    auto *missing = new QWidget;
    missing->setObjectName(QStringLiteral("missingScreen"));
    return missing;
}

QCoro::Task<> runFlow(Flow flow, QWidget *context) {
    // The runner is copied into the coroutine frame, so replacing the entry while the flow is
    // suspended does not destroy the function that is running.
    const FlowRunner runner = flows().at(std::size_t(flow));
    if (!runner) {
        qCWarning(lcScreenTable) << "no flow registered for entry" << int(flow);
        co_return;
    }
    QCoro::Task<> running = runner(context);
    co_await std::move(running);
}

} // namespace quorvel::app
