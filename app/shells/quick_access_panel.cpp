/*
 * Builds the admin menu sheet's content and paints it as frosted glass. The constructor stacks a
 * drag handle, an account header and a scrolled column of QuickAccessEntry buttons inside a child
 * body, which resizeEvent keeps sized to the whole panel; a click reports the entry's index
 * through the select callback. On the first show, a QVariantAnimation drives every entry's
 * entrance through quickAccessEntranceAt, staggered by index, and a zero-delay timer scrolls the
 * selected entry into view. Showing the panel, and resizing it while visible, queues at most one
 * backdrop capture per event-loop turn. captureBackdrop grabs the navigator's top page behind the
 * panel, darkens and blurs it, and paintEvent draws it under translucent fills.
 */
#include "app/shells/quick_access_panel.h"

#include "app/core/api/api_service.h"
#include "app/core/vocabulary/account_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/toolkit_style.h"
#include "toolkit/widgets/blur.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/surface_shape.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::app {

using toolkit::ThemeData;
using toolkit::withOpacity;

namespace {

constexpr qreal kPanelRadius = 28;
// The handle's height is 12 pixels above the 5-pixel bar plus 10 below, 27 in all, matching where
// DragHandle paints the bar.
constexpr int kHandleHeight = 12 + 5 + 10;
constexpr int kEntryHeight = 52;
constexpr int kEntrySpacing = 4;
constexpr qreal kEntryRadius = 14;
// An entry at entrance 0 is drawn this many pixels below its place.
constexpr qreal kEntranceRise = 12;
// Each later entry starts this fraction of the progress later; quickAccessEntranceAt caps the
// start at 0.95, which index 19 reaches.
constexpr qreal kEntranceStagger = 0.05;
// The sigma is in logical pixels; captureBackdrop multiplies it by the device pixel ratio and
// divides it by kBlurScale for the reduced image.
constexpr qreal kBlurSigma = 18;
constexpr int kBlurScale = 4; // the backdrop is blurred at a quarter of its size

QFont fontOf(const ThemeData &t, qreal size, int weight) {
    return toolkit::TextStyle{size, weight, 0, {}}.font(t.fontFamily);
}

// The top outline of the panel: the edge and its two rounded corners.
QPainterPath topEdge(const QRectF &rect, qreal radius) {
    // The radius is clamped to half the width and height so the two arcs never overlap; a rect 40
    // pixels high with radius 28 uses r = 20.
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    QPainterPath path;
    path.moveTo(rect.left(), rect.top() + r);
    // The path stays open and never reaches the bottom, so stroking it draws only the top line and
    // its corners, not the sides or the base.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    return path;
}

class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget *parent)
        : QWidget(parent) {
        setFixedHeight(kHandleHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(toolkit::currentTheme().hint, 0.40));
        // A bar 44 by 5 pixels, centred horizontally at y 12; a radius of 2.5 fully rounds its
        // ends.
        p.drawRoundedRect(QRectF((width() - 44) / 2.0, 12, 44, 5), 2.5, 2.5);
    }
};

