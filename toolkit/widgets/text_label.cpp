/*
 * Builds plain-text labels in a theme role, and a word-wrapping label that caches heightForWidth
 * answers per width until the inputs to the measurement change.
 */
#include "toolkit/widgets/text_label.h"

namespace quorvel::toolkit {

QLabel *makeLabel(const QString &text, TextRole role, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, role);
    return label;
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    const Measured now{text(), font(), contentsMargins(), indent(), margin(), alignment()};
    // Any change in text, font, margins, indent or alignment drops every stored height, because
    // each one was measured with the old values.
    if (!(now == m_measured)) {
        m_measured = now;
        m_heights.clear();
    }
    const auto known = m_heights.constFind(width);
    if (known != m_heights.constEnd())
        return *known;
    const int height = QLabel::heightForWidth(width);
    // A window being resized asks ever new widths: only the latest are kept.
    if (m_heights.size() >= 16)
        m_heights.clear();
    m_heights.insert(width, height);
    return height;
}

} // namespace quorvel::toolkit
