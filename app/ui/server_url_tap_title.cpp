/*
 * Implements the title label that counts taps toward the base-URL switch. A left press marks the
 * label, and a left release inside it counts one tap through registerTitleTap. That function keeps
 * the process-wide list of recent tap times and starts the switch flow through the table of
 * screens once enough taps fall inside the window.
 */
#include "app/ui/server_url_tap_title.h"

#include "app/ui/screen_table.h"
#include "toolkit/core/clock.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QMouseEvent>

namespace quorvel::app {

namespace {

constexpr qint64 kTapWindowMs = 3000;
constexpr qsizetype kTapsToOpen = 7;

// One list for the whole process: taps on different titles count together.
QList<qint64> &tapTimes() {
    static QList<qint64> taps;
    return taps;
}

} // namespace

ServerUrlTapTitle::ServerUrlTapTitle(const QString &text, std::optional<toolkit::TextRole> role,
                                     QWidget *parent)
    : QLabel(text, parent) {
    setObjectName(QStringLiteral("serverUrlTapTitle"));
    setTextFormat(Qt::PlainText);
    // The whole title area reacts, also between the letters; the focus tap
    // handler leaves such presses alone.
    setProperty("qvHandlesTaps", true);
    // With a role, the toolkit text style applies. Otherwise the font and colour follow each
    // theme's app bar title style, the colour falls back to the app bar foreground, and the style
    // sheet is cleared when neither colour is valid.
    if (role) {
        toolkit::setTextStyle(this, *role);
    } else {
        toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &t) {
            setFont(t.appBar.title.font(t.fontFamily));
            const QColor color = t.appBar.title.color.isValid() ? t.appBar.title.color : t.appBar.foreground;
            setStyleSheet(color.isValid() ? QString(u"color: " % toolkit::cssColor(color) % u";")
                                          : QString());
        });
    }
}

void ServerUrlTapTitle::mousePressEvent(QMouseEvent *event) {
    // A left press is accepted and only remembered, so it does not reach the parent and the
    // matching release is delivered to this label.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ServerUrlTapTitle::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A release that has moved off the label clears the press but counts no tap, like a
        // cancelled click.
        if (rect().contains(event->position().toPoint()))
            registerTitleTap(this);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void registerTitleTap(QWidget *context) {
    const qint64 now = toolkit::Clock::currentMSecsSinceEpoch();
    QList<qint64> &taps = tapTimes();
    taps.append(now);
    // The new tap is appended first and older ones are pruned against its time. Example: with taps
    // at 0 and 1000 and a new one at 3500, the first is 3500 ms old and leaves, so the list holds
    // two.
    taps.removeIf([now](qint64 tap) { return now - tap > kTapWindowMs; });
    if (taps.size() < kTapsToOpen)
        return;
    // Emptied before the flow starts, so the taps that opened the switch cannot count toward a
    // second opening.
    taps.clear();
    QCoro::Task<> opening = runFlow(Flow::ServerUrlSwitch, context); // runs on by itself
}

} // namespace quorvel::app
