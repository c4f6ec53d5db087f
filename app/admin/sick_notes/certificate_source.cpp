/*
 * Sorts a note's image text into an address to fetch, an address that is refused, or inline bytes,
 * or rejects it. Address texts go no further than a prefix check and `isAllowedCertificateUrl`;
 * every other text must pass as ASCII Base64 through `strictBase64` to become bytes.
 */
#include "app/admin/sick_notes/certificate_source.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

namespace {

std::optional<QByteArray> strictBase64(QByteArrayView text) {
    // The variant alphabet (minus, underscore) is taken too, never both in one text.
    const bool urlAlphabet = text.contains('-') || text.contains('_');
    const QByteArray::Base64Options options =
        (urlAlphabet ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding) |
        QByteArray::AbortOnBase64DecodingErrors;
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(text.toByteArray(), options);
    // Decoding to zero bytes counts as failure, so a payload of only padding gives none rather
    // than an empty picture.
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}

} // namespace

std::optional<CertificateSource> certificateImageFor(const QString &image) {
    const QString text = image.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(u"http://") || text.startsWith(u"https://")) {
        CertificateSource source;
        source.kind = isAllowedCertificateUrl(text) ? CertificateSource::Kind::Address
                                                    : CertificateSource::Kind::Refused;
        source.address = text;
        return source;
    }
    // For "data:image/png;base64,<data>" only "<data>" is kept; a text without a comma is taken
    // whole.
    const qsizetype comma = text.lastIndexOf(u',');
    const QString data = comma >= 0 ? text.mid(comma + 1) : text;
    // Base64 is ASCII: any other character fails the text.
    for (const QChar c : data) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const std::optional<QByteArray> bytes = strictBase64(data.toLatin1());
    if (!bytes)
        return std::nullopt;
    CertificateSource source;
    source.kind = CertificateSource::Kind::Bytes;
    source.bytes = *bytes;
    return source;
}

} // namespace quorvel::app::admin
