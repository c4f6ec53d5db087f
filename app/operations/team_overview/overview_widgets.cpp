/*
 * Paints the parts of the team overview page: a titled section card, the KPI cards in a grid sized
 * by height-for-width, sparklines, an activity heatmap, the today timeline, ranking lists and
 * counter pills. Each widget takes its figures through a setter. The setter stores them, publishes
 * a text value for assistive technology, resets its height or geometry where the row count decides
 * it, and schedules a repaint. Every paintEvent draws only from that stored state. The painted
 * widgets register one shared accessibility factory, which reports them as chart, list or static
 * text together with the published value. KPI cards tell a tap, which emits the page from kpiSpec,
 * apart from a long press or context menu, which emits historyRequested.
 */
#include "app/operations/team_overview/overview_widgets.h"

#include "app/admin/common/admin_surface.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace quorvel::app::overview {

namespace glyphs = toolkit::glyphs;

namespace {

// How long a left press on a KPI card must be held before it counts as a history request instead
// of a tap.
constexpr int kLongPressMs = 500;
// Heatmap square edge and gap in pixels. Together they give a 22 px pitch, which perRow,
// squareRect and heightForWidth all rely on.
constexpr int kSquare = 16;
constexpr int kSquareGap = 6;
// Fixed row heights. The sizeHints multiply these by the row count, with at least one row so the
// empty text still fits.
constexpr int kTimelineRow = 28;
constexpr int kRankingRow = 30;
// Dynamic property in which setAccessibleValue stores the text that PaintedPartInterface reads
// back later. Both must use this same name.
constexpr char kValueProperty[] = "overviewAccessibleValue";

const toolkit::ThemeData &theme() {
    return toolkit::currentTheme();
}

QColor muted() {
    return hintColor()(theme());
}

QColor textColor() {
    return theme().colors.onSurface;
}

// The painted font as the painter resolves it against the widget's own, so
// that what is measured is what is drawn.
QFont paintFont(const QWidget *widget, int pixelSize, QFont::Weight weight) {
    return styledFont(theme(), pixelSize, weight).resolve(widget->font());
}

// Sets the property before sending the change event, because the interface reads the property when
// assistive tools query it in response.
void setAccessibleValue(QWidget *widget, const QString &value) {
    widget->setProperty(kValueProperty, value);
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

// A painted part read with a fixed role: its name, and what it shows as its value.
class PaintedPartInterface : public QAccessibleWidget {
public:
    PaintedPartInterface(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}
    // Value, and also Description when the widget has no accessible description of its own, both
    // return the stored value text. Every other text comes from the base class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return widget()->property(kValueProperty).toString();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->property(kValueProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

// Matches on the fully qualified class name. Renaming a class or its namespace silently drops it
// back to Qt's default interface. Returning nullptr lets other factories or Qt's defaults handle
// every other object, KpiCard included.
QAccessibleInterface *overviewFactory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("quorvel::app::overview::ActivityHeatmap") ||
        className == QLatin1String("quorvel::app::overview::KpiSparkline"))
        return new PaintedPartInterface(widget, QAccessible::Chart);
    if (className == QLatin1String("quorvel::app::overview::TimelineList") ||
        className == QLatin1String("quorvel::app::overview::RankingList"))
        return new PaintedPartInterface(widget, QAccessible::List);
    if (className == QLatin1String("quorvel::app::overview::CounterPill"))
        return new PaintedPartInterface(widget, QAccessible::StaticText);
    return nullptr;
}

// Renders the glyph at the device pixel ratio and draws it into a logical size-by-size square
// centred in box. For example, box centre (50, 30) with size 22 places it at (39, 19).
void drawGlyph(QPainter &p, char32_t glyph, const QColor &color, const QRectF &box, int size) {
    const QPixmap pixmap = toolkit::glyphPixmap(glyph, color, size, p.device()->devicePixelRatioF());
    const QPointF at(box.center().x() - size / 2.0, box.center().y() - size / 2.0);
    p.drawPixmap(QRectF(at, QSizeF(size, size)), pixmap, QRectF(pixmap.rect()));
}

char32_t kpiGlyph(Kpi kpi) {
    switch (kpi) {
    case Kpi::Technicians:
        return glyphs::people;
    case Kpi::Sick:
        return glyphs::sick;
    case Kpi::Vacations:
        return glyphs::beachAccess;
    case Kpi::Services:
        return glyphs::miscellaneousServices;
    }
    // Reached only for a value outside the enum.
    return glyphs::insights;
}

} // namespace

