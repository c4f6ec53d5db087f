/*
 * Paints a black background, then the registry's current frame for its id, placed by coverRect. A
 * repaint follows only when the registry signals a frame for this id, or when the id changes.
 */
#include "engine/texture_view.h"

#include "engine/texture_registry.h"

#include <QPainter>

namespace quorvel::engine {

QRectF coverRect(const QSizeF &source, const QSizeF &target) {
    // An empty source or target size gives an empty rectangle, so nothing visible is drawn.
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The larger ratio makes the image fill both dimensions: 640x480 into 800x800 gives scale
    // 1.667, size 1066.7x800, offset (-133.3, 0).
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF size = source * scale;
    return {QPointF((target.width() - size.width()) / 2, (target.height() - size.height()) / 2), size};
}

TextureView::TextureView(TextureRegistry *registry, qint64 textureId, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_id(textureId) {
    // Safe to declare opaque because paintEvent fills every pixel black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(registry, &TextureRegistry::frameAvailable, this, [this](qint64 id) {
        if (id == m_id)
            update();
    });
}

void TextureView::setTextureId(qint64 id) {
    m_id = id;
    update();
}

QImage TextureView::currentFrame() const {
    // A destroyed registry yields a null image, which leaves the view black.
    return m_registry ? m_registry->frame(m_id) : QImage();
}

void TextureView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage image = currentFrame();
    if (image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(coverRect(image.size(), size()), image);
}

} // namespace quorvel::engine
