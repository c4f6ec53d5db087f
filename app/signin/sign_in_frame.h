#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Card;
} // namespace quorvel::toolkit

namespace quorvel::app {

// The frame of the three sign-in pages. Below 900 of its width one pane: the
// content in a vertical scroll view that fills the page. From 900 a faint
// diagonal gradient with a card of at most 1200 width in its centre; the
// card holds the page's side panel and the scrolling content, two equal
// halves. The side panel exists only in the wide layout.
class SignInFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr int kCardMaxWidth = 1200;

    // The narrow pane of the start page keeps the page background; the
    // steps fill theirs with the surface colour.
    enum class NarrowBackground { Page, Surface };
    using PanelFactory = std::function<QWidget *()>;

    // Takes over `content` (one column) and builds the side panel with
    // `panel` whenever the layout becomes wide.
    SignInFrame(QWidget *content, PanelFactory panel, NarrowBackground background, QWidget *parent = nullptr);
    ~SignInFrame() override;

    bool isWide() const { return m_wide; }
    QWidget *content() const { return m_content; }
    QScrollArea *contentScroll() const { return m_scroll; }
    QWidget *sidePanel() const { return m_panel; } // null while narrow

    // While the back button is shown the narrow insets grow by 44 at the top
    // and the bottom, so that it never covers the content.
    void setBackButtonShown(bool shown);

Q_SIGNALS:
    void layoutChanged(bool wide);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLayout(bool wide);
    void applyInsets();

    QWidget *m_content = nullptr;
    PanelFactory m_panelFactory;
    NarrowBackground m_background;
    QVBoxLayout *m_layout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_cardHost = nullptr;
    QPointer<QWidget> m_panel;
    toolkit::BreakpointWatcher *m_watcher = nullptr;
    bool m_wide = false;
    bool m_placed = false; // the content is in its scroll view
    bool m_backButtonShown = false;
};

} // namespace quorvel::app
