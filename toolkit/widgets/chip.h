#pragma once

#include "toolkit/theme/icons.h"

#include <QPushButton>

namespace quorvel::toolkit {

// A compact chip in the theme's chip style; selectable chips are checkable
// buttons (a filter or choice chip). A standard button underneath, so it is
// reached by Tab, toggled by Space and read by screen readers with its state.
class Chip : public QPushButton {
    Q_OBJECT
public:
    enum class Variant { Primary, Secondary };

    explicit Chip(const QString &text, QWidget *parent = nullptr);

    void setSelectable(bool selectable);
    bool isSelectable() const { return isCheckable(); }
    void setSelected(bool selected) { setChecked(selected); }
    bool isSelected() const { return isChecked(); }
    void setVariant(Variant variant);
    void setGlyph(char32_t glyph, ThemeColor color = {}); // 0: none
    // Shows the checkmark glyph in front of the label while selected.
    void setShowCheckmark(bool show);

Q_SIGNALS:
    void selectedChanged(bool selected);

private:
    void refreshIcon();
    char32_t m_glyph = 0;
    ThemeColor m_glyphColor;
    bool m_showCheckmark = false;
};

} // namespace quorvel::toolkit
