/*
 * Shows the ranking either as a progress indicator, as a "not enough data" card or as a painted
 * podium. RankingSection::render() picks the form from the loaded flag and the number of entries,
 * and it rebuilds its single child only when the form changes. At such a change a snapshot of the
 * old form is placed in a FadingPicture over the new one and faded out. RankingPodium takes the
 * three places from podiumPlaces() and paints all three columns in one paintEvent, using
 * podiumStyleForRank for the colours. It also plays a one-time entrance that slides the podium up
 * while fading it in. finishAnimations() on the section forces both its cross-fade and the
 * podium's entrance to their end.
 */
#include "app/employee/dashboard/ranking_podium.h"

#include "app/employee/dashboard/dashboard_paint.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/text_style.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// The horizontal gap between the three columns; the width of the two gaps is taken off before the
// columns share the rest.
constexpr qreal kColumnGap = 10;
constexpr qreal kChipHeight = 30;
constexpr int kPodiumTop = 6; // room for the shadow above nothing; keeps the chips off the edge

// Rank 1 gets 150 px and rank 2 gets 110 px; every other rank gets 90 px.
int blockHeight(int rank) {
    return rank == 1 ? 150 : rank == 2 ? 110 : 90;
}

// Any rank other than 1 or 2 gets the third glyph.
char32_t rankGlyph(int rank) {
    return rank == 1 ? glyphs::emojiEvents : rank == 2 ? glyphs::workspacePremium : glyphs::militaryTech;
}

// Used both for the painted points and for the accessible description, so screen readers hear the
// same text that is drawn.
QString pointsText(qint64 points) {
    return QString::number(points) % u" Pkt.";
}

} // namespace

// What the section showed before a switch, on its background, painted at a
// falling opacity over the new form: a cross-fade without graphics effects.
class FadingPicture : public QWidget {
public:
    FadingPicture(QPixmap picture, QWidget *parent)
        : QWidget(parent)
        , m_picture(std::move(picture)) {
        // Clicks pass through the snapshot to the new form underneath while it fades.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(qreal opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1;
};

// Only rank 1 is derived from the theme's primary colour, running from full strength down to 70 %
// opacity; rank 2 and every other rank use fixed colours that stay the same across themes.
PodiumStyle podiumStyleForRank(int rank, const QColor &primary) {
    switch (rank) {
    case 1:
        return {primary, toolkit::withOpacity(primary, 0.70), primary};
    case 2:
        return {QColor(0xD6, 0xAF, 0x36), QColor(0xB5, 0x8E, 0x1E), QColor(0xD6, 0xAF, 0x36)};
    default:
        return {QColor(0xC0, 0xC0, 0xC0), QColor(0x9F, 0xA4, 0xAD), QColor(0x8F, 0x9A, 0xA3)};
    }
}

RankingPodium::RankingPodium(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rankingPodium"));
    setAccessibleName(QStringLiteral("Top 3 Techniker"));
    // The height is fixed by sizeHint; the width is shared by the three columns.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_entrance.setDuration(kEntranceMs);
    m_entrance.setEasingCurve(QEasingCurve::Linear);
    m_entrance.setStartValue(kEntranceLift);
    m_entrance.setEndValue(0.0);
    // The animation runs from kEntranceLift down to 0; paintEvent turns this single offset into
    // both the slide and the opacity.
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toReal();
        update();
    });
    // A repaint is enough on a theme change, because rank 1's colours and the text colours are
    // read from the current theme while painting.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

void RankingPodium::setRanking(const QList<RankingEntry> &ranking) {
    // podiumPlaces gives nothing for a ranking that cannot fill three places; then the description
    // is empty and nothing is painted.
    m_places = podiumPlaces(ranking);
    QStringList description;
    if (m_places) {
        // The places are kept in column order, so the loop goes by rank to describe them as #1,
        // #2, #3, for example "#1 Name, 120 Pkt.; #2 …".
        for (int rank = 1; rank <= 3; ++rank) {
            for (const PodiumPlace &place : *m_places) {
                if (place.rank == rank)
                    description.append(QStringLiteral("#%1 %2, %3")
                                           .arg(rank)
                                           .arg(place.entry.name, pointsText(place.entry.points)));
            }
        }
    }
    setAccessibleDescription(description.join(QStringLiteral("; ")));
    update();
}

void RankingPodium::playEntrance() {
    // m_entered is never reset, so a podium plays its entrance only once; after a form switch a
    // newly built podium plays it again.
    if (m_entered)
        return;
    m_entered = true;
    // The offset is set before the animation starts, so no frame can show the podium already in
    // place.
    m_offset = kEntranceLift;
    m_entrance.start();
}

void RankingPodium::finishAnimation() {
    if (m_entrance.state() == QAbstractAnimation::Running)
        m_entrance.setCurrentTime(m_entrance.duration());
}

QSize RankingPodium::sizeHint() const {
    const int textHeight = int(
        QFontMetricsF(toolkit::currentTheme().textTheme.bodySmall.font(toolkit::currentTheme().fontFamily))
            .height());
    // The height adds up, from the top: 6 spare, a 30 px chip, a 6 px gap, one line of text, a 10
    // px gap, the tallest block of 150 px and 14 px at the bottom. With a 16 px line that makes
    // 232.
    return QSize(360, kPodiumTop + int(kChipHeight) + 6 + textHeight + 10 + blockHeight(1) + 14);
}

