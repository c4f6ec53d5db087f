/*
 * Application half of the image picker. It turns ImagePickOptions into a CBOR argument map and
 * reads a reply of null or {path, name} into an optional PickedImage, as the contract in the
 * header describes.
 */
#include "app/core/platform/image_picker.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"

#include <QCborMap>

namespace quorvel::app {

namespace {

std::optional<std::optional<PickedImage>> readPicked(const QCborValue &reply) {
    // A null reply is a cancel: a present outer optional holding an empty inner, so it is not
    // treated as a bad reply.
    if (reply.isNull())
        return std::optional<PickedImage>();
    const QCborMap map = reply.toMap();
    const QCborValue path = map.value(QLatin1String("path"));
    const QCborValue name = map.value(QLatin1String("name"));
    if (!path.isString() || !name.isString())
        return std::nullopt;
    return std::optional<PickedImage>(PickedImage{path.toString(), name.toString()});
}

} // namespace

ImagePicker::ImagePicker()
    : ImagePicker(Platform::messenger()) {}

ImagePicker::ImagePicker(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

QCoro::Task<std::optional<PickedImage>> ImagePicker::pickImage(ImagePickOptions options) const {
    // Each enum maps to its text by a single comparison, so any source other than Camera is sent
    // as "gallery" and any camera other than Rear as "front".
    QCborMap arguments{
        {QLatin1String("source"),
         options.source == ImageSource::Camera ? QStringLiteral("camera") : QStringLiteral("gallery")},
        {QLatin1String("preferredCamera"),
         options.preferredCamera == CameraDevice::Rear ? QStringLiteral("rear") : QStringLiteral("front")},
    };
    // Optional limits are sent only when set. The test is for presence, so a set maxWidth of 0 is
    // still sent.
    if (options.maxWidth)
        arguments.insert(QLatin1String("maxWidth"), *options.maxWidth);
    if (options.imageQuality)
        arguments.insert(QLatin1String("imageQuality"), *options.imageQuality);
    return platform_call::callAndRead<std::optional<PickedImage>>(
        m_messenger, QString::fromLatin1(image_picker::kChannel),
        QString::fromLatin1(image_picker::kPickImage), arguments, readPicked);
}

} // namespace quorvel::app