// Accent colours per KPI that do not depend on the theme. timelineColor reuses them so a timeline
// dot matches its card. An unknown value gives an invalid QColor.
QColor kpiColor(Kpi kpi) {
    switch (kpi) {
    case Kpi::Technicians:
        return QColor(0x00, 0xC6, 0xFF);
    case Kpi::Sick:
        return QColor(0xFF, 0x4B, 0x2B);
    case Kpi::Vacations:
        return QColor(0x00, 0xD2, 0x6A);
    case Kpi::Services:
        return QColor(0xE1, 0x00, 0x98);
    }
    return {};
}

QColor timelineColor(TimelineKind kind) {
    switch (kind) {
    case TimelineKind::Service:
        return kpiColor(Kpi::Services);
    case TimelineKind::Vacation:
        return kpiColor(Kpi::Vacations);
    case TimelineKind::Sick:
        return kpiColor(Kpi::Sick);
    }
    return {};
}

// Trend colours, shared by the KPI card's arrow and text and by the ranking arrows.
QColor risingColor() {
    return QColor(0x69, 0xF0, 0xAE);
}

QColor fallingColor() {
    return QColor(0xFF, 0x52, 0x52);
}

// Each painted widget calls this in its constructor. call_once installs the factory only on the
// first call, however many widgets are built.
void installOverviewAccessibility() {
    static std::once_flag once;
    std::call_once(once, []() { QAccessible::installFactory(overviewFactory); });
}

// ---- SectionCard

SectionCard::SectionCard(const QString &title, QWidget *parent)
    : QWidget(parent) {
    // Adds the card shadow margins to the 16 px padding so the title and content stay clear of the
    // shadow that paintAdminCard draws.
    const QMargins shadow = admin::adminCardShadowMargins();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadow + QMargins(16, 16, 16, 16));
    layout->setSpacing(12);
    m_title = makeStyledLabel(title, 16, QFont::Bold, toolkit::colors::onSurface(), this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(m_title);
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    layout->addLayout(m_content);
    setAccessibleName(title);
}

void SectionCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws the card background with corner radius 16 behind the child widgets.
    admin::paintAdminCard(p, QRectF(rect()), 16);
}

// ---- Sparkline

qreal sparkBarHeight(int value, int maxValue) {
    // Scales linearly up to 18 px, with a floor of 2 px so a zero day still shows a stub. For
    // example, 3 of a maximum of 12 gives 4.5 px. A maximum of 0 or less gives 2 px for every bar.
    if (maxValue <= 0)
        return 2;
    return std::clamp(double(value) / double(maxValue) * 18.0, 2.0, 18.0);
}

// Each value gets an equal slot. A bar is the slot minus 4 px (at least 1 px), centred,
// bottom-aligned and capped at the rect height. With width 100 and 10 values: slot 10, bar 6,
// radius 3, and bar 2 starts at left + 22. An empty series or zero width draws nothing.
void paintSparkline(QPainter &p, const QRectF &rect, const QList<int> &series, const QColor &color) {
    if (series.isEmpty() || rect.width() <= 0)
        return;
    const int maxValue = *std::max_element(series.cbegin(), series.cend());
    const qreal slot = rect.width() / qreal(series.size());
    const qreal barWidth = std::max<qreal>(slot - 4, 1);
    const qreal radius = std::min<qreal>(4, barWidth / 2);
    // save and restore hand the painter back unchanged, because KpiCard keeps painting after this
    // call.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(color, 0.5));
    for (qsizetype i = 0; i < series.size(); ++i) {
        const qreal h = std::min(sparkBarHeight(series.at(i), maxValue), rect.height());
        const QRectF bar(rect.left() + qreal(i) * slot + (slot - barWidth) / 2, rect.bottom() - h, barWidth,
                         h);
        // The vertical radius is capped at half the bar height so very short bars still round
        // correctly.
        p.drawRoundedRect(bar, radius, std::min<qreal>(radius, h / 2));
    }
    p.restore();
}

