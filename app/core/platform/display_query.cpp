/*
 * Application half of the display query. Each call sends its method with null arguments on the
 * display channel through platform_call::callAndRead, then turns the CBOR reply into a point or
 * into Display values. A reply of the wrong shape becomes a "bad-reply" PlatformException. The
 * default constructor reads Platform::messenger() once, at construction.
 */
#include "app/core/platform/display_query.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/display_query/display_query_channel.h"

#include <QCborArray>
#include <QCborMap>

namespace quorvel::app {

namespace {

namespace dq = plugins::display_query;

QString channel() {
    return QString::fromLatin1(dq::kChannel);
}

// The id must be text and the size must be {width, height}. The name falls back to the id. The
// position and visible fields stay empty when they are missing, and scaleFactor stays 1.0 unless
// the reply gives a number. A reply that is not a map yields an empty map from toMap, so the id
// and size tests fail as well.
std::optional<Display> readDisplay(const QCborValue &reply) {
    const QCborMap map = reply.toMap();
    const QCborValue id = map.value(QLatin1String(dq::kKeyId));
    const QCborValue name = map.value(QLatin1String(dq::kKeyName));
    const std::optional<QSizeF> size = platform_call::readSize(map.value(QLatin1String(dq::kKeySize)));
    if (!reply.isMap() || !id.isString() || !size)
        return std::nullopt;
    Display display;
    display.id = id.toString();
    display.name = name.isString() ? name.toString() : display.id;
    display.size = *size;
    display.position = platform_call::readPoint(map.value(QLatin1String(dq::kKeyPosition)));
    display.visiblePosition = platform_call::readPoint(map.value(QLatin1String(dq::kKeyVisiblePosition)));
    display.visibleSize = platform_call::readSize(map.value(QLatin1String(dq::kKeyVisibleSize)));
    const QCborValue scale = map.value(QLatin1String(dq::kKeyScaleFactor));
    if (scale.isDouble() || scale.isInteger())
        display.scaleFactor = scale.toDouble();
    return display;
}

// All or nothing: a single malformed entry makes the whole reply bad, while an empty array gives
// an empty list.
std::optional<QList<Display>> readDisplays(const QCborValue &reply) {
    if (!reply.isArray())
        return std::nullopt;
    QList<Display> displays;
    for (const QCborValue &entry : reply.toArray()) {
        std::optional<Display> display = readDisplay(entry);
        if (!display)
            return std::nullopt;
        displays.append(std::move(*display));
    }
    return displays;
}

} // namespace

DisplayQuery::DisplayQuery()
    : DisplayQuery(Platform::messenger()) {}

// The messenger is not owned. When it is null, each call fails with MissingPluginException.
DisplayQuery::DisplayQuery(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

QCoro::Task<QPointF> DisplayQuery::getCursorScreenPoint() const {
    return platform_call::callAndRead<QPointF>(m_messenger, channel(),
                                               QString::fromLatin1(dq::kGetCursorScreenPoint),
                                               QCborValue(nullptr), platform_call::readPoint);
}

QCoro::Task<QList<Display>> DisplayQuery::getAllDisplays() const {
    return platform_call::callAndRead<QList<Display>>(
        m_messenger, channel(), QString::fromLatin1(dq::kGetAllDisplays), QCborValue(nullptr), readDisplays);
}

QCoro::Task<Display> DisplayQuery::getPrimaryDisplay() const {
    return platform_call::callAndRead<Display>(m_messenger, channel(),
                                               QString::fromLatin1(dq::kGetPrimaryDisplay),
                                               QCborValue(nullptr), readDisplay);
}

} // namespace quorvel::app
