/*
 * Shows a certificate picture that the user can zoom and pan, and opens it in a dialog.
 * `CertificateView` stays in Loading until `setImageData` or `setUnavailable` moves it to Shown or
 * Unavailable. Each of these calls resets zoom and offset. Wheel, pinch, drag and keys all go
 * through `zoomBy` and `panBy`. Both apply `clampOffset` and repaint through `imageRect`.
 * `showCertificateDialog` fills the view by the source's kind and shows the dialog. For an address
 * it fetches while the dialog is open, then waits for the dialog to close.
 */
#include "app/admin/sick_notes/certificate_view.h"

#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/alert_dialog.h"
#include "toolkit/widgets/spinner.h"

#include "app/ui/themed_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quorvel::app::admin {

namespace {
// One press of + multiplies the zoom by 1.25; one press of - divides by it (0.8), so the two
// cancel exactly.
constexpr qreal kKeyZoomStep = 1.25;
// Pixels the offset moves per arrow key.
constexpr qreal kKeyPanStep = 40;
} // namespace

CertificateView::CertificateView(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("certificateView"));
    setAccessibleName(QStringLiteral("AU-Bescheinigung"));
    setFocusPolicy(Qt::StrongFocus);
    m_spinner = new toolkit::Spinner(this);
    m_spinner->setObjectName(QStringLiteral("certificateLoading"));
    // `paintEvent` reads the current theme's colours, so a theme change only needs a repaint.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

void CertificateView::setImageData(const QByteArray &bytes) {
    QImage image;
    // `loadFromData` guesses the format from the bytes; bytes it cannot read show the fallback
    // instead of an empty view.
    if (!image.loadFromData(bytes) || image.isNull()) {
        setUnavailable();
        return;
    }
    m_image = std::move(image);
    m_state = State::Shown;
    m_spinner->hide();
    setAccessibleDescription(QString());
    resetView();
}

void CertificateView::setUnavailable() {
    m_image = QImage();
    m_state = State::Unavailable;
    m_spinner->hide();
    setAccessibleDescription(QStringLiteral("Vorschau nicht verfügbar"));
    resetView();
}

// The largest size with the picture's aspect ratio that fits the view; a 300×400 picture in a
// 560×420 view scales by min(1.867, 1.05) to 315×420.
QSizeF CertificateView::fittedSize() const {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    return QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
}

// At zoom 2 that 315×420 picture is 630×840, centred on (280, 210) plus the offset.
QRectF CertificateView::imageRect() const {
    const QSizeF shown = fittedSize() * m_zoom;
    const QPointF centre = QRectF(rect()).center() + m_offset;
    return QRectF(centre.x() - shown.width() / 2, centre.y() - shown.height() / 2, shown.width(),
                  shown.height());
}

void CertificateView::clampOffset() {
    // A picture larger than the view keeps the view covered; a smaller one
    // stays centred on that axis.
    const QSizeF shown = fittedSize() * m_zoom;
    // For 630×840 in 560×420, maxX = 35 and maxY = 210; at zoom 1 both are 0, so a fitted picture
    // cannot be panned.
    const qreal maxX = std::max<qreal>(0, (shown.width() - width()) / 2);
    const qreal maxY = std::max<qreal>(0, (shown.height() - height()) / 2);
    m_offset.setX(std::clamp(m_offset.x(), -maxX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), -maxY, maxY));
}

void CertificateView::zoomBy(qreal factor, QPointF anchor) {
    if (m_state != State::Shown || factor <= 0)
        return;
    // The clamp can shrink the step: at 3.5 a factor of 1.25 would give 4.375, so zoom stops at 4
    // and `applied` is about 1.143.
    const qreal next = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    const qreal applied = next / m_zoom;
    // The point under the anchor stays where it is.
    const QPointF fromCentre = anchor - QRectF(rect()).center();
    // The anchor's distance from the picture's centre scales by `applied`; moving the centre by
    // the rest keeps the picture point under the anchor fixed, before the clamp.
    m_offset = fromCentre - (fromCentre - m_offset) * applied;
    m_zoom = next;
    clampOffset();
    update();
}

void CertificateView::panBy(QPointF delta) {
    if (m_state != State::Shown)
        return;
    m_offset += delta;
    clampOffset();
    update();
}

void CertificateView::resetView() {
    m_zoom = 1.0;
    m_offset = {};
    update();
}

void CertificateView::resizeEvent(QResizeEvent *) {
    const QSize hint = m_spinner->sizeHint();
    // The spinner stays centred at its preferred size; re-clamping is needed because a new view
    // size changes the fitted size and the allowed offset.
    m_spinner->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
    clampOffset();
}

