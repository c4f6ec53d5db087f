#include "engine/texture_registry.h"

namespace quorvel::engine {

qint64 TextureRegistry::registerTexture()
{
    const qint64 id = m_nextId++;
    m_frames.insert(id, QImage());
    return id;
}

void TextureRegistry::unregisterTexture(qint64 id)
{
    if (m_frames.remove(id) > 0)
        Q_EMIT textureUnregistered(id);
}

void TextureRegistry::publishFrame(qint64 id, const QImage &frame)
{
    auto it = m_frames.find(id);
    if (it == m_frames.end())
        return;
    *it = frame;
    Q_EMIT frameAvailable(id);
}

} // namespace quorvel::engine
