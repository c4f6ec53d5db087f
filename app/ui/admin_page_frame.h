#pragma once

#include "toolkit/widgets/scaffold.h"

#include <QString>

namespace quorvel::toolkit {
class BreakpointWatcher;
}

namespace quorvel::app {

// The frame of an administration page: below 900 pixels of window width an
// app bar with the page's title and a leading menu button that opens the
// admin menu (openAdminMenu); from 900 no app bar, since the shell's rail
// is beside the page.
class AdminPageFrame : public toolkit::Scaffold {
    Q_OBJECT
public:
    AdminPageFrame(const QString &title, QWidget *body, QWidget *parent = nullptr);

    QString title() const { return m_title; }

private:
    void render();

    QString m_title;
    toolkit::BreakpointWatcher *m_width = nullptr;
};

} // namespace quorvel::app
