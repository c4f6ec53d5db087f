#pragma once

#include <QObject>

#include <memory>

class QImage;

namespace quorvel::engine {

// Frames that a native half publishes (camera pictures) and the App draws.
// A texture is known to both sides by its id only; each frame is handed over
// as an image value, never as a pointer into the producer's buffers.
// The images stay out of this header, so code that only passes a registry on
// needs no QtGui.
class TextureRegistry : public QObject {
    Q_OBJECT
public:
    explicit TextureRegistry(QObject *parent = nullptr);
    ~TextureRegistry() override;

    qint64 registerTexture();
    void unregisterTexture(qint64 id);
    bool contains(qint64 id) const;

    // Replaces the texture's current frame and tells the App about it.
    void publishFrame(qint64 id, const QImage &frame);
    QImage frame(qint64 id) const;

Q_SIGNALS:
    void frameAvailable(qint64 id);
    void textureUnregistered(qint64 id);

private:
    struct Frames;
    qint64 m_nextId = 1;
    std::unique_ptr<Frames> m_frames;
};

} // namespace quorvel::engine
