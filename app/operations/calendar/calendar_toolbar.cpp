/*
 * Builds the calendar page's toolbar and the custom-painted chips it is made of. The constructor
 * builds a narrow form and a wide form up front, each with its own quick-jump and type-filter
 * chips. A BreakpointWatcher on the toolbar's own width re-runs render with the last stored state
 * whenever the width crosses kCalendarWideToolbarFrom. render shows one form, moves the single
 * search field into that form's slot, and copies the state's filters, error and override flags
 * onto both forms' controls. Every button click is forwarded as a toolbar signal, and the toolbar
 * keeps no filter state beyond the last rendered CalendarToolbarState.
 */
#include "app/operations/calendar/calendar_toolbar.h"

#include "app/operations/calendar/calendar_rules.h"
#include "app/operations/calendar/calendar_view_rules.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/fonts.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// Every chip reports this height from sizeHint, whatever its content.
constexpr int kChipHeight = 34;
// Shared by sizeHint and paintEvent, so the space reserved for a quick jump's glyph matches the
// space it is drawn in.
constexpr int kGlyphSize = 16;

// A muted section caption: size 13, demi-bold, in the surface's text colour at 70 % opacity.
QLabel *caption(const QString &text, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 13, QFont::DemiBold, onSurfaceAt(0.7), parent);
    return label;
}

