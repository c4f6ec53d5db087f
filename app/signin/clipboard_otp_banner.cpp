/*
 * Builds a banner that offers a code taken from the clipboard. It holds a rounded Surface tile
 * with a paste badge, a heading, a hint showing the code, a close icon button and a text
 * "Einfügen" button. The tile is placed by hand rather than by a layout, so it can slide sideways
 * under a left-button drag. On release, a long enough drag calls the dismiss callback, while a
 * release without any drag calls the paste callback. The size hints come from the tile's own
 * layout, so the parent reserves room for wrapped text.
 */
#include "app/signin/clipboard_otp_banner.h"

#include "app/signin/sign_in_parts.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/surface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

ClipboardOtpBanner::ClipboardOtpBanner(const QString &code, std::function<void()> onPaste,
                                       std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
    , m_onPaste(std::move(onPaste))
    , m_onDismiss(std::move(onDismiss)) {
    setObjectName(QStringLiteral("clipboardOtpBanner"));
    setAccessibleName(QStringLiteral("OTP aus Zwischenablage gefunden"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The tile is a child with no layout of this widget around it. placeTile sets its geometry,
    // and that is what lets it be shifted by m_offset during a swipe.
    m_tile = new toolkit::Surface(this);
    m_tile->setObjectName(QStringLiteral("clipboardOtpTile"));
    m_tile->setColor([](const ThemeData &t) { return t.colors.surfaceContainerHighest; });
    m_tile->setRadius(16);
    m_tile->setElevation(2);
    auto *row = new QHBoxLayout(m_tile);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    row->addWidget(new SignInBadge(glyphs::contentPaste, 40, 22, 0.14, m_tile), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = new QLabel(QStringLiteral("OTP aus Zwischenablage gefunden"), m_tile);
    heading->setObjectName(QStringLiteral("clipboardOtpHeading"));
    heading->setWordWrap(true);
    applySignInText(heading, toolkit::TextRole::TitleSmall,
                    [](const ThemeData &t) { return t.colors.onSurface; });
    m_hint = new QLabel(m_tile);
    m_hint->setObjectName(QStringLiteral("clipboardOtpHint"));
    m_hint->setWordWrap(true);
    applySignInText(m_hint, toolkit::TextRole::BodyMedium, onSurfaceAt(0.65));
    texts->addWidget(heading);
    texts->addWidget(m_hint);
    row->addLayout(texts, 1);

    auto *close = new toolkit::IconButton(glyphs::close, QStringLiteral("Schließen"), m_tile);
    close->setObjectName(QStringLiteral("clipboardOtpCloseButton"));
    close->setGlyphSize(20);
    close->setFixedSize(32, 32);
    row->addWidget(close, 0, Qt::AlignVCenter);
    QPushButton *paste =
        toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Einfügen"), m_tile);
    paste->setObjectName(QStringLiteral("clipboardOtpPasteButton"));
    row->addWidget(paste, 0, Qt::AlignVCenter);

    // The buttons take their own clicks, so pressing them does not start the banner's tap or swipe
    // handling.
    connect(close, &QAbstractButton::clicked, this, [this]() {
        if (m_onDismiss)
            m_onDismiss();
    });
    connect(paste, &QAbstractButton::clicked, this, [this]() {
        if (m_onPaste)
            m_onPaste();
    });
    setCode(code);
}

void ClipboardOtpBanner::setCode(const QString &code) {
    m_code = code;
    // The hint embeds the code. updateGeometry lets the parent layout pick up a changed wrapped
    // height.
    m_hint->setText(u"Tippen zum Einfügen: " % code);
    updateGeometry();
}

QSize ClipboardOtpBanner::sizeHint() const {
    return m_tile->sizeHint();
}

QSize ClipboardOtpBanner::minimumSizeHint() const {
    // The minimum height follows the current width, so wrapped heading and hint text is not
    // clipped. A minimum width of 0 lets the banner shrink with its container.
    return QSize(0, heightForWidth(width()));
}

int ClipboardOtpBanner::heightForWidth(int width) const {
    // totalHeightForWidth includes the tile layout's margins. If the layout has no
    // height-for-width, or reports 0 or less, the tile's preferred height is used instead.
    const int h = m_tile->layout()->hasHeightForWidth() ? m_tile->layout()->totalHeightForWidth(width) : -1;
    return h > 0 ? h : m_tile->sizeHint().height();
}

void ClipboardOtpBanner::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeTile();
}

void ClipboardOtpBanner::placeTile() {
    // For example, with a width of 300 and an offset of -40, the tile spans x -40 to 260 and its
    // left part is clipped by the banner's bounds.
    m_tile->setGeometry(rect().translated(m_offset, 0));
}

void ClipboardOtpBanner::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press only arms the gesture. Whether it becomes a drag is decided in mouseMoveEvent,
    // measured from m_pressPos.
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    event->accept();
}

void ClipboardOtpBanner::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed)
        return;
    const qreal dx = event->position().x() - m_pressPos.x();
    // Only horizontal distance counts. Movement below the platform's drag distance still counts as
    // a tap, and once a drag has started it lasts until release.
    if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging) {
        m_offset = int(dx);
        placeTile();
    }
}

void ClipboardOtpBanner::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // For example, with a width of 300, width()/3 is 100, so the tile must have been dragged at
    // least 101 px either way to dismiss.
    const bool swiped = m_dragging && std::abs(m_offset) > width() / 3;
    // A tap needs the release to land inside the banner. Pressing and then leaving vertically
    // triggers nothing.
    const bool tapped = !m_dragging && rect().contains(event->position().toPoint());
    m_dragging = false;
    // The tile snaps back before either callback runs, so a banner that stays alive is never left
    // displaced.
    m_offset = 0;
    placeTile();
    // The callbacks may delete this banner: nothing of it is touched after them.
    if (swiped) {
        if (m_onDismiss)
            m_onDismiss();
    } else if (tapped) {
        if (m_onPaste)
            m_onPaste();
    }
}

} // namespace quorvel::app
