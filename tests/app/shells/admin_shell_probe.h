#pragma once

// Test-only: the admin shell of a super administrator over the development
// backend's sample data, whether a page still loads, and what paints once it rests.

#include "app/core/api/api_service.h"
#include "app/shells/admin_shell.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/widgets/spinner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace quorvel::test {

// The backend's super administrator is signed in, as after a sign-in.
inline void signInSuperAdmin(ApiBackend &backend) {
    backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
    await(backend.api.fetchMe());
}

// A new admin shell as the window's page; from 900 px it builds every page at once.
inline app::AdminShell *showAdminShell(ShellWindow &window, app::ApiService &api) {
    auto *shell = new app::AdminShell(api);
    window.show(shell);
    return shell;
}

// Whether a spinner stands in `page` (shown or not): the page still loads.
inline bool showsSpinner(const QWidget *page) {
    const QList<toolkit::Spinner *> spinners = page->findChildren<toolkit::Spinner *>();
    return std::any_of(spinners.cbegin(), spinners.cend(),
                       [page](const toolkit::Spinner *s) { return s->isVisibleTo(page); });
}

// Counts the paint events that reach `root` or a widget inside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *root)
        : m_root(root) {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int total() const { return m_total; }
    // The widgets that painted, with how often: what to look at when it fails.
    QString painters() const {
        QStringList lines;
        for (auto it = m_byWidget.cbegin(); it != m_byWidget.cend(); ++it)
            lines.append(it.key() + u" x" + QString::number(it.value()));
        return lines.join(u", ");
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget)) {
                ++m_total;
                const QString name = QString::fromLatin1(widget->metaObject()->className()) + u'#' +
                                     widget->objectName() + u' ' + QString::number(widget->width()) + u'x' +
                                     QString::number(widget->height());
                ++m_byWidget[name];
            }
        }
        return false;
    }

private:
    QWidget *m_root;
    int m_total = 0;
    QHash<QString, int> m_byWidget;
};

// Runs the event loop for `milliseconds`.
inline void wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace quorvel::test