void RankingPodium::paintEvent(QPaintEvent *) {
    if (!m_places)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity rises as the offset falls: an offset of 30 gives 0, 15 gives 0.5 and 0 gives 1.
    // The translation moves the whole drawing down by the same offset.
    p.setOpacity((kEntranceLift - m_offset) / kEntranceLift);
    p.translate(0, m_offset);
    // Example: a width of 360 gives (360 − 20) / 3 ≈ 113.3 px per column, starting at x = 0, 123.3
    // and 246.7. Each column stops 14 px short of the bottom, the space that sizeHint reserves
    // there.
    const qreal columnWidth = (width() - 2 * kColumnGap) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF column(i * (columnWidth + kColumnGap), 0, columnWidth, height() - 14);
        // Columns take the places in their array order, so the ranks follow whatever order
        // podiumPlaces returns.
        paintColumn(p, column, m_places->at(size_t(i)));
    }
}

void RankingPodium::paintColumn(QPainter &p, const QRectF &column, const PodiumPlace &place) {
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    const PodiumStyle style = podiumStyleForRank(place.rank, theme.colors.primary);

    // From the bottom edge up: block, points, chip (columns align at their bottoms).
    const QRectF block(column.left(), column.bottom() - blockHeight(place.rank), column.width(),
                       blockHeight(place.rank));
    const QFont small = theme.textTheme.bodySmall.font(theme.fontFamily);
    const qreal textHeight = QFontMetricsF(small).height();
    // Points and chip are placed above the block, 10 px and then 6 px higher, so a taller block
    // pushes its chip higher up. Their bottoms line up because every column has the same height.
    const QRectF points(column.left(), block.top() - 10 - textHeight, column.width(), textHeight);
    const QRectF chip(column.left(), points.top() - 6 - kChipHeight, column.width(), kChipHeight);

    // Name chip: the rank icon and the name, scaled down to fit.
    QPainterPath chipPath;
    chipPath.addRoundedRect(chip, 12, 12);
    p.fillPath(chipPath, toolkit::withOpacity(style.accent, 0.12));
    QFont nameFont = dashboardFont(13, QFont::Bold);
    // The room left for the name is the chip width minus the 16 px icon, a 4 px gap and 16 px of
    // padding.
    const qreal room = chip.width() - 16 - 16 - 4;
    const qreal natural = QFontMetricsF(nameFont).horizontalAdvance(place.entry.name);
    if (natural > room && natural > 0)
        nameFont.setPixelSize(std::max(6, int(13 * room / natural)));
    const qreal nameWidth = std::min(room, QFontMetricsF(nameFont).horizontalAdvance(place.entry.name));
    const qreal contentWidth = 16 + 4 + nameWidth;
    // The icon, the gap and the name are centred together as one group inside the chip.
    const qreal left = chip.left() + (chip.width() - contentWidth) / 2;
    p.drawPixmap(QRectF(left, chip.center().y() - 8, 16, 16).toRect(),
                 toolkit::glyphPixmap(rankGlyph(place.rank), style.accent, 16, devicePixelRatioF()));
    p.setFont(nameFont);
    p.setPen(style.accent);
    p.drawText(QRectF(left + 20, chip.top(), nameWidth + 1, chip.height()), Qt::AlignLeft | Qt::AlignVCenter,
               place.entry.name);

    p.setFont(small);
    p.setPen(theme.colors.onSurfaceVariant);
    p.drawText(points, Qt::AlignHCenter | Qt::AlignVCenter, pointsText(place.entry.points));

    // The block with its two shadows.
    paintSoftShadow(p, block, 16, toolkit::withOpacity(style.gradientTop, 0.30));
    paintSoftShadow(p, block, 16, QColor(0, 0, 0, 14), 4, 2);
    QLinearGradient gradient(block.topLeft(), block.bottomLeft());
    gradient.setColorAt(0, style.gradientTop);
    gradient.setColorAt(1, style.gradientBottom);
    QPainterPath blockPath;
    blockPath.addRoundedRect(block, 16, 16);
    p.fillPath(blockPath, gradient);
    // A large translucent "#rank" is drawn in the middle of the block, with the rank glyph 10 px
    // in from the top-right corner.
    p.setFont(dashboardFont(48, QFont::Black, -1.5));
    p.setPen(toolkit::withOpacity(Qt::white, 0.18));
    p.drawText(block, Qt::AlignCenter, QStringLiteral("#%1").arg(place.rank));
    p.drawPixmap(QRectF(block.right() - 10 - 22, block.top() + 10, 22, 22).toRect(),
                 toolkit::glyphPixmap(rankGlyph(place.rank), toolkit::withOpacity(Qt::white, 0.55), 22,
                                      devicePixelRatioF()));
}

