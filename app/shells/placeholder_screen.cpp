/*
 * Builds a placeholder screen: a 96-pixel badge with the glyph on a tinted disc above the label in
 * large title text, held in the vertical middle by two equal stretches. AdminPlaceholderPage wraps
 * a newly built placeholder in AdminPageFrame and passes the same label to both.
 */
#include "app/shells/placeholder_screen.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/text_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// The glyph on a soft disc in the brand colour.
class GlyphBadge : public QWidget {
public:
    GlyphBadge(char32_t glyph, QWidget *parent)
        : QWidget(parent) {
        // The fixed square size keeps the disc a circle, because paintEvent fills the whole rect()
        // with an ellipse.
        setFixedSize(96, 96);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new toolkit::IconLabel(glyph, 44, toolkit::colors::primary(), this), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const toolkit::ThemeData &theme = toolkit::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The tint is read from the current theme on every paint: 18% of the primary colour on
        // dark themes and 10% on light ones.
        p.setBrush(toolkit::withOpacity(theme.colors.primary, theme.isDark() ? 0.18 : 0.10));
        p.drawEllipse(rect());
    }
};

} // namespace

PlaceholderScreen::PlaceholderScreen(const QString &label, char32_t glyph, QWidget *parent)
    : QWidget(parent)
    , m_label(label) {
    setObjectName(QStringLiteral("placeholderScreen"));
    // The accessible name repeats the label, so the screen is announced by the same text its title
    // shows.
    setAccessibleName(label);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    // This stretch and the one after the title share the spare height equally, so the badge and
    // title sit centred as a group.
    layout->addStretch(1);
    layout->addWidget(new GlyphBadge(glyph, this), 0, Qt::AlignHCenter);
    QLabel *title = toolkit::makeLabel(label, toolkit::TextRole::TitleLarge, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addStretch(1);
}

AdminPlaceholderPage::AdminPlaceholderPage(const QString &label, char32_t glyph, QWidget *parent)
    : AdminPageFrame(label, new PlaceholderScreen(label, glyph), parent) {}

} // namespace quorvel::app
