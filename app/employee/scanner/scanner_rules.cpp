/*
 * Holds the scanner's pure rules: where the scan window lies in the body, and which read values
 * count as serial numbers. Neither function keeps state.
 */
#include "app/employee/scanner/scanner_rules.h"

#include <QRegularExpression>

namespace quorvel::app {

namespace {
constexpr qreal kWindowHeight = 120;
constexpr qreal kWindowWidthShare = 0.8;
constexpr qsizetype kMinLength = 8;
} // namespace

QRectF scanWindowFor(qreal width, qreal height) {
    // Example: width 400 and height 800 give x 40, y 340, 320 wide and 120 high; a body lower than
    // 120 gets a negative top.
    const qreal windowWidth = kWindowWidthShare * width;
    return QRectF((width - windowWidth) / 2, (height - kWindowHeight) / 2, windowWidth, kWindowHeight);
}

std::optional<QString> plausibleScanValue(const QString &rawValue) {
    // Unicode white space too: labels printed with no-break spaces read that way.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression articleNumber(QStringLiteral("^[0-9]{13}$"));
    static const QRegularExpression serialCharacters(QStringLiteral("^[A-Za-z0-9\\-]+$"));

    // Example: " SNR 4711-0815 " becomes "SNR4711-0815", twelve allowed characters, and is
    // returned; "1234567890123" is dropped as exactly 13 digits.
    QString value = rawValue;
    value.remove(whiteSpace);
    value = value.trimmed();
    if (articleNumber.match(value).hasMatch())
        return std::nullopt;
    if (!serialCharacters.match(value).hasMatch())
        return std::nullopt;
    // The length is counted after white space is removed, so "AB 12 34" has six characters and is
    // rejected.
    if (value.size() < kMinLength)
        return std::nullopt;
    return value;
}

} // namespace quorvel::app
