/*
 * Paints and wires the custom controls of the service entry form: a text field with a leading
 * glyph and a trailing icon button, a catalogue choice box, a two-half type switch, an on/off
 * switch, and helpers for a field's error label. Each painted control reads
 * toolkit::currentTheme() inside paintEvent, so its colours follow whatever theme is current when
 * it repaints. The CatalogField setters return early when the value is unchanged and otherwise
 * schedule a repaint. The error helpers pair a hidden label with a field: makeFieldErrorLabel
 * creates the label, and showFieldError fills or hides it and keeps the field's "qvError" property
 * in step.
 */
#include "app/employee/service_entry/service_entry_fields.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/text_style.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

namespace {

// Corner radius of the catalogue box's rounded border, in pixels.
constexpr int kFieldRadius = 12;
// Height shared by TrailingButtonField (as its minimum) and CatalogField (as both size hints), so
// the two kinds of field line up in the form column.
constexpr int kFieldHeight = 56;
// Edge length of the leading glyph and the drop-down arrow; the catalogue box reserves two of
// these plus gaps when it sizes its text area.
constexpr int kGlyphSize = 22;

// A weight of -1, the default, keeps the role's own weight; any value from 0 up replaces it, as
// CatalogField does with QFont::Bold for a chosen name.
QFont styleFont(const ThemeData &theme, toolkit::TextRole role, int weight = -1) {
    toolkit::TextStyle style = theme.textTheme.style(role);
    if (weight >= 0)
        style.weight = weight;
    return style.font(theme.fontFamily);
}

// The pixmap is rendered at the painter device's pixel ratio so it stays sharp on dense screens,
// then a size×size square is centred in box. For a box at x=14 that is 22 wide and 56 high, with
// size 22, the glyph lands at (14, 17).
void drawGlyph(QPainter &p, char32_t glyph, const QRect &box, const QColor &color, int size) {
    const QPixmap pixmap = toolkit::glyphPixmap(glyph, color, size, p.device()->devicePixelRatioF());
    const QPoint at(box.x() + (box.width() - size) / 2, box.y() + (box.height() - size) / 2);
    p.drawPixmap(QRect(at, QSize(size, size)), pixmap);
}

} // namespace

// The leading glyph goes to the base TextField as an icon in the on-surface-variant colour; the
// trailing button is a child widget that resizeEvent positions.
TrailingButtonField::TrailingButtonField(char32_t leadingGlyph, char32_t buttonGlyph,
                                         const QString &buttonName, QWidget *parent)
    : toolkit::TextField(toolkit::glyphIcon(leadingGlyph, toolkit::colors::onSurfaceVariant()), parent) {
    m_button = new toolkit::IconButton(buttonGlyph, buttonName, this);
    m_button->setGlyphColor(toolkit::colors::primary());
    m_button->setCursor(Qt::PointingHandCursor);
    // Only the right margin is replaced: 44 px keeps typed text clear of the button, which
    // resizeEvent places 6 px from the right edge.
    QMargins margins = textMargins(); // the left one holds the leading icon
    margins.setRight(44);
    setTextMargins(margins);
    setMinimumHeight(kFieldHeight);
}

// The base runs first so the field's own layout is done; then the button is pinned at its size
// hint, 6 px in from the right and centred vertically. A 32×32 hint in a 300×56 field gives the
// geometry (262, 12, 32, 32).
void TrailingButtonField::resizeEvent(QResizeEvent *event) {
    toolkit::TextField::resizeEvent(event);
    const QSize size = m_button->sizeHint();
    m_button->setGeometry(width() - size.width() - 6, (height() - size.height()) / 2, size.width(),
                          size.height());
}

// The flag is set and a repaint is scheduled before the event goes on, so subclasses such as
// CatalogField can draw a hover border from isHovered().
void HoverButton::enterEvent(QEnterEvent *event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The button text starts as the placeholder. StrongFocus lets both Tab and a click focus the box,
// so paintEvent can draw the focused border. The fixed vertical policy keeps the height at
// kFieldHeight.
CatalogField::CatalogField(char32_t glyph, const QString &placeholder, QWidget *parent)
    : HoverButton(parent)
    , m_glyph(glyph)
    , m_placeholder(placeholder) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(placeholder);
    setAccessibleDescription(placeholder);
}