// The round avatar: initials, or a person when there are none.
class Avatar : public QWidget {
public:
    Avatar(const QString &initials, QWidget *parent)
        : QWidget(parent)
        , m_initials(initials) {
        setObjectName(QStringLiteral("quickAccessAvatar"));
        setFixedSize(44, 44);
        // The person icon is added only when there are no initials; paintEvent then draws just the
        // disc and returns before the text.
        if (initials.isEmpty()) {
            auto *layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *icon =
                new toolkit::IconLabel(toolkit::glyphs::person, 24, toolkit::colors::primary(), this);
            icon->setObjectName(QStringLiteral("quickAccessPersonIcon"));
            layout->addWidget(icon, 0, Qt::AlignCenter);
        }
    }
    QString initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *) override {
        const ThemeData &t = toolkit::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(t.colors.primary, 0.15));
        p.drawEllipse(rect());
        if (m_initials.isEmpty())
            return;
        p.setPen(t.colors.primary);
        p.setFont(fontOf(t, 16, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

// A label of at most two lines whose second line ends in an ellipsis when
// the text is longer.
class TwoLineTitle : public QLabel {
public:
    TwoLineTitle(const QString &text, QWidget *parent)
        : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // The height is the count from lines() (one or two) times the line spacing, the same bands
        // paintEvent draws into.
        return int(lines(width).size()) * fontMetrics().lineSpacing();
    }
    QSize sizeHint() const override {
        // The natural one-line width, capped at 360; longer text then takes the height of two
        // lines at that width.
        const int w = std::min(fontMetrics().horizontalAdvance(text()) + 1, 360);
        return QSize(w, heightForWidth(w));
    }
    QSize minimumSizeHint() const override { return QSize(40, fontMetrics().lineSpacing()); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QStringList shown = lines(width());
        const int spacing = fontMetrics().lineSpacing();
        // Each line gets its own band one line-spacing high, so the painted lines match
        // heightForWidth.
        for (int i = 0; i < shown.size(); ++i)
            p.drawText(QRect(0, i * spacing, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, shown[i]);
    }

private:
    QStringList lines(int width) const {
        const QString all = text();
        // A width of zero or less, or empty text, yields a single line holding the whole text, so
        // the height is still one line.
        if (width <= 0 || all.isEmpty())
            return {all};
        QTextLayout layout(all, font());
        layout.beginLayout();
        QStringList out;
        // The first line is cut where QTextLayout breaks it and is trimmed. When a second line is
        // created, it takes all the remaining text, elided to the width, and the loop stops, so
        // there are never more than two lines.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (out.size() == 1) {
                // The second line takes the rest, shortened to fit.
                const QString rest = all.mid(line.textStart());
                out.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
                break;
            }
            out.append(all.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return out;
    }
};

QEasingCurve entranceCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // An ease-out curve from (0,0) to (1,1): it rises fast at first and settles at 1.
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
    return curve;
}

QColor barrierOf(const ThemeData &t) {
    // Black at 45% on dark themes and 8% on light ones; captureBackdrop lays it over the grabbed
    // page.
    return withOpacity(Qt::black, t.isDark() ? 0.45 : 0.08);
}

} // namespace

// Without an account the result is empty, so the avatar shows the person icon.
QString quickAccessInitials(const std::optional<Account> &account) {
    if (!account)
        return {};
    QString initials;
    if (!account->firstname.isEmpty())
        initials += account->firstname.at(0);
    if (!account->lastname.isEmpty())
        initials += account->lastname.at(0);
    // Trimming drops outer whitespace: a first name starting with a space and a last name "Li"
    // give " L", which becomes "L".
    return initials.trimmed();
}

QString quickAccessScopeLine(const Account &account) {
    QStringList labels;
    // Labels follow the order of account.scopes and are joined with a comma and a space.
    for (const UserScope scope : account.scopes)
        labels.append(scopeLabel(scope));
    return labels.join(QStringLiteral(", "));
}

// --- QuickAccessEntry --------------------------------------------------------

