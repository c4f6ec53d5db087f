#pragma once

#include <QString>
#include <QStringView>

namespace quorvel::app::admin {

// Which characters a folded search text holds, one bit per letter, digit
// and the usual signs of names and addresses, one bit for every other
// character. A text can hold a query only if its mask holds the query's: a
// keystroke rejects most texts without reading them, and a one-letter query
// with a bit of its own is decided by the mask alone.
inline int textMaskBit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'0' && u <= u'9')
        return 26 + (u - u'0');
    switch (u) {
    case u'ä':
        return 36;
    case u'ö':
        return 37;
    case u'ü':
        return 38;
    case u'ß':
        return 39;
    case u'.':
        return 40;
    case u'@':
        return 41;
    case u' ':
        return 42;
    case u',':
        return 43;
    case u'-':
        return 44;
    case u'_':
        return 45;
    default:
        return 63;
    }
}

inline quint64 textMask(QStringView text) {
    quint64 mask = 0;
    for (const QChar c : text)
        mask |= quint64(1) << textMaskBit(c);
    return mask;
}

// A folded query with its mask.
struct MaskedQuery {
    QString text;
    quint64 mask = 0;
    bool maskDecides = false; // one character with a bit of its own

    explicit MaskedQuery(QString query)
        : text(std::move(query))
        , mask(textMask(text))
        , maskDecides(text.size() == 1 && textMaskBit(text.at(0)) != 63) {}

    // Whether the text with `textMask` holds the query.
    bool heldBy(quint64 textMaskOfText, const QString &folded) const {
        if ((textMaskOfText & mask) != mask)
            return false;
        return maskDecides || folded.contains(text);
    }
};

} // namespace quorvel::app::admin