// Optionals are compared, so an unchanged name (two empty optionals included) does nothing.
// Otherwise the text becomes the name or, once cleared, the placeholder, which paintEvent then
// draws in the hint colour.
void CatalogField::setSelectedName(const std::optional<QString> &name) {
    if (m_name == name)
        return;
    m_name = name;
    setText(name.value_or(m_placeholder));
    update();
}

void CatalogField::setError(bool error) {
    if (m_error == error)
        return;
    m_error = error;
    update();
}

QSize CatalogField::sizeHint() const {
    return QSize(240, kFieldHeight);
}

QSize CatalogField::minimumSizeHint() const {
    return QSize(120, kFieldHeight);
}

// The border colour is chosen in priority order: error over focus, focus over hover, hover over
// the plain border. Only focus thickens the pen to 2 px.
void CatalogField::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the pen, which is centred on the path, from being clipped at the widget
    // edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor border = theme.input.border;
    qreal borderWidth = 1;
    if (m_error) {
        border = theme.input.errorBorder;
    } else if (hasFocus()) {
        border = theme.input.focusedBorder;
        borderWidth = 2;
    } else if (isHovered()) {
        border = theme.input.hoverBorder;
    }
    p.setPen(QPen(border, borderWidth));
    p.setBrush(theme.input.fill);
    p.drawRoundedRect(box, kFieldRadius, kFieldRadius);

    // 14 px side padding. The leading glyph sits at the left of this area and the arrow at its
    // right, each in a full-height box, so drawGlyph centres them vertically.
    const QRect inner = rect().adjusted(14, 0, -14, 0);
    drawGlyph(p, m_glyph, QRect(inner.left(), 0, kGlyphSize, height()), theme.colors.onSurfaceVariant,
              kGlyphSize);
    drawGlyph(p, glyphs::keyboardArrowDown, QRect(inner.right() - kGlyphSize, 0, kGlyphSize, height()),
              theme.colors.onSurfaceVariant, kGlyphSize);

    // The text gets the space between the two glyphs, with 12 px gaps. For the 240 px size hint,
    // inner is 212 wide, so the text box starts at 14+22+12=48 and is 212-44-24=144 wide.
    const QRect textBox(inner.left() + kGlyphSize + 12, 0, inner.width() - 2 * kGlyphSize - 24, height());
    // A chosen name is drawn in bold on-surface text; the placeholder uses the regular weight in
    // the hint colour.
    if (m_name) {
        p.setFont(styleFont(theme, toolkit::TextRole::BodyLarge, QFont::Bold));
        p.setPen(theme.colors.onSurface);
    } else {
        p.setFont(styleFont(theme, toolkit::TextRole::BodyLarge));
        p.setPen(theme.hint);
    }
    // Long names are cut with an ellipsis at the right instead of running under the arrow.
    const QString shown = p.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