// A row 40 px high that scrolls sideways when its chips do not fit.
QScrollArea *scrollingRow(const QList<QWidget *> &items, QWidget *parent, const QString &name) {
    // widgetResizable lets the inner row stretch to the viewport. With the vertical bar off and a
    // fixed height, the area can only scroll sideways. NoFocus keeps the area itself out of the
    // tab chain, so Tab moves straight between the chips.
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setAccessibleName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(40 + 8);
    area->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns and
    // deletes it.
    auto *row = new QWidget;
    row->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(8);
    for (QWidget *item : items)
        layout->addWidget(item);
    // The trailing stretch takes up the spare width, so chips that fit stay packed on the left
    // instead of spreading out.
    layout->addStretch(1);
    area->setWidget(row);
    // Neither the row nor the viewport paints a background, so the toolbar's own background shows
    // behind the chips.
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace

// Private, so chips come only from the two factories below. StrongFocus puts each chip in the tab
// chain, and paintEvent marks the focused one with a 2 px border.
CalendarChip::CalendarChip(const QString &label, QWidget *parent)
    : QPushButton(label, parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// A non-zero m_glyph is what makes paintEvent and sizeHint draw a glyph instead of a dot. Quick
// jumps stay non-checkable, so they never paint as selected.
CalendarChip *CalendarChip::quickJump(const QString &label, char32_t glyph, QWidget *parent) {
    auto *chip = new CalendarChip(label, parent);
    chip->m_glyph = glyph;
    chip->setObjectName(QStringLiteral("quickJumpChip"));
    return chip;
}

// QColor::fromRgb(QRgb) ignores the alpha byte, so the 0xRRGGBB value from entryTypeColor gives an
// opaque colour. The chip is checkable, but a click only flips it until the next render sets its
// checked state from the filter list.
CalendarChip *CalendarChip::typeFilter(const QString &type, qreal dotDiameter, QWidget *parent) {
    auto *chip = new CalendarChip(entryTypeLabel(type), parent);
    chip->m_type = type;
    chip->m_dot = QColor::fromRgb(QRgb(entryTypeColor(type)));
    chip->m_dotDiameter = dotDiameter;
    chip->setCheckable(true);
    chip->setObjectName(QStringLiteral("typeFilterChip"));
    return chip;
}

// Measures the label in the demi-bold font that paintEvent draws with. For a label 60 px wide, a
// quick jump gives 12 + (16 + 6) + 60 + 14 = 108, and a type filter with an 8 px dot gives 12 + (8
// + 8) + 60 + 14 = 102; both are 34 high.
QSize CalendarChip::sizeHint() const {
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    const int label = QFontMetrics(f).horizontalAdvance(this->text());
    // A glyph wins over a dot; a chip with neither gets no lead space.
    const int lead = m_glyph ? kGlyphSize + 6 : (m_dotDiameter > 0 ? int(m_dotDiameter) + 8 : 0);
    return {12 + lead + label + 14, kChipHeight};
}

// Paints the whole chip itself; QPushButton's own look is never drawn.
void CalendarChip::paintEvent(QPaintEvent *) {
    const toolkit::ColorScheme c = toolkit::currentTheme().colors.resolved();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1 px border on pixel centres, so it stays sharp under
    // antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool selected = isCheckable() && isChecked();
    // Four fill levels: unselected is 4 % of the text colour, or 8 % on hover; selected is 18 % of
    // the type's colour, or 26 % on hover.
    QColor fill = selected ? toolkit::withOpacity(m_dot, 0.18) : toolkit::withOpacity(c.onSurface, 0.04);
    if (underMouse())
        fill = toolkit::withOpacity(selected ? m_dot : c.onSurface, selected ? 0.26 : 0.08);
    // Focus outranks selection and hover for the border: 2 px in the primary colour, otherwise a 1
    // px outline at 40 %.
    p.setPen(QPen(hasFocus() ? c.primary : toolkit::withOpacity(c.outline, 0.4), hasFocus() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 12, 12);
    qreal x = 12;
    if (m_glyph) {
        // Rendered at the device pixel ratio and drawn at kGlyphSize logical pixels, so the glyph
        // stays sharp on high-density screens; it is centred vertically.
        const QPixmap glyph = toolkit::glyphPixmap(m_glyph, c.primary, kGlyphSize, devicePixelRatioF());
        p.drawPixmap(QPointF(x, (height() - kGlyphSize) / 2.0), glyph);
        x += kGlyphSize + 6;
    } else if (m_dotDiameter > 0) {
        // The border pen is cleared first so the dot has no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(m_dot);
        p.drawEllipse(QRectF(x, (height() - m_dotDiameter) / 2.0, m_dotDiameter, m_dotDiameter));
        x += m_dotDiameter + 8;
    }
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(selected ? m_dot : c.onSurface);
    // The label is clipped 8 px short of the right edge, inside the 14 px that sizeHint reserves
    // there.
    p.drawText(QRectF(x, 0, width() - x - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Order matters here. The search field must exist before the forms are built and placed, and the
// watcher must exist before the first render, because render calls isWide, which reads the
// watcher.
CalendarToolbar::CalendarToolbar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("calendarToolbar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; placeSearch gives it one by adding it to a form's slot.
    auto *search = new toolkit::TextField(toolkit::glyphIcon(glyphs::search));
    search->setObjectName(QStringLiteral("calendarSearchField"));
    search->setPlaceholderText(QStringLiteral("Nach Person suchen..."));
    search->setAccessibleName(QStringLiteral("Nach Person suchen"));
    search->setClearButtonEnabled(false);
    m_search = search;
    // Both forms are built and added to the layout; render hides the one that does not fit.
    m_narrow = buildNarrow();
    m_wide = buildWide();
    layout->addWidget(m_narrow);
    layout->addWidget(m_wide);
    m_width = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Widget, {kCalendarWideToolbarFrom});
    // Crossing the breakpoint re-renders with the stored state, so switching forms keeps the
    // filters, the flags and the search field's content.
    connect(m_width, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(m_state); });
    render(m_state);
}

// A watcher width of 599 counts as narrow and 600 as wide.
bool CalendarToolbar::isWide() const {
    return calendarWideToolbar(m_width->width());
}

// Builds the narrow form: a caption, a scrolling row of quick jumps, the search slot, a second
// caption, a scrolling row of type chips, then the retry and reset buttons on the left. Its chips
// are made without a parent and are reparented by the scroll row's layout.
QWidget *CalendarToolbar::buildNarrow() {
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("calendarToolbarNarrow"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(caption(QStringLiteral("Quick\u2011Jumps"), form));
    auto *today = CalendarChip::quickJump(QStringLiteral("Heute"), glyphs::today);
    auto *week = CalendarChip::quickJump(QStringLiteral("In 7 Tagen"), glyphs::dateRange);
    auto *vacation = CalendarChip::quickJump(QStringLiteral("Nächster Urlaub"), glyphs::beachAccess);
    // The override chip exists only in this form, so render's override flag changes nothing in the
    // wide form.
    m_overrideChip = CalendarChip::quickJump(QStringLiteral("BAE Override"), glyphs::tune);
    m_overrideChip->setObjectName(QStringLiteral("baeOverrideChip"));
    connect(today, &QAbstractButton::clicked, this, &CalendarToolbar::todayRequested);
    connect(week, &QAbstractButton::clicked, this, &CalendarToolbar::nextWeekRequested);
    connect(vacation, &QAbstractButton::clicked, this, &CalendarToolbar::nextVacationRequested);
    connect(m_overrideChip, &QAbstractButton::clicked, this, &CalendarToolbar::overrideRequested);
    column->addWidget(
        scrollingRow({today, week, vacation, m_overrideChip}, form, QStringLiteral("Quick-Jumps")));
    m_narrowSearchSlot = new QWidget(form);
    auto *slot = new QVBoxLayout(m_narrowSearchSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_narrowSearchSlot);
    column->addWidget(caption(QStringLiteral("Filter"), form));
    QList<QWidget *> chips;
    // Both forms add their chips to m_typeChips, so each type appears in it twice and render keeps
    // both copies in step.
    for (const QString &type : calendarTypeChips()) {
        CalendarChip *chip = CalendarChip::typeFilter(type, 8);
        // The type is captured by value, so each chip emits its own type after the loop's string
        // is gone.
        connect(chip, &QAbstractButton::clicked, this, [this, type]() { Q_EMIT typeToggled(type); });
        m_typeChips.append(chip);
        chips.append(chip);
    }
    column->addWidget(scrollingRow(chips, form, QStringLiteral("Filter")));
    // Each form has its own retry button; render shows or hides both together.
    m_narrowRetry = toolkit::makeButton(toolkit::ButtonVariant::Tonal, QStringLiteral("Erneut versuchen"),
                                        form, glyphs::refresh);
    m_narrowRetry->setObjectName(QStringLiteral("calendarRetryButton"));
    connect(m_narrowRetry, &QAbstractButton::clicked, this, &CalendarToolbar::retryRequested);
    column->addWidget(m_narrowRetry, 0, Qt::AlignLeft);
    // Only the narrow form has a reset button.
    m_reset = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Filter zurücksetzen"), form,
                                  glyphs::filterList);
    m_reset->setObjectName(QStringLiteral("calendarResetButton"));
    connect(m_reset, &QAbstractButton::clicked, this, &CalendarToolbar::resetRequested);
    column->addWidget(m_reset, 0, Qt::AlignLeft);
    return form;
}

// Builds the wide form: a wrapping row of quick jumps, then a wrapping row of type chips with the
// retry button at its end, then the search slot. Each FlowLayout uses 8 px gaps both ways.
QWidget *CalendarToolbar::buildWide() {
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("calendarToolbarWide"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *jumps = new QWidget(form);
    auto *jumpRow = new toolkit::FlowLayout(jumps, 8, 8);
    jumpRow->setContentsMargins(0, 0, 0, 0);
    jumpRow->addWidget(caption(QStringLiteral("Quick\u2011Jump:"), jumps));
    // Forwards each chip's click to the given toolbar signal. The lambda captures by reference and
    // is called only right here, while jumps and jumpRow are in scope.
    const auto button = [&](const QString &text, char32_t glyph, void (CalendarToolbar::*signal)()) {
        CalendarChip *b = CalendarChip::quickJump(text, glyph, jumps);
        connect(b, &QAbstractButton::clicked, this, signal);
        jumpRow->addWidget(b);
    };
    button(QStringLiteral("Heute"), glyphs::today, &CalendarToolbar::todayRequested);
    button(QStringLiteral("Nächste Woche"), glyphs::dateRange, &CalendarToolbar::nextWeekRequested);
    button(QStringLiteral("Nächster Urlaub"), glyphs::beachAccess, &CalendarToolbar::nextVacationRequested);
    column->addWidget(jumps);
    auto *filters = new QWidget(form);
    auto *filterRow = new toolkit::FlowLayout(filters, 8, 8);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(caption(QStringLiteral("Filter:"), filters));
    for (const QString &type : calendarTypeChips()) {
        // Wide chips get a 12 px dot, narrow ones 8 px.
        CalendarChip *chip = CalendarChip::typeFilter(type, 12, filters);
        connect(chip, &QAbstractButton::clicked, this, [this, type]() { Q_EMIT typeToggled(type); });
        m_typeChips.append(chip);
        filterRow->addWidget(chip);
    }
    m_wideRetry = toolkit::makeButton(toolkit::ButtonVariant::Tonal, QStringLiteral("Erneut versuchen"),
                                      filters, glyphs::refresh);
    m_wideRetry->setObjectName(QStringLiteral("calendarRetryButton"));
    connect(m_wideRetry, &QAbstractButton::clicked, this, &CalendarToolbar::retryRequested);
    filterRow->addWidget(m_wideRetry);
    column->addWidget(filters);
    m_wideSearchSlot = new QWidget(form);
    auto *slot = new QVBoxLayout(m_wideSearchSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_wideSearchSlot);
    return form;
}

// Moving the field to another parent takes its focus away, so focus is read first and restored
// after the move. The early return skips the move when the field already sits in the right slot,
// as on a render without a breakpoint change.
void CalendarToolbar::placeSearch() {
    QWidget *slot = isWide() ? m_wideSearchSlot : m_narrowSearchSlot;
    if (m_search->parentWidget() == slot)
        return;
    const bool focused = m_search->hasFocus();
    // Adding the field to the slot's layout reparents it out of the other form's slot.
    slot->layout()->addWidget(m_search);
    m_search->show();
    if (focused)
        m_search->setFocus();
}

void CalendarToolbar::render(const CalendarToolbarState &state) {
    // Stored so a later breakpoint change can re-render with the same state.
    m_state = state;
    const bool wide = isWide();
    m_narrow->setVisible(!wide);
    m_wide->setVisible(wide);
    placeSearch();
    // Matched case-sensitively against the filter list. A chip whose type is absent is unchecked,
    // which overwrites any toggle its own click made.
    for (CalendarChip *chip : std::as_const(m_typeChips))
        chip->setChecked(state.typeFilter.contains(chip->type()));
    m_overrideChip->setVisible(state.overrideOffered);
    m_narrowRetry->setVisible(state.errorShown);
    m_wideRetry->setVisible(state.errorShown);
    m_reset->setVisible(state.filtersActive);
}

} // namespace quorvel::app
