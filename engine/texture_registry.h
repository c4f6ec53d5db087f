#pragma once

#include <QHash>
#include <QImage>
#include <QObject>

namespace quorvel::engine {

// Frames that a native half publishes (camera pictures) and the App draws.
// A texture is known to both sides by its id only; each frame is handed over
// as an image value, never as a pointer into the producer's buffers.
class TextureRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    qint64 registerTexture();
    void unregisterTexture(qint64 id);
    bool contains(qint64 id) const { return m_frames.contains(id); }

    // Replaces the texture's current frame and tells the App about it.
    void publishFrame(qint64 id, const QImage &frame);
    QImage frame(qint64 id) const { return m_frames.value(id); }

Q_SIGNALS:
    void frameAvailable(qint64 id);
    void textureUnregistered(qint64 id);

private:
    qint64 m_nextId = 1;
    QHash<qint64, QImage> m_frames;
};

} // namespace quorvel::engine
