/*
 * Supplies the pieces of the six-box code entry: a box-width formula, a scan for a six-digit code
 * in text, and CodeDigitBox. CodeDigitBox is a line edit that strips non-digits and reports each
 * changed user edit through one of its callbacks, chosen by how many digits remain. m_previous
 * holds the last known value. setDigit writes it directly and does not emit textEdited, so values
 * set by code produce no reports.
 */
#include "app/signin/code_digit_box.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace quorvel::app {

namespace {
constexpr int kBoxHeight = 60;
} // namespace

int codeDigitBoxWidth(int availableWidth) {
    // For example, 500 gives 450/6 = 75, clamped to 64. 0 gives -50/6 = -8, clamped to 42, the
    // width used before any layout runs.
    return std::clamp((availableWidth - 50) / 6, 42, 64);
}

std::optional<QString> findCodeInText(const QString &text) {
    // The lookarounds reject longer runs. In "1234567 oder 654321", no six digits inside the
    // seven-digit run qualify, so "654321" is returned.
    static const QRegularExpression pattern(QStringLiteral("(?<!\\d)(\\d{6})(?!\\d)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

CodeDigitBox::CodeDigitBox(int index, Callbacks callbacks, QWidget *parent)
    : QLineEdit(parent)
    , m_index(index)
    , m_callbacks(std::move(callbacks)) {
    setObjectName(QStringLiteral("codeDigitBox%1").arg(index));
    setAccessibleName(QStringLiteral("Ziffer %1 von 6").arg(index + 1));
    setAlignment(Qt::AlignCenter);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    // The box starts at the minimum width of 42. The row widens it later through setBoxWidth.
    setFixedSize(codeDigitBoxWidth(0), kBoxHeight);
    connect(this, &QLineEdit::textEdited, this, &CodeDigitBox::onEdited);
    connect(this, &QLineEdit::returnPressed, this, [this]() {
        if (m_callbacks.onComplete)
            m_callbacks.onComplete();
    });
    // The font and style sheet are rebuilt whenever the theme changes.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { applyTheme(); });
}

void CodeDigitBox::setDigit(const QString &digit) {
    m_previous = digit;
    setText(digit);
}

void CodeDigitBox::setBoxWidth(int width) {
    setFixedSize(width, kBoxHeight);
}

void CodeDigitBox::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    // Typing into a box that holds a digit replaces it; the click that gave
    // the focus would otherwise drop the selection again.
    QTimer::singleShot(0, this, [this]() {
        if (hasFocus())
            selectAll();
    });
}

void CodeDigitBox::onEdited(const QString &edited) {
    // Digits only: everything else the user types or pastes is dropped, and
    // an edit that leaves the digits as they were changes nothing.
    static const QRegularExpression nonDigit(QStringLiteral("\\D"));
    QString digits = edited;
    digits.remove(nonDigit);
    const QString before = m_previous;
    if (digits != edited)
        setText(digits);
    m_previous = digits;
    // For example, a box holding "3" that receives "3a" filters back to "3" and reports nothing.
    if (digits == before)
        return;
    // Two or more digits count as a paste. This also covers typing a second digit into a box whose
    // content is not selected, as in "4" plus "7", which gives "47".
    if (digits.size() >= 2) {
        if (m_callbacks.onPaste)
            m_callbacks.onPaste(digits.trimmed());
    } else if (digits.isEmpty()) {
        if (m_callbacks.onEmpty)
            m_callbacks.onEmpty();
    } else {
        // The focus moves on first, and then the owner checks whether all boxes are filled.
        if (m_callbacks.onFilled)
            m_callbacks.onFilled();
        if (m_callbacks.onComplete)
            m_callbacks.onComplete();
    }
}

void CodeDigitBox::applyTheme() {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    // The fill is the highest surface container at half opacity.
    const QColor fill = toolkit::withOpacity(t.colors.surfaceContainerHighest, 0.5);
    toolkit::TextStyle digit = t.textTheme.headlineMedium;
    digit.size = 24;
    digit.weight = QFont::DemiBold;
    setFont(digit.font(t.fontFamily));
    // The focused border is 2px, against 1px otherwise, and padding stays 0 so the digit remains
    // centred in the fixed 60 px height.
    setStyleSheet(QString(u"QLineEdit { background-color: " % toolkit::cssColor(fill) % u"; color: " %
                          toolkit::cssColor(t.colors.onSurface) % u"; border: 1px solid " %
                          toolkit::cssColor(t.input.border) % u"; border-radius: 12px; padding: 0px; " %
                          toolkit::cssFont(digit) %
                          u" }"
                          u"QLineEdit:hover { border-color: " %
                          toolkit::cssColor(t.input.hoverBorder) %
                          u"; }"
                          u"QLineEdit:focus { border: 2px solid " %
                          toolkit::cssColor(t.input.focusedBorder) % u"; padding: 0px; }"));
}

} // namespace quorvel::app
