/*
 * Turns CBOR call arguments into start options, a scan window or a zoom scale, and turns session
 * info, facings and detected barcodes back into CBOR. Each reader goes through argumentMap and the
 * field helpers. These throw a PlatformException with the bad-args code at the first field that
 * has the wrong kind, lies out of range or is missing where it is required. A reader therefore
 * either returns a complete value or throws.
 */
#include "plugins/barcode_scanner/scanner/scanner_messages.h"

#include "plugins/barcode_scanner/scanner/scanner_protocol.h"

#include "engine/errors.h"

#include <cmath>

namespace quorvel::plugins::barcode_scanner {

namespace {

QString key(const char *name) {
    return QLatin1String(name);
}

[[noreturn]] void invalid(const QString &message) {
    throw engine::PlatformException(key(native::kBadArgs), message);
}

[[noreturn]] void invalidField(const char *field) {
    invalid(QStringLiteral("Ungültige Angabe: %1").arg(QLatin1String(field)));
}

// Null stands for "no arguments"; anything else must be a map.
QCborMap argumentMap(const QCborValue &arguments) {
    if (arguments.isNull() || arguments.isUndefined())
        return {};
    if (!arguments.isMap())
        invalidField("arguments");
    return arguments.toMap();
}

bool isAbsent(const QCborValue &value) {
    return value.isUndefined() || value.isNull();
}

// The field is required, because an absent entry is neither integer nor double. NaN and infinities
// are refused, and integers are widened to double.
double number(const QCborMap &map, const char *field) {
    const QCborValue value = map.value(key(field));
    if (!value.isInteger() && !value.isDouble())
        invalidField(field);
    const double result = value.toDouble();
    if (!std::isfinite(result))
        invalidField(field);
    return result;
}

std::optional<ScanWindow> scanWindowOf(const QCborMap &map) {
    const QCborValue window = map.value(key(kArgScanWindow));
    if (isAbsent(window))
        return std::nullopt;
    if (!window.isMap())
        invalidField(kArgScanWindow);
    const QCborMap rect = window.toMap();
    ScanWindow result;
    result.rect = QRectF(number(rect, kKeyLeft), number(rect, kKeyTop), number(rect, kKeyWidth),
                         number(rect, kKeyHeight));
    // Zero or negative width or height is refused; the position may be any finite value.
    if (!(result.rect.width() > 0) || !(result.rect.height() > 0))
        invalidField(kArgScanWindow);
    const QCborValue view = map.value(key(kArgViewSize));
    // The view size is read only when a window is present. Without one, viewSize stays empty and
    // the rectangle counts as frame pixels.
    if (!isAbsent(view)) {
        if (!view.isMap())
            invalidField(kArgViewSize);
        result.viewSize = QSizeF(number(view.toMap(), kKeyWidth), number(view.toMap(), kKeyHeight));
        if (!(result.viewSize.width() > 0) || !(result.viewSize.height() > 0))
            invalidField(kArgViewSize);
    }
    return result;
}

QList<Symbology> formatsOf(const QCborMap &map) {
    const QCborValue value = map.value(key(kArgFormats));
    if (isAbsent(value))
        return allSymbologies();
    // An explicit empty list is refused, while an absent list means every symbology.
    if (!value.isArray() || value.toArray().isEmpty())
        invalidField(kArgFormats);
    QList<Symbology> formats;
    for (const QCborValue &item : value.toArray()) {
        if (!item.isString())
            invalidField(kArgFormats);
        const std::optional<Symbology> symbology = symbologyFromName(item.toString());
        if (!symbology)
            invalid(QStringLiteral("Das Format %1 wird nicht unterstützt.").arg(item.toString().left(40)));
        // Duplicates are dropped and the first order is kept, so ["ean8", "code39", "ean8"] gives
        // Ean8, Code39.
        if (!formats.contains(*symbology))
            formats.append(*symbology);
    }
    return formats;
}

CameraFacing facingOf(const QCborMap &map) {
    const QCborValue value = map.value(key(kArgFacing));
    // An absent facing means Back. Any other value, including one of another kind, falls through
    // to the refusal below.
    if (isAbsent(value) || value == QCborValue(key(kFacingBack)))
        return CameraFacing::Back;
    if (value == QCborValue(key(kFacingFront)))
        return CameraFacing::Front;
    // invalidField never returns, so no return statement is needed after it.
    invalidField(kArgFacing);
}

} // namespace

StartOptions readStartOptions(const QCborValue &arguments) {
    const QCborMap map = argumentMap(arguments);
    StartOptions options;
    options.scanWindow = scanWindowOf(map);
    options.formats = formatsOf(map);
    options.facing = facingOf(map);
    return options;
}

std::optional<ScanWindow> readScanWindow(const QCborValue &arguments) {
    return scanWindowOf(argumentMap(arguments));
}

double readZoomScale(const QCborValue &arguments) {
    // The zoom is required and is a scale from 0 to 1, both ends included.
    const double zoom = number(argumentMap(arguments), kArgZoom);
    if (zoom < 0 || zoom > 1)
        invalidField(kArgZoom);
    return zoom;
}

QCborMap sessionInfoToCbor(const SessionInfo &info) {
    return QCborMap{
        {key(kKeyTextureId), info.textureId},
        {key(kKeySize), QCborMap{{key(kKeyWidth), double(info.frameSize.width())},
                                 {key(kKeyHeight), double(info.frameSize.height())}}},
        {key(kKeyTorchAvailable), info.torchSupported},
    };
}

QString facingName(CameraFacing facing) {
    switch (facing) {
    case CameraFacing::Back:
        return key(kFacingBack);
    case CameraFacing::Front:
        return key(kFacingFront);
    case CameraFacing::Unknown:
        break;
    }
    // Unknown, and any value outside the listed enumerators, maps to the native unknown name.
    return key(native::kFacingUnknown);
}

QCborArray barcodesToCbor(const QList<DetectedBarcode> &barcodes) {
    QCborArray list;
    for (const DetectedBarcode &barcode : barcodes) {
        QCborMap item;
        // A barcode without a raw value gets no rawValue key at all, not a null entry.
        if (barcode.rawValue)
            item.insert(key(kKeyRawValue), *barcode.rawValue);
        item.insert(key(kKeyFormat), symbologyName(barcode.format));
        list.append(item);
    }
    return list;
}

} // namespace quorvel::plugins::barcode_scanner
