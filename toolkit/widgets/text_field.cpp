/*
 * Paints a leading icon into a line edit's left text margin. Setting the icon reserves room in
 * that margin, and each paint lets QLineEdit draw first, then draws the icon over the reserved
 * space, centred vertically in the contents rect and greyed when the field is disabled.
 */
#include "toolkit/widgets/text_field.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace quorvel::toolkit {

namespace {
constexpr int kIconPadding = 6; // either side of the icon, as QLineEdit spaces its actions
} // namespace

TextField::TextField(QWidget *parent)
    : QLineEdit(parent) {}

TextField::TextField(const QIcon &leadingIcon, QWidget *parent)
    : QLineEdit(parent) {
    setLeadingIcon(leadingIcon);
}

void TextField::setLeadingIcon(const QIcon &icon) {
    m_leadingIcon = icon;
    updateMargins();
    update();
}

int TextField::iconSize() const {
    return style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

void TextField::updateMargins() {
    QMargins margins = textMargins();
    margins.setLeft(margins.left() - m_reserved);
    // The old reservation is taken off before the new one is added, so a left margin set by other
    // code is kept. A 16 px icon reserves 16 + 2 * 6 = 28 px; a null icon reserves 0.
    m_reserved = m_leadingIcon.isNull() ? 0 : iconSize() + 2 * kIconPadding;
    margins.setLeft(margins.left() + m_reserved);
    setTextMargins(margins);
}

void TextField::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    if (m_leadingIcon.isNull())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int size = iconSize();
    const QRect box(contents.left() + kIconPadding, contents.top() + (contents.height() - size) / 2, size,
                    size);
    QPainter painter(this);
    m_leadingIcon.paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace quorvel::toolkit