void CertificateView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    // The background is painted in every state; in Loading nothing else is drawn, and the spinner
    // child shows on top.
    p.fillRect(rect(), theme.colors.surfaceContainerHighest);
    if (m_state == State::Shown) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Clipping keeps a zoomed picture from painting over the focus ring's surroundings outside
        // the view.
        p.setClipRect(rect());
        p.drawImage(imageRect(), m_image);
    } else if (m_state == State::Unavailable) {
        p.setFont(styledFont(theme, 14, QFont::Normal));
        p.setPen(theme.colors.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Vorschau nicht verfügbar"));
    }
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme.focusRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void CertificateView::wheelEvent(QWheelEvent *event) {
    // One standard wheel notch is 120 units, so one notch zooms by 1.1 and two by 1.21; touchpads
    // can give fractional steps.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || m_state != State::Shown) {
        // Ignored events go on to the parent, for example a scroll area around the dialog.
        event->ignore();
        return;
    }
    zoomBy(std::pow(1.1, steps), event->position());
    event->accept();
}

void CertificateView::mousePressEvent(QMouseEvent *event) {
    // Only the left button starts a drag; the press is accepted either way so it does not reach
    // the parent.
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void CertificateView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragFrom)
        return;
    // Each move pans by the distance since the last event, so the picture follows the pointer.
    panBy(event->position() - *m_dragFrom);
    m_dragFrom = event->position();
}

void CertificateView::mouseReleaseEvent(QMouseEvent *event) {
    // Any button release ends the drag, even one that did not start it.
    m_dragFrom.reset();
    unsetCursor();
    event->accept();
}

void CertificateView::keyPressEvent(QKeyEvent *event) {
    const QPointF centre = QRectF(rect()).center();
    switch (event->key()) {
    case Qt::Key_Plus:
    // '=' also zooms in: on common layouts it is the unshifted key that carries '+'.
    case Qt::Key_Equal:
        zoomBy(kKeyZoomStep, centre);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / kKeyZoomStep, centre);
        break;
    case Qt::Key_0:
        resetView();
        break;
    // An arrow moves the view over the picture, so the picture goes the other way.
    case Qt::Key_Left:
        panBy({kKeyPanStep, 0});
        break;
    case Qt::Key_Right:
        panBy({-kKeyPanStep, 0});
        break;
    case Qt::Key_Up:
        panBy({0, kKeyPanStep});
        break;
    case Qt::Key_Down:
        panBy({0, -kKeyPanStep});
        break;
    default:
        // The base handler ignores keys it does not use, so they reach the dialog, for example to
        // close it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool CertificateView::event(QEvent *event) {
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A pinch's value is the relative change, so 0.1 zooms by 1.1 around the fingers,
            // mapped into view coordinates.
            zoomBy(1 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
            return true;
        }
    }
    return QWidget::event(event);
}

QCoro::Task<> showCertificateDialog(QWidget *context, CertificateSource source,
                                    std::function<QCoro::Task<QByteArray>(QString)> fetch) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // Without a navigator there is nowhere to show the dialog, and the task ends at once.
    if (!navigator)
        co_return;
    auto *dialog = new toolkit::AlertDialog;
    dialog->setObjectName(QStringLiteral("certificateDialog"));
    dialog->setTitle(QStringLiteral("AU-Bescheinigung"));
    auto *view = new CertificateView;
    // 560×420 is the 4:3 area the header promises; `maxWidth` below is derived from it.
    view->setFixedSize(560, 420);
    dialog->setContent(view);
    dialog->addAction(QStringLiteral("Schließen"), QVariant());
    // Tracks the view so a fetch that ends after the view is destroyed does not touch it.
    const QPointer<CertificateView> shownView(view);
    switch (source.kind) {
    case CertificateSource::Kind::Bytes:
        view->setImageData(source.bytes);
        break;
    case CertificateSource::Kind::Refused:
        view->setUnavailable();
        break;
    case CertificateSource::Kind::Address:
        // An address leaves the view in Loading, with its spinner, until the fetch below settles.
        break;
    }
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("AU-Bescheinigung");
    // The picture's 560 px and the dialog's own padding.
    options.maxWidth = 560 + 2 * 24;
    // The dialog is started before fetching so it is on screen while the bytes arrive.
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    if (source.kind == CertificateSource::Kind::Address) {
        try {
            QCoro::Task<QByteArray> fetching = fetch(source.address);
            const QByteArray bytes = co_await std::move(fetching);
            // Bytes that are no picture still end in the fallback inside `setImageData`.
            if (shownView)
                shownView->setImageData(bytes);
        } catch (const std::exception &) {
            // The address is a pre-signed secret: nothing of it is logged.
            if (shownView)
                shownView->setUnavailable();
        }
    }
    // Awaited last, so the caller resumes only once the user closes the dialog.
    co_await std::move(shown);
}

} // namespace quorvel::app::admin
