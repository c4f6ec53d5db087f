/*
 * Builds sample files in memory: a PNG drawing of a certificate and a one-page PDF of text lines.
 * certificatePng asks certificatePixel for every pixel and writes the rows unfiltered. It
 * compresses them with qCompress and wraps header, data and end marker with appendChunk, which
 * frames each chunk with its big-endian length and a crc32 over type plus data. certificateDataUri
 * Base64-encodes that PNG into a data URI. minimalPdf escapes each line through winAnsi, places
 * the lines in a content stream inside five numbered objects, and records each object's byte
 * offset for the cross-reference table that ends the file.
 */
#include "devserver/sample_files.h"

#include <QtEndian>

#include <array>

namespace quorvel::devserver {

namespace {

// --- PNG ---

quint32 crc32(const QByteArray &bytes) {
    // The lookup table is built once, on the first call, by a lambda. Each entry is its byte value
    // shifted right eight times, with the constant XOR-ed in whenever a set low bit drops out.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted again at the end, as the PNG chunk CRC
    // requires, so an empty input returns zero.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendUint32(QByteArray &out, quint32 value) {
    char bytes[4];
    // PNG stores lengths, sizes and CRCs most significant byte first; for example, 180 is written
    // as 00 00 00 B4.
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// A chunk is length, four type bytes, data and CRC. The length counts only the data, but the CRC
// covers type and data together, which is why both are joined in typed first. type must point to
// at least four bytes.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data) {
    appendUint32(png, quint32(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    png.append(typed);
    appendUint32(png, crc32(typed));
}

struct Rgb {
    quint8 r, g, b;
};

const std::array<Rgb, 4> kHeadColours = {
    {{0x1E, 0x5A, 0xA8}, {0x2E, 0x7D, 0x32}, {0xC6, 0x28, 0x28}, {0x6A, 0x1B, 0x9A}}};

// Tests regions in a fixed order: a two-pixel grey frame, the head band, the text bars, the stamp
// ring, and otherwise paper. The first match wins, so the frame covers anything beneath it and
// bars hide the ring where they overlap. variant picks the head colour by modulo and shifts the
// bar lengths.
Rgb certificatePixel(int variant, int x, int y, int width, int height) {
    const Rgb paper{0xFB, 0xFA, 0xF5};
    const Rgb ink{0x8A, 0x8F, 0x98};
    const Rgb head = kHeadColours[size_t(variant) % kHeadColours.size()];
    // With the default 180 by 240, the margin is 15 and the head spans rows 15 to 38 and columns
    // 15 to 164.
    const int margin = width / 12;
    if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2)
        return {0xC8, 0xC8, 0xC8}; // the sheet's edge
    if (y >= margin && y < margin + height / 10 && x >= margin && x < width - margin)
        return head;
    // Lines of text: bars of varying length below the head.
    const int firstLine = margin + height / 10 + height / 20;
    const int lineStep = height / 16;
    // With the defaults, firstLine is 15 + 24 + 12 = 51 and lineStep is 15, so bars are drawn on
    // rows 51 up to 194.
    if (y >= firstLine && y < height - 3 * lineStep) {
        const int line = (y - firstLine) / lineStep;
        const int within = (y - firstLine) % lineStep;
        const int length = (width - 2 * margin) * (55 + (line * 37 + variant * 11) % 45) / 100;
        // Only the top third of each step is inked, which leaves gaps between the bars: with a
        // step of 15, rows 0 to 4 of each step.
        if (within < lineStep / 3 && x >= margin && x < margin + length)
            return ink;
    }
    // A round stamp in the lower right corner.
    const int cx = width - 2 * margin - width / 8;
    // With the defaults, the stamp centre is at 128, 192 and the radius is 25.
    const int cy = height - 2 * margin - width / 10;
    const int radius = width / 7;
    const int dx = x - cx;
    const int dy = y - cy;
    const int distance = dx * dx + dy * dy;
    // The ring takes squared distances from (radius-3)² to radius², for example 484 to 625, which
    // leaves a band about three pixels wide.
    if (distance <= radius * radius && distance >= (radius - 3) * (radius - 3))
        return head;
    return paper;
}

// --- PDF ---

// WinAnsiEncoding for the characters German documents need.
QByteArray winAnsi(const QString &text) {
    QByteArray out;
    // Each UTF-16 unit yields one or two bytes, so both surrogate halves of a character beyond the
    // basic plane become "?".
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The euro sign and the en dash are the only two characters mapped to bytes outside their
        // own code point; WinAnsi places them at 0x80 and 0x96.
        if (u == u'€')
            out.append(char(0x80));
        else if (u == u'\u2013')
            out.append(char(0x96));
        else if (u >= 0x20 && u < 0x7F) {
            // Parentheses and backslash would end or escape a PDF literal string, so they get a
            // backslash; for example, a(b) becomes a\(b\).
            if (u == u'(' || u == u')' || u == u'\\')
                out.append('\\');
            // Code points A0 to FF pass through as one byte because WinAnsi matches Latin-1 there;
            // control codes, 7F to 9F and anything higher become "?".
            out.append(char(u));
        } else if (u >= 0xA0 && u <= 0xFF)
            out.append(char(u));
        else
            out.append('?');
    }
    return out;
}

} // namespace

QByteArray certificatePng(int variant, int width, int height) {
    QByteArray raw;
    // Each row is one filter byte plus three bytes per pixel, so 180 by 240 needs 541 × 240 =
    // 129840 bytes.
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Filter type 0 makes the decoder take the bytes as they are, so no predictor has to be
        // computed.
        raw.append('\0'); // filter type None
        for (int x = 0; x < width; ++x) {
            const Rgb pixel = certificatePixel(variant, x, y, width, height);
            raw.append(char(pixel.r));
            raw.append(char(pixel.g));
            raw.append(char(pixel.b));
        }
    }
    QByteArray header;
    appendUint32(header, quint32(width));
    appendUint32(header, quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(2)); // colour type RGB
    header.append(char(0)); // compression
    header.append(char(0)); // filter
    header.append(char(0)); // no interlace

