/*
 * Builds the application style sheet for a theme as one string of rule blocks, one helper per
 * control family. Most blocks select controls by a dynamic property; inputs and popups match by
 * class. buildStyleSheet joins the blocks in a fixed order, with the focus-ring rule after the
 * button rules. Colours, padding and fonts pass through cssColor, cssPadding and cssFont, which
 * screens may also use. After a control's property changes, repolish makes Qt read the sheet for
 * it again.
 */
#include "toolkit/theme/style_sheet.h"

#include "toolkit/theme/theme_data.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorvel::toolkit {

// Unpolish followed by polish drops the widget's computed style-sheet look and works it out again
// from its current property values; without this a changed dynamic property would not show.
void repolish(QWidget *widget) {
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QString cssColor(const QColor &color) {
    // An invalid colour, such as a default-constructed QColor, becomes transparent. Otherwise the
    // alpha is written as an integer from 0 to 255: QColor(255, 0, 0, 128) gives "rgba(255, 0, 0,
    // 128)".
    if (!color.isValid())
        return QStringLiteral("transparent");
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString cssPadding(const QMargins &m) {
    // CSS order is top, right, bottom, left, while QMargins is built as left, top, right, bottom:
    // QMargins(4, 8, 12, 16) gives "8px 12px 16px 4px".
    return QStringLiteral("%1px %2px %3px %4px").arg(m.top()).arg(m.right()).arg(m.bottom()).arg(m.left());
}

QString cssFont(const TextStyle &style, const QString &family) {
    // The size is rounded to whole pixels (14.5 gives 15). An empty family leaves font-family out,
    // so the widget's inherited family stays.
    QString css =
        QStringLiteral("font-size: %1px; font-weight: %2;").arg(qRound(style.size)).arg(style.weight);
    if (!family.isEmpty())
        css += u" font-family: \"" % family % u"\";";
    return css;
}

namespace {

constexpr int focusRingWidth = 2;

// Used for the divider, which falls back to gray when the theme gives no valid colour.
QString colorOr(const QColor &c, const QColor &fallback) {
    return cssColor(c.isValid() ? c : fallback);
}

// The state colour of a control: its background with the foreground laid over
// it at `opacity`; over a transparent background the tinted foreground itself.
QColor stateColor(const QColor &background, const QColor &foreground, qreal opacity) {
    // Over a missing or fully transparent background, such as a text button's, blending has
    // nothing to mix into, so the tinted foreground is used on its own.
    if (!background.isValid() || background.alpha() == 0)
        return withOpacity(foreground, opacity);
    return blend(background, withOpacity(foreground, opacity));
}

QString buttonRules(const QString &sel, const ButtonStyle &b, const QString &family) {
    // A border width counts only when the border colour is valid; with an invalid colour the
    // button gets no outline, even if borderWidth is set.
    const int bw = b.border.isValid() ? b.borderWidth : 0;
    // A button without an outline keeps a transparent one as wide as the focus
    // ring, so the ring does not change its size.
    const QString border = bw > 0 ? QStringLiteral("%1px solid %2").arg(bw).arg(cssColor(b.border))
                                  : QStringLiteral("%1px solid transparent").arg(focusRingWidth);
    // The border lies on the shape, inside the padding: an outlined button is as large as a filled one.
    const int inset = bw > 0 ? bw : focusRingWidth;
    // Worked case: padding 10/24 with a 1 px outline gives 9/23; with no outline the 2 px
    // transparent border gives 8/22. In both cases border plus padding equals b.padding.
    const QMargins padding = b.padding - QMargins(inset, inset, inset, inset);
    // Qt's min-height applies to the content box, so the full vertical padding is taken off:
    // minHeight 40 with padding 10 + 10 gives 20. A result of zero or less leaves the rule out.
    const int contentMin = b.minHeight - b.padding.top() - b.padding.bottom();
    QString css;
    css += sel % u" { background-color: " % cssColor(b.background) % u"; color: " % cssColor(b.foreground) %
           u"; border: " % border % u"; border-radius: " % QString::number(b.radius) % u"px; padding: " %
           cssPadding(padding) % u"; " % cssFont(b.text, family) %
           (contentMin > 0 ? QStringLiteral(" min-height: %1px;").arg(contentMin) : QString()) % u" }\n";
    // Hover and pressed tint the background with the button's own foreground, at the opacities
    // given in its states.
    css += sel % u":hover { background-color: " %
           cssColor(stateColor(b.background, b.foreground, b.states.hover)) % u"; }\n";
    css += sel % u":pressed { background-color: " %
           cssColor(stateColor(b.background, b.foreground, b.states.pressed)) % u"; }\n";
    // The disabled border colour is written only for outlined buttons; the others keep their
    // transparent focus-ring border.
    css += sel % u":disabled { background-color: " % cssColor(b.disabledBackground) % u"; color: " %
           cssColor(b.disabledForeground) % u";" %
           (bw > 0 ? QString(u" border-color: " % cssColor(b.disabledBorder) % u";") : QString()) % u" }\n";
    return css;
}

QString textRoleRules(const ThemeData &t) {
    QString css;
    // Walks every role by index, so TextRole must stay contiguous from 0 to textRoleCount - 1. A
    // role whose colour is invalid gets no rule, and its text keeps the palette colour.
    for (int i = 0; i < textRoleCount; ++i) {
        const auto role = TextRole(i);
        const TextStyle &s = t.textTheme.style(role);
        if (s.color.isValid())
            css += u"*[qvText=\"" % textRoleName(role) % u"\"] { color: " % cssColor(s.color) % u"; }\n";
    }
    return css;
}

QString chipRules(const ThemeData &t) {
    const ChipStyle &c = t.chip;
    const QString sel = QStringLiteral("QPushButton[qvChip=\"true\"]");
    // As for buttons, an invalid border colour means width 0.
    const int bw = c.border.isValid() ? c.borderWidth : 0;
    // Selected chips drop the outline; the padding grows by its width so the label stays put.
    const QMargins selectedPadding = c.padding + QMargins(bw, bw, bw, bw);
    // Worked case: minHeight 32, padding 6 + 6 and a 1 px border top and bottom give 32 - 12 - 2 =
    // 18. Negative results clamp to 0.
    const int contentMin = std::max(0, c.minHeight - c.padding.top() - c.padding.bottom() - 2 * bw);
    QString css;
    css += sel % u" { background-color: " % cssColor(c.background) % u"; color: " % cssColor(c.label.color) %
           u"; border: " % QString::number(bw) % u"px solid " % cssColor(c.border) % u"; border-radius: " %
           QString::number(c.radius) % u"px; padding: " % cssPadding(c.padding) % u"; " %
           cssFont(c.label, t.fontFamily) % u" min-height: " % QString::number(contentMin) % u"px; }\n";
    // Chips use a fixed 8% hover tint of their label colour, not a per-style state opacity.
    css += sel % u":hover { background-color: " % cssColor(stateColor(c.background, c.label.color, 0.08)) %
           u"; }\n";
    // Chips show the theme's touch highlight while pressed.
    css += sel % u":pressed { background-color: " %
           cssColor(c.background.alpha() == 0 ? t.highlight : blend(c.background, t.highlight)) % u"; }\n";
    // A selected chip loses its border and takes the padding grown by the border width, as worked
    // out above.
    css += sel % u":checked { background-color: " % cssColor(c.selected) % u"; border: none; padding: " %
           cssPadding(selectedPadding) % u"; }\n";
    css += sel % u":checked:hover { background-color: " %
           cssColor(stateColor(c.selected, c.label.color, 0.08)) % u"; }\n";
    // Two attribute conditions make this selector more specific than the plain chip one, so its
    // colour and font win for secondary chips.
    const QString secondary = QStringLiteral("QPushButton[qvChip=\"true\"][qvChipVariant=\"secondary\"]");
    css += secondary % u" { color: " % cssColor(c.secondaryLabel.color) % u"; " %
           cssFont(c.secondaryLabel, t.fontFamily) % u" }\n";
    css += secondary % u":checked { background-color: " % cssColor(c.secondarySelected) % u"; }\n";
    // Disabled chips set the border to the fill colour, so the outline disappears into the
    // background.
    css += sel % u":disabled { background-color: " % cssColor(c.disabled) % u"; color: " %
           cssColor(t.disabled) % u"; border-color: " % cssColor(c.disabled) % u"; }\n";
    return css;
}

QString iconButtonRules(const ThemeData &t) {
    const IconButtonStyle &i = t.iconButton;
    const QString sel = QStringLiteral("QToolButton[qvIconButton=\"true\"]");
    // Worked case: size 40 and iconSize 24 give pad 8. After the 2 px transparent focus-ring
    // border the padding is 6. A radius of size / 2 (20) makes the button round.
    const int pad = std::max(0, (i.size - i.iconSize) / 2);
    QString css;
    css += sel % u" { background: transparent; border: " % QString::number(focusRingWidth) %
           u"px solid transparent; border-radius: " % QString::number(i.size / 2) % u"px; padding: " %
           QString::number(std::max(0, pad - focusRingWidth)) % u"px; }\n";
    // The background is transparent, so the hover and pressed colours are the icon colour alone at
    // the state opacities.
    css += sel % u":hover { background-color: " % cssColor(withOpacity(i.color, i.states.hover)) % u"; }\n";
    css +=
        sel % u":pressed { background-color: " % cssColor(withOpacity(i.color, i.states.pressed)) % u"; }\n";
    return css;
}

QString inputRules(const ThemeData &t) {
    const InputStyle &in = t.input;
    const QString all = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox");
    // In a selector list a pseudo-state or attribute binds only to its own selector, so `each`
    // appends the suffix to every class. For example, ":hover" gives "QLineEdit:hover,
    // QTextEdit:hover, ...".
    auto each = [](const QString &suffix) {
        return QStringLiteral("QLineEdit%1, QTextEdit%1, QPlainTextEdit%1, QAbstractSpinBox%1, QComboBox%1")
            .arg(suffix);
    };
    // The focus border may be thicker, so the padding shrinks by the difference and the text does
    // not move. Border 1, focused 2 and padding 12 give 11. A thinner focus border makes `grow`
    // negative and widens the padding.
    const int grow = in.focusedBorderWidth - in.borderWidth;
    const QMargins focusedPadding = in.contentPadding - QMargins(grow, grow, grow, grow);
    QString css;
    css += all % u" { background-color: " % cssColor(in.fill) % u"; color: " % cssColor(in.text) %
           u"; border: " % QString::number(in.borderWidth) % u"px solid " % cssColor(in.border) %
           u"; border-radius: " % QString::number(in.radius) % u"px; padding: " %
           cssPadding(in.contentPadding) % u"; " % cssFont(in.textStyle, t.fontFamily) %
           u" selection-background-color: " % cssColor(withOpacity(t.colors.primary, 0.4)) %
           u"; selection-color: " % cssColor(in.text) % u"; }\n";
    css += each(QStringLiteral(":hover")) % u" { border-color: " % cssColor(in.hoverBorder) % u"; }\n";
    css += each(QStringLiteral(":focus")) % u" { border: " % QString::number(in.focusedBorderWidth) %
           u"px solid " % cssColor(in.focusedBorder) % u"; padding: " % cssPadding(focusedPadding) % u"; }\n";
    // This comes after the hover and focus rules and has the same specificity, so the error colour
    // wins over theirs when both apply. The disabled rule after it wins in turn.
    css += each(QStringLiteral("[qvError=\"true\"]")) % u" { border-color: " % cssColor(in.errorBorder) %
           u"; }\n";
    css += each(QStringLiteral(":disabled")) % u" { border-color: " % cssColor(in.disabledBorder) %
           u"; color: " % cssColor(t.disabled) % u"; }\n";
    // The drop-down list of a combo box is a separate item view, so it needs its own surface, text
    // and a faint primary selection.
    css += u"QComboBox QAbstractItemView { background-color: " % cssColor(t.colors.surfaceContainer) %
           u"; color: " % cssColor(t.colors.onSurface) %
           u"; border: none; outline: 0; selection-background-color: " %
           cssColor(withOpacity(t.colors.primary, 0.12)) % u"; selection-color: " %
           cssColor(t.colors.onSurface) % u"; }\n";
    return css;
}

QString popupRules(const ThemeData &t) {
    QString css;
    // Tooltip padding is fixed at 4 px by 8 px; only the colours and radius come from the theme.
    css += u"QToolTip { background-color: " % cssColor(t.tooltip.background) % u"; color: " %
           cssColor(t.tooltip.text) % u"; border: none; border-radius: " % QString::number(t.tooltip.radius) %
           u"px; padding: 4px 8px; }\n";
    css += u"QMenu { background-color: " % cssColor(t.colors.surfaceContainer) % u"; color: " %
           cssColor(t.colors.onSurface) % u"; border: none; padding: 8px 0px; }\n";
    css += QStringLiteral("QMenu::item { padding: 8px 16px; }\n");
    css += u"QMenu::item:selected { background-color: " % cssColor(withOpacity(t.colors.onSurface, 0.08)) %
           u"; }\n";
    return css;
}

QString dataTableRules(const ThemeData &t) {
    const DataTableStyle &d = t.dataTable;
    const QString sel = QStringLiteral("QTableView[qvDataTable=\"true\"]");
    // Style sheets draw whole pixels: a thinner divider is drawn at 1 px with its alpha scaled.
    const QColor divider = withOpacity(d.divider, std::min<qreal>(1.0, d.dividerThickness));
    // Column spacing is split across both sides of each cell: 24 gives 12 px left and right, so
    // neighbouring cells are 24 px apart. Integer division drops a pixel for odd spacing.
    const int halfGap = d.columnSpacing / 2;
    QString css;
    css += sel % u" { background: transparent; border: none; gridline-color: transparent; color: " %
           cssColor(d.cellText.color) % u"; " % cssFont(d.cellText, t.fontFamily) %
           u" selection-background-color: " % cssColor(d.selectedRow) % u"; selection-color: " %
           cssColor(d.cellText.color) % u"; outline: 0; }\n";
    css += sel % u"::item { border: none; border-bottom: 1px solid " % cssColor(divider) %
           u"; padding: 0px " % QString::number(halfGap) % u"px; background-color: " % cssColor(d.row) %
           u"; }\n";
    css += sel % u"::item:hover { background-color: " % cssColor(d.hoveredRow) % u"; }\n";
    css += sel % u"::item:selected { background-color: " % cssColor(d.selectedRow) % u"; color: " %
           cssColor(d.cellText.color) % u"; }\n";
    css += sel % u" QHeaderView { background: transparent; border: none; }\n";
    css += sel % u" QHeaderView::section { background-color: " % cssColor(d.headingBackground) %
           u"; color: " % cssColor(d.headingText.color) % u"; " % cssFont(d.headingText, t.fontFamily) %
           u" border: none; border-bottom: 1px solid " % cssColor(divider) % u"; padding: 0px " %
           QString::number(halfGap) % u"px; }\n";
    // Only the first header section takes the table's horizontal margin as its left padding.
    css += sel % u" QHeaderView::section:first { padding-left: " % QString::number(d.horizontalMargin) %
           u"px; }\n";
    css += sel % u" QTableCornerButton::section { background: transparent; border: none; }\n";
    return css;
}

QString progressRules(const ThemeData &t) {
    const ProgressStyle &p = t.progress;
    const QString sel = QStringLiteral("QProgressBar[qvLinear=\"true\"]");
    const QString h = QString::number(p.linearHeight);
    // The radius is half the height, so a 4 px bar has radius 2 and pill-shaped ends. Setting min
    // and max height to the same value pins the bar to that height.
    const QString r = QString::number(p.linearHeight / 2);
    QString css;
    css += sel % u" { background-color: " % cssColor(p.linearTrack) % u"; border: none; border-radius: " % r %
           u"px; min-height: " % h % u"px; max-height: " % h % u"px; color: transparent; }\n";
    css += sel % u"::chunk { background-color: " % cssColor(p.color) % u"; border-radius: " % r % u"px; }\n";
    return css;
}

} // namespace

QString buildStyleSheet(const ThemeData &t) {
    QString css;
    // Only a capacity hint, to cut reallocations while the blocks are appended.
    css.reserve(12000);
    css += textRoleRules(t);
    // An unmarked push button looks like the elevated button.
    css += buttonRules(QStringLiteral("QPushButton"), t.elevatedButton, t.fontFamily);
    css += buttonRules(QStringLiteral("QPushButton[qvButton=\"filled\"]"), t.filledButton, t.fontFamily);
    css += buttonRules(QStringLiteral("QPushButton[qvButton=\"tonal\"]"), t.tonalButton, t.fontFamily);
    css += buttonRules(QStringLiteral("QPushButton[qvButton=\"outlined\"]"), t.outlinedButton, t.fontFamily);
    css += buttonRules(QStringLiteral("QPushButton[qvButton=\"text\"]"), t.textButton, t.fontFamily);
    css += chipRules(t);
    css += iconButtonRules(t);
    css += inputRules(t);
    css += popupRules(t);
    css += dataTableRules(t);
    css += progressRules(t);
    // Zero padding and equal min and max heights make the frame a 1 px line in the divider colour.
    css += u"QFrame[qvDivider=\"true\"] { background-color: " % colorOr(t.divider, Qt::gray) %
           u"; border: none; min-height: 1px; max-height: 1px; }\n";
    // The focus ring, only after keyboard navigation (see ThemeController); last, so it wins ties.
    css += u"QPushButton[qvKeyboardFocus=\"true\"]:focus, QToolButton[qvKeyboardFocus=\"true\"]:focus { "
           u"border: " %
           QString::number(focusRingWidth) % u"px solid " % cssColor(t.focusRing) % u"; }\n";
    // Scroll views show what lies behind them: the page, a card or a sheet.
    css += QStringLiteral(
        "QScrollArea { background: transparent; border: none; }\n"
        "QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }\n"
        "QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }\n");
    return css;
}

} // namespace quorvel::toolkit
