#pragma once

// Test-only: an engine whose container sits in a real top-level window, on
// which tests register the real native halves and call them from the App
// side, as the runner and the App library do.

#include "engine/engine.h"
#include "engine/plugin_registry.h"

#include <QWidget>

namespace quorvel::test {

class PluginHost {
public:
    PluginHost()
        : m_content(new QWidget(&window))
        , m_engine(m_content) {}

    template <typename Register, typename... Settings>
    void add(const char *key, Register registerWith, const Settings &...settings) {
        registerWith(m_engine.registrarForPlugin(QString::fromLatin1(key)), settings...);
    }

    engine::BinaryMessenger *app() const { return m_engine.appMessenger(); }
    engine::Engine &engine() { return m_engine; }

    QWidget window;

private:
    QWidget *m_content;
    engine::Engine m_engine;
};

} // namespace quorvel::test
