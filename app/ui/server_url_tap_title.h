#pragma once

#include "toolkit/theme/text_style.h"

#include <QLabel>

#include <optional>

namespace quorvel::app {

// The title text of every app bar and of the sign-in pages. It looks like a
// plain title; seven taps within three seconds, counted over every title of
// the process, open the hidden base-URL switch.
//
// Without a role it takes the theme's app bar title style.
class ServerUrlTapTitle : public QLabel {
    Q_OBJECT
public:
    explicit ServerUrlTapTitle(const QString &text, std::optional<toolkit::TextRole> role = std::nullopt,
                               QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// Counts one title tap at the toolkit clock's present time: taps more than
// 3 s old leave the process-wide list (one exactly 3 s old stays); at seven
// taps the list is emptied and the switch opens for `context` (through the
// table of screens: the switch belongs to the sign-in area).
void registerTitleTap(QWidget *context);

} // namespace quorvel::app
