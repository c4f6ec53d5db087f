#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <functional>

class QLabel;

namespace quorvel::toolkit {

enum class SnackBarClosedReason { Timeout, Action, Dismiss, Hide, Remove };

struct SnackBarOptions {
    int durationMs = 0;    // 0: the theme's duration (4 s)
    QColor background;     // invalid: the theme's
    QColor foreground;     // invalid: the theme's
    bool floating = false; // floating: inset with rounded corners
    int width = 0;         // floating only; 0: the available width
    QString actionLabel;   // empty: no action
    std::function<void()> onAction;
    bool showCloseIcon = false;
};

// One message at the bottom of the main window.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    QString text() const; // the message text (empty for custom content)
    QWidget *content() const { return m_content; }
    const SnackBarOptions &options() const { return m_options; }
    int durationMs() const;
    QColor background() const;

    void dismiss() { close(SnackBarClosedReason::Dismiss); }

Q_SIGNALS:
    void closed(quorvel::toolkit::SnackBarClosedReason reason);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class SnackBarHost;
    SnackBar(QWidget *content, const QString &text, SnackBarOptions options, QWidget *parent);
    void start();
    void close(SnackBarClosedReason reason);
    int heightFor(int width) const;

    QString m_text;
    QWidget *m_content = nullptr;
    SnackBarOptions m_options;
    QTimer m_timer;
    bool m_closed = false;
};

// Shows snack bars one at a time, in the order they were asked for: a new one
// waits until the current one has closed, as the messenger of the toolkit
// does. Snack bars outlive the page that showed them (a page may show one and
// close itself) and stay when the navigator's stack is replaced.
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    explicit SnackBarHost(QWidget *parent);

    SnackBar *showSnackBar(const QString &text, SnackBarOptions options = {});
    SnackBar *showSnackBar(QWidget *content, SnackBarOptions options = {});

    SnackBar *current() const { return m_current; }
    int queuedCount() const { return int(m_queue.size()); }
    void hideCurrent();   // closes the current one; the next queued one follows
    void removeCurrent(); // the same, reported as Remove
    void clear();         // closes the current one and drops the queue

    // Space kept free below the snack bar (a bottom bar of the page).
    void setBottomInset(int inset);
    void relayout();

Q_SIGNALS:
    void snackBarShown(quorvel::toolkit::SnackBar *snackBar);

private:
    SnackBar *enqueue(SnackBar *bar);
    void showNext();
    void onClosed(SnackBar *bar);

    QPointer<SnackBar> m_current;
    QQueue<QPointer<SnackBar>> m_queue;
    int m_bottomInset = 0;
};

// Shows a snack bar through the root navigator's host (null without one).
SnackBar *showSnackBar(const QString &text, SnackBarOptions options = {});

} // namespace quorvel::toolkit
