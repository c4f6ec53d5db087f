#include "toolkit/widgets/text_label.h"

namespace quorvel::toolkit {

QLabel *makeLabel(const QString &text, TextRole role, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, role);
    return label;
}

} // namespace quorvel::toolkit