KpiSparkline::KpiSparkline(QWidget *parent)
    : QWidget(parent) {
    installOverviewAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 22 px applies until setSeries passes its own height.
    setFixedHeight(22);
}

// The accessible value lists the numbers, comma-separated, in series order.
void KpiSparkline::setSeries(const QList<int> &series, const QColor &color, int height) {
    m_series = series;
    m_color = color;
    setFixedHeight(height);
    QStringList values;
    for (const int v : series)
        values.append(QString::number(v));
    setAccessibleValue(this, values.join(u", "));
    update();
}

void KpiSparkline::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintSparkline(p, QRectF(rect()), m_series, m_color);
}

// ---- KpiCard

KpiCard::KpiCard(Kpi kpi, QWidget *parent)
    : QPushButton(parent)
    , m_kpi(kpi) {
    setObjectName(QStringLiteral("kpiCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // On timeout the card marks the press as consumed, clears its pressed look with
    // setDown(false), and emits the history request while the button is still held.
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this]() {
        m_longPressed = true;
        setDown(false);
        Q_EMIT historyRequested(m_kpi);
    });
    // clicked comes only from a release that reaches QPushButton. mouseReleaseEvent withholds that
    // release after a long press.
    connect(this, &QAbstractButton::clicked, this, [this]() { Q_EMIT tapped(kpiSpec(m_kpi).page); });
    m_figure.kpi = kpi;
    // Starts with value 0, no trend and no series, so the accessible name is set from the start.
    setFigure(m_figure);
}

void KpiCard::setFigure(const KpiFigure &figure) {
    m_figure = figure;
    const KpiSpec spec = kpiSpec(m_kpi);
    setAccessibleName(spec.label + u": " + QString::number(figure.value));
    // The trend text becomes the accessible description, and the tool tip is cleared.
    setAccessibleDescription(figure.trend ? figure.trend->text : QString());
    setToolTip(QString());
    update();
}

void KpiCard::setCompact(bool compact) {
    // Repaints only when the mode actually changes.
    if (m_compact == compact)
        return;
    m_compact = compact;
    update();
}

// The flag is reset on every press. Only the left button arms the timer, so a right press goes on
// to contextMenuEvent.
void KpiCard::mousePressEvent(QMouseEvent *event) {
    m_longPressed = false;
    if (event->button() == Qt::LeftButton)
        m_longPress->start();
    QPushButton::mousePressEvent(event);
}