RankingSection::RankingSection(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rankingSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fade.setDuration(kCrossFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // The snapshot's opacity runs opposite to the animation, from 1 down to 0; the check skips
    // steps after it has been deleted.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_leaving)
            m_leaving->setOpacity(1 - value.toReal());
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this]() {
        // Clearing the pointer after deleting lets render() and the value handler tell that no
        // snapshot is left.
        delete m_leaving;
        m_leaving = nullptr;
    });
}

// Creates the widget for a form as a child of the section; the caller adds it to the layout. Only
// the podium form also sets m_podium.
QWidget *RankingSection::build(Form form) {
    switch (form) {
    case Form::Loading: {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("rankingLoading"));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 24, 0, 24);
        layout->addWidget(new toolkit::Spinner(holder), 0, Qt::AlignCenter);
        return holder;
    }
    case Form::NotEnough: {
        auto *card = new toolkit::Card(this);
        card->setObjectName(QStringLiteral("rankingNotEnough"));
        card->setRadius(24);
        card->setElevation(0);
        card->setColor([](const toolkit::ThemeData &t) { return t.colors.surfaceContainerHighest; });
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(8);
        layout->addWidget(
            new toolkit::IconLabel(glyphs::leaderboard, 36, toolkit::colors::onSurfaceVariant(), card), 0,
            Qt::AlignHCenter);
        QLabel *title = toolkit::makeLabel(QStringLiteral("Noch nicht genug Daten"),
                                           toolkit::TextRole::TitleMedium, card);
        title->setObjectName(QStringLiteral("rankingNotEnoughTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        auto *body = new QLabel(
            QStringLiteral(
                "Sobald mindestens 3 Techniker Leistungen erfasst haben, erscheint hier das Ranking."),
            card);
        body->setObjectName(QStringLiteral("rankingNotEnoughText"));
        QFont small = body->font();
        small.setPixelSize(13);
        body->setFont(small);
        body->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        body->setAlignment(Qt::AlignCenter);
        body->setWordWrap(true);
        layout->addWidget(body);
        return card;
    }
    case Form::Podium:
        m_podium = new RankingPodium(this);
        return m_podium;
    }
    return nullptr;
}

void RankingSection::render(bool rankingLoaded, const QList<RankingEntry> &ranking) {
    // Not loaded means Loading, even when entries are already present; once loaded, 0–2 entries
    // give NotEnough and 3 or more give Podium.
    const Form form = !rankingLoaded ? Form::Loading : ranking.size() < 3 ? Form::NotEnough : Form::Podium;
    // A rebuild happens only on the first render or on a change of form; otherwise only the
    // podium's data is refreshed and its entrance does not play again.
    if (!m_rendered || form != m_form) {
        auto *layout = static_cast<QVBoxLayout *>(this->layout());
        // Finish an earlier switch first; only one picture fades out at a time.
        if (m_fade.state() == QAbstractAnimation::Running)
            m_fade.setCurrentTime(m_fade.duration());
        m_fade.stop();
        delete m_leaving;
        m_leaving = nullptr;
        if (m_current) {
            // A snapshot is taken only after an earlier render and while the section is visible;
            // otherwise the old form is replaced at once.
            if (m_rendered && isVisible()) {
                // Opaque, on the page's background: it hides the new form
                // while it fades, so the two blend rather than overlap.
                const qreal dpr = devicePixelRatioF();
                // The pixmap is sized in device pixels and tagged with the ratio. Example: 300 ×
                // 200 at a ratio of 2 becomes 600 × 400 pixels that are drawn at 300 × 200.
                QPixmap picture(m_current->size() * dpr);
                picture.setDevicePixelRatio(dpr);
                picture.fill(palette().color(QPalette::Window));
                {
                    QPainter p(&picture);
                    p.drawPixmap(0, 0, m_current->grab());
                }
                m_leaving = new FadingPicture(std::move(picture), this);
                // The snapshot takes the old form's geometry, which can differ from the new form's
                // size.
                m_leaving->setGeometry(m_current->geometry());
            }
            layout->removeWidget(m_current);
            // The podium pointer is cleared before the widget is deleted, so later renders never
            // reach a deleted podium.
            if (m_current == m_podium)
                m_podium = nullptr;
            delete m_current;
        }
        m_current = build(form);
        layout->addWidget(m_current);
        // The snapshot is raised above the newly added form; the fade then uncovers the new form.
        if (m_leaving) {
            m_leaving->show();
            m_leaving->raise();
            m_fade.start();
        }
        m_form = form;
        m_rendered = true;
        // m_podium is set only when build() has just made the podium form, so the other forms skip
        // this.
        if (m_podium) {
            m_podium->setRanking(ranking);
            m_podium->playEntrance();
        }
        return;
    }
    // With the same form, only the podium needs the new entries; the Loading and NotEnough forms
    // show nothing that depends on them.
    if (m_podium)
        m_podium->setRanking(ranking);
}

void RankingSection::finishAnimations() {
    // The cross-fade is forced to its end just as render() does before a switch, and then the
    // podium's entrance is finished as well.
    if (m_fade.state() == QAbstractAnimation::Running)
        m_fade.setCurrentTime(m_fade.duration());
    if (m_podium)
        m_podium->finishAnimation();
}

} // namespace quorvel::app
