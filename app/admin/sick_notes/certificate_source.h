#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel::app::admin {

// Where a certificate's picture comes from.
struct CertificateSource {
    enum class Kind {
        Address, // fetched from `address` (https, or http on loopback)
        Bytes,   // decoded inline data in `bytes`
        Refused, // an http(s) address that may not be fetched: the dialog says the preview is unavailable
    };
    Kind kind = Kind::Bytes;
    QString address;
    QByteArray bytes;
};

// The source of a note's `image` text, or none:
// - trimmed; empty gives none;
// - text that begins with "http://" or "https://" (exactly so) is an
//   address; only https and loopback http are fetched, any other is Refused;
// - anything else is Base64, after the last comma when there is one (the
//   header of a data URI), decoded strictly (padding optional, both
//   alphabets); text that does not decode, or decodes to nothing, gives none.
//   So file:, qrc: and data: texts never reach the network.
std::optional<CertificateSource> certificateImageFor(const QString &image);

} // namespace quorvel::app::admin
