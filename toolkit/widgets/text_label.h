#pragma once

#include "toolkit/theme/text_style.h"

#include <QHash>
#include <QLabel>

namespace quorvel::toolkit {

// A plain text that wraps at word boundaries and remembers its height for
// the widths it was asked about: while a page is built, its layouts ask the
// same widths again and again, and each answer lays the whole text out anew.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    // What the height depends on, as it was when the heights were measured.
    struct Measured {
        QString text;
        QFont font;
        QMargins margins;
        int indent = -1;
        int margin = 0;
        Qt::Alignment alignment;
        bool operator==(const Measured &) const = default;
    };
    mutable Measured m_measured;
    mutable QHash<int, int> m_heights;
};

// A label in one of the theme's text roles (font and colour follow the theme).
QLabel *makeLabel(const QString &text, TextRole role, QWidget *parent = nullptr);

} // namespace quorvel::toolkit