// A checkable button whose check state marks the selected half; the empty nextCheckState override
// in the header keeps a click from toggling it.
EntryTypeHalf::EntryTypeHalf(char32_t glyph, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph) {
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize EntryTypeHalf::sizeHint() const {
    return QSize(140, 48);
}

void EntryTypeHalf::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4 px inset leaves room for the focus ring, which is drawn 2 px outside this box.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.colors.primary);
        p.drawRoundedRect(box, 12, 12);
    }
    if (hasFocus()) {
        p.setPen(QPen(theme.focusRing, 2));
        p.setBrush(Qt::NoBrush);
        // Radius 14 on the box grown by 2 px follows the 12 px corners of the fill.
        p.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 14, 14);
    }
    // White on the primary fill while checked, otherwise a fixed grey that does not come from the
    // theme.
    const QColor color = isChecked() ? QColor(Qt::white) : QColor(0x9E, 0x9E, 0x9E);
    const QFont font =
        styleFont(theme, toolkit::TextRole::LabelLarge, isChecked() ? QFont::Bold : QFont::Medium);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text());
    // Glyph (20), gap (8) and label are centred as one group. For a 160 px wide half and a 60 px
    // label, total is 88, so the glyph starts at x=36 and the text at 64.
    const int total = 20 + 8 + textWidth;
    const int x = (width() - total) / 2;
    drawGlyph(p, m_glyph, QRect(x, 0, 20, height()), color, 20);
    p.setFont(font);
    p.setPen(color);
    // The text rectangle is given two pixels beyond the measured advance.
    p.drawText(QRect(x + 28, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Two equal halves with no spacing, laid over the rounded background that paintEvent draws.
EntryTypeSwitch::EntryTypeSwitch(QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_hardware = new EntryTypeHalf(glyphs::devices, QStringLiteral("Hardware"), this);
    m_hardware->setObjectName(QStringLiteral("entryTypeHardware"));
    m_service = new EntryTypeHalf(glyphs::build, QStringLiteral("Service"), this);
    m_service->setObjectName(QStringLiteral("entryTypeService"));
    row->addWidget(m_hardware, 1);
    row->addWidget(m_service, 1);
    // A click only reports its index through tapped; the switch never changes its own selection,
    // and the owner answers with setIndex.
    connect(m_hardware, &QAbstractButton::clicked, this, [this]() { Q_EMIT tapped(0); });
    connect(m_service, &QAbstractButton::clicked, this, [this]() { Q_EMIT tapped(1); });
}

// 0 checks the hardware half and 1 the service half; any other index leaves both unchecked.
void EntryTypeSwitch::setIndex(int index) {
    m_hardware->setSelected(index == 0);
    m_service->setSelected(index == 1);
}

void EntryTypeSwitch::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.surfaceContainerHighest);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
}

QSize ToggleSwitch::sizeHint() const {
    return QSize(52, 32);
}

// The whole widget rectangle counts as a hit, because the default check box test relies on the
// style's indicator and label areas, which are not drawn here.
bool ToggleSwitch::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

// The 52×32 track is centred in whatever size the widget gets. When on, it is filled with the
// primary colour, has no outline, and shows a 24 px knob 16 px from its right end; when off, it is
// outlined and shows a 16 px knob 16 px from its left end.
void ToggleSwitch::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, 52, 32).translated((width() - 52) / 2.0, (height() - 32) / 2.0);
    const bool on = isChecked();
    p.setPen(on ? Qt::NoPen : QPen(theme.colors.outline, 2));
    p.setBrush(on ? theme.colors.primary : theme.colors.surfaceContainerHighest);
    // The 1 px inset keeps the 2 px outline inside the track; radius 15 on the 30 px high result
    // makes the ends fully round.
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), 15, 15);
    const qreal knob = on ? 24 : 16;
    const QPointF centre(on ? track.right() - 16 : track.left() + 16, track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(on ? theme.colors.onPrimary : theme.colors.outline);
    p.drawEllipse(centre, knob / 2, knob / 2);
    if (hasFocus()) {
        p.setPen(QPen(theme.focusRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), 17, 17);
    }
}

// The theme callback sets the error colour both in the label's palette and in its style sheet.
QLabel *makeFieldErrorLabel(const QString &objectName, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setContentsMargins(12, 4, 0, 0);
    toolkit::setTextStyle(label, toolkit::TextRole::BodySmall);
    toolkit::onThemeChanged(label, [label](const ThemeData &theme) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme.colors.error);
        label->setPalette(palette);
        label->setStyleSheet(u"color: " % toolkit::cssColor(theme.colors.error) % u";");
    });
    // Hidden until showFieldError gives it a message.
    label->hide();
    return label;
}

// With no error, the text is cleared and the label hidden. The field's dynamic "qvError" property
// mirrors whether an error shows; repolish runs only when that flag flips, so style rules keyed on
// it are re-applied without restyling on every call.
void showFieldError(QLabel *label, QWidget *field, const std::optional<QString> &error) {
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
    if (field->property("qvError").toBool() != error.has_value()) {
        field->setProperty("qvError", error.has_value());
        toolkit::repolish(field);
    }
}

} // namespace quorvel::app
