#pragma once

#include <QPointer>
#include <QWidget>

namespace quorvel::engine {

class TextureRegistry;

// Draws the current frame of one texture, scaled to cover the widget and
// centred (the part that does not fit is cut off).
class TextureView : public QWidget {
    Q_OBJECT
public:
    TextureView(TextureRegistry *registry, qint64 textureId, QWidget *parent = nullptr);
    qint64 textureId() const { return m_id; }
    void setTextureId(qint64 id);
    QImage currentFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TextureRegistry> m_registry;
    qint64 m_id;
};

// The rectangle of an image of `source` size drawn to cover `target`, centred.
QRectF coverRect(const QSizeF &source, const QSizeF &target);

} // namespace quorvel::engine
