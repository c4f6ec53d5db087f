/*
 * Captures log output through a global pointer to the active capture, because Qt's message handler
 * is a plain function. The constructor installs the static handler and keeps the one it replaced;
 * the destructor puts that one back and clears the pointer.
 */
#include "tests/support/log_capture.h"

namespace quorvel::test {

namespace {
LogCapture *g_active = nullptr;
}

LogCapture::LogCapture()
    : m_previous(qInstallMessageHandler(&LogCapture::handle)) {
    g_active = this;
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (g_active) {
        g_active->m_lines.append(
            Line{type, QString::fromLatin1(context.category ? context.category : ""), message});
        if (g_active->m_previous)
            g_active->m_previous(type, context, message);
    }
}

QStringList LogCapture::messages(const QString &category) const {
    QStringList found;
    for (const Line &line : m_lines) {
        if (line.category == category)
            found.append(line.message);
    }
    return found;
}

bool LogCapture::anyContains(const QString &text) const {
    for (const Line &line : m_lines) {
        if (line.message.contains(text))
            return true;
    }
    return false;
}

} // namespace quorvel::test