void KpiCard::mouseReleaseEvent(QMouseEvent *event) {
    // Stopping the timer first means a release before 500 ms cancels the long press and falls
    // through as a normal click.
    m_longPress->stop();
    if (m_longPressed) {
        // The press opened the history: it is no tap.
        m_longPressed = false;
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

// A context menu request opens the history at once and stops any armed long press, so the history
// is not emitted twice.
void KpiCard::contextMenuEvent(QContextMenuEvent *event) {
    m_longPress->stop();
    event->accept();
    Q_EMIT historyRequested(m_kpi);
}

void KpiCard::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = theme();
    const QColor c = kpiColor(m_kpi);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.5 px resting border so the stroke stays inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    constexpr qreal radius = 18;
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);

    // The card is drawn in layers: surface fill, a diagonal tint that is stronger in dark themes,
    // a clipped decorative circle, a pressed or hover overlay, then the border. The border is
    // brighter and thicker while the card has focus.
    p.fillPath(shape, t.colors.surfaceContainerLow);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, toolkit::withOpacity(c, t.isDark() ? 0.25 : 0.15));
    gradient.setColorAt(1, toolkit::withOpacity(c, 0.05));
    p.fillPath(shape, gradient);
    p.save();
    p.setClipPath(shape);
    const qreal circle = m_compact ? 70 : 90;
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(c, 0.10));
    // The circle sits 70% of its size left of the right edge and 30% above the top. The clip path
    // keeps only the part inside the card.
    p.drawEllipse(QRectF(card.right() - circle * 0.7, card.top() - circle * 0.3, circle, circle));
    if (isDown())
        p.fillPath(shape, toolkit::withOpacity(c, 0.16));
    else if (underMouse())
        p.fillPath(shape, toolkit::withOpacity(c, 0.08));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(toolkit::withOpacity(c, hasFocus() ? 0.9 : 0.3), hasFocus() ? 2.5 : 1.5));
    p.drawPath(shape);

    // Every size follows the height the content has.
    const QRectF content = card.adjusted(16, 14, -16, -12);
    // Content heights of 170 px or more give a scale of 1.0, and anything below 144.5 px hits the
    // floor of 0.85. A height of 153 gives 0.9. Every size below is multiplied by s.
    const qreal s = std::clamp(content.height() / 170.0, 0.85, 1.0);
    const KpiSpec spec = kpiSpec(m_kpi);
    const QColor valueColor = t.isDark() ? QColor(Qt::white) : QColor(Qt::black);

    const qreal iconBox = 36 * s;
    const QRectF icon(content.left(), content.top(), iconBox, iconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(c, 0.18));
    p.drawRoundedRect(icon, 10 * s, 10 * s);
    drawGlyph(p, kpiGlyph(m_kpi), c, icon, int(22 * s));

    // The value font is 32 px (22 when compact) times s, never below 1 px.
    QFont valueFont = paintFont(this, std::max(1, int((m_compact ? 22 : 32) * s)), QFont::Black);
    const QRectF valueBox(icon.right() + 8, content.top(), content.right() - icon.right() - 8, iconBox);
    const QString value = QString::number(m_figure.value);
    // Shrinks to fit.
    while (QFontMetricsF(valueFont).horizontalAdvance(value) > valueBox.width() && valueFont.pixelSize() > 8)
        valueFont.setPixelSize(valueFont.pixelSize() - 1);
    p.setFont(valueFont);
    p.setPen(valueColor);
    p.drawText(valueBox, Qt::AlignRight | Qt::AlignVCenter, value);

    // y tracks the next free vertical position below the icon row. A trend line moves it down by
    // the line height plus a gap.
    qreal y = icon.bottom() + 6 * s;
    if (m_figure.trend) {
        const QColor trendColor = m_figure.trend->positive ? risingColor() : fallingColor();
        const qreal line = 16 * s;
        drawGlyph(p, m_figure.trend->positive ? glyphs::arrowUpward : glyphs::arrowDownward, trendColor,
                  QRectF(content.left(), y, line, line), int(14 * s));
        p.setFont(paintFont(this, std::max(1, int(12 * s)), QFont::Bold));
        p.setPen(trendColor);
        p.drawText(QRectF(content.left() + line + 4, y, content.width() - line - 4, line),
                   Qt::AlignLeft | Qt::AlignVCenter, m_figure.trend->text);
        y += line + 4 * s;
    }
    const QFont labelFont = [&]() {
        QFont f = paintFont(this, std::max(1, int(11 * s)), QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        return f;
    }();
    const qreal labelHeight = QFontMetricsF(labelFont).height();
    // The sparkline is 20 px (14 compact) times s. For example, with content bottom 150, label
    // height 14 and s 1, its top is 108. A trend line ending lower pushes it down towards the
    // label instead.
    if (!m_figure.series.isEmpty()) {
        const qreal h = (m_compact ? 14 : 20) * s;
        // Just above the label, never over the trend line.
        const qreal top = std::max(y, content.bottom() - labelHeight - 8 - h);
        paintSparkline(p, QRectF(content.left(), top, content.width(), h), m_figure.series, c);
    }
    // The label box leaves 16 px on the right for the chevron.
    const QRectF labelBox(content.left(), content.bottom() - labelHeight, content.width() - 16, labelHeight);
    p.setFont(labelFont);
    p.setPen(muted());
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, spec.label.toUpper());
    drawGlyph(p, glyphs::chevronRight, muted(), QRectF(content.right() - 16, labelBox.top(), 16, labelHeight),
              int(14 * s));
}

