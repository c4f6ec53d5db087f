#include "app/signin/sign_in_frame.h"

#include "app/signin/sign_in_side_panel.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kCardMargin = 24;
constexpr int kCardRadius = 24;
constexpr int kBackButtonInset = 44;
} // namespace

SignInFrame::SignInFrame(QWidget *content, PanelFactory panel, NarrowBackground background, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_panelFactory(std::move(panel))
    , m_background(background)
    , m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("signInFrame"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("signInContentScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // The column sits in the middle of the pane while it is shorter than the
    // pane, and scrolls when it is taller. It joins the frame, in its scroll
    // view, once the frame knows its width (see resizeEvent): until then it
    // has no parent, so nothing of it is polished or laid out before.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("signInContentBody"));
    auto *column = new QVBoxLayout(m_body);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(content);
    column->addStretch(1);

    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
    m_watcher = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Widget, {kWideFrom});
    connect(m_watcher, &toolkit::BreakpointWatcher::bandChanged, this, [this](int band) {
        if (m_placed)
            applyLayout(band >= 1);
    });
    applyInsets();
}

void SignInFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_placed)
        return;
    // The first size that the frame is shown with: the content is laid out
    // once, in the layout of that width, rather than narrow first and again
    // in the card when the frame turns out to be wide.
    m_placed = true;
    if (width() >= kWideFrom) {
        applyLayout(true);
    } else {
        m_layout->addWidget(m_scroll);
        m_layout->activate();
    }
    m_scroll->setWidget(m_body);
}

SignInFrame::~SignInFrame() {
    if (!m_placed)
        delete m_body;
}

void SignInFrame::applyLayout(bool wide) {
    if (wide == m_wide)
        return;
    m_wide = wide;
    if (wide) {
        m_layout->removeWidget(m_scroll);
        m_cardHost = new QWidget(this);
        m_cardHost->setObjectName(QStringLiteral("signInCardHost"));
        auto *hostLayout = new QHBoxLayout(m_cardHost);
        hostLayout->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
        auto *card = new toolkit::Card(m_cardHost);
        card->setObjectName(QStringLiteral("signInCard"));
        card->setRadius(kCardRadius);
        card->setElevation(6);
        // The side panel rounds its own corners, antialiased: a clip mask
        // would leave them with the card's colour at their edge.
        card->setClip(false);
        card->setMaximumWidth(kCardMaxWidth);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *halves = new QHBoxLayout(card);
        halves->setContentsMargins(0, 0, 0, 0);
        halves->setSpacing(0);
        QWidget *panel = m_panelFactory ? m_panelFactory() : new QWidget;
        if (auto *side = qobject_cast<SignInSidePanel *>(panel))
            side->setLeftCornerRadius(kCardRadius);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        halves->addWidget(panel, 1);
        halves->addWidget(m_scroll, 1);
        m_panel = panel;
        hostLayout->addWidget(card, 1);
        m_layout->addWidget(m_cardHost);
    } else {
        m_scroll->setParent(this);
        if (m_cardHost) {
            m_layout->removeWidget(m_cardHost);
            delete m_cardHost; // the side panel goes with it
            m_cardHost = nullptr;
        }
        m_layout->addWidget(m_scroll);
        m_scroll->show();
    }
    applyInsets();
    // The new parts get their sizes before they are shown, so that nothing
    // in them is laid out at a size it never has.
    m_layout->activate();
    update();
    Q_EMIT layoutChanged(wide);
}

void SignInFrame::setBackButtonShown(bool shown) {
    if (shown == m_backButtonShown)
        return;
    m_backButtonShown = shown;
    applyInsets();
}

void SignInFrame::applyInsets() {
    if (m_wide) {
        m_body->layout()->setContentsMargins(48, 40, 48, 40);
    } else {
        const int vertical = 20 + (m_backButtonShown ? kBackButtonInset : 0);
        m_body->layout()->setContentsMargins(12, vertical, 12, vertical);
    }
}

void SignInFrame::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    QPainter painter(this);
    if (!m_wide) {
        painter.fillRect(rect(),
                         m_background == NarrowBackground::Page ? t.scaffoldBackground : t.colors.surface);
        return;
    }
    // A faint wash of the brand colours from the top-left corner into the surface.
    painter.fillRect(rect(), t.colors.surface);
    QLinearGradient wash(rect().topLeft(), rect().bottomRight());
    wash.setColorAt(0.0, toolkit::blend(t.colors.surface, toolkit::withOpacity(t.colors.primary, 0.10)));
    wash.setColorAt(0.5, toolkit::blend(t.colors.surface, toolkit::withOpacity(t.colors.secondary, 0.08)));
    wash.setColorAt(1.0, t.colors.surface);
    painter.fillRect(rect(), wash);
}

} // namespace quorvel::app
