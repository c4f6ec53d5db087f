#pragma once

#include "app/admin/sick_notes/certificate_source.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::toolkit {
class Spinner;
}

namespace quorvel::app::admin {

// A certificate photo fitted whole into the view, which the administrator
// zooms (0.8x to 4x of the fitted size: wheel, pinch, + and -, 0 resets) and
// pans (drag, arrow keys) while it is larger than the view. Until a picture
// arrives it shows a spinner; without one, "Vorschau nicht verfügbar".
class CertificateView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMinZoom = 0.8;
    static constexpr qreal kMaxZoom = 4.0;

    explicit CertificateView(QWidget *parent = nullptr);

    enum class State { Loading, Shown, Unavailable };
    State state() const { return m_state; }
    // Bytes that are no picture show the fallback.
    void setImageData(const QByteArray &bytes);
    void setUnavailable();

    qreal zoom() const { return m_zoom; }
    QPointF offset() const { return m_offset; }
    // Zooms by `factor` around `anchor` (view coordinates; the point under it stays).
    void zoomBy(qreal factor, QPointF anchor);
    void panBy(QPointF delta);
    void resetView();
    // Where the picture is painted, in view coordinates.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QSizeF fittedSize() const;
    void clampOffset();

    State m_state = State::Loading;
    QImage m_image;
    qreal m_zoom = 1.0;
    QPointF m_offset; // of the picture's centre from the view's centre
    std::optional<QPointF> m_dragFrom;
    toolkit::Spinner *m_spinner = nullptr;
};

// The dialog "AU-Bescheinigung": 560 px wide at 4:3 with the view and the
// action "Schließen". An address is fetched with `fetch` while the dialog
// is open, inline data decoded; completes when it closes.
QCoro::Task<> showCertificateDialog(QWidget *context, CertificateSource source,
                                    std::function<QCoro::Task<QByteArray>(QString)> fetch);

} // namespace quorvel::app::admin