// ---- KpiGrid

KpiGrid::KpiGrid(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("kpiGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets a layout give the grid exactly the height its columns and card ratio
    // need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const Kpi kpi : kKpis)
        m_cards.append(new KpiCard(kpi, this));
}

int KpiGrid::heightForWidth(int outer) const {
    const QMargins m = contentsMargins();
    const int width = outer - m.left() - m.right();
    const int columns = kpiColumns(width);
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    const qreal cell = (width - (columns - 1) * kKpiGap) / qreal(columns);
    const qreal height = cell / kpiCellRatio(width);
    return int(std::ceil(rows * height + (rows - 1) * kKpiGap)) + m.top() + m.bottom();
}

QSize KpiGrid::sizeHint() const {
    // The preferred size is the height the grid needs at 640 px width.
    return QSize(640, heightForWidth(640));
}

// Must use the same formula as heightForWidth so the cards fill exactly the height the layout
// granted. Cards are placed row-major in kKpis order, and each rect is rounded by toRect.
void KpiGrid::resizeEvent(QResizeEvent *) {
    const QRect area = contentsRect();
    const int w = area.width();
    const int columns = kpiColumns(w);
    const qreal cell = (w - (columns - 1) * kKpiGap) / qreal(columns);
    const qreal height = cell / kpiCellRatio(w);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        const QRectF box(area.left() + column * (cell + kKpiGap), area.top() + row * (height + kKpiGap), cell,
                         height);
        m_cards.at(i)->setGeometry(box.toRect());
    }
}

// ---- ActivityHeatmap