QuickAccessEntry::QuickAccessEntry(const AdminNavItem &item, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(selected && item.selectedIcon ? item.selectedIcon : item.icon)
    , m_selected(selected) {
    // m_icon, set above, takes selectedIcon only when the entry is selected and the item's
    // selectedIcon is non-zero; otherwise it takes item.icon.
    setText(item.label);
    setAccessibleName(item.label);
    setCheckable(true);
    // The checked state mirrors the selection; because nextCheckState is empty, a click never
    // changes it.
    setChecked(selected);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Hover events make underMouse() current and repaint on enter and leave, which drives the
    // hover tint in paintEvent.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QuickAccessEntry::setEntrance(qreal value) {
    m_entrance = value;
    update();
}

QSize QuickAccessEntry::sizeHint() const {
    const QFontMetrics fm(fontOf(toolkit::currentTheme(), 16, QFont::DemiBold));
    // The width is 16 of padding, the 24-pixel icon, a 16 gap, the text and 16 more. The text is
    // measured at DemiBold, the heavier of the two weights paintEvent uses.
    return QSize(16 + 24 + 16 + fm.horizontalAdvance(text()) + 16, kEntryHeight);
}

void QuickAccessEntry::paintEvent(QPaintEvent *) {
    const ThemeData &t = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Entrance 0.5 draws the entry at half opacity and 6 pixels below its place; the opacity is
    // clamped to 0..1.
    p.setOpacity(std::clamp<qreal>(m_entrance, 0, 1));
    p.translate(0, kEntranceRise * (1 - m_entrance));
    const QRectF shape = QRectF(rect());
    QColor background = Qt::transparent;
    // Selection wins over pressed, and pressed wins over hover; otherwise the background stays
    // transparent and is skipped.
    if (m_selected)
        background = withOpacity(t.colors.primary, 0.14);
    else if (isDown())
        background = withOpacity(t.colors.onSurface, 0.10);
    else if (underMouse())
        background = withOpacity(t.colors.onSurface, 0.06);
    if (background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(shape, kEntryRadius, kEntryRadius);
    }
    const QColor foreground = m_selected ? t.colors.primary : t.colors.onSurface;
    const QColor iconColor = m_selected ? t.colors.primary : t.iconColor;
    const QRect iconRect(16, (height() - 24) / 2, 24, 24);
    p.drawPixmap(iconRect, toolkit::glyphPixmap(m_icon, iconColor, 24, devicePixelRatioF()));
    const QFont font = fontOf(t, 16, m_selected ? QFont::DemiBold : QFont::Medium);
    p.setFont(font);
    p.setPen(foreground);
    // The label runs from x 56 to 16 pixels before the right edge and is elided on the right to
    // fit.
    const QRect labelRect(16 + 24 + 16, 0, width() - 16 - 24 - 16 - 16, height());
    p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(text(), Qt::ElideRight, labelRect.width()));
    if (toolkit::showsKeyboardFocus(this))
        toolkit::drawFocusRing(&p, shape.adjusted(1, 1, -1, -1), kEntryRadius);
}

// --- QuickAccessPanel --------------------------------------------------------

QuickAccessPanel::QuickAccessPanel(ApiService &api, int selectedIndex, QList<AdminNavItem> entries,
                                   QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_selected(selectedIndex) {
    setObjectName(QStringLiteral("quickAccessPanel"));
    setAccessibleName(QStringLiteral("Schnellzugriff"));
    // A translucent background lets the area outside the rounded top corners, where paintEvent
    // draws nothing, show what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    // The content lies in a child without a layout of the panel's own, so
    // the sheet asks the panel, not a layout, for its height.
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DragHandle(m_body));
    m_header = buildHeader();
    layout->addWidget(m_header);

    // The column is created without a parent; setWidget later hands it to the scroll area.
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("quickAccessEntries"));
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(12, 4, 12, 20);
    column->setSpacing(kEntrySpacing);
    for (int i = 0; i < entries.size(); ++i) {
        // Only the entry whose index equals selectedIndex is marked; an index out of range marks
        // none.
        auto *entry = new QuickAccessEntry(entries[i], i == selectedIndex, m_column);
        entry->setObjectName(QStringLiteral("quickAccessEntry%1").arg(i));
        // The index is captured by value. Nothing happens if no callback is set, and the panel
        // does not close itself here.
        connect(entry, &QAbstractButton::clicked, this, [this, i]() {
            if (m_onSelect)
                m_onSelect(i);
        });
        column->addWidget(entry);
        m_entries.append(entry);
    }
    // The stretch keeps the entries packed at the top when the viewport is taller than the list.
    column->addStretch(1);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("quickAccessScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    // The style sheet is rebuilt on every theme change, so the bar colours follow the hint colour.
    toolkit::onThemeChanged(m_scroll, [scroll = m_scroll](const ThemeData &t) {
        // A slim bar on the sheet's own background, without arrows.
        scroll->setStyleSheet(
            QStringLiteral(
                "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                "QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 3px 4px 1px; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }"
                "QScrollBar::handle:vertical:hover { background: %2; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(toolkit::cssColor(withOpacity(t.hint, 0.35)),
                     toolkit::cssColor(withOpacity(t.hint, 0.6))));
    });
    m_scroll->setWidget(m_column);
    layout->addWidget(m_scroll, 1);

    // The animation's value runs from 0 to 1 over kEntranceMs; each change updates every entry at
    // once.
    m_entrance = new QVariantAnimation(this);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(kEntranceMs);
    connect(m_entrance, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyEntrance(value.toReal()); });
    // Starting at 0 hides the entries until the first show. showEvent relies on entry 0 being
    // below 1 to start the animation.
    applyEntrance(0);
}

