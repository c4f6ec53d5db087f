#include "toolkit/widgets/dialog_body.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::toolkit {

namespace {
// Room a focused control keeps to the body's edges when it is scrolled into view.
constexpr int kFocusMargin = 16;
} // namespace

DialogBody::DialogBody(QWidget *content, QMargins padding, QWidget *parent)
    : QScrollArea(parent)
    , m_content(content)
    , m_padding(padding) {
    setObjectName(QStringLiteral("dialogBody"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    m_inner = new QWidget;
    m_inner->setObjectName(QStringLiteral("dialogBodyContent"));
    m_inner->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(m_inner);
    layout->setContentsMargins(m_padding);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
    setWidget(m_inner);
    m_inner->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    // The whole control, not only its text cursor (what ensureWidgetVisible would show of a field).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !m_inner->isAncestorOf(now))
            return;
        const QRect shown(now->mapTo(m_inner, QPoint(0, 0)), now->size());
        ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + kFocusMargin,
                      shown.height() / 2 + kFocusMargin);
    });
}

namespace {
// What a layout would grant the widget: its hint within its own bounds (a fixed width included).
QSize boundedHint(const QWidget *w) {
    return w->sizeHint()
        .expandedTo(w->minimumSizeHint())
        .expandedTo(w->minimumSize())
        .boundedTo(w->maximumSize());
}
} // namespace

QSize DialogBody::sizeHint() const {
    if (!m_content)
        return {m_padding.left() + m_padding.right(), m_padding.top() + m_padding.bottom()};
    const int width = boundedHint(m_content).width() + m_padding.left() + m_padding.right();
    // Not as a height for width: a box layout never lets such an item shrink,
    // and the body must be the part that gives way.
    return {width, heightAt(testAttribute(Qt::WA_Resized) ? this->width() : width)};
}

QSize DialogBody::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const int content =
        m_content ? std::max(m_content->minimumSizeHint().width(), m_content->minimumWidth()) : 0;
    const int width = m_content ? content + m_padding.left() + m_padding.right() : hint.width();
    // Enough to show that there is more; the rest scrolls.
    return {width, std::min(hint.height(), 3 * fontMetrics().height())};
}

int DialogBody::heightAt(int width) const {
    if (!m_content)
        return m_padding.top() + m_padding.bottom();
    const int inner = std::max(0, width - m_padding.left() - m_padding.right());
    const int height =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : boundedHint(m_content).height();
    return height + m_padding.top() + m_padding.bottom();
}

void DialogBody::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // The height it asks for follows the width it got (the width never follows the height).
    if (m_content && m_content->hasHeightForWidth() && event->size().width() != event->oldSize().width())
        updateGeometry();
}

bool DialogBody::eventFilter(QObject *watched, QEvent *event) {
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        fitPadding();
    // The content changed its size: the dialog asks for the new one.
    if (watched == m_inner && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void DialogBody::fitPadding() {
    // The bar takes its room out of the trailing padding, not out of the content.
    QMargins margins = m_padding;
    if (verticalScrollBar()->isVisibleTo(this))
        margins.setRight(std::max(0, m_padding.right() - verticalScrollBar()->sizeHint().width()));
    m_inner->layout()->setContentsMargins(margins);
}

} // namespace quorvel::toolkit