ActivityHeatmap::ActivityHeatmap(QWidget *parent)
    : QWidget(parent) {
    installOverviewAccessibility();
    setObjectName(QStringLiteral("activityHeatmap"));
    setAccessibleName(QStringLiteral("Aktivität Heatmap"));
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The maximum is passed in by the caller and only scales the colours. updateGeometry is needed
// because the number of days changes the row count and so the preferred height.
void ActivityHeatmap::setDays(const QList<HeatDay> &days, int maxCount) {
    m_days = days;
    m_max = maxCount;
    QStringList texts;
    for (const HeatDay &day : days)
        texts.append(heatTooltip(day));
    setAccessibleValue(this, texts.join(u", "));
    updateGeometry();
    update();
}

// Adding one gap to the width counts a last square that needs no gap after it. Width 150 gives 156
// / 22 = 7 per row, and the result is never below 1.
int ActivityHeatmap::perRow(int width) const {
    return std::max(1, (width + kSquareGap) / (kSquare + kSquareGap));
}

// An out-of-range index gives an empty QRect, which contains no point. Positions run row-major and
// follow the current width.
QRect ActivityHeatmap::squareRect(int index) const {
    if (index < 0 || index >= m_days.size())
        return {};
    const int n = perRow(width());
    return QRect((index % n) * (kSquare + kSquareGap), (index / n) * (kSquare + kSquareGap), kSquare,
                 kSquare);
}

// Example: 30 days at width 150 gives 7 per row and 5 rows, so 5 × 16 + 4 × 6 = 104. With no days
// the height is one square.
int ActivityHeatmap::heightForWidth(int width) const {
    if (m_days.isEmpty())
        return kSquare;
    const int n = perRow(width);
    const int rows = (int(m_days.size()) + n - 1) / n;
    return rows * kSquare + (rows - 1) * kSquareGap;
}

QSize ActivityHeatmap::sizeHint() const {
    // The preferred width fits 7 squares (154 px). The height is computed for at least that width.
    return QSize(7 * (kSquare + kSquareGap), heightForWidth(std::max(width(), 7 * (kSquare + kSquareGap))));
}

// The first square under the cursor shows its text, bound to that square's rect so the tip hides
// when the cursor leaves it. Elsewhere the tip is hidden and the event is still reported as
// handled, so no widget-wide tool tip appears.
bool ActivityHeatmap::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        for (int i = 0; i < m_days.size(); ++i) {
            if (squareRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), heatTooltip(m_days.at(i)), this, squareRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void ActivityHeatmap::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor neutral = t.colors.surfaceContainerHighest;
    const QColor primary = t.colors.primary;
    p.setPen(QPen(toolkit::withOpacity(t.colors.onSurface, 0.08), 1));
    for (int i = 0; i < m_days.size(); ++i) {
        // Blends each channel linearly from the neutral surface to the primary colour. A share of
        // 0 keeps the neutral colour, 1 gives primary, and 0.5 lands halfway.
        const double share = heatShare(m_days.at(i).count, m_max);
        const QColor fill =
            QColor::fromRgbF(float(neutral.redF() + (primary.redF() - neutral.redF()) * share),
                             float(neutral.greenF() + (primary.greenF() - neutral.greenF()) * share),
                             float(neutral.blueF() + (primary.blueF() - neutral.blueF()) * share));
        p.setBrush(fill);
        // The half-pixel inset keeps the 1 px outline sharp and inside the square.
        p.drawRoundedRect(QRectF(squareRect(i)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

// ---- TimelineList

TimelineList::TimelineList(QWidget *parent)
    : QWidget(parent) {
    installOverviewAccessibility();
    setObjectName(QStringLiteral("todayTimeline"));
    setAccessibleName(QStringLiteral("Heute Timeline"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts empty so the fixed height is one row, room for the placeholder text.
    setItems({});
}

void TimelineList::setItems(const QList<TimelineItem> &items) {
    // Keeps only the first kTimelineLimit items, even if the caller passes more.
    m_items = items.mid(0, kTimelineLimit);
    QStringList texts;
    for (const TimelineItem &item : m_items)
        texts.append(item.title + u": " + item.subtitle);
    setAccessibleValue(this,
                       texts.isEmpty() ? QStringLiteral("Keine Einträge für heute.") : texts.join(u"; "));
    // The height follows the row count: 3 items give 84 px, and none gives 28 px.
    setFixedHeight(sizeHint().height());
    update();
}

QSize TimelineList::sizeHint() const {
    return QSize(240, kTimelineRow * int(std::max<qsizetype>(m_items.size(), 1)));
}

QSize TimelineList::minimumSizeHint() const {
    return QSize(120, sizeHint().height());
}

void TimelineList::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont body = paintFont(this, 14, QFont::Normal);
    // With no items it draws the same placeholder that the accessible value reports.
    if (m_items.isEmpty()) {
        p.setFont(body);
        p.setPen(muted());
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Keine Einträge für heute."));
        return;
    }
    const QFont bold = paintFont(this, 14, QFont::Bold);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const TimelineItem &item = m_items.at(i);
        const QRectF row(0, qreal(i) * kTimelineRow, width(), kTimelineRow);
        p.setPen(Qt::NoPen);
        p.setBrush(timelineColor(item.kind));
        p.drawEllipse(QRectF(row.left(), row.center().y() - 4, 8, 8));
        p.setFont(bold);
        p.setPen(textColor());
        // The title is measured at its full width. The subtitle gets the rest of the row, elided,
        // so a long title can leave the subtitle no space at all.
        const qreal titleWidth = QFontMetricsF(bold).horizontalAdvance(item.title);
        const QRectF titleBox(row.left() + 18, row.top(), titleWidth, row.height());
        p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, item.title);
        p.setFont(body);
        p.setPen(muted());
        const QRectF subtitleBox(titleBox.right() + 10, row.top(), row.right() - titleBox.right() - 10,
                                 row.height());
        p.drawText(subtitleBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(body).elidedText(item.subtitle, Qt::ElideRight, subtitleBox.width()));
    }
}

// ---- RankingList

RankingList::RankingList(QWidget *parent)
    : QWidget(parent) {
    installOverviewAccessibility();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setRanking({}, QString());
}

// The accessible text holds, per row, the label, the count text and a trend word only when rising
// has a value. An empty ranking reports emptyText instead.
void RankingList::setRanking(const Ranking &ranking, const QString &emptyText) {
    m_ranking = ranking;
    m_emptyText = emptyText;
    QStringList texts;
    for (const RankingRow &row : ranking.rows) {
        QString text = row.label + u", " + rankingCountText(row);
        if (row.rising)
            text += *row.rising ? QStringLiteral(", steigend") : QStringLiteral(", fallend");
        texts.append(text);
    }
    setAccessibleValue(this, texts.isEmpty() ? emptyText : texts.join(u"; "));
    setFixedHeight(sizeHint().height());
    update();
}

QSize RankingList::sizeHint() const {
    return QSize(240, kRankingRow * int(std::max<qsizetype>(m_ranking.rows.size(), 1)));
}

QSize RankingList::minimumSizeHint() const {
    return QSize(120, sizeHint().height());
}

void RankingList::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont body = paintFont(this, 14, QFont::Normal);
    if (m_ranking.rows.isEmpty()) {
        p.setFont(body);
        p.setPen(muted());
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_emptyText);
        return;
    }
    const QFont bold = paintFont(this, 14, QFont::Bold);
    for (qsizetype i = 0; i < m_ranking.rows.size(); ++i) {
        const RankingRow &r = m_ranking.rows.at(i);
        const QRectF row(0, qreal(i) * kRankingRow, width(), kRankingRow);
        const QString count = rankingCountText(r);
        const qreal countWidth = QFontMetricsF(bold).horizontalAdvance(count);
        // Rows are laid out from the right: the count at the right edge, then the arrow 22 px
        // further left when the trend is known. The label fills what remains minus an 8 px gap,
        // clamped to zero width and elided.
        qreal end = row.right() - countWidth;
        p.setFont(bold);
        p.setPen(textColor());
        p.drawText(QRectF(end, row.top(), countWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                   count);
        if (r.rising) {
            end -= 22;
            drawGlyph(p, *r.rising ? glyphs::arrowUpward : glyphs::arrowDownward,
                      *r.rising ? risingColor() : fallingColor(), QRectF(end, row.top(), 18, row.height()),
                      16);
        }
        p.setFont(body);
        p.setPen(textColor());
        const QRectF labelBox(row.left(), row.top(), std::max<qreal>(end - 8 - row.left(), 0), row.height());
        p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(body).elidedText(r.label, Qt::ElideRight, labelBox.width()));
    }
}

// ---- CounterPill

CounterPill::CounterPill(const QString &label, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_color(color) {
    installOverviewAccessibility();
    setObjectName(QStringLiteral("counterPill"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValue(0);
}

// updateGeometry is needed because the pill's width follows the text, which changes with the
// value.
void CounterPill::setValue(int value) {
    m_value = value;
    setAccessibleValue(this, QString::number(value));
    updateGeometry();
    update();
}

// The same text is measured in sizeHint and drawn in paintEvent, so the pill fits it exactly.
QString CounterPill::text() const {
    return m_label + u": " + QString::number(m_value);
}

QSize CounterPill::sizeHint() const {
    const QFontMetricsF metrics(paintFont(this, 13, QFont::DemiBold));
    // The width is the text plus 14 px left padding, an 8 px dot, an 8 px gap and 14 px right
    // padding. These offsets must match the ones paintEvent uses.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 14 + 8 + 8 + 14, 32);
}

void CounterPill::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(toolkit::withOpacity(m_color, 0.35), 1));
    p.setBrush(toolkit::withOpacity(m_color, 0.12));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // The dot sits at x 14, vertically centred. The text starts at 30 and stops 14 px before the
    // right edge.
    p.drawEllipse(QRectF(14, box.center().y() - 4, 8, 8));
    p.setFont(paintFont(this, 13, QFont::DemiBold));
    p.setPen(textColor());
    p.drawText(box.adjusted(14 + 8 + 8, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace quorvel::app::overview