QWidget *QuickAccessPanel::buildHeader() {
    // The account is read once here; the header is built from this snapshot and not rebuilt later.
    const std::optional<Account> account = m_api.currentAccount().value();
    const ThemeData &t = toolkit::currentTheme();
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("quickAccessHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 4, 12, 12);
    row->setSpacing(14);
    row->addWidget(new Avatar(quickAccessInitials(account), header), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = account ? accountFullName(*account) : QStringLiteral("Schnellzugriff");
    auto *title = new TwoLineTitle(name, header);
    title->setObjectName(QStringLiteral("quickAccessTitle"));
    title->setFont(fontOf(t, 18, QFont::Bold));
    texts->addWidget(title);
    // The scope line appears only for an account with at least one scope.
    if (account && !account->scopes.isEmpty()) {
        auto *scopes = new QLabel(quickAccessScopeLine(*account), header);
        scopes->setObjectName(QStringLiteral("quickAccessScopes"));
        scopes->setTextFormat(Qt::PlainText);
        scopes->setWordWrap(true);
        scopes->setFont(fontOf(t, 13, QFont::DemiBold));
        // The colour is written as hex with alpha, so a translucent hint colour keeps its
        // transparency.
        scopes->setStyleSheet(QStringLiteral("color: %1;").arg(t.hint.name(QColor::HexArgb)));
        texts->addWidget(scopes);
    }
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignVCenter);

    auto *close = new toolkit::IconButton(toolkit::glyphs::close, QStringLiteral("Schließen"), header);
    close->setObjectName(QStringLiteral("quickAccessClose"));
    connect(close, &QAbstractButton::clicked, this, [this]() { closeSheet(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

void QuickAccessPanel::closeSheet() {
    // Without an enclosing overlay, the close button does nothing.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close();
}

QSize QuickAccessPanel::sizeHint() const {
    constexpr int width = 560;
    return QSize(width, heightForWidth(width));
}

int QuickAccessPanel::heightForWidth(int width) const {
    const QLayout *headerLayout = m_header->layout();
    // The header's layout height-for-width covers the wrapping title and scope lines; without it,
    // the header's size hint is used.
    const int header = headerLayout->hasHeightForWidth() ? headerLayout->totalHeightForWidth(width)
                                                         : m_header->sizeHint().height();
    // This uses the column's full height rather than the viewport's. For example, three entries
    // give 4 + 20 margins + 3×52 + 2×4 spacing = 188, plus 27 for the handle and the header's
    // height.
    return kHandleHeight + header + m_column->sizeHint().height();
}

QSize QuickAccessPanel::minimumSizeHint() const {
    // At least 280 pixels wide, with room for the handle, the header and two entries.
    return QSize(280, kHandleHeight + m_header->minimumSizeHint().height() + 2 * kEntryHeight);
}

qreal quickAccessEntranceAt(int index, qreal progress) {
    // Built once and shared by every call.
    static const QEasingCurve curve = entranceCurve();
    const qreal start = std::clamp<qreal>(index * kEntranceStagger, 0, 0.95);
    // For index 2 at progress 0.5: start = 0.10 and local = 0.4/0.9 ≈ 0.44. Before its start an
    // entry stays at 0, and at progress 1 every entry reaches 1.
    const qreal local = std::clamp<qreal>((progress - start) / (1 - start), 0, 1);
    return curve.valueForProgress(local);
}

void QuickAccessPanel::applyEntrance(qreal progress) {
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setEntrance(quickAccessEntranceAt(i, progress));
}

void QuickAccessPanel::finishEntrance() {
    // Stopping first means no later animation value can overwrite the final state.
    m_entrance->stop();
    applyEntrance(1);
}

void QuickAccessPanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The entrance starts only while the animation is stopped and entry 0 is not yet in place. It
    // therefore plays once, not after finishEntrance, and never when the panel has no entries.
    if (m_entrance->state() == QAbstractAnimation::Stopped && m_entries.value(0) &&
        m_entries.value(0)->entrance() < 1) {
        m_entrance->start();
        // The selected entry in view, once the sheet has its height.
        QTimer::singleShot(0, this, [this]() {
            if (QuickAccessEntry *selected = m_entries.value(m_selected))
                m_scroll->ensureWidgetVisible(selected, 0, kEntrySpacing + 8);
        });
    }
    // A capture is queued on every show, even when the entrance does not run.
    queueCapture();
}

void QuickAccessPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The panel has no layout of its own, so the body's geometry is set by hand to fill it.
    m_body->setGeometry(rect());
    if (isVisible())
        queueCapture();
}

void QuickAccessPanel::queueCapture() {
    // After the layout pass, so the panel stands where it is drawn.
    if (m_captureQueued)
        return;
    m_captureQueued = true;
    QTimer::singleShot(0, this, [this]() {
        // The flag is cleared before capturing, so any later event can queue a fresh capture.
        m_captureQueued = false;
        captureBackdrop();
    });
}

void QuickAccessPanel::captureBackdrop() {
    // What lies behind: the top page of the navigator under the barrier.
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    QWidget *page = navigator ? navigator->currentPage() : nullptr;
    // Without a navigator page, or with an empty panel, the backdrop is cleared and paintEvent
    // skips it.
    if (!page || width() <= 0 || height() <= 0) {
        m_backdrop = QImage();
        return;
    }
    // Only the part of the page behind the panel.
    const QRect area(page->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size());
    const QPixmap part = page->grab(area);
    const qreal dpr = part.devicePixelRatio();
    const QImage grabbed = part.toImage();
    // A null grab leaves the previous backdrop in place.
    if (grabbed.isNull())
        return;
    QImage image(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    // Filling with the scaffold background first turns transparent parts of the grab into the page
    // colour before the barrier darkens it.
    image.fill(toolkit::currentTheme().scaffoldBackground);
    {
        QPainter p(&image);
        p.drawImage(0, 0, grabbed);
        p.fillRect(image.rect(), barrierOf(toolkit::currentTheme()));
    }
    // A quarter of the size, at least 1 pixel per side; for example, 1120×600 device pixels become
    // 280×150.
    QImage small =
        image.scaled(std::max(1, image.width() / kBlurScale), std::max(1, image.height() / kBlurScale),
                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The edges repeat their last pixel, so the border does not darken.
    toolkit::boxBlur(small, toolkit::boxRadiusForSigma(kBlurSigma * dpr / kBlurScale),
                     toolkit::BlurEdge::Extend);
    // The reduced image is stored as it is; paintEvent stretches it over the panel with smooth
    // scaling, which adds to the blur.
    m_backdrop = small;
    update();
}

void QuickAccessPanel::paintEvent(QPaintEvent *) {
    const ThemeData &t = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect());
    const QPainterPath shape = toolkit::surfacePath(area, kPanelRadius, toolkit::Corners::Top);
    // The clip is saved and restored, so the border drawn afterwards is not cut by the shape.
    p.save();
    p.setClipPath(shape);
    if (!m_backdrop.isNull())
        p.drawImage(area, m_backdrop);
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    const QColor tint = t.isDark() ? QColor(Qt::white) : QColor(Qt::black);
    gradient.setColorAt(0, withOpacity(tint, 0.08));
    gradient.setColorAt(1, withOpacity(tint, 0.02));
    p.fillRect(area, gradient);
    // The layers, in order, are: the blurred backdrop, a diagonal gradient from 8% to 2% (white on
    // dark themes, black on light), then the surface colour at 70% on dark or 95% on light.
    p.fillRect(area, withOpacity(t.colors.surface, t.isDark() ? 0.70 : 0.95));
    p.restore();
    p.setPen(QPen(withOpacity(t.colors.primary, 0.15), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel line on pixel centres; the bottom is not inset because
    // the path never reaches it.
    p.drawPath(topEdge(area.adjusted(0.5, 0.5, -0.5, 0), kPanelRadius));
}

} // namespace quorvel::app
