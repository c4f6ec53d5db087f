/*
 * Places the parts of a page's top bar by hand instead of with a layout. relayout puts the leading
 * control at the left, the visible actions leftwards from the right edge, and the title in the
 * space between. The leading control is either a widget given through setLeading or the automatic
 * back button. updateBackButton creates that button, tracks the bar's Navigator, and shows the
 * button while the navigator reports the bar above index 0. Theme changes reapply the height and
 * the title's colour and font. Resizes, layout requests, parent changes and showing all place the
 * parts again.
 */
#include "toolkit/widgets/app_bar.h"

#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace quorvel::toolkit {

AppBar::AppBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    onThemeChanged(this, [this](const ThemeData &) { applyTheme(); });
}

AppBar::AppBar(const QString &title, QWidget *parent)
    : AppBar(parent) {
    setTitle(title);
}

void AppBar::setTitle(const QString &title) {
    // The first call builds the label through setTitleWidget, which clears m_titleLabel, so the
    // label is stored afterwards and then styled by applyTheme.
    if (!m_titleLabel) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("appBarTitle"));
        label->setTextFormat(Qt::PlainText);
        setTitleWidget(label);
        m_titleLabel = label;
        applyTheme();
    }
    m_titleLabel->setText(title);
    relayout();
}

QString AppBar::title() const {
    return m_titleLabel ? m_titleLabel->text() : QString();
}

void AppBar::setTitleWidget(QWidget *widget) {
    // A replaced title widget is deleted later. After a non-label widget is set, title() returns
    // an empty string.
    if (m_title && m_title != widget)
        m_title->deleteLater();
    m_titleLabel = nullptr;
    m_title = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    relayout();
}

void AppBar::setLeading(QWidget *widget) {
    if (m_leading && m_leading != widget && m_leading != m_back)
        m_leading->deleteLater();
    // From here on updateBackButton returns at once, so the automatic back button never appears
    // again, even when `widget` is null.
    m_customLeading = true;
    m_leading = widget;
    if (m_back)
        m_back->hide();
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    relayout();
}

IconButton *AppBar::setLeadingIcon(char32_t glyph, const QString &accessibleName) {
    auto *button = new IconButton(glyph, accessibleName, this);
    button->setObjectName(QStringLiteral("appBarLeading"));
    button->setGlyphColor([](const ThemeData &t) { return t.appBar.iconColor; });
    setLeading(button);
    return button;
}

// Has no effect once setLeading has been called, because updateBackButton then returns early.
void AppBar::setAutomaticallyImplyLeading(bool imply) {
    m_implyLeading = imply;
    updateBackButton();
}

void AppBar::addActionWidget(QWidget *widget) {
    widget->setParent(this);
    widget->show();
    m_actions.append(widget);
    relayout();
}

IconButton *AppBar::addIconAction(char32_t glyph, const QString &accessibleName) {
    auto *button = new IconButton(glyph, accessibleName, this);
    button->setGlyphColor([](const ThemeData &t) { return t.appBar.actionsIconColor; });
    addActionWidget(button);
    return button;
}

bool AppBar::isBackButtonShown() const {
    return m_back && !m_back->isHidden() && m_leading == m_back;
}

void AppBar::setCenterTitle(bool center) {
    m_centerTitle = center ? 1 : 0;
    relayout();
}

QSize AppBar::sizeHint() const {
    return QSize(320, currentTheme().appBar.height);
}

QSize AppBar::minimumSizeHint() const {
    return QSize(0, currentTheme().appBar.height);
}

