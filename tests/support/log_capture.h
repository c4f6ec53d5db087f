#pragma once

// Test-only: records every log message while it lives (and still passes
// them on to the previous handler).

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quorvel::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };
    const QList<Line> &lines() const { return m_lines; }
    // The messages of one category, in order.
    QStringList messages(const QString &category) const;
    // True when any message of any category contains the text.
    bool anyContains(const QString &text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QList<Line> m_lines;
    QtMessageHandler m_previous;
};

} // namespace quorvel::test