    // qCompress gives a zlib stream behind a four-byte length of its own.
    const QByteArray zlib = qCompress(raw, 9).mid(4);

    // Every PNG starts with this fixed signature, followed by chunks in the order IHDR, IDAT,
    // IEND.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    // IEND carries no data, so its length field is zero and its CRC covers only the type.
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QString certificateDataUri(int variant) {
    // Base64 output is plain ASCII, so fromLatin1 keeps it unchanged; the image uses the default
    // 180 by 240 size.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(certificatePng(variant).toBase64());
}

QByteArray minimalPdf(const QStringList &lines) {
    // Opens a text block, selects font F1 at 18 points and moves to 72, 770, near the top left of
    // the A4 page measured in points.
    QByteArray content("BT\n");
    content.append("/F1 18 Tf\n72 770 Td\n");
    // The first line is the title at 18 points. The second switches to 11 points and drops 30, and
    // each later line drops 18, so three lines sit at y 770, 740 and 722. An empty list gives a
    // blank page.
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 1)
            content.append("/F1 11 Tf\n0 -30 Td\n");
        else if (i > 1)
            content.append("0 -18 Td\n");
        content.append('(' + winAnsi(lines.at(i)) + ") Tj\n");
    }
    content.append("ET\n");

    // Objects are numbered from 1 by position: catalog 1, pages 2, page 3, font 4, content 5. The
    // "n 0 R" references rely on this order. The stream length is content's byte count; content
    // ends with its own newline before endstream.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };

    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each offset is taken before the object is written, because the cross-reference table
        // needs the byte where "n 0 obj" begins.
        offsets.append(pdf.size());
        pdf.append(QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n");
    }
    const qsizetype xref = pdf.size();
    // The count includes the free object 0, hence size plus one; with five objects this reads "0
    // 6".
    pdf.append("xref\n0 " + QByteArray::number(objects.size() + 1) + "\n");
    pdf.append("0000000000 65535 f \n");
    for (const qsizetype offset : offsets)
        pdf.append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    pdf.append("trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\n");
    // startxref holds the byte offset of "xref", so a reader can find the table by reading from
    // the end of the file.
    pdf.append("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return pdf;
}

} // namespace quorvel::devserver