void AppBar::updateBackButton() {
    if (m_customLeading)
        return;
    Navigator *navigator = Navigator::of(this);
    // The connection follows the navigator the bar currently lies in. All of the old navigator's
    // connections to this bar are dropped before the new navigator's stackChanged is connected.
    if (navigator != m_navigator) {
        if (m_navigator)
            disconnect(m_navigator, nullptr, this, nullptr);
        m_navigator = navigator;
        if (navigator)
            connect(navigator, &Navigator::stackChanged, this, [this]() { updateBackButton(); });
    }
    // A bar on the navigator's first page (index 0) shows no back button, while a bar on the page
    // above it (index 1) does. Without a navigator, no button is shown.
    const bool show = m_implyLeading && navigator && navigator->indexOf(this) > 0;
    // The button is built once, on first need; later calls only show or hide it.
    if (show && !m_back) {
        m_back = new IconButton(glyphs::arrowBack, QCoreApplication::translate("QShortcut", "Back"), this);
        m_back->setObjectName(QStringLiteral("appBarBack"));
        m_back->setGlyphColor([](const ThemeData &t) { return t.appBar.iconColor; });
        connect(m_back, &QAbstractButton::clicked, this, [this]() {
            // Checked again at click time, so a click pops only while the bar's page is still the
            // current page and lies above another page.
            if (Navigator *n = Navigator::of(this);
                n && n->indexOf(this) > 0 && n->pageOf(this) == n->currentPage())
                n->pop();
        });
    }
    if (m_back)
        m_back->setVisible(show);
    m_leading = show ? m_back : nullptr;
    relayout();
}

void AppBar::applyTheme() {
    const ThemeData &t = currentTheme();
    setFixedHeight(t.appBar.height);
    if (m_titleLabel) {
        // The sheet first: a widget's first style sheet drops a font set before it.
        const TextStyle style = t.appBar.title;
        // A title style without a valid colour falls back to the bar's foreground.
        const QColor color = style.color.isValid() ? style.color : t.appBar.foreground;
        m_titleLabel->setStyleSheet(u"color: " % cssColor(color) % u";");
        m_titleLabel->setFont(style.font(t.fontFamily));
    }
    relayout();
    update();
}

// Example: width 400, leadingWidth 56 and a 40 px leading hint centre the leading widget at x 8
// and give left 56. Two 48 px actions end at right 304, which drops to 300 after the 4 px gap.
// With titleSpacing 16 the title spans 56 to 284, and a centred 100 px title lands at x 150.
void AppBar::relayout() {
    const AppBarStyle &s = currentTheme().appBar;
    const int h = height();
    int left = 0;
    if (m_leading && !m_leading->isHidden()) {
        const QSize hint = m_leading->sizeHint();
        const int w = std::max(s.leadingWidth, hint.width());
        m_leading->setGeometry((w - hint.width()) / 2, (h - hint.height()) / 2, hint.width(), hint.height());
        left = w;
    }
    int right = width();
    // Runs right to left, so the last added action sits at the right edge; hidden actions take no
    // space.
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
        QWidget *action = *it;
        if (action->isHidden())
            continue;
        const QSize hint = action->sizeHint();
        right -= hint.width();
        action->setGeometry(right, (h - hint.height()) / 2, hint.width(), hint.height());
    }
    if (!m_actions.isEmpty())
        right -= 4;
    if (!m_title)
        return;
    // Without a leading control, the title keeps titleSpacing from the left edge.
    const int start = left > 0 ? left : s.titleSpacing;
    // Keeps end at or after start, so the title width never drops below 0 when the actions crowd
    // it.
    const int end = std::max(start, right - s.titleSpacing);
    const QSize hint = m_title->sizeHint();
    const int w = std::min(hint.width(), end - start);
    const bool center = m_centerTitle < 0 ? s.centerTitle : m_centerTitle == 1;
    int x = start;
    if (center)
        x = std::clamp((width() - w) / 2, start, end - w);
    const int th = std::min(hint.height(), h);
    m_title->setGeometry(x, (h - th) / 2, w, th);
}

void AppBar::paintEvent(QPaintEvent *) {
    const QColor bg = currentTheme().appBar.background;
    if (bg.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), bg);
}

void AppBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AppBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The navigator is looked up again on show, because the bar may land on a navigator's page
    // after construction.
    updateBackButton();
}

bool AppBar::event(QEvent *event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ParentChange)
        relayout();
    return QWidget::event(event);
}

} // namespace quorvel::toolkit
