/*
 * Ids come from a counter starting at 1 and are never reused. Each registered id maps to its
 * latest frame, which is null until the first publish. Publishing or unregistering emits a signal
 * only for ids that are still registered.
 */
#include "engine/texture_registry.h"

#include <QHash>
#include <QImage>

namespace quorvel::engine {

struct TextureRegistry::Frames {
    QHash<qint64, QImage> images;
};

TextureRegistry::TextureRegistry(QObject *parent)
    : QObject(parent)
    , m_frames(std::make_unique<Frames>()) {}

TextureRegistry::~TextureRegistry() = default;

qint64 TextureRegistry::registerTexture() {
    const qint64 id = m_nextId++;
    // frame() returns a null image until the first publish, and TextureView paints such a texture
    // black.
    m_frames->images.insert(id, QImage());
    return id;
}

void TextureRegistry::unregisterTexture(qint64 id) {
    if (m_frames->images.remove(id) > 0)
        Q_EMIT textureUnregistered(id);
}

bool TextureRegistry::contains(qint64 id) const {
    return m_frames->images.contains(id);
}

void TextureRegistry::publishFrame(qint64 id, const QImage &frame) {
    auto it = m_frames->images.find(id);
    // Frames for unknown or unregistered ids are dropped without a signal.
    if (it == m_frames->images.end())
        return;
    *it = frame;
    Q_EMIT frameAvailable(id);
}

QImage TextureRegistry::frame(qint64 id) const {
    // An unknown id yields a null QImage.
    return m_frames->images.value(id);
}

} // namespace quorvel::engine
